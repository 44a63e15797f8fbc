#pragma once
// Helping forces a vehicle's body gets each physics step, all as accelerations: downforce (on
// by default), a yaw assist and a sideways push while sliding, angular drag after a jump,
// roll-over help and a fall-speed limit (off by default).
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/animation_curve.h"
#include "platform/math/mathf.h"

namespace engine {
class RigidBody;
}

namespace game {

class VehicleParent;

class VehicleAssist : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kVehicleBody;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<VehicleParent> vp;
  bool basedOnWheelsGrounded = false;
  float groundedFactor = 1;
  float driftSpinAssist = 0;
  float driftSpinSpeed = 0;
  float driftSpinExponent = 1;
  bool autoSteerDrift = false;
  float maxDriftAngle = 70;
  float targetDriftAngle = 0;
  engine::AnimationCurve driftSpinCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, 0, 10, 1); });
  float driftPush = 0;
  float downforce = 1;
  bool invertDownforceInReverse = false;
  bool applyDownforceInAir = false;
  engine::AnimationCurve downforceCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, 0, 20, 1); });
  bool autoRollOver = false;
  bool steerRollOver = false;
  bool rolledOver = false;
  float rollCheckDistance = 1;
  float rollOverForce = 1;
  float rollSpeedThreshold = 0;
  bool angularDragOnJump = false;
  float initialAngularDrag = 0;
  float angDragTime = 0;
  float fallSpeedLimit = engine::math::Infinity;
  bool applyFallLimitUpwards = false;

  // One physics step (called by the body after its own).
  void PhysicsStep();

  void Start() override;

 private:
  void ApplySpinAssist();
  void ApplyDriftPush();
  void RollOver();
};

}  // namespace game
