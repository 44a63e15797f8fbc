/*
 * Runs a hitched planter frame by frame. The action buttons only change the wishes `fold`,
 * `raise`, `is_active` and the marker choice; HitchedWork then sows, draws the marker line and
 * lets Hydraulics drive the cylinders toward those wishes. Hydraulics reads back `folded`,
 * `unfolded`, `raised` and `lowered`, which gate the buttons and the sowing, so a movement that
 * ends in this frame counts for sowing from the next. In multiplayer SyncArgs packs the state and
 * SyncPlanterData applies it.
 */
#include "vehicles/planter_controller.h"

#include <algorithm>

#include "fields/field_controller.h"
#include "platform/core/time.h"
#include "platform/net/network_view.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/field_work.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/vehicle_parent.h"

namespace game {

using field_work::Drive;

bool PlanterController::TakesSeed(CropType seed) const {
  if (is_drill)
    return seed == CropType::wheat || seed == CropType::hay || seed == CropType::barley || seed == CropType::soybeans;
  return seed == CropType::corn || seed == CropType::soybeans;
}

// The wings move only with the wheels in the transport position, so a planter at work ignores the
// button.
void PlanterController::Action1() {
  if (hcWings && lowered) fold = !fold;
}

void PlanterController::Action2() {
  if (unfolded) raise = !raise;
}

void PlanterController::Action3() {
  if (unfolded) is_active = !is_active;
}

// `was_left` remembers the last arm used while both are off. From the start, presses give left,
// none (`was_left` true), right, none (`was_left` false), then left again.
void PlanterController::Action4() {
  if (!unfolded) return;
  if (use_marker_left) {
    was_left = true;
    use_marker_left = use_marker_right = false;
  } else if (use_marker_right) {
    was_left = false;
    use_marker_left = use_marker_right = false;
  } else if (was_left) {
    use_marker_right = true;
  } else {
    use_marker_left = true;
  }
}

void PlanterController::Update() {
  ImplementController::Update();
  // A planter placed in the scene rather than made through the network does nothing in a room.
  if (InMultiplayer() && PV && PV->IsSceneView()) return;
  show_fold = show_raise = show_activate = show_planter_marker = false;
  if (!is_connected) {
    particles_on = false;
    particle_rate = 0;
    return;
  }
  HitchedWork(time().delta_time());
}

void PlanterController::HitchedWork(float dt) {
  // Hired workers plant only the player's own fields (the base test cleared it elsewhere).
  if (!FC || !FC->is_purchased) is_hireable = false;
  if (fold) is_active = false;
  show_planter_marker = unfolded && hcMarkerLeft && hcMarkerRight;

  // The timer also runs while nothing is sown, so the first step after a start need not wait a
  // full tick. Adding 0.02 s a frame, it passes 0.05 on the third frame and restarts from 0.
  equipment_timer += dt;
  const VehicleParent* pulling = field_work::PullingBody(*this);
  const bool may_sow = !pulling || (!pulling->reversing && !pulling->highrange);
  if (is_active && equipment_timer > work_tick && raised && may_sow) {
    if (WorksHere() && equipment_type == EquipmentType::planter && storage > 0) {
      Plant();
      ++work_steps;
    }
    equipment_timer = 0;
  }

  if (is_active) {
    particles_on = true;
    // At 2.5 m/s the rate is 2.5 / 5, half of `emmission_rate`; above 5 m/s it goes past it, and a
    // planter without a body gives 0.
    particle_rate = emmission_rate * (rb ? rb->velocity().Magnitude() : 0.0f) / kParticleSpeed;
  } else {
    particles_on = false;
    particle_rate = 0;
  }

  if (hcMarkerLeft && hcMarkerRight && (use_marker_left || use_marker_right) && raised) Marker();
  Hydraulics();

  show_fold = hcWings && lowered;
  show_raise = unfolded;
  show_activate = unfolded;
}

void PlanterController::Hydraulics() {
  if (HydraulicController* wings = hcWings.get()) field_work::MoveAndRead(*wings, fold && lowered, folded, unfolded);
  if (HydraulicController* wheels = hcWheels.get()) field_work::MoveAndRead(*wheels, raise && unfolded, raised, lowered);
  if (HydraulicController* wing_wheels = hcWheelsWings.get()) Drive(*wing_wheels, (fold && lowered) || raise);
  // The flag asks for inward movement, so an arm is held in unless its marker is chosen and the
  // wings are open.
  if (HydraulicController* left = hcMarkerLeft.get()) Drive(*left, !(use_marker_left && unfolded));
  if (HydraulicController* right = hcMarkerRight.get()) Drive(*right, !(use_marker_right && unfolded));
}

void PlanterController::Plant() {
  FieldController* tile = FC.get();
  if (!tile) return;
  const int sown = field_work::RunTriggers(*tile, FieldActionType::plant, static_cast<CropType>(crop_type), triggers);
  // Cells that took no seed cost nothing and add no dirt; only the count returned by RunTriggers
  // leaves the tank.
  if (sown <= 0) return;
  // A step is not cut short by the seed left, but the tank never reads below empty.
  storage = std::max(0, storage - sown);
  const float dirt = time().delta_time() * kDirtRate;
  field_work::AddDirt(*this, dirt, dirt);
}

void PlanterController::Marker() {
  FieldController* tile = FC.get();
  if (!tile) return;
  // An arm draws only while set outward and more than 0.9 of the way: 0.85 draws nothing, 0.95
  // draws. An arm without progress values never draws.
  const auto draws = [](const HydraulicController* arm) {
    return arm && arm->go_out && !arm->go_in && !arm->progress.empty() && arm->progress.front() > kMarkerDown;
  };
  if (draws(hcMarkerLeft.get()) && !markers.empty() && markers[0]) tile->Marker(*markers[0]);
  if (draws(hcMarkerRight.get()) && markers.size() > 1 && markers[1]) tile->Marker(*markers[1]);
}

// The order and types here have to match the parameters of SyncPlanterData.
engine::NetArgs PlanterController::SyncArgs() const {
  return {engine::ToNetValue(is_active),
          engine::ToNetValue(static_cast<std::uint8_t>(std::clamp(crop_type, 0, 255))),
          engine::ToNetValue(storage),
          engine::ToNetValue(moisture_level),
          engine::ToNetValue(dirt_level_),
          engine::ToNetValue(age),
          engine::ToNetValue(raise),
          engine::ToNetValue(fold)};
}

void PlanterController::SyncPlanterData(const engine::CallInfo& info, bool active, std::uint8_t crop,
                                        int storage_value, float moisture, float dirt, float age_value,
                                        bool raise_value, bool fold_value) {
  if (!field_work::FromOwner(*this, info)) return;
  // A message cannot start a planter that is unhitched on this machine.
  is_active = active && is_connected;
  crop_type = crop;
  storage = std::max(0, storage_value);
  moisture_level = field_work::Received(moisture, 0, 100, moisture_level);
  dirt_level_ = field_work::Received(dirt, 0, 1, dirt_level_);
  age = field_work::Received(age_value, 0, 1e12f, age);
  raise = raise_value;
  fold = fold_value;
}

const engine::CallTableBase& PlanterController::Calls() const {
  static const auto table =
      engine::CallTable<PlanterController>().Add(std::string(kSyncCall), &PlanterController::SyncPlanterData);
  return table;
}

}  // namespace game
