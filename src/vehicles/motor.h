#pragma once
// Base of a machine's engine: ignition, power, the input curve and the engine-sound values that
// the vehicle controller reads. The physics step and the frame work are the engine's own.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/animation_curve.h"

namespace game {

class VehicleParent;

class Motor : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kMotor;
  engine::Ref<VehicleParent> vp;
  bool ignition = false;  // kept on by the vehicle controller while there is fuel
  float power = 1;
  float start_power = 1;  // the scene's power, stored at start
  engine::AnimationCurve inputCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::EaseInOut(0, 0, 1, 1); });
  float actualInput = 0;
  float minPitch = 0;
  float maxPitch = 1;
  float targetPitch = 0;
  float pitchFactor = 0;
  float airPitch = 1;
  bool canBoost = true;
  bool boosting = false;
  float boost = 1;
  float maxBoost = 1;
  float boostBurnRate = 0.01f;
  float strength = 1;
  float health = 1;
  float damagePitchWiggle = 0;

  virtual void StartEngine();
  virtual void PhysicsStep();
  virtual void FrameStep() {}

  // Registers with its body (VehicleParent), which steps it.
  void Awake() override;
  void Start() override { StartEngine(); }
  void Update() override { FrameStep(); }
  void OnDestroy() override;
};

}  // namespace game
