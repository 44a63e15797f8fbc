#include "platform/net/view_table.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

const ViewRecord* ViewTable::Find(ViewId id) const {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : &it->second;
}

ActorNumber ViewTable::OwnerOf(ViewId id, ActorNumber master) const {
  const ViewRecord* r = Find(id);
  if (!r) return IsSceneViewId(id) ? master : kNoActor;
  return r->owner != kNoActor ? r->owner : master;
}

void ViewTable::AddSceneView(ViewId id) {
  if (!IsSceneViewId(id)) return;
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
  for (std::size_t i = 0; i < spawn.views.size(); ++i) {
    ViewId id = spawn.views[i];
    if (CreatorRangeOf(id) != sender || id % kViewIdsPerActor == 0) {
      return fmt::format("view id {} is outside the sender's range", id);
    }
    if (records_.count(id)) return fmt::format("view id {} is already in use", id);
    if (std::find(spawn.views.begin(), spawn.views.begin() + static_cast<std::ptrdiff_t>(i), id) !=
        spawn.views.begin() + static_cast<std::ptrdiff_t>(i)) {
      return fmt::format("view id {} appears twice", id);
    }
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
  for (ViewId id : it->second.views) {
    if (records_.erase(id)) removed.push_back(id);
  }
  spawns_.erase(it);
  return removed;
}

std::string ViewTable::CheckOwnership(const OwnershipMessage& change, const std::vector<Player>& players) const {
  if (!Find(change.view) && !IsSceneViewId(change.view)) return fmt::format("no view {}", change.view);
  bool present = std::any_of(players.begin(), players.end(), [&](const Player& p) { return p.actor == change.owner; });
  if (!present) return fmt::format("new owner {} is not in the room", change.owner);
  return {};
}

bool ViewTable::SetOwner(ViewId id, ActorNumber owner) {
  auto it = records_.find(id);
  if (it == records_.end()) {
    if (!IsSceneViewId(id)) return false;
    AddSceneView(id);
    it = records_.find(id);
  }
  if (it->second.owner == owner) return false;
  it->second.owner = owner;
  return true;
}

ViewTable::LeaveOutcome ViewTable::PlayerLeft(ActorNumber actor, ActorNumber master) {
  LeaveOutcome out;
  std::vector<ViewId> roots;
  for (const auto& [root, spawn] : spawns_) {
    if (spawn.player_object && spawn.creator == actor) roots.push_back(root);
  }
  for (ViewId root : roots) out.destroyed.push_back({root, RemoveObject(root)});
  for (auto& [id, r] : records_) {
    if (r.owner == actor) {
      r.owner = master;
      out.reassigned.push_back(id);
    }
  }
  return out;
}

void ViewTable::Clear() {
  records_.clear();
  spawns_.clear();
}

}  // namespace engine
