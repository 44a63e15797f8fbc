/*
 * Turns button presses into directions for the wing and lift controllers, and each frame reads
 * back from them whether the implement is folded, unfolded, raised or lowered. Those flags decide
 * which buttons are offered and whether work may go on, so a press is judged by what the last
 * Update allowed.
 */
#include "vehicles/hydraulic_implement.h"

#include "vehicles/hydraulic_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game {

namespace {

void Command(HydraulicController& hc, bool in) {
  hc.go_in = in;
  hc.go_out = !in;
}

bool ThreePoint(HitchType type) { return type == HitchType::threept_2 || type == HitchType::threept_3; }

}  // namespace

HydraulicController* HydraulicImplement::Lift() const {
  if (hcLift) return hcLift.get();
  if (is_connected && ThreePoint(hitch_type))
    if (const VehicleHitches* v = connected_vehicle.get()) return v->HydraulicA.get();
  return nullptr;
}

void HydraulicImplement::ReadHydraulics() {
  if (HydraulicController* wings = hcWings.get()) {
    folded = wings->go_in && wings->Reached();
    unfolded = wings->go_out && !wings->go_in && wings->Reached();
    fold = wings->go_in;
  }
  if (HydraulicController* lift = Lift()) {
    raise = lift->go_in;
    raised = lift->go_in && lift->Reached();
    lowered = !lift->go_in && lift->go_out && lift->Reached();
  } else {
    raised = false;
    lowered = true;
  }
}

void HydraulicImplement::Action1() {
  HydraulicController* wings = hcWings.get();
  if (!show_fold || !wings) return;
  Command(*wings, !wings->go_in);
  fold = wings->go_in;
}

void HydraulicImplement::Action2() {
  HydraulicController* lift = Lift();
  if (!show_raise || !lift) return;
  Command(*lift, !lift->go_in);
  raise = lift->go_in;
}

void HydraulicImplement::Action3() {
  if (!show_activate) return;
  is_active = !is_active;
}

void HydraulicImplement::Update() {
  ImplementController::Update();
  // The base update has already run this frame's work tick, so a stop decided below takes effect
  // from the next frame.
  ReadHydraulics();
  // Work stops once it is folded or lifted out of the ground.
  if (is_active && !(unfolded && lowered)) is_active = false;
  show_fold = show_raise = show_activate = false;
  if (!is_connected) return;
  // Folding is offered only while work is stopped, so the wings cannot be folded by button in the
  // middle of a pass.
  show_fold = hcWings && !is_active;
  show_raise = Lift() != nullptr;
  show_activate = unfolded && lowered;
}

}  // namespace game
