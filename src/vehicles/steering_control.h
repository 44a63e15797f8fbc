#pragma once
// Turns the steering input into a steering amount on the steered suspensions, less at speed,
// and turns a visible steering wheel.
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/animation_curve.h"

namespace game {

class Suspension;
class VehicleParent;

class SteeringControl : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kSteering;
  engine::Ref<engine::Transform> tr;
  engine::Ref<VehicleParent> vp;
  float steerRate = 0.1f;
  float steerAmount = 0;
  float start_angle = 0;
  // Steering factor by forward speed (m/s).
  engine::AnimationCurve steerCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, 1, 30, 0.1f); });
  bool limitSteer = true;
  float steerCurveStretch = 1;
  bool applyInReverse = true;
  std::vector<engine::Ref<Suspension>> steeredWheels;
  bool rotate = false;
  float maxDegreesRotation = 0;
  float rotationOffset = 0;
  float steerRot = 0;

  void PhysicsStep();

  // Registers with its body (VehicleParent), which steps it.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
