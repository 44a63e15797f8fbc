#pragma once
// An implement whose buttons drive hydraulics: Action1 folds and unfolds its wings, Action2 raises
// and lowers it (on its own lift, or a three-point implement on its vehicle's), Action3 starts and
// stops work, which needs it unfolded and lowered. The field work of each kind of implement comes
// with its own controller; this one keeps the work tick and counts its steps.
#include "vehicles/implement_controller.h"

namespace game {

class HydraulicController;

class HydraulicImplement : public ImplementController {
 public:
  engine::Ref<HydraulicController> hcWings;  // in = folded; may be absent (a rigid implement)
  engine::Ref<HydraulicController> hcLift;   // in = raised; absent: a three-point implement uses its vehicle's

  // Wings fully in / fully out (an implement without wings is always unfolded); lift fully in /
  // fully out (without a lift to use, lowered).
  bool folded = false, unfolded = true;
  bool raised = false, lowered = true;

  void Action1() override;
  void Action2() override;
  void Action3() override;

  void Update() override;

  // The lift it raises with now: its own, else its vehicle's three-point lift while hitched by a
  // three-point hitch; null when it has none.
  HydraulicController* Lift() const;

 private:
  void ReadHydraulics();
};

}  // namespace game
