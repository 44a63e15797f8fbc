#pragma once
// The farm scene's hog barns: the two barns of the barn yard with their feeders, fans, the pit
// they share and the for-sale sign, linked into the level controller. A new game has them unbought
// and empty.
#include "mapdata/farm_map.h"
#include "platform/core/scene.h"

namespace game {

class LevelController;

void AddFarmHogBarns(engine::Scene& scene, LevelController& level, const FarmMap& map = TheFarmMap());

}  // namespace game
