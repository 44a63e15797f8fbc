/*
 * Turns a chosen level of detail into meshes on renderers. OnLodLevelChanged sends a valid level
 * through SetMeshFilter to LoadandSetMesh, and no level to HideAllMeshes; both routines clear
 * renderers through ClearLevel. Each routine is given a serial when it starts and compares it with
 * the member counter after waiting, so a superseded one ends without touching a renderer. The
 * level array can be replaced during a wait, so it is read again afterwards.
 */
#include "visibility/lod_object_skinned_mesh_custom.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/lod_manager.h"
#include "platform/render/resources.h"

namespace game {
namespace {

bool ObjectActive(const engine::Component* c) { return c && c->object().active_in_hierarchy(); }

}  // namespace

// Both levels start with distance 0, so a distance of 0 or more finds no level until they are set:
// 0 > 0 fails.
LodObjectSkinnedMeshCustom::LodObjectSkinnedMeshCustom() : lods(2) {}

void LodObjectSkinnedMeshCustom::SetLods(std::vector<LodStructureMeshString> new_lods) {
  if (new_lods == lods) return;
  lods = std::move(new_lods);
  for (LodStructureMeshString& level : lods) level.isVisible = true;
  // Entries kept from the old array keep their flag for now; the next load applied or level
  // cleared rewrites them.
  isMeshrendererActive.resize(lods.size(), false);
  // Choosing the level comes before applying it, as the old level number may mean nothing in the
  // new array.
  if (engine().GetSubsystem<engine::LodManager>()) SetNewRelativeDistance(relative_distance());
  ForceUpdateAllLods();
}

void LodObjectSkinnedMeshCustom::SetNewRelativeDistance(float newDistance) {
  LodObject::SetNewRelativeDistance(newDistance);
  int level = kNoLevel;
  // The first strictly greater distance wins: with distances 10 and 50, 9 gives level 0, 10 gives
  // level 1 and 50 gives none. The array must ascend, or a later, smaller distance is never
  // reached.
  for (std::size_t i = 0; i < lods.size(); ++i)
    if (lods[i].distance > newDistance) {
      level = static_cast<int>(i);
      break;
    }
  SetCurrentLevel(level);
}

float LodObjectSkinnedMeshCustom::GetLargestLodDistance() const {
  float largest = 0;
  for (const LodStructureMeshString& level : lods) largest = std::max(largest, level.distance);
  return largest;
}

void LodObjectSkinnedMeshCustom::OnLodLevelChanged() {
  if (ValidLevel(current_level())) SetMeshFilter(lods[static_cast<std::size_t>(current_level())].lod);
  else if (object().active_in_hierarchy()) StartRoutine(HideAllMeshes(++hide_serial_));
}

void LodObjectSkinnedMeshCustom::SetMeshFilter(const LODSMRMR& newMesh) {
  if (!ValidLevel(current_level()) || !object().active_in_hierarchy()) return;
  for (std::size_t i = 0; i < LODSMRMR::kSlots; ++i) {
    if (!newMesh.HasRenderer(i)) continue;
    // One routine serves both slots, so the first slot with a renderer is enough to start it.
    // Raising the serial makes loads still waiting stale.
    StartRoutine(LoadandSetMesh(newMesh, current_level(), ++load_serial_));
    return;
  }
}

void LodObjectSkinnedMeshCustom::OnEnable() {
  LodObject::OnEnable();
  // The renderers start empty: the level it is enabled at loads its meshes like any other, and
  // counts as shown once they are there.
  isMeshrendererActive.assign(lods.size(), false);
  if (ValidLevel(current_level())) SetMeshFilter(lods[static_cast<std::size_t>(current_level())].lod);
}

void LodObjectSkinnedMeshCustom::OnDisable() {
  LodObject::OnDisable();
  // Routines end with their object; a load cut short that way is no longer under way.
  if (!object().active_in_hierarchy()) loading_resources = false;
  // Switched off itself (not with its object, nor destroyed): level 0's content is loaded.
  if (!enabled() && !lods.empty()) SetMeshFilter(lods.front().lod);
}

// The content is taken by value because the routine outlives the call, and SetLods may replace the
// array it came from.
engine::Routine LodObjectSkinnedMeshCustom::LoadandSetMesh(LODSMRMR newMesh, int level, std::uint64_t serial) {
  // Whether a newer load was started since this one, or the level shown is another now: then this
  // load's result is stale and applying it would show a level that is not chosen.
  const auto stale = [this, level, serial] { return serial != load_serial_ || current_level() != level; };

  // The wait lets several changes in one frame collapse: of loads 7 and 8, load 7 wakes to find
  // the counter at 8 and ends before requesting anything.
  co_await engine::NextFrame();
  if (stale()) co_return;

  engine::Resources& resources = engine::Resources::Of(engine());
  std::array<std::shared_ptr<const engine::MeshRequest>, LODSMRMR::kSlots> requests{};
  for (std::size_t i = 0; i < LODSMRMR::kSlots; ++i) {
    if (!newMesh.LoadsMesh(i)) continue;
    if (ObjectActive(newMesh.smrs[i].get()) || ObjectActive(newMesh.mrs[i].get())) {
      requests[i] = resources.LoadMeshAsync(newMesh.resource_strings[i]);
      loading_resources = true;
    }
  }
  // Slots without a request count as finished, so a level that asks for nothing still goes on to
  // clear the others.
  while (std::any_of(requests.begin(), requests.end(), [](const auto& r) { return r && !r->done(); }))
    co_await engine::NextFrame();

  if (stale()) {
    // Only the newest load may lower the flag; an older one would lower it while its successor is
    // still loading.
    if (serial == load_serial_) loading_resources = false;
    co_return;  // the requests go with the routine; nothing shown changes
  }

  isMeshrendererActive.resize(lods.size(), false);
  for (std::size_t j = 0; j < lods.size(); ++j) {
    const LODSMRMR& content = lods[j].lod;
    if (static_cast<int>(j) != level) {
      ClearLevel(j);
      continue;
    }
    for (std::size_t i = 0; i < LODSMRMR::kSlots; ++i) {
      if (!content.HasRenderer(i) || !requests[i]) continue;
      const std::shared_ptr<const engine::Mesh>& mesh = requests[i]->mesh();
      if (!mesh) {
        engine::log::Error("\"{}\" level {} slot {}: mesh \"{}\" did not load; the slot stays as it was", name(), j, i,
                           requests[i]->path());
        continue;
      }
      if (engine::SkinnedMeshRenderer* smr = content.smrs[i].get(); ObjectActive(smr)) {
        smr->SetEnabled(true);
        smr->shared_mesh = mesh;
      } else if (engine::MeshRenderer* mr = content.mrs[i].get(); ObjectActive(mr)) {
        if (engine::MeshFilter* mf = content.mfs[i].get()) {
          mr->SetEnabled(true);
          mf->mesh = mesh;
        } else {
          engine::log::Error("\"{}\" level {} slot {}: a plain renderer without a mesh filter", name(), j, i);
        }
      }
    }
    isMeshrendererActive[j] = true;
  }
  loading_resources = false;
}

void LodObjectSkinnedMeshCustom::ClearLevel(std::size_t level) {
  const LODSMRMR& content = lods[level].lod;
  for (std::size_t i = 0; i < LODSMRMR::kSlots; ++i) {
    if (engine::SkinnedMeshRenderer* smr = content.smrs[i].get()) {
      smr->SetEnabled(false);
      smr->shared_mesh.reset();
    } else if (engine::MeshRenderer* mr = content.mrs[i].get()) {
      mr->SetEnabled(false);
      if (engine::MeshFilter* mf = content.mfs[i].get()) mf->mesh.reset();
    }
  }
  // The flags can be shorter than the level array: they start empty beside two levels.
  if (level < isMeshrendererActive.size()) isMeshrendererActive[level] = false;
}

engine::Routine LodObjectSkinnedMeshCustom::HideAllMeshes(std::uint64_t serial) {
  co_await engine::Wait(kHideDelay);
  // A later hiding counts its own 3 s.
  if (serial != hide_serial_ || ValidLevel(current_level()) || lods.empty()) co_return;
  for (std::size_t j = 0; j < lods.size(); ++j) ClearLevel(j);
}

}  // namespace game
