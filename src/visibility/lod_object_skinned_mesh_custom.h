#pragma once
// The game's level-of-detail object: each level names the meshes of its two slots by resource
// path, and only the level shown holds them. When told a level it loads that level's meshes in
// the background (a routine), then gives them to the level's renderers and clears the renderers of
// every other level; 3 s after it was told no level it clears all of them, unless a level came
// back meanwhile. A load that finishes after the object was told another level since (or was told
// the same level again) is dropped unapplied: only the newest load of the level shown is applied.
// Of several hidings in a row, only the newest clears, 3 s after it.
#include <cstdint>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/routine.h"
#include "platform/render/lod_object.h"
#include "visibility/lod_structure_mesh_string.h"

namespace game {

class LodObjectSkinnedMeshCustom : public engine::LodObject {
 public:
  static constexpr int kExecutionOrder = order::kVisibility;
  static constexpr double kHideDelay = 3;  // seconds with no level before the meshes are cleared

  LodObjectSkinnedMeshCustom();

  // The levels, nearest first (two empty ones until set). A template sets them while building;
  // later changes go through SetLods.
  std::vector<LodStructureMeshString> lods;
  std::vector<bool> isMeshrendererActive;  // per level: its meshes are loaded and shown
  bool loading_resources = false;          // a background load is under way

  // A new level array: when it differs from the current one every level becomes visible, the
  // level is chosen again from the last distance (when the engine has a level-of-detail manager)
  // and the current level is applied.
  void SetLods(std::vector<LodStructureMeshString> new_lods);

  // The first level whose distance exceeds `newDistance`, or none.
  void SetNewRelativeDistance(float newDistance) override;
  void AutoAssignLodLevels() override {}
  void RecalculateDistances() override {}
  float GetLargestLodDistance() const override;
  int GetLodAmount() const override { return static_cast<int>(lods.size()); }
  void ForceUpdateAllLods() override { OnLodLevelChanged(); }
  void OnLodLevelChanged() override;

  // Starts the load of `newMesh` for the current level (nothing without a valid level, an active
  // object, or a slot with a renderer).
  void SetMeshFilter(const LODSMRMR& newMesh);

  void OnEnable() override;
  void OnDisable() override;

  bool ValidLevel(int level) const { return level >= 0 && level < static_cast<int>(lods.size()); }

 private:
  engine::Routine LoadandSetMesh(LODSMRMR newMesh, int level, std::uint64_t serial);
  engine::Routine HideAllMeshes(std::uint64_t serial);
  void ClearLevel(std::size_t level);

  std::uint64_t load_serial_ = 0;  // of the newest load started
  std::uint64_t hide_serial_ = 0;  // of the newest hiding started
};

}  // namespace game
