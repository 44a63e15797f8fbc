/*
 * Simulates one wheel: finds the ground under it, works out its spin and slip, and pushes the
 * vehicle body with the resulting friction. In a physics step the contact half must run before the
 * force half, which reads the velocity, torque, brake and contact the first half stored. Drive
 * speed and torque come in from the drive link, and the wheel's answer goes back through its
 * feedback speed. The rim is moved separately, once a frame, from the travel the physics step left
 * behind.
 */
#include "vehicles/wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/layer_table.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "vehicles/drive_force.h"
#include "vehicles/suspension.h"
#include "vehicles/vehicle_layers.h"
#include "vehicles/vehicle_parent.h"

namespace game {

namespace m = engine::math;
using engine::Vector3;

void Wheel::Awake() { RegisterWithBody(*this, vp); }
void Wheel::OnDestroy() { UnregisterFromBody(*this, vp); }

void Wheel::Start() {
  tr = transform();
  if (VehicleParent* v = vp.get()) rb = v->GetComponent<engine::RigidBody>();
  // Links that are already set win; the search only fills gaps, and a missing drive is created
  // because the physics step does nothing without one.
  if (!suspensionParent) suspensionParent = GetComponentInParent<Suspension>();
  if (!targetDrive) targetDrive = GetComponent<DriveForce>();
  if (!targetDrive) targetDrive = object().AddComponent<DriveForce>();
  // Pressure blends between rim and tyre: rim 0.4, tyre 0.8 and pressure 0.5 give 0.6.
  actualRadius = rimRadius + (tireRadius - rimRadius) * m::Clamp01(tirePressure);
  circumference = 2 * m::PI * actualRadius;
  forceApplicationPoint = transform().position();
  // Needs suspensionParent, which supplies the distance of a wheel without contact.
  ClearContact();
  if (generateHardCollider && connected && !sphereCol) {
    // On the wheel's own transform rather than the spinning rim, so spinning moves no collider.
    engine::SceneObject* o = scene().CreateObject("Rim Collider", &transform());
    o->SetLayer(HardColliderLayer(engine().layers()));
    auto* sphere = o->AddComponent<engine::SphereCollider>();
    sphere->SetMaterial(HardColliderMaterial(scene()));
    sphere->SetRadius(std::max(std::min(rimWidth, rimRadius) * 0.5f, 0.01f));
    sphereCol = sphere;
  }
}

// Puts the contact into its airborne state: the distance is the full suspension travel and
// friction is zero, so nothing from the last ground lingers.
void Wheel::ClearContact() {
  grounded = false;
  contactPoint.grounded = false;
  contactPoint.distance = suspensionParent ? suspensionParent->suspensionDistance : 0.0f;
  contactPoint.point = Vector3::Zero();
  contactPoint.normal = vp ? vp->upDir : upDir;
  contactPoint.relativeVelocity = Vector3::Zero();
  contactPoint.col.Reset();
  contactPoint.surfaceFriction = 0;
  contactPoint.surfaceType = 0;
  contactVelocity = Vector3::Zero();
}

// Relies on the caller having checked the links and refreshed rotation_, localVel and actualRadius
// for this step.
void Wheel::GetWheelContact() {
  Suspension& s = *suspensionParent;
  VehicleParent& v = *vp;
  const float dt = v.step().fixed_dt;
  const Vector3 origin = s.maxCompressPoint + s.forwardDir * s.joint_offset;
  // The ray spans the suspension travel plus the tyre: radius 0.6, travel 0.3 and target
  // compression 1 give 0.9. The lower limits keep its length positive.
  const float length = std::max(0.001f, actualRadius + s.suspensionDistance * std::max(0.001f, s.targetCompression));
  WheelHitSpan hits = v.WheelHits();
  engine::Physics& physics = v.step().physics ? *v.step().physics : engine::Physics::Of(engine());
  const int n = physics.RaycastNonAlloc(origin, s.springDirection, hits, length, engine::LayerMask(v.wheelCastMask),
                                        engine::QueryTriggers::Ignore, connected ? rb.get() : nullptr);
  const engine::RaycastHit* best = nullptr;
  for (int i = 0; i < n; ++i) {
    const engine::RaycastHit& h = hits[i];
    // Only a connected wheel ignores the machine's colliders; a detached one can rest on them.
    if (connected && h.transform && h.transform->IsChildOf(v.transform())) continue;  // our own colliders
    // The nearest hit is searched for, so the order of the hits in the buffer does not matter.
    if (!best || h.distance < best->distance) best = &h;
  }
  if (!best) {
    // ClearContact sets the body's up as the normal; a missed cast uses the wheel's own up
    // instead.
    const Vector3 keep_up = upDir;
    ClearContact();
    contactPoint.normal = keep_up;
    return;
  }
  grounded = true;
  contactPoint.grounded = true;
  // This is the hub's distance from the cast origin, not the ground's. Soft terrain lets the tyre
  // sink by up to its thickness over the rim: a hit at 0.75 with radius 0.6, modifier 0.5, tyre
  // 0.8 and rim 0.4 gives 0.15 + 0.2 = 0.35.
  contactPoint.distance =
      best->distance - actualRadius + m::Clamp(terrain_modifier, 0.0f, 1.0f) * (tireRadius - rimRadius);
  // Carried ahead by one step of the wheel's motion.
  contactPoint.point = best->point + localVel * dt;
  contactPoint.normal = best->normal;
  // In the wheel's axes x is the rolling direction, which gives the ground speed in rpm, and z is
  // the sideways slide.
  const engine::Quaternion inverse = engine::Quaternion::Inverse(rotation_);
  contactPoint.relativeVelocity = inverse * localVel;
  contactPoint.col = best->collider;
  // On a moving body only the difference in velocity counts, so a wheel carried along by it
  // neither rolls nor slips. localVel itself stays a world velocity.
  if (engine::RigidBody* ground_body = best->rigidbody.get()) {
    contactVelocity = ground_body->GetPointVelocity(contactPoint.point);
    contactPoint.relativeVelocity -= inverse * contactVelocity;
  } else {
    contactVelocity = Vector3::Zero();
  }
  contactPoint.surfaceFriction = best->collider ? 2 * best->collider->material().dynamic_friction : 0.0f;
  contactPoint.surfaceType = -1;
}

// All or nothing: if one link is missing s is null, so callers need to test only s.
Wheel::StepLinks Wheel::Links() const {
  StepLinks l{suspensionParent.get(), vp.get(), rb.get(), targetDrive.get()};
  if (!l.s || !l.v || !l.body || !l.drive) l.s = nullptr;
  return l;
}

void Wheel::PhysicsStepContact() {
  const auto [s, v, body, drive] = Links();
  if (!s) return;
  const float dt = v->step().fixed_dt;

  // The wheel's transform does not move during the step (PlaceRim runs in the frame).
  rotation_ = transform().rotation();
  upDir = rotation_ * Vector3::Up();
  actualRadius = rimRadius + (tireRadius - rimRadius) * m::Clamp01(tirePressure);
  circumference = 2 * m::PI * actualRadius;

  // Taken at the point the previous step chose for applying force, since this step's point is not
  // known until the contact is found.
  localVel = body->GetPointVelocity(forceApplicationPoint);

  actualEbrake = s->ebrakeEnabled ? s->ebrakeForce : 0.0f;
  actualTargetRPM = drive->rpm * (s->driveInverted ? -1.0f : 1.0f) * skidsteer_modifier;
  // Burnout shifts torque from the drive's value to the bare throttle: torque 0.4, throttle 1 and
  // burnout 0.5 give 0.7.
  actualTorque = s->driveEnabled ? m::Lerp(drive->torque, std::fabs(v->accelInput), m::Clamp(v->burnout, 0.0f, 1.0f))
                                 : 0.0f;

  // With the cast switched off, a grounded wheel keeps its last contact and only the point travels
  // along.
  if (getContact)
    GetWheelContact();
  else if (grounded)
    contactPoint.point += localVel * dt;

  airTime = grounded ? 0.0f : airTime + dt;
  // In the air the contact point is cleared to zero; the wheel itself is the better point then.
  forceApplicationPoint = applyForceAtGroundContact && grounded ? contactPoint.point : transform().position();
}

// Turns the stored contact into spin, feedback for the drive, suspension travel and friction on
// the body. Travel is updated before the early returns, so it also follows for detached and
// airborne wheels.
void Wheel::PhysicsStepForces() {
  const auto [s, v, body, drive] = Links();
  if (!s) return;
  const VehicleStep& st = v->step();
  const float dt = st.fixed_dt;

  const float e = actualEbrake * v->ebrakeInput;
  float b = 0;
  if (connected) {
    if (grounded) {
      // On the ground, rawRPM is the speed of free rolling; slip is later measured against it.
      rawRPM = GroundRawRpm(contactPoint.relativeVelocity.x, s->flippedSideFactor, circumference);
    } else {
      // In the air the wheel closes this fraction of the gap to the drive's speed each step; with
      // no torque or brake it is 0 and the spin is kept.
      const float f = m::Clamp(st.time_scale * (actualTorque + s->brakeForce * v->brakeInput + e), 0.0f, 1.0f);
      rawRPM = m::Lerp(rawRPM, actualTargetRPM, f);
    }
    WheelBrakeInput bi;
    bi.brakeForce = s->brakeForce;
    bi.axleFriction = axleFriction;
    bi.skidSteerBrake = s->skidSteerBrake;
    bi.localVelocityZ = v->localVelocity.z;
    bi.reversing = v->reversing;
    bi.brakeIsReverse = v->brakeIsReverse;
    bi.brakeInput = v->brakeInput;
    bi.accelInput = v->accelInput;
    bi.burnout = v->burnout;
    bi.actualTorque = actualTorque;
    bi.driveRpm = drive->rpm;
    b = WheelBrake(bi);
    // rawRPM is left as it is, so a jammed wheel on a rolling machine shows forward slip and
    // drags.
    if (s->jammed) {
      currentRPM = 0;
      drive->feedbackRPM = 0;
    } else {
      WheelSpinInput si;
      si.rawRPM = rawRPM;
      si.actualTargetRPM = actualTargetRPM;
      si.actualTorque = actualTorque;
      si.brake = b;
      si.ebrake = e;
      si.feedbackRpmBias = feedbackRpmBias;
      si.rpmBiasCurve = &rpmBiasCurve;
      si.rpmBiasCurveLimit = rpmBiasCurveLimit;
      const WheelSpin spin = ComputeWheelSpin(si);
      currentRPM = spin.currentRPM;
      drive->feedbackRPM = spin.feedbackRPM;
    }
  } else {
    rawRPM = 0;
    currentRPM = 0;
    drive->feedbackRPM = 0;
  }

  // A wheel in the air extends gradually: extendSpeed 20 at 0.02 s closes 40% of the gap each
  // step. On the ground, or when pushed in, it follows the suspension at once.
  if (!grounded && travelDist <= s->compression)
    travelDist = m::Lerp(travelDist, s->compression, m::Clamp(s->extendSpeed * dt, 0.0f, 1.0f));
  else
    travelDist = s->compression;

  if (!connected) return;
  // The remembered radius spares the collider a write while the rim is unchanged. It is stored
  // only once a collider exists, so one that appears later is still sized.
  if (const float radius = std::max(std::min(rimWidth, rimRadius) * 0.5f, 0.01f); radius != sphere_radius_) {
    if (engine::SphereCollider* sphere = sphereCol.get()) {
      if (sphere->radius() != radius) sphere->SetRadius(radius);
      sphere_radius_ = radius;
    }
  }

  if (!grounded) {
    forwardSlip = 0;
    sidewaysSlip = 0;
    return;
  }
  // With both stretches at 1, sliding sideways at 2 m/s gives 0.2, and a spin 50 rpm away from
  // free rolling gives a forward slip of 0.5 in size.
  sidewaysSlip = contactPoint.relativeVelocity.z * 0.1f / sidewaysCurveStretch;
  forwardSlip = (rawRPM - currentRPM) * 0.01f / forwardCurveStretch;

  // The handbrake ends a burnout's effect on grip. While burning, burnout 0.8 at half throttle
  // leaves a factor of 0.2 × 0.5 = 0.1.
  const bool burning = v->burnout > 0 && drive->rpm != 0 && e == 0;
  WheelFrictionInput fi;
  fi.forwardSlip = forwardSlip;
  fi.sidewaysSlip = sidewaysSlip;
  fi.slipDependence = slipDependence;
  fi.forwardSlipDependence = forwardSlipDependence;
  fi.sidewaysSlipDependence = sidewaysSlipDependence;
  fi.forwardFriction = forwardFriction;
  fi.sidewaysFriction = sidewaysFriction;
  fi.tirePressure = tirePressure;
  fi.terrain_modifier = terrain_modifier;
  fi.flippedSideFactor = s->flippedSideFactor;
  fi.normalUpDot = Vector3::Dot(contactPoint.normal, st.world_up);
  fi.burnoutFactor = burning ? (1 - v->burnout) * (1 - std::fabs(v->accelInput)) : 1.0f;
  fi.forwardFrictionCurve = &forwardFrictionCurve;
  fi.sidewaysFrictionCurve = &sidewaysFrictionCurve;
  fi.normalFrictionCurve = &normalFrictionCurve;
  const Vector3 local = WheelFrictionLocal(fi);
  const Vector3 along_suspension = s->transform().InverseTransformDirection(localVel);
  const float scale = FrictionCompressionScale(s->compression, along_suspension.z) * contactPoint.surfaceFriction;
  // Friction is worked out in the wheel's axes and turned into world axes here.
  const Vector3 target = rotation_ * local * scale;
  // Locked means braked, not turning and not driven; any drive torque gives the wheel back to the
  // slip curves.
  const bool locked = (b > 0 || e > 0) && std::fabs(currentRPM) < 1e-3f && m::Approximately(actualTorque, 0);
  // A successful hold has already written frictionForce, so blending is skipped. Otherwise the
  // force moves part of the way to its target: smoothness 0.7 covers 30% of the gap each step.
  if (!HoldGround(locked, FrictionCurvePeak(forwardFrictionCurve) * std::fabs(fi.forwardFriction * fi.tirePressure) *
                              (1 - m::Clamp01(terrain_modifier)) * scale,
                  dt))
    frictionForce = Vector3::Lerp(frictionForce, target, m::Clamp01(1 - frictionSmoothness));
  // Acceleration mode leaves out the body's mass, so the friction values and the holding gains
  // need no scaling by it.
  body->AddForceAtPosition(frictionForce, forceApplicationPoint, engine::ForceMode::Acceleration);

  // An extra push at the suspension, proportional to steering, lets a burning machine swing round;
  // with straight steering it is zero.
  if (burning) {
    const float push = -s->flippedSideFactor * v->steerInput * v->burnoutSpin * currentRPM * drive->torque * 0.001f *
                       v->burnout * contactPoint.surfaceFriction;
    body->AddForceAtPosition(s->forwardDir * push, s->transform().position(), engine::ForceMode::Acceleration);
  }
}

// Looks at key values only, not at the curve between them. An empty curve, or one without positive
// keys, gives 0, which makes HoldGround decline.
float FrictionCurvePeak(const engine::AnimationCurve& curve) {
  float peak = 0;
  for (const engine::Keyframe& k : curve.keys()) peak = std::max(peak, k.value);
  return peak;
}

// The friction curves give no force at zero slip, so a machine held by its brakes would have to
// slide to be held: a locked wheel on still ground that has (nearly) stopped sliding keeps to its
// patch of ground instead, as a stiff damped spring in the ground's plane whose force is capped at
// the tyre's peak grip (the patch is dragged along while the cap holds: the wheel slides). The
// gains are shares of the grounded wheels and allow for the turn the force gives the body, so
// several holding wheels stay stable together.
bool Wheel::HoldGround(bool locked, float peak, float dt) {
  // Two thresholds prevent flicker: at 0.3 m/s a wheel that is holding keeps its hold, while a
  // free one does not catch.
  constexpr float kCatchSpeed = 0.1f;    // m/s of contact sliding at which a locked wheel takes hold
  constexpr float kReleaseSpeed = 0.5f;  // m/s: sliding this fast, it has lost its hold
  // At a 0.02 s step the product is 0.8; a larger gain or a longer step could overshoot and shake
  // the body.
  constexpr float kDamping = 40;         // 1/s, over all wheels; kDamping * dt below 1
  constexpr float kStiffness = kDamping * kDamping / 4;  // critically damped
  VehicleParent* v = vp.get();
  engine::RigidBody* body = rb.get();
  // The anchor is a fixed world point and localVel is a world velocity, so ground with a rigid
  // body is refused.
  const bool still_ground = contactPoint.col && !contactPoint.col->attached_rigidbody();
  if (!locked || !grounded || !still_ground || !v || !body || !(peak > 0) || !(dt > 0)) {
    holding_ = false;
    return false;
  }
  const Vector3 n = contactPoint.normal;
  const Vector3 point = contactPoint.point;
  // Motion along the normal is the suspension's business; left in, bouncing would count as sliding
  // and break the hold.
  Vector3 slide = localVel - n * Vector3::Dot(localVel, n);
  if (!holding_) {
    if (slide.Magnitude() > kCatchSpeed) return false;
    holding_ = true;
    anchor_ = point;
  } else if (slide.Magnitude() > kReleaseSpeed) {
    holding_ = false;
    return false;
  }
  Vector3 offset = point - anchor_;
  offset -= n * Vector3::Dot(offset, n);
  // A push away from the centre of mass also turns the body and so moves the contact point
  // further. At 2 m the reach is 5, and with four grounded wheels the share is 1/20.
  const float reach = 1 + (point - body->world_center_of_mass()).SqrMagnitude();
  const float share = 1.0f / (float(std::max(v->groundedWheels, 1)) * reach);
  Vector3 force = -(offset * kStiffness + slide * kDamping) * share;
  const float size = force.Magnitude();
  if (size > peak) {
    force *= peak / size;
    // The anchor gives way by the share of the force that was cut: at twice the peak the force is
    // halved and the anchor moves half the offset. Without this the stretch would grow and pull
    // the machine back after a slide.
    anchor_ += offset * (1 - peak / size);
  }
  frictionForce = force;
  return true;
}

void Wheel::Update() { PlaceRim(); }

namespace {
// Whether `t` and every transform above it keep unit scale, so that metres in its axes are
// metres in the world.
bool UnitScaleChain(const engine::Transform& t) {
  // One scaled ancestor is enough to make local lengths differ from metres.
  for (const engine::Transform* up = &t; up; up = up->parent())
    if (!(up->local_scale() == Vector3::One())) return false;
  return true;
}
}  // namespace

// Sets the wheel at the spring's current reach: travel 0.3 at travelDist 0.5 puts it 0.15 along
// the spring, plus the pivot offset. Tiny differences are not written, so a resting machine does
// not keep touching its transforms.
void Wheel::PlaceRim() {
  Suspension* s = suspensionParent.get();
  if (!s) return;
  engine::Transform& t = transform();
  const engine::Transform& st = s->transform();
  const float reach = s->suspensionDistance * travelDist;
  // The local route is valid only for a direct child of the suspension with no scaling above it.
  if (t.parent() == &st && UnitScaleChain(st)) {
    // In the suspension's axes, which need no world pose (the body has moved since the step).
    const Vector3 at = s->SpringDirectionLocal() * reach + Vector3::Up() * s->pivotOffset;
    if (!Vector3::ApproxEqual(t.local_position(), at, 1e-4f)) t.SetLocalPosition(at);
    return;
  }
  // From the suspension's present pose.
  const Vector3 at = st.position() + s->SpringDirectionNow() * reach + st.up() * s->pivotOffset;
  // Any other arrangement is placed in world space, which must be redone as the body moves.
  if (!Vector3::ApproxEqual(t.position(), at, 1e-4f)) t.SetPosition(at);
}

}  // namespace game
