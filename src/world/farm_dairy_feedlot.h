#pragma once
// The farm scene's dairy and feedlot: their feed mounds, silo, bins, milk tank, manure pit and
// piles and for-sale signs, linked into the level controller. Both are for sale and empty in a new
// game.
#include "mapdata/farm_map.h"
#include "platform/core/scene.h"

namespace game {

class LevelController;

void AddFarmDairyFeedlot(engine::Scene& scene, LevelController& level, const FarmMap& map = TheFarmMap());

}  // namespace game
