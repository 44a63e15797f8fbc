#pragma once
// The level's refill prompts while driving, on the level controller's object: whether the driven
// machine stands at a fuel tank or a fuel truck (`show_fuel`), and whether its implement stands
// at a fertiliser or seed source (`show_fill_fertilizer`, `show_fill_planter`, with the source in
// `nearest_seed_fert`). The level module cannot see the machines, so the rules live here. Each
// frame, after the level's own rules and before the interface reads the flags.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class LevelController;

class LevelPrompts final : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kLevelController + 1;
  // A source serves what stands nearer than this (straight-line metres between the roots).
  static constexpr float kReach = 7;
  // A fuel truck driven itself is offered its own tank only this empty.
  static constexpr float kFuelTruckSelfLevel = 1;

  engine::Ref<LevelController> level;

  void Update() override;

 private:
  void CheckFuel();
  void CheckFertilizerSeed();
};

void AddLevelPrompts(LevelController& level);

}  // namespace game
