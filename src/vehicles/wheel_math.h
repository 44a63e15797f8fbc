#pragma once
// The arithmetic of one wheel, free of the scene: speed from the ground, spin from the drive and
// the brakes, slip, and the friction force in the wheel's own axes (x rolling, z axle).
#include "platform/math/animation_curve.h"
#include "platform/math/vector3.h"

namespace game {

// How forward and sideways slip feed each other's friction curve argument.
enum class SlipDependenceMode { dependent = 0, forward = 1, sideways = 2, independent = 3 };

// Spin of a grounded wheel from its contact's rolling speed (relativeVelocity.x, wheel axes).
float GroundRawRpm(float relative_velocity_x, float flipped_side_factor, float circumference);

// Torque shaped by the rpm bias curve, fading to the plain value as rawRPM nears the limit.
float EvaluateWheelTorque(const engine::AnimationCurve& rpm_bias_curve, float rpm_bias_curve_limit, float raw_rpm,
                          float actual_target_rpm, float t);

// Brake force b of one step.
struct WheelBrakeInput {
  float brakeForce = 0;
  float axleFriction = 0;
  bool skidSteerBrake = false;
  float localVelocityZ = 0;    // the body's forward speed
  bool reversing = false;      // the body's: the brake pedal drove it backwards, not stopped since
  bool brakeIsReverse = false;
  float brakeInput = 0;
  float accelInput = 0;
  float burnout = 0;
  float actualTorque = 0;
  float driveRpm = 0;
};
float WheelBrake(const WheelBrakeInput& in);

struct WheelSpinInput {
  float rawRPM = 0;
  float actualTargetRPM = 0;
  float actualTorque = 0;
  float brake = 0;         // b
  float ebrake = 0;        // e = actualEbrake * ebrakeInput
  float feedbackRpmBias = 0;
  const engine::AnimationCurve* rpmBiasCurve = nullptr;  // the default straight line when null
  float rpmBiasCurveLimit = 0;
};
struct WheelSpin {
  float currentRPM = 0;
  float feedbackRPM = 0;
};
WheelSpin ComputeWheelSpin(const WheelSpinInput& in);

struct WheelFrictionInput {
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  SlipDependenceMode slipDependence = SlipDependenceMode::sideways;
  float forwardSlipDependence = 2;
  float sidewaysSlipDependence = 2;
  float forwardFriction = 1;
  float sidewaysFriction = 1;
  float tirePressure = 1;
  float terrain_modifier = 0;
  float flippedSideFactor = 1;
  float normalUpDot = 1;  // contact normal . world up
  float burnoutFactor = 1;  // kb
  const engine::AnimationCurve* forwardFrictionCurve = nullptr;
  const engine::AnimationCurve* sidewaysFrictionCurve = nullptr;
  const engine::AnimationCurve* normalFrictionCurve = nullptr;
};
// Unscaled friction force in wheel axes (before the compression scale and the surface friction).
engine::Vector3 WheelFrictionLocal(const WheelFrictionInput& in);

// Scale of the friction force by compression and the wheel's sideways speed in suspension axes.
float FrictionCompressionScale(float compression, float local_vel_z);

}  // namespace game
