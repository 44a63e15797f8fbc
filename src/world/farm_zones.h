#pragma once
// The game scene's zone culling: one ZoneController over the farm's scenery. Its groups are the
// farm's buildings, each a level-of-detail group (a detailed and a plain shape) drawn only from
// inside its zone boxes; its field meshes are the 16 tiles' ground meshes. The zone boxes are
// disabled box colliders on the layer "BoundaryChecks": the controller reads their shapes, and
// no ray, lot check, trigger or contact meets them. The scene has no power lines, scenery
// level-of-detail objects or terrain boundary meshes, and no crop foliage builders yet (the
// controller keeps its 16 foliage decisions for them). The tree groups keep their own volumes and
// the woods' trees are always shown.
#include "mapdata/farm_map.h"
#include "platform/core/core_types.h"

namespace game {

class LevelController;
class ZoneController;

inline constexpr int kBoundaryChecksLayerNumber = 13;

// Metres beyond a building's footprint from which the camera sees it: on the ground (up to
// kBuildingViewHigh above the building's foot), and from higher up out to kBuildingSkyReach.
inline constexpr float kBuildingViewReach = 450;
inline constexpr float kBuildingSkyReach = 900;
inline constexpr float kBuildingViewBelow = 30, kBuildingViewHigh = 60, kBuildingViewTop = 400;
// The building's detailed shape is drawn nearer than this, the plain one out to the second.
inline constexpr float kBuildingDetailedDistance = 250, kBuildingPlainDistance = 1500;
// Metres beyond a tile's square from which its ground mesh is seen, and the heights of its box.
inline constexpr float kFieldMeshViewReach = 512;
inline constexpr float kFieldMeshViewBelow = 50, kFieldMeshViewAbove = 500;

// Adds the "Zones" object with its ZoneController after the field tiles are in `level`.
ZoneController& AddFarmZones(engine::Scene& scene, LevelController& level, const FarmMap& map = TheFarmMap());

}  // namespace game
