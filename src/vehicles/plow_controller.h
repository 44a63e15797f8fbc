#pragma once
// Plows and cultivators: three-point implements the tractor's lift sets into the ground, and
// towed ones with folding wings and a wheel lift of their own. In working position and pulled by
// a vehicle that someone drives (the player, another player or a hired worker), it cultivates the
// cells under its trigger volumes every 0.1 s. It has no start button.
//
// `raised` means the working position is reached: a towed implement's wheel cylinders fully in,
// or the vehicle's three-point lift fully out.
#include <vector>

#include "platform/core/ref.h"
#include "vehicles/implement_controller.h"

namespace engine {
class Collider;
}

namespace game {

class HydraulicController;

class PlowController : public ImplementController {
 public:
  static constexpr float kWorkTick = 0.1f;  // s
  // Dirt per second of work step, of the implement and of its vehicle.
  static constexpr float kDirtRate = 0.015f;
  static constexpr float kVehicleDirtRate = 0.004f;

  // --- Scene values.
  std::vector<engine::Ref<engine::Collider>> triggers;
  engine::Ref<HydraulicController> hcWings;   // absent on rigid implements
  engine::Ref<HydraulicController> hcWheels;  // absent on three-point implements
  std::vector<engine::Ref<engine::Transform>> suspension_lifts;
  float suspension_down = 0, suspension_up = 0;  // local heights at the two ends of the lift

  // --- Runtime state.
  bool folded = false, unfolded = false;
  bool raised = false, lowered = false;

  PlowController() { equipment_type = EquipmentType::cultivator; work_tick = kWorkTick; }

  void Action1() override;  // fold, while lowered
  void Action2() override;  // into work or out of it, while unfolded (a three-point one on the tractor's lift)

  // One work step: cultivate under every trigger.
  void Plow();

  const engine::CallTableBase& Calls() const override;
  void Update() override;

 protected:
  bool OwnWorkTick() const override { return true; }
  engine::NetArgs SyncArgs() const override;

 private:
  void SyncPlowData(const engine::CallInfo& info, bool active, float dirt, float age_value, bool fold_value,
                    bool raise_value);
  void HitchedWork(float dt);
  // Whoever drives the pulling vehicle: the player here, another player or a hired worker.
  bool Pulled() const;
  void Hydraulics();
};

}  // namespace game
