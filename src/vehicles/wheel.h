#pragma once
// A wheel under its Suspension: finds its ground contact by a ray, turns the drive and the brakes
// into wheel spin, computes tyre slip and applies the friction force that drives, brakes and
// holds the machine (as an acceleration of the body). Local x is the rolling direction, local z
// the axle; the rim spins about z.
#include <limits>
#include <memory>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/animation_curve.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "vehicles/wheel_math.h"

namespace engine {
class Collider;
class RigidBody;
class SphereCollider;
}  // namespace engine

namespace game {

class DriveForce;
class Suspension;
class VehicleParent;

struct WheelContact {
  bool grounded = false;
  engine::Ref<engine::Collider> col;
  engine::Vector3 point;
  engine::Vector3 normal{0, 1, 0};
  engine::Vector3 relativeVelocity;  // in the wheel's axes
  float distance = 0;  // from the spring's top to the ground, beyond the wheel's radius
  float surfaceFriction = 0;
  int surfaceType = 0;
};

class Wheel : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kWheel;
  // Links.
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<VehicleParent> vp;
  engine::Ref<Suspension> suspensionParent;
  engine::Ref<engine::Transform> rim;
  engine::Ref<engine::Transform> tire;

  // Geometry (metres).
  float tireRadius = 0;
  float rimRadius = 0;
  float tireWidth = 0;
  float rimWidth = 0;
  float actualRadius = 0;
  float circumference = 0;
  float tirePressure = 1;

  // Friction tuning.
  float axleFriction = 0;
  float frictionSmoothness = 0.5f;
  float forwardFriction = 1;
  float sidewaysFriction = 1;
  float forwardCurveStretch = 1;
  float sidewaysCurveStretch = 1;
  engine::AnimationCurve forwardFrictionCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, 0, 1, 1); });
  engine::AnimationCurve sidewaysFrictionCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, 0, 1, 1); });
  engine::AnimationCurve normalFrictionCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, 1, 1, 1); });
  SlipDependenceMode slipDependence = SlipDependenceMode::sideways;
  float forwardSlipDependence = 2;
  float sidewaysSlipDependence = 2;

  // Drive tuning.
  float feedbackRpmBias = 0;
  engine::AnimationCurve rpmBiasCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, 0, 1, 1); });
  float rpmBiasCurveLimit = engine::math::Infinity;

  // State.
  engine::Vector3 localVel;
  engine::Vector3 frictionForce;
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  float currentRPM = 0;
  float rawRPM = 0;
  engine::Ref<DriveForce> targetDrive;
  WheelContact contactPoint;
  bool getContact = true;
  bool grounded = false;
  float airTime = 0;
  float travelDist = 0;
  engine::Vector3 upDir{0, 1, 0};
  engine::Vector3 contactVelocity;
  float actualEbrake = 0;
  float actualTargetRPM = 0;
  float actualTorque = 0;
  engine::Vector3 forceApplicationPoint;
  bool applyForceAtGroundContact = true;
  bool connected = true;
  bool generateHardCollider = true;
  engine::Ref<engine::SphereCollider> sphereCol;

  // Game fields.
  bool in_field = false;          // the wheel's cell is field ground
  float skidsteer_modifier = 1;   // factor on the target speed
  float terrain_modifier = 0;     // mud under the wheel, 0 firm

  // One physics step in two halves (called by the body, after the suspensions): the ground
  // contact, then the spin and the forces. A body steps all its wheels' contacts before their
  // forces, so that its rays run one after another; the forces depend on no other wheel's contact.
  void PhysicsStepContact();
  void PhysicsStepForces();
  // Forgets the ground contact (after a move by hand, or with no hit).
  void ClearContact();

  // Registers with its body (VehicleParent), which steps it.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Whether the wheel holds its patch of ground (locked on still ground, see HoldGround).
  bool holding() const { return holding_; }

 private:
  // What a step works through; `s` is null when any of them is missing, and the wheel then does nothing.
  struct StepLinks {
    Suspension* s;
    VehicleParent* v;
    engine::RigidBody* body;
    DriveForce* drive;
  };
  StepLinks Links() const;
  void GetWheelContact();
  void PlaceRim();
  bool HoldGround(bool locked, float peak, float dt);

  bool holding_ = false;
  // The hard collider's radius as last given to it (NaN: not yet); only this wheel sizes it.
  float sphere_radius_ = std::numeric_limits<float>::quiet_NaN();
  engine::Quaternion rotation_;  // the wheel's world rotation during PhysicsStep
  engine::Vector3 anchor_;  // the patch of ground a holding wheel keeps to (world)
};

// The largest value among a friction curve's keys: the grip a tyre reaches at its best slip.
float FrictionCurvePeak(const engine::AnimationCurve& curve);

}  // namespace game
