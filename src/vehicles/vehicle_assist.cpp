/*
 * Turns the motion and input state VehicleParent holds for the step into extra accelerations and
 * angular drag on the rigid body. Start looks up both components and records the drag to go back
 * to; without either component a step does nothing. PhysicsStep updates groundedFactor on the
 * ground before the drift helpers and downforce multiply by it, and the helpers use the references
 * without checks of their own because PhysicsStep has tested them.
 */
#include "vehicles/vehicle_assist.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/vehicle_parent.h"

namespace game {

namespace m = engine::math;
using engine::ForceMode;
using engine::Vector3;

namespace {
float SignOrZero(float f) { return f == 0 ? 0.0f : m::Sign(f); }
}  // namespace

void VehicleAssist::Start() {
  tr = transform();
  rb = GetComponent<engine::RigidBody>();
  vp = GetComponent<VehicleParent>();
  if (rb) initialAngularDrag = rb->angular_drag();
}

void VehicleAssist::PhysicsStep() {
  VehicleParent* v = vp.get();
  engine::RigidBody* body = rb.get();
  if (!v || !body) return;
  const Vector3 lv = v->localVelocity;
  const VehicleStep& st = v->step();
  const bool grounded = v->groundedWheels > 0;
  const Vector3 down = -transform().up();

  if (grounded) {
    const int count = static_cast<int>(v->wheels.size());
    groundedFactor = basedOnWheelsGrounded && count > 0 ? static_cast<float>(v->groundedWheels / count) : 1.0f;
    angDragTime = 20;
    body->SetAngularDrag(initialAngularDrag);
    if (driftSpinAssist > 0) ApplySpinAssist();
    if (driftPush > 0) ApplyDriftPush();
  } else if (angularDragOnJump) {
    // The count is reset to 20 on grounded steps and runs down in the air. While it is above 0 and
    // upDot exceeds 0.5, a drag of 10 damps tumbling; otherwise the initial drag returns.
    angDragTime = std::max(0.0f, angDragTime - st.time_scale * st.inverseFixedTimeFactor);
    body->SetAngularDrag(angDragTime > 0 && v->upDot > 0.5f ? 10.0f : initialAngularDrag);
  }

  if (downforce > 0 && (grounded || applyDownforceInAir)) {
    const bool inverted = invertDownforceInReverse && lv.z < 0;
    const float strength = downforceCurve.Evaluate(std::fabs(lv.z)) * downforce * (applyDownforceInAir ? 1.0f : groundedFactor);
    body->AddForce(down * (strength * (inverted ? -1.0f : 1.0f)), ForceMode::Acceleration);
    if (inverted) body->AddRelativeTorque({strength, 0, 0}, ForceMode::Acceleration);
  }

  if (autoRollOver || steerRollOver) RollOver();

  // Down times a negative lv.y points up, so falling at 30 with a limit of 20 is braked by an
  // acceleration of 30, until the speed is back within the limit.
  if (std::fabs(lv.y) > fallSpeedLimit && (lv.y < 0 || applyFallLimitUpwards))
    body->AddForce(down * lv.y, ForceMode::Acceleration);
}

void VehicleAssist::ApplySpinAssist() {
  VehicleParent& v = *vp;
  const Vector3 lv = v.localVelocity;
  const Vector3 w = v.localAngularVel;
  const float s = v.steerInput;
  float target = 0;
  if (!autoSteerDrift) {
    float d = 1;
    if (lv.z < 0) {
      const float pedals[] = {v.accelInput, -v.brakeInput};
      d = v.accelAxisIsBrake ? m::Sign(v.accelInput) : m::Sign(MaxAbs(pedals));
    }
    target = s * driftSpinSpeed * d;
  } else {
    // Sliding toward the steered side asks for the full angle, otherwise for the steered share:
    // with steering 0.5 and maxDriftAngle 70 the target is -70 for a positive lv.x and -35 for a
    // negative one.
    const float k = s == 0 ? 0.0f : (m::Sign(lv.x) == m::Sign(s) ? m::Sign(s) : s);
    targetDriftAngle = -k * maxDriftAngle;
    const Vector3 p = Vector3(lv.x, 0, lv.z).Normalized();
    const Vector3 q = Vector3(std::sin(targetDriftAngle * m::Deg2Rad), 0, std::cos(targetDriftAngle * m::Deg2Rad)).Normalized();
    // The gap between the two unit directions (0 to 2) sets how hard to turn, and the sign flips
    // once the slide is wider than the target. The last term damps the present yaw, and is all
    // that remains with centred steering.
    target = SignOrZero(s) * (p.z < q.z ? -1.0f : 1.0f) * (p - q).Magnitude() * driftSpinSpeed -
             2 * m::Clamp01(Vector3::Dot(p, q)) * w.y;
  }
  // |v.x|^e: a negative speed to a fractional power has no real value.
  const float strength = driftSpinCurve.Evaluate(std::pow(std::fabs(lv.x), driftSpinExponent));
  rb->AddRelativeTorque({0, strength * driftSpinAssist * (target - w.y) * groundedFactor, 0}, ForceMode::Acceleration);
}

void VehicleAssist::ApplyDriftPush() {
  VehicleParent& v = *vp;
  const Vector3 lv = v.localVelocity;
  const float a = v.accelAxisIsBrake ? v.accelInput : v.accelInput - v.brakeInput;
  const Vector3 vel = rb->velocity();
  // A body at rest has no direction of travel, so it counts as moving straight and gets no push.
  // In a 45 degree slide along is about 0.71, leaving about 0.29 of the push.
  const float along = vel.SqrMagnitude() > 0 ? std::fabs(Vector3::Dot(v.forwardDir, vel.Normalized())) : 1.0f;
  const float mag = std::fabs(groundedFactor * driftPush * a * std::fabs(lv.x) * (1 - along));
  const Vector3 local(mag * m::Sign(lv.x), mag * m::Sign(lv.z), 0);
  const Vector3 world = v.norm ? v.norm->TransformDirection(local) : transform().TransformDirection(local);
  rb->AddForce(world, ForceMode::Acceleration);
}

void VehicleAssist::RollOver() {
  VehicleParent& v = *vp;
  rolledOver = false;
  if (v.groundedWheels == 0 && v.velMag < rollSpeedThreshold && v.upDot < 0.8f && rollCheckDistance > 0) {
    engine::Physics& physics = engine::Physics::Of(engine());
    const engine::Transform& t = transform();
    const engine::LayerMask mask(v.groundMask);
    const Vector3 from = t.position();
    // On its roof or side the body has ground along its own up, right or left axis. The rays start
    // at its position, so rollCheckDistance has to reach from there to the ground.
    rolledOver = physics.Raycast(from, t.up(), rollCheckDistance, mask, engine::QueryTriggers::Ignore) ||
                 physics.Raycast(from, t.right(), rollCheckDistance, mask, engine::QueryTriggers::Ignore) ||
                 physics.Raycast(from, -t.right(), rollCheckDistance, mask, engine::QueryTriggers::Ignore);
  }
  if (!rolledOver) return;
  const float s = v.steerInput;
  if (steerRollOver && s != 0)
    rb->AddRelativeTorque({0, 0, -s * rollOverForce}, ForceMode::Acceleration);
  else if (autoRollOver)
    rb->AddRelativeTorque({0, 0, rollOverForce * (v.rightDot < 0 ? 1.0f : -1.0f)}, ForceMode::Acceleration);
}

}  // namespace game
