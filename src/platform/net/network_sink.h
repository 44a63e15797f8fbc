#pragma once
// What the room service client hands to the scene side once a message has passed the session,
// sender and ownership checks. NetworkScene implements it; tests may record it.
#include <vector>

#include "platform/net/wire.h"

namespace engine {

class NetworkSink {
 public:
  virtual ~NetworkSink() = default;
  // A call for a known view; the arguments are still to be checked against the handler.
  virtual void OnRemoteCall(ActorNumber sender, const CallMessage& call) = 0;
  // Another device's object to build here; its views are already recorded.
  virtual void OnRemoteSpawn(ActorNumber sender, const SpawnMessage& spawn) = 0;
  // An object to remove here: destroyed by its owner or the master, or its creator left.
  virtual void OnRemoteDestroy(ViewId root, const std::vector<ViewId>& views) = 0;
  // The observed state of a view, from its owner (or the server's replay), stamped `time`.
  virtual void OnRemoteState(ActorNumber sender, double time, const ViewState& state) = 0;
  virtual void OnOwnerChanged(ViewId view, ActorNumber old_owner, ActorNumber new_owner) = 0;
  // The room is gone for this device: spawned objects no longer belong to anything.
  virtual void OnRoomClosed() {}
};

}  // namespace engine
