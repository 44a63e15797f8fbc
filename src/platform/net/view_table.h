#pragma once
// Who owns which network view, and the room's rules on views: which spawns, destroys and ownership
// changes a player may make, and what happens to a leaving player's views. The room server and
// every client keep one each and apply the same messages in the same order, so they agree.
#include <map>
#include <string>
#include <vector>

#include "platform/net/net_types.h"
#include "platform/net/wire.h"

namespace engine {

struct ViewRecord {
  ViewId id = kNoView;
  ViewId root = kNoView;  // the object's first view (itself for a scene view)
  // kNoActor: nobody in particular; the master acts for it (a scene view before any transfer).
  ActorNumber owner = kNoActor;
  ActorNumber creator = kNoActor;  // kNoActor for a scene view
  bool scene = false;
  bool player_object = false;
};

class ViewTable {
 public:
  const ViewRecord* Find(ViewId id) const;
  // The player that acts for the view: its owner, or the master for an unowned view (and for a
  // scene view id not recorded yet); kNoActor for an unknown spawned view.
  ActorNumber OwnerOf(ViewId id, ActorNumber master) const;
  const std::map<ViewId, ViewRecord>& Records() const { return records_; }
  const std::map<ViewId, SpawnMessage>& Spawns() const { return spawns_; }

  // Scene views are known to every device from the scene itself.
  void AddSceneView(ViewId id);
  void RemoveSceneView(ViewId id);

  // Empty when `sender` may spawn `spawn`, else why not.
  std::string CheckSpawn(const SpawnMessage& spawn, ActorNumber sender) const;
  // Records a spawn that passed CheckSpawn (or came from the server).
  void AddSpawn(const SpawnMessage& spawn);

  // Empty when `sender` may destroy the object whose first view is `root`, else why not. Only the
  // object's owner and the master may.
  std::string CheckDestroy(ViewId root, ActorNumber sender, ActorNumber master) const;
  // Removes the object's views; returns their ids.
  std::vector<ViewId> RemoveObject(ViewId root);

  // Empty when the change is acceptable: a known view (or a scene view id), a new owner in `players`.
  std::string CheckOwnership(const OwnershipMessage& change, const std::vector<Player>& players) const;
  // Applies a change; returns true when the owner changed. An unknown scene view id is recorded.
  bool SetOwner(ViewId id, ActorNumber owner);

  struct RemovedObject {
    ViewId root = kNoView;
    std::vector<ViewId> views;
  };
  struct LeaveOutcome {
    std::vector<RemovedObject> destroyed;  // the leaver's player objects
    std::vector<ViewId> reassigned;        // views that passed to the master
  };
  // The leaver's player objects go with it; every other view it owned passes to `master`.
  LeaveOutcome PlayerLeft(ActorNumber actor, ActorNumber master);

  void Clear();

 private:
  std::map<ViewId, ViewRecord> records_;
  std::map<ViewId, SpawnMessage> spawns_;  // by first view id
};

}  // namespace engine
