#pragma once
// Who owns which network view, and the room's rules on views: which spawns, destroys and ownership
// changes a player may make, and what happens to a leaving player's views. The room server and
// every client keep one each and apply the same messages in the same order, so they agree.
#include <cstddef>
#include <limits>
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
  // Network time of the last state applied to the view; an older one arriving late is dropped.
  double state_time = -std::numeric_limits<double>::infinity();
};

class ViewTable {
 public:
  // A client knows the scene and records only the scene views registered with AddSceneView. The
  // room server does not know the scene: it records scene view ids as they are used, up to
  // `unrecorded_scene_view_limit` of them, so that forged ids cannot grow it without end.
  explicit ViewTable(std::size_t unrecorded_scene_view_limit = 0) : scene_view_limit_(unrecorded_scene_view_limit) {}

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

  // Empty when `sender` may make the change, else why not: the view is known (or, on the room
  // server, a scene view id it may still record), the new owner is in `players`, and the change
  // is one of the two shapes the game makes: a player taking the view for itself, or the view's
  // owner or the master giving it away.
  std::string CheckOwnership(const OwnershipMessage& change, ActorNumber sender, ActorNumber master,
                             const std::vector<Player>& players) const;
  // Applies a change that passed CheckOwnership; returns true when the owner changed.
  bool SetOwner(ViewId id, ActorNumber owner);

  // Records the state time of a view; false when the view is unknown (and may not be recorded) or
  // `time` is older than the last state applied to it.
  bool TakeStateTime(ViewId id, double time);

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
  std::size_t scene_view_limit_ = 0;
  std::size_t scene_views_recorded_ = 0;  // scene records made without AddSceneView

  bool MayRecordSceneView(ViewId id) const;
  ViewRecord* FindOrRecord(ViewId id);
};

}  // namespace engine
