/*
 * Scales the body's steering input by a speed curve at each physics step and eases the listed
 * suspensions' steerAngle towards it. The visible steering wheel follows the same steerAmount once
 * a frame in Update.
 */
#include "vehicles/steering_control.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "vehicles/suspension.h"
#include "vehicles/vehicle_parent.h"

namespace game {

namespace m = engine::math;

void SteeringControl::Awake() { RegisterWithBody(*this, vp); }
void SteeringControl::OnDestroy() { UnregisterFromBody(*this, vp); }

void SteeringControl::Start() {
  tr = transform();
  steerRot = rotationOffset;
  start_angle = transform().local_euler_angles().x;
}

void SteeringControl::PhysicsStep() {
  VehicleParent* v = vp.get();
  if (!v) return;
  const VehicleStep& st = v->step();
  float factor = 1;
  if (limitSteer) {
    // With the default curve and a stretch of 1, 15 m/s gives a factor of 0.55.
    float x = v->localVelocity.z / steerCurveStretch;
    if (applyInReverse) x = std::fabs(x);
    factor = steerCurve.Evaluate(x);
  }
  steerAmount = factor * v->steerInput;
  // Held to 0..1 so that the Lerp cannot overshoot; a time scale of 0 leaves the angles as they
  // are.
  const float rate = m::Clamp01(steerRate * st.inverseFixedTimeFactor * st.time_scale);
  for (auto& ref : steeredWheels) {
    Suspension* s = ref.get();
    if (!s) continue;
    const float target =
        steerAmount * s->steerFactor * (s->steerEnabled ? 1.0f : 0.0f) * (s->steerInverted ? -1.0f : 1.0f);
    s->steerAngle = m::Lerp(s->steerAngle, target, rate);
  }
}

void SteeringControl::Update() {
  if (!rotate) return;
  steerRot = m::Lerp(steerRot, steerAmount * maxDegreesRotation + rotationOffset,
                     std::min(1.0f, std::max(0.0f, steerRate * time().time_scale())));
  // Reset first, so steerRot is an absolute turn and does not add up over the frames.
  transform().SetLocalEulerAngles({start_angle, 0, 0});
  transform().Rotate(engine::Vector3::Up(), steerRot, engine::Space::Self);
}

}  // namespace game
