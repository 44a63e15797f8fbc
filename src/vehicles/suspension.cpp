/*
 * Turns the wheel's ground contact into a spring and damper push on the body at each physics step,
 * then passes the drive on to the wheel and its rpm back. Start has to find the body, wheel and
 * drive first: a step without a body does nothing, and one without a connected wheel applies no
 * force. Once a frame, Update turns the steerAngle left by the steering, with camber, caster and
 * toe, into the wheel's local rotation.
 */
#include "vehicles/suspension.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/drive_force.h"
#include "vehicles/suspension_property_list.h"
#include "vehicles/vehicle_layers.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"

namespace game {

namespace m = engine::math;
using engine::Quaternion;
using engine::Vector3;

float SteerDegreesFor(float steer_range_min, float steer_range_max, float steer_angle) {
  // Maps -1..1 to 0..1 across the range: with -30 to 30 degrees, an amount of 0.5 gives 0.75 and
  // so 15 degrees.
  return m::Lerp(steer_range_min, steer_range_max, m::Clamp01((steer_angle + 1) * 0.5f));
}

Vector3 WheelLocalAngles(float camber_angle, float flipped_side_factor, float steer_angle, float caster_angle,
                         float steer_degrees, float ackermann_factor, float toe_angle) {
  // Ackermann turns the wheels of the two sides by different amounts. With a factor of 0.1 and 20
  // degrees, positive steering gives 22 degrees where the side factor is 1 and 18 where it is -1.
  // An amount of 0 counts as positive.
  const float steer_sign = steer_angle >= 0 ? 1.0f : -1.0f;
  const float a = steer_sign == flipped_side_factor ? ackermann_factor : -ackermann_factor;
  return {camber_angle + flipped_side_factor * steer_angle * caster_angle,
          (1 + a) * steer_degrees - flipped_side_factor * toe_angle, 0};
}

void Suspension::Awake() { RegisterWithBody(*this, vp); }
void Suspension::OnDestroy() { UnregisterFromBody(*this, vp); }

void Suspension::Start() {
  // A property listed twice keeps its last value; flags not listed keep the values set on the
  // suspension.
  if (const SuspensionPropertyList* list = GetComponent<SuspensionPropertyList>()) {
    for (const SuspensionPropertyValue& p : list->properties) {
      switch (p.property) {
        case SuspensionProperty::steerEnable: steerEnabled = p.value; break;
        case SuspensionProperty::steerInvert: steerInverted = p.value; break;
        case SuspensionProperty::driveEnable: driveEnabled = p.value; break;
        case SuspensionProperty::driveInvert: driveInverted = p.value; break;
        case SuspensionProperty::ebrakeEnable: ebrakeEnabled = p.value; break;
        case SuspensionProperty::skidSteerBrake: skidSteerBrake = p.value; break;
      }
    }
  }
  tr = transform();
  if (VehicleParent* v = vp.get()) {
    rb = v->GetComponent<engine::RigidBody>();
    flippedSide = Vector3::Dot(transform().forward(), v->transform().right()) < 0;
  }
  // Mirrors caster, toe, Ackermann and rim spin, so one set of values serves both sides of the
  // body.
  flippedSideFactor = flippedSide ? -1.0f : 1.0f;
  initialRotation = transform().local_rotation();
  if (!wheel) wheel = GetComponentInChildren<Wheel>(true);
  // A drive is added when none is set or found, so that PhysicsStep has one to pass to the wheel.
  if (!targetDrive) targetDrive = GetComponent<DriveForce>();
  if (!targetDrive) targetDrive = object().AddComponent<DriveForce>();
  maxCompressPoint = transform().position();
  upDir = transform().up();
  forwardDir = transform().forward();
  springDirection = -upDir;
  // generateHardCollider also rules out the hard contact force in PhysicsStep: a hard stop comes
  // from the collider or from that force, not both.
  if (generateHardCollider && wheel) {
    // Child of the suspension rather than of the wheel, so steering the wheel does not turn it.
    engine::SceneObject* o = scene().CreateObject("Compress Collider", &transform());
    o->SetLayer(HardColliderLayer(engine().layers()));
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    capsule->SetMaterial(HardColliderMaterial(scene()));
    capsule->SetDirection(0);  // along the rolling direction
    compressCol = capsule;
    SizeHardCollider();
  }
}

// Runs at every step but mostly ends at the comparison. The stored rim width starts as NaN, which
// equals nothing, so the first call with a wheel and a collider always works the size out.
void Suspension::SizeHardCollider() {
  Wheel* w = wheel.get();
  if (!w) return;
  // Worked out again only when the rim changed (a wheel may be swapped or resized at any step).
  const bool same_rim = w->rimWidth == sized_rim_width_ && w->rimRadius == sized_rim_radius_ &&
                        hardColliderRadiusFactor == sized_radius_factor_;
  if (same_rim && sized_applied_) return;
  engine::CapsuleCollider* capsule = compressCol.get();
  // Leaves before the new rim size is stored, so a later call tries again once there is a
  // collider.
  if (!capsule) return;
  if (!same_rim) {
    sized_rim_width_ = w->rimWidth;
    sized_rim_radius_ = w->rimRadius;
    sized_radius_factor_ = hardColliderRadiusFactor;
    // A rim 0.3 wide with radius 0.5 and factor 1 gives a capsule of radius 0.3 and height 1. The
    // height is at least twice the radius because it includes the round caps, and 0.01 keeps a
    // zero rim from giving an empty shape.
    const float small = std::min(w->rimWidth, w->rimRadius);
    const float large = std::max(w->rimWidth, w->rimRadius);
    sized_radius_ = std::max(hardColliderRadiusFactor * small, 0.01f);
    sized_height_ = std::max(2 * large, 2 * sized_radius_);
  }
  if (capsule->radius() != sized_radius_) capsule->SetRadius(sized_radius_);
  if (capsule->height() != sized_height_) capsule->SetHeight(sized_height_);
  sized_applied_ = true;
}

Vector3 Suspension::SpringDirectionNow() const { return SpringDirection(transform().rotation()); }

Vector3 Suspension::SpringDirection(const Quaternion& r) const {
  // Without tilt the general way gives the same direction, so its quaternion work is skipped.
  if (casterAngle == 0 && sideAngle == 0) return -(r * Vector3::Up());
  return (r * SpringDirectionLocal()).Normalized();
}

Vector3 Suspension::SpringDirectionLocal() const {
  if (casterAngle == 0 && sideAngle == 0) return Vector3::Down();
  // Holds every input of the tilt, so a change of any one of them renews the stored direction.
  const Vector3 angles(casterAngle, sideAngle, flippedSideFactor);
  if (!(angles == spring_local_angles_)) {
    // Down, tilted by the caster (about the axle, mirrored on the flipped side) and the side angle.
    const Quaternion tilt = Quaternion::AngleAxis(casterAngle * flippedSideFactor, Vector3::Forward()) *
                            Quaternion::AngleAxis(sideAngle, Vector3::Right());
    spring_local_ = (tilt * Vector3::Down()).Normalized();
    spring_local_angles_ = angles;
  }
  return spring_local_;
}

// The order matters: the pose and camber come first, then compression and penetration from the
// contact, then the force that uses them. targetCompression is set to 1 at each step, so the hard
// contact branch is reached only when suspensionDistance is not above 0.
void Suspension::PhysicsStep() {
  VehicleParent* v = vp.get();
  engine::RigidBody* body = rb.get();
  Wheel* w = wheel.get();
  if (!v || !body) return;
  const engine::Transform& t = transform();
  const VehicleStep& st = v->step();
  // The transform does not move during the step: its world pose is read once.
  const Quaternion rotation = t.rotation();
  const Vector3 position = t.position();

  upDir = rotation * Vector3::Up();
  forwardDir = rotation * Vector3::Forward();
  targetCompression = 1;
  const bool connected = w && w->connected;
  if (solidAxleCamber && oppositeWheel && connected && w->rim && oppositeWheel->wheel && oppositeWheel->wheel->rim) {
    const Vector3 d =
        (Quaternion::Inverse(rotation) * (oppositeWheel->wheel->rim->position() - w->rim->position())).Normalized();
    // The forward axis points outwards, so the opposite rim lies towards -z: level gives atan2(-1,
    // 0), -90 degrees, and a camber of 0. An opposite rim 0.1 lower per 1 across gives about -5.7.
    camberAngle = std::atan2(d.z, d.y) * m::Rad2Deg + 90;
  } else {
    camberAngle = camberCurve.Evaluate(connected ? w->travelDist : targetCompression);
  }

  maxCompressPoint = position;
  springDirection = SpringDirection(rotation);

  if (connected) {
    // A contact distance of 0.15 on a travel of 0.3 gives 0.5. No travel counts as fully
    // compressed, which also avoids dividing by zero.
    compression = suspensionDistance > 0
                      ? std::min(targetCompression, m::Clamp01(w->contactPoint.distance / suspensionDistance))
                      : 0.0f;
    // Zero or negative: compression stops at 0, and this keeps how far the contact went past it.
    penetration = std::min(w->contactPoint.distance, 0.0f);
  } else {
    compression = detachedCompression;
    penetration = 0;
  }

  if (connected && w->grounded) {
    engine::Transform* n = v->norm.get();
    // The norm transform's forward axis serves as the ground normal, so vel.z is the speed along
    // it. Without one, the suspension's own up axis stands in and only z is filled.
    const Vector3 normal_axis = n ? n->forward() : upDir;
    const Vector3 vel = n ? n->InverseTransformDirection(body->GetPointVelocity(position))
                          : Vector3(0, 0, Vector3::Dot(body->GetPointVelocity(position), upDir));
    const Vector3 at = applyForceAtGroundContact ? w->contactPoint.point : w->transform().position();
    if (suspensionDistance > 0 && targetCompression > 0) {
      Vector3 d = normal_axis;
      if (leaningForce) {
        // The fifth power drops quickly as the body leans: a dot product of 0.9 gives 0.59, so the
        // push points 59% of the way from the suspension's up axis to the normal.
        const float lean = std::min(std::fabs(std::pow(Vector3::Dot(normal_axis, v->upDir), 5.0f)), 1.0f);
        d = Vector3::Lerp(upDir, normal_axis, lean);
      }
      // The curve is read from 0 at full extension to 1 at full compression.
      const float curve = springForceCurve.Evaluate(1 - compression);
      // x to the power 1 is x: the usual exponent needs no pow.
      const float spring = springExponent > 1 ? std::pow(curve, springExponent) : curve;
      // With a springForce of 50, compression 0.5, the default curve and a dampening of 0.1,
      // sinking at 0.5 m/s gives 50 * (0.5 + 0.05) = 27.5. The clamp limits the damping to that of
      // 1 m/s.
      const float magnitude =
          springForce * (spring - (1 - targetCompression) - springDampening * m::Clamp(vel.z, -1.0f, 1.0f));
      body->AddForceAtPosition(d * magnitude, at, engine::ForceMode::Acceleration);
    } else if (compression == 0 && !generateHardCollider && applyHardContactForce) {
      const float tf = st.fixedTimeFactor;
      // Only sinking and penetration count, both zero or negative, so the push is never downwards
      // for a positive force. At a time factor of 1, sinking at 0.5 with a penetration of -0.02
      // and the default force of 50 gives 26.
      const float push =
          -(m::Clamp(vel.z, -hardContactSensitivity * tf, 0.0f) + penetration) * hardContactForce * m::Clamp01(tf);
      body->AddForceAtPosition(normal_axis * push, at, engine::ForceMode::Acceleration);
    }
  }

  SizeHardCollider();

  if (DriveForce* drive = targetDrive.get()) {
    if (connected) {
      drive->active = driveEnabled;
      if (DriveForce* wd = w->targetDrive.get()) {
        // The wheel's rpm goes up to the drive before the drive is handed down.
        drive->feedbackRPM = wd->feedbackRPM;
        wd->SetDrive(*drive);
      }
    } else {
      // With no wheel to report a speed, the drive gets its own rpm back, so the two do not
      // differ.
      drive->feedbackRPM = drive->rpm;
    }
  }
}

void Suspension::Update() {
  steerDegrees = SteerDegreesFor(steerRangeMin, steerRangeMax, steerAngle);
  Wheel* w = wheel.get();
  if (!w) return;
  // Set only when it changed: a touched transform makes the physics place its colliders again.
  const Vector3 angles =
      WheelLocalAngles(camberAngle, flippedSideFactor, steerAngle, casterAngle, steerDegrees, ackermannFactor, toeAngle);
  // turn_angles_ starts with a NaN, so the first frame always works the rotation out.
  if (!(angles == turn_angles_)) {
    turn_angles_ = angles;
    turn_ = Quaternion::Euler(angles);
  }
  // Compared with the wheel's actual rotation, so a turn made elsewhere is put back.
  if (!(turn_ == w->transform().local_rotation())) w->transform().SetLocalRotation(turn_);
  if (w->rim && w->currentRPM != 0)
    w->rim->Rotate(Vector3::Forward(), w->currentRPM * flippedSideFactor * time().delta_time(), engine::Space::Self);
}

}  // namespace game
