#pragma once
// The woods of the farm as the chainsaw meets them: the fellable trees of woods 1 and woods 2 under
// the level's two woods roots (each tree an object whose local scale is its size, its trunk a
// collider on a child), the woods volumes inside which the player carries the chainsaw, the
// chainsaw held before the player's camera, the level's log templates, and what the chainsaw asks
// of the level (its host, on the level controller's object).
#include "mapdata/farm_map.h"
#include "platform/core/core_types.h"

namespace game {

class LevelController;

// The layer of the woods volumes, which meet nothing: only their bounds are read.
inline constexpr char kWoodsLayerName[] = "Woods";
inline constexpr int kWoodsLayerNumber = 12;

void AddFarmWoods(engine::Scene& scene, LevelController& level, const FarmMap& map = TheFarmMap());

}  // namespace game
