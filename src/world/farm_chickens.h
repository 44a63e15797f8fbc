#pragma once
// The farm scene's chickens: a flock pecking between feeding spots in the farmyard east of the
// home barn.
#include "mapdata/farm_map.h"
#include "platform/core/scene.h"

namespace game {

void AddFarmChickens(engine::Scene& scene, const FarmMap& map = TheFarmMap());

}  // namespace game
