#pragma once
// The spring and steering knuckle above a wheel: pushes the body up from the ground (as an
// acceleration), turns the wheel for steering and hands the drive from the transmission to the
// wheel. Its forward axis is the wheel's axle, pointing out of the body; on the body's left it
// points against the body's right axis (flippedSide).
#include <limits>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/animation_curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace engine {
class CapsuleCollider;
class RigidBody;
}

namespace game {

class DriveForce;
class VehicleParent;
class Wheel;

class Suspension : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kSuspension;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<VehicleParent> vp;
  bool flippedSide = false;
  float flippedSideFactor = 1;
  engine::Quaternion initialRotation;
  engine::Ref<Wheel> wheel;
  float brakeForce = 0;
  float ebrakeForce = 0;
  float steerRangeMin = 0;  // degrees at full left and full right steering
  float steerRangeMax = 0;
  float steerFactor = 1;
  float steerAngle = 0;  // -1..1, written by the steering
  float steerDegrees = 0;
  float ackermannFactor = 0;
  engine::AnimationCurve camberCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, -10, 1, 10); });
  float camberAngle = 0;
  bool solidAxleCamber = false;
  engine::Ref<Suspension> oppositeWheel;
  float sideAngle = 0;
  float casterAngle = 0;
  float toeAngle = 0;

 private:
  // Next to the angles it is made from, so that the frame's turn of the wheel reads few lines: the
  // wheel's local angles last turned into a rotation, and that rotation (Euler's sines and
  // cosines are worked out only when the angles change).
  engine::Vector3 turn_angles_{std::numeric_limits<float>::quiet_NaN(), 0, 0};
  engine::Quaternion turn_;

 public:
  float pivotOffset = 0;
  float joint_offset = 0;  // how far along the forward axis the ground cast starts
  float suspensionDistance = 0;  // spring travel, metres
  float compression = 0;   // 0 fully compressed, 1 fully extended
  float targetCompression = 1;
  float penetration = 0;
  float springForce = 0;
  engine::AnimationCurve springForceCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, 0, 1, 1); });
  float springExponent = 1;
  float springDampening = 0;
  float extendSpeed = 20;
  bool applyHardContactForce = true;
  float hardContactForce = 50;
  float hardContactSensitivity = 2;
  bool applyForceAtGroundContact = true;
  bool leaningForce = false;
  engine::Vector3 maxCompressPoint;
  engine::Vector3 springDirection{0, -1, 0};
  engine::Vector3 upDir{0, 1, 0};
  engine::Vector3 forwardDir{0, 0, 1};
  engine::Ref<DriveForce> targetDrive;
  bool steerEnabled = true;
  bool steerInverted = false;
  bool driveEnabled = true;
  bool driveInverted = false;
  bool ebrakeEnabled = true;
  bool skidSteerBrake = false;
  bool generateHardCollider = true;
  float hardColliderRadiusFactor = 1;
  float detachedCompression = 0.5f;
  bool jammed = false;
  // A SuspensionPropertyList on the same object sets the six flags above when the suspension starts.
  // The hard stop at the top of the travel (object "Compress Collider"), when generated.
  engine::Ref<engine::CapsuleCollider> compressCol;

  // The spring's direction from the suspension's present pose.
  engine::Vector3 SpringDirectionNow() const;
  // The spring's direction in the suspension's own axes: straight down, tilted by the caster and
  // side angles.
  engine::Vector3 SpringDirectionLocal() const;

  // One physics step (called by the body, before the wheels).
  void PhysicsStep();

  // Registers with its body (VehicleParent), which steps it.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SizeHardCollider();
  // SpringDirectionNow for the suspension's world rotation `r`.
  engine::Vector3 SpringDirection(const engine::Quaternion& r) const;
  // SpringDirectionLocal and the angles it was worked out for (its sines only when they change).
  mutable engine::Vector3 spring_local_{0, -1, 0};
  mutable engine::Vector3 spring_local_angles_;  // caster, side, flipped side factor
  // The wheel's rim size the hard collider was last worked out for, and its radius and height.
  float sized_rim_width_ = std::numeric_limits<float>::quiet_NaN();
  float sized_rim_radius_ = 0;
  float sized_radius_factor_ = 0;
  float sized_radius_ = 0;
  float sized_height_ = 0;
  // The collider was given them: while the rim stays the same a step need not read the collider
  // (this suspension is the only one that sizes it).
  bool sized_applied_ = false;
};

// Wheel steering in degrees for a steering amount of -1..1 over the suspension's range.
float SteerDegreesFor(float steer_range_min, float steer_range_max, float steer_angle);
// The wheel's local angles (camber, steering with Ackermann and toe, 0) on its suspension.
engine::Vector3 WheelLocalAngles(float camber_angle, float flipped_side_factor, float steer_angle, float caster_angle,
                                 float steer_degrees, float ackermann_factor, float toe_angle);

}  // namespace game
