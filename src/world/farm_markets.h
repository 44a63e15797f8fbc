#pragma once
// The farm scene's markets: the grain elevator, the livestock market yard and the dealership at
// their sites on the farm map, linked into the level controller.
#include "mapdata/farm_map.h"
#include "platform/core/scene.h"

namespace game {

class LevelController;

// The network view id of the yard's scene view, through which buyers ask the master for bales.
inline constexpr int kLivestockYardViewId = 20;

void AddFarmMarkets(engine::Scene& scene, LevelController& level, const FarmMap& map = TheFarmMap());

}  // namespace game
