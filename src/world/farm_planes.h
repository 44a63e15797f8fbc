#pragma once
// The farm's two small planes (the hired crop duster and the decorative flyover plane), their
// flyover paths across the map, and the crop-dusting path over a field.
#include "mapdata/farm_map.h"
#include "platform/core/scene.h"

namespace game {

class CropDuster;
class LevelController;

// A small plane at about 160 km/h that turns onto every point of the farm's paths.
struct PlaneTuning {
  float fly_velocity;
  float turn_velocity;
  float rotate_speed;
  float turn_dist;
};
inline constexpr PlaneTuning kCropDusterTuning{45, 2.5f, 40, 15};
inline constexpr PlaneTuning kFlyoverTuning{45, 1.5f, 40, 30};

// Metres above the ground of the dusting passes and of the flyover paths.
inline constexpr float kDustingHeight = 6;
inline constexpr float kFlyoverHeight = 120;
// Spray volume under the hired plane: swath width (x) by depth (z), metres, and the distance
// between neighbouring passes (a little less than the swath, so that they overlap). The depth
// outruns a frame's flight down to about 11 frames a second, so that the swath has no gaps.
inline constexpr float kSwathWidth = 18, kSwathDepth = 4, kPassSpacing = 16;

// A plane object `name`, hidden, with its CropDuster (tuning, propeller, and unless
// `flyover_only` its spray volume) wired to the level's money when `level` is given.
CropDuster& AddPlane(engine::Scene& scene, const char* name, const PlaneTuning& tuning, bool flyover_only,
                     LevelController* level);

// Adds `parent`'s children: a back-and-forth pattern of passes along x over the box (x0, z0) to
// (x1, z1), kPassSpacing apart, each beginning and ending one turn distance outside the box, at
// kDustingHeight above the map's ground.
void AddCropDustingPoints(engine::Scene& scene, engine::Transform& parent, const FarmMap& map, MapRect box);

// The flyover paths of the farm under a new object "PlaneFlyoverPoints", each a child whose own
// children are its points, kFlyoverHeight above the ground.
engine::Transform& AddFlyoverPaths(engine::Scene& scene, const FarmMap& map = TheFarmMap());

// The game scene's planes: both in the level's links, the paths in PlaneFlyoverPoints.
void AddFarmPlanes(engine::Scene& scene, LevelController& level, const FarmMap& map = TheFarmMap());

}  // namespace game
