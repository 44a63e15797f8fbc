/*
 * Works a hitched plow or cultivator whose position decides whether it runs. Each frame
 * HitchedWork sets `is_active` from `raised`, `lowered` and Pulled, cultivates when a step is due,
 * then has Hydraulics move the cylinders and read the positions for the next frame. Towed
 * implements use their own wheel cylinders, three-point ones the lift of the vehicle, which
 * Action2 drives and Hydraulics only reads. SyncArgs and SyncPlowData carry the state to other
 * players.
 */
#include "vehicles/plow_controller.h"

#include <algorithm>

#include "fields/field_controller.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"
#include "vehicles/field_work.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/vehicle_hitches.h"

namespace game {


void PlowController::Action1() {
  if (lowered) fold = !fold;
}

void PlowController::Action2() {
  if (!unfolded) return;
  raise = !raise;
  // A three-point implement has no lift of its own: its button works the tractor's, out into
  // work and in for the road, and its state follows that lift.
  if (hcWheels || !threept_top) return;
  const VehicleHitches* v = connected_vehicle.get();
  if (HydraulicController* lift = v ? v->HydraulicA.get() : nullptr) {
    // The toggle above gives way to the lift's own direction: a lift set inward gives `raise` true
    // and is sent out into work, one set outward gives false and comes in. With no lift the toggle
    // stands.
    raise = lift->go_in;
    field_work::Drive(*lift, !raise);
  }
}

void PlowController::Update() {
  ImplementController::Update();
  if (InMultiplayer() && PV && PV->IsSceneView()) return;
  show_fold = show_raise = show_activate = false;
  if (is_connected) HitchedWork(time().delta_time());
}

bool PlowController::Pulled() const {
  const VehicleHitches* v = connected_vehicle.get();
  if (!v) return false;
  const ImplementHost* host = LC.get();
  // Driving some other vehicle does not count: the driven object has to be the very one this
  // implement hangs on.
  if (host && host->is_driving() && host->driven_vehicle() == &v->object()) return true;
  const HitchedVehicleState* state = v->VC.get();
  return state && (state->has_hired_worker() || state->is_mp_driven());
}

void PlowController::HitchedWork(float dt) {
  if (!FC || !FC->is_purchased) is_hireable = false;
  if (fold) is_active = false;
  // At either end this overrides a value received over the network; while the cylinders travel
  // between the ends, `is_active` keeps its last value.
  if (raised)
    is_active = Pulled();
  else if (lowered)
    is_active = false;

  equipment_timer += dt;
  if (is_active && equipment_timer > work_tick && raised) {
    if (WorksHere()) {
      Plow();
      ++work_steps;
    }
    equipment_timer = 0;
  }

  Hydraulics();
  show_fold = lowered && hcWings;
  show_raise = unfolded;
}

void PlowController::Hydraulics() {
  if (HydraulicController* wings = hcWings.get()) field_work::MoveAndRead(*wings, fold && lowered, folded, unfolded);
  if (HydraulicController* wheels = hcWheels.get()) {
    const bool in = raise && unfolded;
    field_work::MoveAndRead(*wheels, in, raised, lowered);
    // Progress runs from 0 to 1 in the current direction, so the two heights swap with it. With
    // down 0, up 0.4 and progress 0.25, moving in gives 0.1 and moving out 0.3.
    const float p = std::clamp(wheels->progress.empty() ? 1.0f : wheels->progress.front(), 0.0f, 1.0f);
    const float from = in ? suspension_down : suspension_up, to = in ? suspension_up : suspension_down;
    for (const engine::Ref<engine::Transform>& part : suspension_lifts)
      if (engine::Transform* t = part.get()) {
        const engine::Vector3 at = t->local_position();
        t->SetLocalPosition({at.x, from + (to - from) * p, at.z});
      }
  } else if (threept_top) {
    const VehicleHitches* v = connected_vehicle.get();
    // Without a lift to read, both flags keep their last values.
    if (const HydraulicController* lift = v ? v->HydraulicA.get() : nullptr) {
      raised = field_work::ReachedOut(*lift);
      lowered = field_work::ReachedIn(*lift);
    }
  }
}

void PlowController::Plow() {
  FieldController* tile = FC.get();
  if (!tile) return;
  field_work::RunTriggers(*tile, FieldActionType::cultivate, CropType::none, triggers);
  const float dt = time().delta_time();
  field_work::AddDirt(*this, dt * kDirtRate, dt * kVehicleDirtRate);
}

engine::NetArgs PlowController::SyncArgs() const {
  return {engine::ToNetValue(is_active), engine::ToNetValue(dirt_level_), engine::ToNetValue(age),
          engine::ToNetValue(fold), engine::ToNetValue(raise)};
}

void PlowController::SyncPlowData(const engine::CallInfo& info, bool active, float dirt, float age_value,
                                  bool fold_value, bool raise_value) {
  if (!field_work::FromOwner(*this, info)) return;
  // An implement unhitched here stays inactive whatever the owner sends.
  is_active = active && is_connected;
  dirt_level_ = field_work::Received(dirt, 0, 1, dirt_level_);
  age = field_work::Received(age_value, 0, 1e12f, age);
  fold = fold_value;
  raise = raise_value;
}

const engine::CallTableBase& PlowController::Calls() const {
  static const auto table =
      engine::CallTable<PlowController>().Add(std::string(kSyncCall), &PlowController::SyncPlowData);
  return table;
}

}  // namespace game
