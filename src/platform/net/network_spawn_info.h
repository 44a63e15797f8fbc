#pragma once
// What the network layer tells an object's components when it creates the object on this device
// (Component::OnNetworkCreated), on the creator's device as on every other.
#include <string>

#include "platform/net/net_types.h"

namespace engine {

struct NetworkSpawnInfo {
  ActorNumber creator = kNoActor;
  std::string creator_name;  // empty when the creator has left the room
  ViewId view = kNoView;     // the object's first view
  bool local = false;        // created by this device
};

}  // namespace engine
