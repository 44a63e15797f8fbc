#pragma once
// The level's context prompts, on the level controller's object. On foot: the vehicle whose door
// the player stands at (`nearby_vehicle`), the washing hose at a hydrant (`show_hydrants`) and
// the chainsaw carried in the woods. Driving: whether the driven machine stands at a fuel tank or
// a fuel truck (`show_fuel`), and whether its implement stands at a fertiliser or seed source
// (`show_fill_fertilizer`, `show_fill_planter`, with the source in `nearest_seed_fert`). Either
// way: the tow rope's ends at hand (`show_connect_rope`, `show_disconnect_rope`), a hunting
// stand's entrance (`next_to_stand`) and a shot deer lying by the player (`next_to_deer`). The
// level module cannot see the machines, so the rules live here. Each frame, after the level's own
// rules and before the interface reads the flags; every flag is worked out afresh.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace game {

class LevelController;

class LevelPrompts final : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kLevelController + 1;
  // A source serves what stands nearer than this (straight-line metres between the roots).
  static constexpr float kReach = 7;
  // A fuel truck driven itself is offered its own tank only this empty.
  static constexpr float kFuelTruckSelfLevel = 1;
  // The player offered a vehicle stands nearer than this to its door.
  static constexpr float kDoorReach = 1.0f;
  // A hydrant offers the hose nearer than kHydrantReach, or nearer than kHoseReach while the hose
  // is out; beyond kHoseReach the hose is put away. The search starts at kHydrantSearch.
  static constexpr float kHydrantReach = 3, kHoseReach = 20, kHydrantSearch = 100;
  // A chosen rope end farther than this from the walking player is forgotten while the rope is
  // not tied.
  static constexpr float kRopeForget = 30;
  // A stand's entrance, and a shot deer, offer their buttons nearer than these.
  static constexpr float kStandReach = 1, kDeerReach = 2;

  engine::Ref<LevelController> level;

  void Update() override;

 private:
  void CheckVehicleEntrance(const engine::Vector3& player);
  void CheckHydrants(const engine::Vector3& player);
  void CheckChainsaw();
  void CheckFuel();
  void CheckFertilizerSeed();
  void CheckRopeConnect(const engine::Transform* player);
  void CheckDeerStands(const engine::Transform* player);
  void CheckHarvestDeer(const engine::Transform* player);
};

void AddLevelPrompts(LevelController& level);

}  // namespace game
