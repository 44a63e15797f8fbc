#pragma once
// Planters and seed drills: wings that fold for the road, a wheel lift that sets the planter into
// work, seed sown from `storage` into the cells under its trigger volumes every 0.05 s, row-marker
// arms that draw a line for the next pass, and its state sent to the other players.
//
// `raised` means the wheel cylinders are fully in: the working position. `crop_type` is the seed
// loaded. A planter without wing cylinders keeps the `unfolded` its template gave it.
#include <cstdint>
#include <vector>

#include "fields/crop_type.h"
#include "platform/core/ref.h"
#include "vehicles/implement_controller.h"

namespace engine {
class Collider;
}

namespace game {

class HydraulicController;

class PlanterController : public ImplementController {
 public:
  static constexpr float kWorkTick = 0.05f;  // s
  // Dirt of the planter and of its vehicle per second of work step.
  static constexpr float kDirtRate = 0.0033f;
  // A marker arm draws once its first part is this far out.
  static constexpr float kMarkerDown = 0.9f;
  // Ground speed at which the seed particles reach `emmission_rate`.
  static constexpr float kParticleSpeed = 5;  // m/s

  // --- Scene values.
  bool is_drill = false;
  std::vector<engine::Ref<engine::Collider>> triggers;
  std::vector<engine::Ref<engine::Transform>> markers;  // 0 left, 1 right
  engine::Ref<HydraulicController> hcWings, hcMarkerLeft, hcMarkerRight, hcWheels, hcWheelsWings;
  float emmission_rate = 0;

  // --- Runtime state.
  bool folded = false, unfolded = false;
  bool raised = false, lowered = false;
  bool use_marker_left = false, use_marker_right = false;
  bool was_left = false;
  // The seed particles as the interface would draw them: on, and their rate.
  bool particles_on = false;
  float particle_rate = 0;

  PlanterController() { equipment_type = EquipmentType::planter; work_tick = kWorkTick; }

  void Action1() override;  // fold
  void Action2() override;  // raise into work or lower for transport
  void Action3() override;  // start or stop
  void Action4() override;  // marker: left, none, right, none, ...

  // One work step: plant `crop_type` under every trigger; the seed sown comes off `storage`.
  void Plant();
  // The tile's marker line under each marker arm that is out.
  void Marker();

  // The seeds the planter takes: a drill wheat, hay, barley and soybeans, a planter corn and
  // soybeans.
  bool TakesSeed(CropType seed) const;

  const engine::CallTableBase& Calls() const override;
  void Update() override;

 protected:
  bool OwnWorkTick() const override { return true; }
  engine::NetArgs SyncArgs() const override;

 private:
  void SyncPlanterData(const engine::CallInfo& info, bool active, std::uint8_t crop, int storage_value,
                       float moisture, float dirt, float age_value, bool raise_value, bool fold_value);
  void HitchedWork(float dt);
  void Hydraulics();
};

}  // namespace game
