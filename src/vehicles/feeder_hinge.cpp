/*
 * Turns button presses and header adjustments into a new spring target for the hinge or a flipped
 * direction on a hydraulic part set. The harvest rules compute each new angle from the stored
 * target, not from the hinge's measured position.
 */
#include "vehicles/feeder_hinge.h"

#include "platform/core/engine.h"
#include "platform/physics/hinge_joint.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"

namespace game {

namespace {

// Leaves the two flags opposite whatever they were; if both were false, the first press sends the
// part in.
void Toggle(HydraulicController& hc) {
  const bool in = !hc.go_in;
  hc.go_in = in;
  hc.go_out = !in;
}

}  // namespace

void FeederHinge::Awake() {
  if (!hitches) hitches = GetComponent<VehicleHitches>();
  if (!VP) VP = GetComponent<VehicleParent>();
  // SetTarget writes the whole spring, so the joint's own stiffness and damping are taken over
  // first and only the angle changes later.
  if (engine::HingeJoint* hj = HJ.get()) feeder_spring = hj->spring();
}

void FeederHinge::SetTarget(float degrees) {
  feeder_spring.target_position = degrees;
  if (engine::HingeJoint* hj = HJ.get()) hj->SetSpring(feeder_spring);
}

void FeederHinge::Action2() {
  using M = harvest::FeederMachine;
  switch (machine) {
    case M::tractor: {
      HydraulicController* lift = HydraulicA.get();
      const VehicleHitches* v = hitches.get();
      if (!lift || !v) return;
      const ImplementController* implement = v->connected_implement.get();
      // An empty hitch counts as two-point, so the lift can move with nothing attached.
      const bool two_point = !implement || implement->hitch_type == HitchType::threept_2;
      if ((v->threept_top_base && two_point) || (implement && implement->hitch_type == HitchType::threept_3))
        Toggle(*lift);
      return;
    }
    case M::truck: return;
    case M::combine:
    case M::swather:
    case M::forage_harvester:
      SetTarget(harvest::RaiseLowerTarget(machine, target(), header_angle_down));
      return;
  }
}

void FeederHinge::Action4() {
  if (machine == harvest::FeederMachine::combine && HydraulicA) Toggle(*HydraulicA);
}

float FeederHinge::Speed() const { return VP ? VP->velMag : 0.0f; }

void FeederHinge::AdjustHeader(int amount) {
  // A fully raised header (target 0) is not adjusted; the negated test also turns away NaN.
  if (!(target() < 0)) return;
  SetTarget(harvest::AdjustHeaderTarget(target(), time().delta_time(), amount, Speed(), header_angle_down));
}

void FeederHinge::AdjustForageHeader(int amount) {
  if (!(target() < 0)) return;
  SetTarget(harvest::AdjustForageHeaderTarget(target(), time().delta_time(), amount, Speed()));
}

}  // namespace game
