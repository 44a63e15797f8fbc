/*
 * Works out one wheel's step from plain inputs and keeps no state between calls. The ground's
 * rolling speed becomes a raw rpm, which the spin calculation pulls towards the drive's target and
 * towards zero by the brake value. Slip then becomes a force in wheel axes, with a separate factor
 * for compression and sideways speed.
 */
#include "vehicles/wheel_math.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace game {

namespace m = engine::math;

float GroundRawRpm(float relative_velocity_x, float flipped_side_factor, float circumference) {
  // Written as a negated test so that a NaN circumference returns 0 too, as zero and negative ones
  // do.
  if (!(circumference > 0)) return 0;
  return -314.15927f * flipped_side_factor * relative_velocity_x / circumference;
}

float EvaluateWheelTorque(const engine::AnimationCurve& rpm_bias_curve, float rpm_bias_curve_limit, float raw_rpm,
                          float actual_target_rpm, float t) {
  // The limit takes the target's sign, so reversing works alike: limit 1000, target -500 and raw
  // -250 give share 0.25, a quarter plain value and three quarters curve. Spin against the target
  // gives a negative share, clamped to curve only.
  const float limit = rpm_bias_curve_limit * (actual_target_rpm >= 0 ? 1.0f : -1.0f);
  float share = raw_rpm / limit;
  if (!std::isfinite(share)) share = 0;  // no limit set
  return m::Lerp(rpm_bias_curve.Evaluate(t), t, m::Clamp01(share));
}

float WheelBrake(const WheelBrakeInput& in) {
  // Driving backwards, the accelerator brakes. A skid steer spinning on the spot swings its
  // forward speed (and its yaw rate, turning left) below 0 at full throttle, which would brake
  // every wheel; its wheels count as driving backwards only while the body is reversing.
  const bool backwards = in.skidSteerBrake ? in.reversing : !(in.localVelocityZ > 0);
  float b = (!in.brakeIsReverse || !backwards) ? in.brakeForce * in.brakeInput
                                               : in.brakeForce * m::Clamp(in.accelInput, 0.0f, 1.0f);
  if (m::Approximately(in.actualTorque, 0)) b += in.axleFriction * 0.1f;
  // Burnout scales the axle friction added above as well, so at burnout 1 a driven wheel has no
  // brake at all.
  if (in.driveRpm != 0) b *= 1 - in.burnout;
  return b;
}

WheelSpin ComputeWheelSpin(const WheelSpinInput& in) {
  static const engine::AnimationCurve kLine = engine::AnimationCurve::Linear(0, 0, 1, 1);
  const engine::AnimationCurve& bias = in.rpmBiasCurve ? *in.rpmBiasCurve : kLine;
  const float b = in.brake;
  const float e = in.ebrake;
  float t1 = in.actualTorque;
  // The sum of both brakes and the torque sets how far the spin moves this step, while the
  // stronger brake alone sets how near zero its goal lies.
  float t2 = b + e + in.actualTorque;
  const bool driven = (!m::Approximately(in.actualTorque, 0) || std::fabs(in.actualTargetRPM) >= 0.01f) &&
                      !m::Approximately(in.actualTargetRPM, 0);
  if (driven || b + e > 0) {
    t1 = EvaluateWheelTorque(bias, in.rpmBiasCurveLimit, in.rawRPM, in.actualTargetRPM, in.actualTorque);
    t2 = EvaluateWheelTorque(bias, in.rpmBiasCurveLimit, in.rawRPM, in.actualTargetRPM, b + e + in.actualTorque);
  }
  WheelSpin out;
  const float driven_rpm = m::Lerp(in.rawRPM, in.actualTargetRPM, m::Clamp01(t1));
  // Torque acts twice: raw 100, target 200, torque 0.5, a straight curve and no brakes give a goal
  // of 150 and a result of 125. With no torque and brake 0.25, the goal is 75 and the result
  // 93.75.
  out.currentRPM = m::Lerp(in.rawRPM, m::Lerp(driven_rpm, 0, m::Clamp01(std::max(b, e))), m::Clamp01(t2));
  out.feedbackRPM = m::Lerp(out.currentRPM, in.rawRPM, m::Clamp01(in.feedbackRpmBias));
  return out;
}

namespace {
float SignOf(float f) { return m::Sign(f); }
float Eval(const engine::AnimationCurve* curve, float t, float fallback_slope) {
  return curve ? curve->Evaluate(t) : fallback_slope * m::Clamp01(t);
}
}  // namespace

engine::Vector3 WheelFrictionLocal(const WheelFrictionInput& in) {
  const float f = in.forwardSlip;
  const float s = in.sidewaysSlip;
  float fa = f;
  float sa = s;
  // The mixed values only pick the point on the curve; the force's direction comes from the
  // unmixed slips. In sideways mode, slips of 0.5 forward and 0.2 sideways read the sideways curve
  // at 0.3.
  switch (in.slipDependence) {
    case SlipDependenceMode::dependent: fa = f - s; sa = s - f; break;
    case SlipDependenceMode::forward: fa = f - s; sa = s; break;
    case SlipDependenceMode::sideways: fa = f; sa = s - f; break;
    case SlipDependenceMode::independent: break;
  }
  // A dependence of 2 or more never weakens the grip, since at most 1 is taken off; at 1, a
  // sideways slip of 0.25 leaves 0.75.
  const float kf = m::Clamp01(in.forwardSlipDependence - std::min(std::fabs(s), 1.0f));
  const float ks = m::Clamp01(in.sidewaysSlipDependence - std::min(std::fabs(f), 1.0f));
  const float gf = in.forwardFriction * in.tirePressure * (1 - m::Clamp01(in.terrain_modifier));
  const float gs = in.sidewaysFriction;
  const float normal = in.normalFrictionCurve ? in.normalFrictionCurve->Evaluate(m::Clamp01(in.normalUpDot)) : 1.0f;
  engine::Vector3 force;
  force.x = kf * Eval(in.forwardFrictionCurve, std::fabs(fa), 1) * SignOf(f) * gf * in.flippedSideFactor;
  force.y = 0;
  force.z = ks * Eval(in.sidewaysFrictionCurve, std::fabs(sa), 1) * -SignOf(s) * gs * normal * in.burnoutFactor;
  return force;
}

float FrictionCompressionScale(float compression, float local_vel_z) {
  // Compression 0.5 at sideways speed 0.05 gives 0.625. At rest the result is 0.5 whatever the
  // compression, and speed stops counting at 0.1.
  return 0.5f + 0.5f * (1 - compression) * std::min(std::fabs(local_vel_z) * 10, 1.0f);
}

}  // namespace game
