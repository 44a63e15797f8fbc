#pragma once
// The vehicle's action buttons that do not belong to an implement: the raise button (Action2:
// the feeder hinge of a combine, swather or forage harvester, or a tractor's three-point lift) and
// the combine's unloading auger (Action4); and the header height operations that the combine
// header and the forage header call. On the machine's root object, next to its VehicleHitches.
//
// The feeder hinge's target is an angle in degrees, 0 raised and negative lowered; a header cuts
// only below kHarvestBelow.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"
#include "vehicles/harvest_rules.h"

namespace engine {
class HingeJoint;
}

namespace game {

class HydraulicController;
class VehicleHitches;
class VehicleParent;

class FeederHinge : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kHitches;
  // A combine header cuts only with its hinge lower than this; a swather's bar above kBarAbove.
  static constexpr float kHarvestBelow = -4;
  static constexpr float kBarAbove = -2;

  // --- Scene values.
  harvest::FeederMachine machine = harvest::FeederMachine::combine;
  float header_angle_down = -9;  // a combine's lowest target, degrees
  engine::Ref<engine::HingeJoint> HJ;           // the feeder hinge; absent on tractors and trucks
  engine::Ref<HydraulicController> HydraulicA;  // a tractor's lift, a combine's unloading auger
  engine::Ref<VehicleHitches> hitches;
  engine::Ref<VehicleParent> VP;

  // --- Runtime state: the hinge's spring; its target is what the rules read.
  engine::JointSpring feeder_spring{.spring = 40000, .damper = 4000, .target_position = 0};

  float target() const { return feeder_spring.target_position; }
  // A tractor's lift toggles when a top link is fitted and no implement or a two-point one hangs
  // on it, or when a three-point one does; the hinge machines toggle their hinge.
  void Action2();
  // A combine with an auger swings it out or in.
  void Action4();
  // See harvest::AdjustHeaderTarget and AdjustForageHeaderTarget: the frame time and the body's
  // speed come from the engine and VP.
  void AdjustHeader(int amount);
  void AdjustForageHeader(int amount);
  // Sets the target and hands the spring to the hinge.
  void SetTarget(float degrees);

  void Awake() override;

 private:
  float Speed() const;
};

}  // namespace game
