// One wheel's arithmetic: spin from drive and brakes, slip dependence, grip and mud.
#include <gtest/gtest.h>

#include <cmath>

#include "vehicles/wheel_math.h"

namespace game {
namespace {

TEST(WheelMathTest, GroundSpinFollowsRollingSpeedAndSide) {
  // 1 m/s on a wheel of circumference 2: 157.08 units, same sign on both sides of the body
  // (a flipped wheel's x axis points the other way).
  EXPECT_NEAR(GroundRawRpm(-1, 1, 2), 157.08f, 0.01f);
  // Both signs change together here, so the speed's sign and the side's sign cancel and the result
  // stays positive.
  EXPECT_NEAR(GroundRawRpm(1, -1, 2), 157.08f, 0.01f);
  EXPECT_EQ(GroundRawRpm(1, 1, 0), 0) << "a zero circumference gives no spin, not infinity";
}

// One input is changed step by step and never reset, so a check depends on the fields set above
// it. Inserting or moving a step changes what the later ones test.
TEST(WheelMathTest, BrakeReferenceAndAxleFriction) {
  WheelBrakeInput in;
  in.brakeForce = 2;
  in.axleFriction = 1;
  in.brakeInput = 0.5f;
  in.accelInput = 0.25f;
  in.localVelocityZ = 3;
  // The pedal gives 2 * 0.5 = 1, and the axle friction of 1 adds a tenth of itself.
  EXPECT_FLOAT_EQ(WheelBrake(in), 1.1f) << "brake plus axle friction while undriven";
  in.actualTorque = 0.3f;
  EXPECT_FLOAT_EQ(WheelBrake(in), 1.0f) << "no axle friction share while driven";
  in.brakeIsReverse = true;
  in.localVelocityZ = -1;
  // The accelerator's 0.25 now stands in for the pedal's 0.5: 2 * 0.25 = 0.5.
  EXPECT_FLOAT_EQ(WheelBrake(in), 0.5f) << "driving backwards the accelerator brakes";
  in.skidSteerBrake = true;
  EXPECT_FLOAT_EQ(WheelBrake(in), 1.0f) << "a skid-steer wheel going backwards in a spin: the brake pedal brakes";
  in.reversing = true;
  EXPECT_FLOAT_EQ(WheelBrake(in), 0.5f) << "a skid steer reversing: the accelerator brakes";
  // Clearing the flag brings back the pedal's braking of 1.0. The burnout of 0.5 then leaves half
  // of it, 0.5.
  in.reversing = false;
  in.driveRpm = 100;
  in.burnout = 0.5f;
  EXPECT_FLOAT_EQ(WheelBrake(in), 0.5f);
}

TEST(WheelMathTest, SpinTable) {
  struct Case {
    const char* what;
    WheelSpinInput in;
    float current;
    float feedback;
  };
  auto spin = [](float raw, float target, float torque, float b, float e, float bias) {
    WheelSpinInput in;
    in.rawRPM = raw;
    in.actualTargetRPM = target;
    in.actualTorque = torque;
    in.brake = b;
    in.ebrake = e;
    in.feedbackRpmBias = bias;
    // No finite spin reaches an infinite limit, so the table tests the feedback bias without it.
    in.rpmBiasCurveLimit = INFINITY;
    return in;
  };
  // Torque of 0.25 moves 0 toward 400 as far as 100, and the blend takes a quarter of that, 25.
  // Half a brake works twice in the same way: 300 falls to 150, and halfway between the two is
  // 225. A bias of 0.5 puts the feedback midway between 25 and the ground's 0, at 12.5.
  const Case cases[] = {
      {"free rolling keeps its speed", spin(200, 0, 0, 0, 0, 0), 200, 200},
      {"torque acts twice: toward the target, then the blend", spin(0, 400, 0.25f, 0, 0, 0), 25, 25},
      {"full brake stops the spin", spin(300, 0, 0, 1, 0, 0), 0, 0},
      {"half brake, no drive", spin(300, 0, 0, 0.5f, 0, 0), 225, 225},
      {"parking brake wins over the drive", spin(0, 400, 0.5f, 0, 1, 0), 0, 0},
      {"feedback bias leans to the ground speed", spin(0, 400, 0.25f, 0, 0, 0.5f), 25, 12.5f},
  };
  for (const Case& c : cases) {
    const WheelSpin s = ComputeWheelSpin(c.in);
    EXPECT_NEAR(s.currentRPM, c.current, 1e-3f) << c.what;
    EXPECT_NEAR(s.feedbackRPM, c.feedback, 1e-3f) << c.what;
  }
}

TEST(WheelMathTest, FrictionDependenceGripAndMud) {
  const engine::AnimationCurve line = engine::AnimationCurve::Linear(0, 0, 1, 1);
  WheelFrictionInput in;
  in.forwardFrictionCurve = &line;
  in.sidewaysFrictionCurve = &line;
  in.forwardSlip = 0.4f;
  in.sidewaysSlip = 0.1f;
  // Sideways dependence (the default): forward argument f, side argument s - f.
  engine::Vector3 f = WheelFrictionLocal(in);
  // On the line curve the friction equals its argument, so the expected forces can be read
  // straight from the slips.
  EXPECT_NEAR(f.x, 0.4f, 1e-5f);
  EXPECT_NEAR(f.z, -0.3f, 1e-5f) << "|s - f| = 0.3, against the sideways slip";
  EXPECT_EQ(f.y, 0);

  in.slipDependence = SlipDependenceMode::independent;
  f = WheelFrictionLocal(in);
  EXPECT_NEAR(f.z, -0.1f, 1e-5f);
  in.slipDependence = SlipDependenceMode::dependent;
  f = WheelFrictionLocal(in);
  // In this mode the forward argument gives way instead: 0.4 - 0.1 = 0.3.
  EXPECT_NEAR(f.x, 0.3f, 1e-5f);

  in.slipDependence = SlipDependenceMode::independent;
  in.flippedSideFactor = -1;
  EXPECT_NEAR(WheelFrictionLocal(in).x, -0.4f, 1e-5f) << "the flipped side mirrors the forward force";
  in.flippedSideFactor = 1;

  struct Mud {
    float modifier;
    float grip;
  };
  // Mud scales the grip of 0.4 by 1 - modifier, with the modifier held to 0..1. So 0.5 leaves 0.2,
  // 1.3 counts as 1 and leaves nothing, and -0.5 counts as 0 and adds no grip.
  for (Mud m : {Mud{0, 0.4f}, Mud{0.5f, 0.2f}, Mud{1.3f, 0}, Mud{-0.5f, 0.4f}}) {
    in.terrain_modifier = m.modifier;
    EXPECT_NEAR(WheelFrictionLocal(in).x, m.grip, 1e-5f) << "terrain_modifier " << m.modifier;
  }
  in.terrain_modifier = 0;

  in.sidewaysSlip = 1.5f;
  in.forwardSlipDependence = 1.2f;
  // The slip of 1.5 counts as 1, so kf is 0.2 and the force 0.08.
  EXPECT_NEAR(WheelFrictionLocal(in).x, 0.2f * 0.4f, 1e-5f) << "kf = 1.2 - min(|s|, 1)";
}

TEST(WheelMathTest, CompressionScale) {
  EXPECT_FLOAT_EQ(FrictionCompressionScale(1, 5), 0.5f);
  EXPECT_FLOAT_EQ(FrictionCompressionScale(0, 5), 1.0f);
  EXPECT_FLOAT_EQ(FrictionCompressionScale(0, 0.05f), 0.75f);
}

}  // namespace
}  // namespace game
