/*
 * Keeps two maps in step: records_ holds the current facts of each view, and spawns_ holds each
 * live object's spawn message under its first view id. The Check methods change nothing and return
 * a reason or an empty string; the matching AddSpawn, RemoveObject and SetOwner apply the change
 * without checking again, so callers check first. Scene views have a record but no spawn, and may
 * get that record on first use, up to a limit.
 */
#include "platform/net/view_table.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

namespace engine {

const ViewRecord* ViewTable::Find(ViewId id) const {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : &it->second;
}

ActorNumber ViewTable::OwnerOf(ViewId id, ActorNumber master) const {
  const ViewRecord* r = Find(id);
  // A scene view without a record has not been transferred, so the master acts for it. Any other
  // unknown id has no owner.
  if (!r) return IsSceneViewId(id) ? master : kNoActor;
  return r->owner != kNoActor ? r->owner : master;
}

void ViewTable::AddSceneView(ViewId id) {
  if (!IsSceneViewId(id)) return;
  // An existing record is left alone, so registering a view twice keeps its owner and state time.
  auto [it, inserted] = records_.try_emplace(id);
  if (inserted) {
    it->second.id = id;
    it->second.root = id;
    it->second.scene = true;
  }
}

void ViewTable::RemoveSceneView(ViewId id) {
  auto it = records_.find(id);
  if (it != records_.end() && it->second.scene) records_.erase(it);
}

std::string ViewTable::CheckSpawn(const SpawnMessage& spawn, ActorNumber sender) const {
  if (spawn.creator != sender) return fmt::format("spawn claims creator {}", spawn.creator);
  if (spawn.owner != sender) return fmt::format("spawn claims owner {}", spawn.owner);
  if (spawn.views.empty()) return "spawn without views";
  if (spawn.views.size() > kMaxSpawnViews) return fmt::format("{} views, more than {}", spawn.views.size(), kMaxSpawnViews);
  std::unordered_set<ViewId> seen;
  seen.reserve(spawn.views.size());
  for (ViewId id : spawn.views) {
    // Multiples of kViewIdsPerActor are refused even when the range test names the sender.
    if (id <= 0 || CreatorRangeOf(id) != sender || id % kViewIdsPerActor == 0) {
      return fmt::format("view id {} is outside the sender's range", id);
    }
    if (records_.count(id)) return fmt::format("view id {} is already in use", id);
    // records_ only knows earlier spawns, so a repeat inside this one needs its own set.
    if (!seen.insert(id).second) return fmt::format("view id {} appears twice", id);
  }
  return {};
}

void ViewTable::AddSpawn(const SpawnMessage& spawn) {
  if (spawn.views.empty()) return;
  const ViewId root = spawn.views.front();
  for (ViewId id : spawn.views) {
    ViewRecord& r = records_[id];
    r.id = id;
    r.root = root;
    r.owner = spawn.owner;
    r.creator = spawn.creator;
    r.scene = false;
    r.player_object = spawn.player_object;
  }
  spawns_[root] = spawn;
}

std::string ViewTable::CheckDestroy(ViewId root, ActorNumber sender, ActorNumber master) const {
  // Only an object's first view id is a key here, so a scene view or a later view of an object is
  // refused.
  auto it = spawns_.find(root);
  if (it == spawns_.end()) return fmt::format("no spawned object with view {}", root);
  const ActorNumber owner = OwnerOf(root, master);
  if (sender != owner && sender != master) {
    return fmt::format("player {} is neither the owner ({}) nor the master ({})", sender, owner, master);
  }
  return {};
}

std::vector<ViewId> ViewTable::RemoveObject(ViewId root) {
  std::vector<ViewId> removed;
  auto it = spawns_.find(root);
  if (it == spawns_.end()) return removed;
  // The ids are read from the spawn message, so it is erased only after this loop.
  for (ViewId id : it->second.views) {
    if (records_.erase(id)) removed.push_back(id);
  }
  spawns_.erase(it);
  return removed;
}

bool ViewTable::MayRecordSceneView(ViewId id) const {
  // With the default limit of 0 this is always false; with a limit of 2, a third unregistered
  // scene view is refused.
  return IsSceneViewId(id) && scene_views_recorded_ < scene_view_limit_;
}

ViewRecord* ViewTable::FindOrRecord(ViewId id) {
  auto it = records_.find(id);
  if (it != records_.end()) return &it->second;
  if (!MayRecordSceneView(id)) return nullptr;
  AddSceneView(id);
  ++scene_views_recorded_;
  return &records_.at(id);
}

std::string ViewTable::CheckOwnership(const OwnershipMessage& change, ActorNumber sender, ActorNumber master,
                                      const std::vector<Player>& players) const {
  // Accepts what FindOrRecord could record, but records nothing, so a refused change uses up none
  // of the limit.
  if (!Find(change.view) && !MayRecordSceneView(change.view)) return fmt::format("no view {}", change.view);
  bool present = std::any_of(players.begin(), players.end(), [&](const Player& p) { return p.actor == change.owner; });
  if (!present) return fmt::format("new owner {} is not in the room", change.owner);
  const ActorNumber owner = OwnerOf(change.view, master);
  // Say player 1 is master and player 2 owns the view: 3 may take it for itself, and 1 or 2 may
  // give it to 3, but 3 may not hand it to 1.
  if (sender != change.owner && sender != owner && sender != master) {
    return fmt::format("player {} may not give view {} of player {} to player {}", sender, change.view, owner,
                       change.owner);
  }
  return {};
}

bool ViewTable::SetOwner(ViewId id, ActorNumber owner) {
  ViewRecord* r = FindOrRecord(id);
  // Setting the same owner again keeps the state time, so late states stay refused.
  if (!r || r->owner == owner) return false;
  r->owner = owner;
  // The new owner's states start a new sequence.
  r->state_time = -std::numeric_limits<double>::infinity();
  return true;
}

bool ViewTable::TakeStateTime(ViewId id, double time) {
  ViewRecord* r = FindOrRecord(id);
  // Equal times pass: after 5.0, a state at 4.9 is refused and another at 5.0 is taken.
  if (!r || time < r->state_time) return false;
  r->state_time = time;
  return true;
}

ViewTable::LeaveOutcome ViewTable::PlayerLeft(ActorNumber actor, ActorNumber master) {
  LeaveOutcome out;
  std::vector<ViewId> roots;
  for (const auto& [root, spawn] : spawns_) {
    // Goes by creator, not current owner: a player object handed to someone else still disappears
    // with the player who spawned it.
    if (spawn.player_object && spawn.creator == actor) roots.push_back(root);
  }
  // The roots were collected first because RemoveObject erases from spawns_. Doing this before the
  // loop below keeps destroyed views out of the reassigned list.
  for (ViewId root : roots) out.destroyed.push_back({root, RemoveObject(root)});
  for (auto& [id, r] : records_) {
    if (r.owner == actor) {
      // When no master is left this stores kNoActor, and whoever becomes master later acts for the
      // view.
      r.owner = master;
      r.state_time = -std::numeric_limits<double>::infinity();
      out.reassigned.push_back(id);
    }
  }
  return out;
}

void ViewTable::Clear() {
  records_.clear();
  spawns_.clear();
  // Reset along with the records it counts, so the full limit is available again.
  scene_views_recorded_ = 0;
}

}  // namespace engine
