#pragma once
// The game scene's equipment services: the multiplayer controller with its scene network view
// (hitching and option calls go through it), and what the vehicles' hitches and the implements
// read of the level (an ImplementHost on the level controller's object).
#include "platform/core/core_types.h"

namespace game {

class LevelController;

// The multiplayer controller's scene view id, the same on every device.
inline constexpr int kMultiplayerViewId = 2;

void AddFarmEquipment(engine::Scene& scene, LevelController& level);

}  // namespace game
