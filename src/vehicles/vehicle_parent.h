#pragma once
// The physics root of a machine that rolls on its own wheels: beside its rigid body it holds the
// driving inputs, its wheels, its engine, and the quantities its parts read every physics step.
//
// One physics step of a machine runs in a fixed order from the body's FixedUpdate: the body
// (inputs copied, grounded wheels, local velocity, burnout, reversing), its driving assist, the
// engine, the transmissions, the steering, then every suspension and every wheel. Each link reads
// the feedback its neighbours left in the previous step. Parts under the body register with it
// when they wake and unregister when destroyed, so a part added after start (an option's extra
// wheels) is stepped from then on; they have no physics hooks of their own.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/physics/raycast_hit.h"
#include "vehicles/vehicle_step.h"
#include "vehicles/wheel_check_group.h"
#include "vehicles/wheel_hit_buffer.h"

namespace engine {
class RigidBody;
}

namespace game {

class GasMotor;
class Motor;
class Suspension;
class SteeringControl;
class Transmission;
class VehicleAssist;
class Wheel;

class VehicleParent : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kVehicleBody;
  // --- Links.
  // The scene's shared buffer every wheel cast writes into; set by whoever builds the machine,
  // else found in the scene at start.
  engine::Ref<WheelHitBuffer> sharedWheelHits;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::Transform> norm;  // forward axis along the averaged ground normal

  // --- Inputs.
  float accelInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float ebrakeInput = 0;
  bool boostButton = false;
  bool upshiftPressed = false;
  bool downshiftPressed = false;
  float upshiftHold = 0;
  float downshiftHold = 0;
  float pitchInput = 0;
  float yawInput = 0;
  float rollInput = 0;
  bool accelAxisIsBrake = false;
  bool brakeIsReverse = false;
  bool holdEbrakePark = false;
  float burnoutThreshold = 0.9f;
  float burnout = 0;
  float burnoutSpin = 5;
  float burnoutSmoothness = 0.5f;
  engine::Ref<GasMotor> engine;
  bool stopUpshift = false;
  bool stopDownShift = false;

  // --- State of the step.
  engine::Vector3 localVelocity;
  engine::Vector3 localAngularVel;
  engine::Vector3 forwardDir{0, 0, 1};
  engine::Vector3 rightDir{1, 0, 0};
  engine::Vector3 upDir{0, 1, 0};
  float forwardDot = 0;
  float rightDot = 0;
  float upDot = 1;
  float velMag = 0;
  float sqrVelMag = 0;
  bool reversing = false;
  std::vector<engine::Ref<Wheel>> wheels;  // as registered: a template's in scene order
  std::vector<WheelCheckGroup> wheelGroups;
  bool wheelLoopDone = false;
  int groundedWheels = 0;
  engine::Vector3 wheelNormalAverage{0, 1, 0};
  engine::Vector3 wheelContactsVelocity;
  bool suspensionCenterOfMass = false;
  engine::Vector3 centerOfMassOffset;
  engine::Ref<VehicleParent> inputInherit;
  bool crashing = false;
  bool highrange = false;
  bool skidsteering = false;
  engine::Vector3 prev_pos;

  // Layers the wheels stand on; the wheels' own body is skipped by hierarchy. Left at ~0u, start
  // takes the scene's GlobalControl mask, else every layer but the hard colliders' and
  // "Ignore Raycast". The ground mask too comes from the GlobalControl when there is one.
  std::uint32_t wheelCastMask = ~0u;
  // What counts as ground for the roll-over check.
  std::uint32_t groundMask = 1u << 8;

  // --- Inputs.
  void SetAccel(float f);
  void SetBrake(float f);
  void SetSteer(float f);
  void SetEbrake(float f);
  // The transmission's range: road (high) or field (low).
  void SetHighRange(bool high) { highrange = high; }
  void SetBoost(bool on) { boostButton = on; }
  void SetPitch(float f);
  void SetYaw(float f);
  void SetRoll(float f);
  void PressUpshift() { upshiftPressed = true; }
  void PressDownshift() { downshiftPressed = true; }
  void SetUpshift(float f) { upshiftHold = f; }
  void SetDownshift(float f) { downshiftHold = f; }

  // --- Parts.
  // The body a part belongs to: the topmost VehicleParent above it, else one on its own object.
  static VehicleParent* BodyOf(const engine::Component& part);
  // A part registers with its body when it wakes and unregisters when it is destroyed; a second
  // registration changes nothing. The first motor registered becomes `engine` when none is set.
  void Register(Wheel& part);
  void Unregister(const Wheel& part);
  void Register(Suspension& part);
  void Unregister(const Suspension& part);
  void Register(Motor& part);
  void Unregister(const Motor& part);
  void Register(Transmission& part);
  void Unregister(const Transmission& part);
  void Register(SteeringControl& part);
  void Unregister(const SteeringControl& part);

  // --- Wheels.
  // Turns wheel physics back on; true when it was off (the caller then resets the machine's
  // physics state).
  bool EnableWheels();
  // Turns wheel physics off: wheels and suspensions disabled, spin zeroed, the body kinematic or
  // not as asked.
  void DisableWheels(bool kinematic = true);
  // Whether switching the wheels off now leaves the body where it rests: they are off already,
  // it has none, or it stands on them slower than kRestSpeed. A machine or trailer switched off
  // while still coming down (just spawned, dropped) would hang in the air.
  static constexpr float kRestSpeed = 0.05f;  // m/s
  bool AtRest() const;
  void SetWheelsWidth(bool narrow, bool rear_only);
  // After the machine was placed by hand: every wheel forgets its ground contact.
  void WheelsTeleport();
  // Spins the rims of a remote copy from its movement since the last call.
  void RotateWheelsMultiplayer();
  void WheelsMud() {}

  void SetCenterOfMass();
  void GetGroundedWheels();
  void InheritInput();
  void InheritInputOneShot();

  // The buffer of the wheels' ground casts: the scene's shared one, or while there is none (a
  // machine outside the game scene) one of the body's own.
  WheelHitSpan WheelHits();

  // The current step's shared values (time factors, world up).
  const VehicleStep& step() const { return step_; }
  // The registered parts.
  const std::vector<engine::Ref<Suspension>>& suspensions() const { return suspensions_; }
  const std::vector<engine::Ref<Transmission>>& transmissions() const { return transmissions_; }

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine WheelCheckLoop();
  void BodyStep();
  void UpdateStepValues();

  VehicleStep step_;
  engine::Ref<VehicleAssist> assist_;
  std::vector<engine::Ref<Motor>> motors_;
  std::vector<engine::Ref<Transmission>> transmissions_;
  std::vector<engine::Ref<SteeringControl>> steering_;
  std::vector<engine::Ref<Suspension>> suspensions_;
  std::array<engine::RaycastHit, kWheelHitCount> own_hits_{};
  bool started_ = false;
};

// The component of type T highest up the parents of `t` (from its parent to the root), or null.
template <class T>
T* GetTopmostParentComponent(const engine::Transform& t) {
  T* found = nullptr;
  for (const engine::Transform* p = t.parent(); p; p = p->parent())
    if (T* c = p->object().template GetComponent<T>()) found = c;
  return found;
}

// A part's Awake and OnDestroy: registers it with its body (which becomes its `vp`), or
// unregisters it.
template <class Part>
void RegisterWithBody(Part& part, engine::Ref<VehicleParent>& vp) {
  vp = VehicleParent::BodyOf(part);
  if (VehicleParent* body = vp.get()) body->Register(part);
}
template <class Part>
void UnregisterFromBody(const Part& part, const engine::Ref<VehicleParent>& vp) {
  if (VehicleParent* body = vp.get()) body->Unregister(part);
}

// The element of largest magnitude, with its sign; 0 for none.
float MaxAbs(std::span<const float> values);

}  // namespace game
