// The body's inputs and wheel operations, the drive split, the transmissions and the steering,
// on a small machine built from a definition (no ground needed unless said).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "vehicles/continuous_transmission.h"
#include "vehicles/drive_force.h"
#include "vehicles/gas_motor.h"
#include "vehicles/gearbox_transmission.h"
#include "vehicles/steering_control.h"
#include "vehicles/suspension.h"
#include "vehicles/suspension_property_list.h"
#include "vehicles/vehicle_definition.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"
#include "vehicles/machine_fixture.h"

namespace game {
namespace {

using engine::Vector3;
using test::SmallMachine;

// Gives the tests a fresh engine apiece, so parts, scene objects and the time scale one test
// changes can't reach the next.
class PartsTest : public ::testing::Test {
 protected:
  // Steps once before returning, so the parts have already started when a test reads or overrides
  // them. Tests that must change something before the first step call BuildVehicle themselves.
  VehicleParent* Build(const VehicleDefinition& def) {
    engine::SceneObject* o = BuildVehicle(engine.scene(), def);
    EXPECT_NE(o, nullptr);
    // Held in the air as a kinematic body: parts run, nothing falls.
    o->GetComponent<engine::RigidBody>()->SetKinematic(true);
    engine.Step(kDt);
    return o->GetComponent<VehicleParent>();
  }
  static constexpr float kDt = 0.02f;
  engine::Engine engine;
};

// The accelerator ramps by one frame time per call: 1 / 0.02 = 50 calls. The tolerance of one call
// allows for the rounding that builds up when 0.02f is summed, and the limit of 100 ends the loop
// if the input never arrives.
TEST_F(PartsTest, PedalSetters) {
  VehicleParent* vp = Build(SmallMachine());
  int calls = 0;
  while (vp->accelInput < 1 && calls < 100) {
    vp->SetAccel(1);
    ++calls;
  }
  EXPECT_NEAR(calls, 50, 1) << "a full swing from rest takes 1 s of calls at the frame time";
  vp->accelInput = 0;
  // From 0 the result is one plain step of 0.02. A step scaled by the raw input would give 0.1
  // instead.
  vp->SetAccel(5);
  EXPECT_FLOAT_EQ(vp->accelInput, 0.02f) << "5 is taken as 1";
  // The gap of 0.01 is smaller than the 0.02 step, so the setter has to land on the target. A full
  // step would overshoot to 0.52.
  vp->accelInput = 0.5f;
  vp->SetAccel(0.51f);
  EXPECT_FLOAT_EQ(vp->accelInput, 0.51f) << "a gap below one step is closed at once";

  // The brake has no ramp: a single call goes straight to the limit, -1 for an input of -3.
  vp->SetBrake(-3);
  EXPECT_EQ(vp->brakeInput, -1);
  // With the shared axis the argument 0.9 is ignored and the brake comes from the accelerator:
  // -0.4 reads as a brake of 0.4, while a forward 0.7 leaves no brake at all.
  vp->accelAxisIsBrake = true;
  vp->accelInput = -0.4f;
  vp->SetBrake(0.9f);
  EXPECT_FLOAT_EQ(vp->brakeInput, 0.4f);
  vp->accelInput = 0.7f;
  vp->SetBrake(0.9f);
  EXPECT_EQ(vp->brakeInput, 0);
  vp->accelAxisIsBrake = false;

  struct Case {
    bool hold;
    float speed;
    float expected;
  };
  // The park hold overrides the input with a full 1 below 1 m/s. At exactly 1 m/s, or with the
  // hold off, the small 0.005 passes through, and it is far enough from 1 to tell the two paths
  // apart.
  for (Case c : {Case{true, 0.5f, 1}, Case{true, 1.0f, 0.005f}, Case{false, 0.5f, 0.005f}}) {
    vp->holdEbrakePark = c.hold;
    vp->velMag = c.speed;
    // Clears the 0.7 left on the accelerator above and the handbrake value of the previous case,
    // so a full 1 can't carry over into the next row.
    vp->accelInput = 0;
    vp->brakeInput = 0;
    vp->ebrakeInput = 0;
    vp->SetEbrake(0.005f);
    EXPECT_FLOAT_EQ(vp->ebrakeInput, c.expected) << "hold " << c.hold << " at " << c.speed << " m/s";
  }
}

// Three axles give six wheels, and narrowing leaves the first two at full width while the other
// four go to 0.7. Passing false as the first argument restores the full width even though the
// second stays true.
TEST_F(PartsTest, NarrowWheelsAndContactsClearedAfterAMove) {
  VehicleParent* vp = Build(SmallMachine(3));
  ASSERT_EQ(vp->wheels.size(), 6u);
  vp->SetWheelsWidth(true, true);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_FLOAT_EQ(vp->wheels[i]->rim->local_scale().z, i < 2 ? 1.0f : 0.7f) << "wheel " << i;
  vp->SetWheelsWidth(false, true);
  for (auto& w : vp->wheels) EXPECT_EQ(w->rim->local_scale(), Vector3(1, 1, 1));

  // Fills the contact with values that differ from the cleared ones, so the checks below fail if
  // the teleport skips a field.
  Wheel& w = *vp->wheels[0];
  w.grounded = true;
  w.contactPoint.grounded = true;
  w.contactPoint.point = {1, 2, 3};
  w.contactPoint.surfaceFriction = 1.2f;
  w.contactVelocity = {1, 0, 0};
  // A tilted unit vector (0.36 + 0.64 = 1) rather than world up, so the normal check proves that
  // the cleared contact takes the body's current up direction and not a constant.
  vp->upDir = Vector3(0, 0.6f, 0.8f);
  vp->WheelsTeleport();
  EXPECT_FALSE(w.grounded);
  EXPECT_FALSE(w.contactPoint.grounded);
  EXPECT_FLOAT_EQ(w.contactPoint.distance, 0.2f);
  EXPECT_EQ(w.contactPoint.point, Vector3::Zero());
  EXPECT_EQ(w.contactPoint.normal, vp->upDir);
  EXPECT_EQ(w.contactPoint.surfaceFriction, 0);
  EXPECT_EQ(w.contactVelocity, Vector3::Zero());
}

// Spin is worked out from the distance moved, not from a speed: 1 m on a 0.5 m tyre is 2 rad, or
// 114.59 degrees. Euler angles read back from 0 to 360, so a flipped wheel turning the other way
// shows 360 - 114.59.
TEST_F(PartsTest, RemoteWheelSpinFollowsTheDistanceAndSurvivesAPause) {
  VehicleParent* vp = Build(SmallMachine());
  const auto angle = [&](int i) { return vp->wheels[i]->rim->local_euler_angles().z; };
  vp->RotateWheelsMultiplayer();
  EXPECT_FLOAT_EQ(angle(0), 0) << "standing still turns nothing";
  vp->transform().SetPosition(vp->transform().position() + vp->transform().forward());
  // Dividing the distance by a frame time of zero would give an infinite or NaN angle, hence the
  // finite check before the comparison.
  engine.time().SetTimeScale(0);  // a paused game: a frame of zero game time
  engine.Step(kDt);
  vp->RotateWheelsMultiplayer();
  for (int i = 0; i < 4; ++i) {
    const float a = angle(i);
    ASSERT_TRUE(std::isfinite(a));
    const float expected = vp->wheels[i]->suspensionParent->flippedSide ? 360 - 114.59f : 114.59f;
    EXPECT_NEAR(a, expected, 0.05f) << "wheel " << i;
  }
}

// Skips Build so that the single group is in place before the first step. With nothing to
// alternate with, its wheels must still be casting after five steps.
TEST_F(PartsTest, OneWheelGroupKeepsCasting) {
  VehicleDefinition def = SmallMachine();
  engine::SceneObject* o = BuildVehicle(engine.scene(), def);
  VehicleParent* vp = o->GetComponent<VehicleParent>();
  WheelCheckGroup all;
  for (auto& w : vp->wheels) all.wheels.push_back(w);
  vp->wheelGroups = {all};
  for (int i = 0; i < 5; ++i) engine.Step(kDt);
  for (auto& w : vp->wheels) EXPECT_TRUE(w->getContact);

  WheelCheckGroup first, second;
  first.wheels = {vp->wheels[0], vp->wheels[1]};
  second.wheels = {vp->wheels[2], vp->wheels[3]};
  vp->wheelGroups = {first, second};
  vp->wheelLoopDone = true;  // restarts the loop with two groups at the next step
  // In each step exactly one of the two sampled wheels may be casting. The counts then rule out a
  // loop that passes this check by staying on the same group throughout.
  int first_on = 0, second_on = 0;
  for (int i = 0; i < 6; ++i) {
    engine.Step(kDt);
    first_on += vp->wheels[0]->getContact;
    second_on += vp->wheels[2]->getContact;
    EXPECT_NE(vp->wheels[0]->getContact, vp->wheels[2]->getContact) << "two groups take turns";
  }
  EXPECT_GT(first_on, 0);
  EXPECT_GT(second_on, 0);
}

// Covers two separate effects of skid steering: the modifier kept on the wheels, and the split of
// rpm among the transmission's outputs.
TEST_F(PartsTest, SkidSteerModifiersAndDriveSplit) {
  VehicleDefinition def = SmallMachine();
  def.skidsteering = true;
  for (auto& a : def.axles) a.steering = AxleSteering::skid;
  auto& cvt = std::get<ContinuousDefinition>(def.transmission);
  cvt.skidsteersteering = true;
  engine::SceneObject* o = BuildVehicle(engine.scene(), def);
  o->transform().SetPosition({0, 0.6f, 0});
  VehicleParent* vp = o->GetComponent<VehicleParent>();
  engine.Step(kDt);
  // The modifiers follow the suspensions' steering amount while a wheel is grounded.
  struct Case {
    float angle;
    float left, right;
  };
  // The modifier is 1 minus the size of the angle, on wheels 0 and 1 for a negative angle and on 2
  // and 3 for a positive one: -0.5 gives 0.5, 0.25 gives 0.75. At -0.005 both stay at 1; 0.995
  // would fall outside the tolerance.
  for (Case c : {Case{-0.005f, 1, 1}, Case{-0.5f, 0.5f, 1}, Case{0.25f, 1, 0.75f}}) {
    for (auto& w : vp->wheels) w->grounded = true;  // in the air: as the last cast left them
    // Angle and input are set to the same value because the steering runs within the step and
    // would otherwise move the angle before the modifiers read it.
    for (auto& s : vp->suspensions()) s->steerAngle = c.angle;
    vp->steerInput = c.angle;  // the steering keeps the angles where they are
    engine.Step(kDt);
    EXPECT_NEAR(vp->wheels[0]->skidsteer_modifier, c.left, 1e-3f) << "angle " << c.angle;
    EXPECT_NEAR(vp->wheels[1]->skidsteer_modifier, c.left, 1e-3f);
    EXPECT_NEAR(vp->wheels[2]->skidsteer_modifier, c.right, 1e-3f);
    EXPECT_NEAR(vp->wheels[3]->skidsteer_modifier, c.right, 1e-3f);
  }

  // The transmission's split by steering.
  Transmission& t = *vp->transmissions().front();
  // Five stand-alone drives replace the machine's own outputs, so the split can be read directly
  // without suspensions or wheels acting on it.
  std::vector<DriveForce*> outs;
  for (int i = 0; i < 5; ++i) outs.push_back(engine.scene().CreateObject("Out")->AddComponent<DriveForce>());
  t.outputDrives.assign(outs.begin(), outs.end());
  t.driveDividePower = 0;
  // A marker value: if the split wrote to the fifth output, even a zero, the -7 would be gone.
  outs[4]->rpm = -7;
  // At 0.5 the third and fourth outputs drop to a quarter of the 400 rpm. At 0.04 the steering is
  // too small to count and the four run alike. The input drive is set again each round so both
  // start equal.
  for (float steer : {0.5f, 0.04f}) {
    vp->steerInput = steer;
    t.newDrive->rpm = 400;
    t.newDrive->torque = 1;
    t.SetOutputDrives(1);
    const float slowed = steer > 0.05f ? 100.0f : 400.0f;
    EXPECT_FLOAT_EQ(outs[0]->rpm, 400) << "steer " << steer;
    EXPECT_FLOAT_EQ(outs[1]->rpm, 400);
    EXPECT_FLOAT_EQ(outs[2]->rpm, slowed);
    EXPECT_FLOAT_EQ(outs[3]->rpm, slowed);
    EXPECT_FLOAT_EQ(outs[4]->rpm, -7) << "a fifth output gets nothing";
  }
}

// With no output to average, the feedback has to become exactly 0: neither the stale 123 nor the
// NaN that dividing by a count of zero would produce.
TEST_F(PartsTest, NoActiveOutputMeansNoDriveAndNoFeedback) {
  VehicleParent* vp = Build(SmallMachine());
  Transmission& t = *vp->transmissions().front();
  for (auto& d : t.outputDrives) d->active = false;
  t.targetDrive->feedbackRPM = 123;
  t.SetOutputDrives(2);
  EXPECT_EQ(t.targetDrive->feedbackRPM, 0);

  // The same rule one stage earlier: the motor has an empty output list here, not a list of
  // inactive drives, and runs a step at full accelerator.
  GasMotor& motor = *vp->engine;
  motor.outputDrives.clear();
  vp->rb->SetKinematic(false);
  vp->accelInput = 1;
  engine.Step(kDt);
  EXPECT_EQ(motor.targetDrive->feedbackRPM, 0);
  EXPECT_TRUE(std::isfinite(motor.targetDrive->torque));
}

// Full accelerator is held while the ignition is off, so the zeros at the suspensions come from
// the ignition and not from a missing input.
TEST_F(PartsTest, IgnitionOffPassesNothingAndReverseRpmReadsAsARate) {
  VehicleParent* vp = Build(SmallMachine());
  GasMotor& motor = *vp->engine;
  motor.ignition = false;
  vp->accelInput = 1;
  for (int i = 0; i < 5; ++i) engine.Step(kDt);
  for (auto& s : vp->suspensions()) {
    EXPECT_EQ(s->targetDrive->rpm, 0);
    EXPECT_EQ(s->targetDrive->torque, 0);
  }
  motor.ignition = true;
  // Reversing takes both the flag and a negative accelerator. The drive's rpm then carries the
  // sign, while RpmRate returns its size, so -800 would read as 800.
  motor.canReverse = true;
  vp->accelInput = -1;
  for (int i = 0; i < 20; ++i) engine.Step(kDt);
  EXPECT_LT(motor.targetDrive->rpm, 0);
  EXPECT_FLOAT_EQ(motor.RpmRate(), -motor.targetDrive->rpm);
}

// For ratios from 0.5 to 4 the field range starts at the middle, 2.25, and keeps the top. The road
// range keeps the bottom and ends a quarter of the way up, 0.5 + 3.5 / 4 = 1.375. The last flag
// raises the road range's bottom to 0.875. These values are exact in binary, so EXPECT_EQ can
// compare them.
TEST_F(PartsTest, RoadRangeCutsPowerAndTheStepRatios) {
  EXPECT_EQ(ContinuousRatioRange(0.5f, 4, false, 0.5f, false).min, 2.25f);
  EXPECT_EQ(ContinuousRatioRange(0.5f, 4, false, 0.5f, false).max, 4);
  EXPECT_EQ(ContinuousRatioRange(0.5f, 4, true, 0.5f, false).min, 0.5f);
  EXPECT_EQ(ContinuousRatioRange(0.5f, 4, true, 0.5f, false).max, 1.375f);
  EXPECT_EQ(ContinuousRatioRange(0.5f, 4, true, 0.5f, true).min, 0.875f);

  VehicleParent* vp = Build(SmallMachine());
  // The range flag is read during a step, so a change shows after the next one. Switching back
  // must restore full power and a lower end of 2.25, which shows that the narrowing doesn't build
  // up on the ratios already narrowed.
  vp->highrange = true;
  engine.Step(kDt);
  EXPECT_FLOAT_EQ(vp->engine->power, 0.15f);
  auto& cvt = dynamic_cast<ContinuousTransmission&>(*vp->transmissions().front());
  EXPECT_FLOAT_EQ(cvt.maxRatio, 1.375f);
  vp->highrange = false;
  engine.Step(kDt);
  EXPECT_FLOAT_EQ(vp->engine->power, 1);
  EXPECT_FLOAT_EQ(cvt.minRatio, 2.25f);
}

// Gears are indices into the ratio list: 0 is reverse, 1 is neutral with ratio 0, and 2 and 3
// drive forwards.
TEST_F(PartsTest, GearboxShiftsHoldTheDriveOffForTheShiftDelay) {
  VehicleDefinition def = SmallMachine();
  GearboxDefinition box;
  box.ratios = {-3, 0, 3, 1.5f};
  box.start_gear = 2;
  box.automatic = false;
  box.shift_delay = 20;
  def.transmission = box;
  // Must exist before Build, whose step starts the parts; a message logged during that step would
  // otherwise be missed by the check at the end.
  engine::log::CaptureSink capture;
  VehicleParent* vp = Build(def);
  auto& gearbox = dynamic_cast<GearboxTransmission&>(*vp->transmissions().front());
  vp->accelInput = 1;
  for (int i = 0; i < 30; ++i) engine.Step(kDt);
  EXPECT_NEAR(gearbox.gears[3].maxRPM, 1333.3f, 0.1f) << "ranges from the engine at the first step";
  EXPECT_NEAR(gearbox.gears[3].minRPM, 333.3f, 0.1f);
  // Without torque before the shift, the count of zero-torque steps below would prove nothing.
  ASSERT_GT(gearbox.newDrive->torque, 0);

  gearbox.Shift(1);
  EXPECT_EQ(gearbox.currentGear, 3);
  // A delay of 20 hundredths spans ten steps of 0.02 s, and nine of those run here show zero
  // torque. Twelve steps are enough to see the drive come back afterwards.
  int off = 0;
  for (int i = 0; i < 12; ++i) {
    engine.Step(kDt);
    if (gearbox.newDrive->torque == 0) ++off;
  }
  EXPECT_EQ(off, 9) << "20 hundredths: the step of the shift and nine more";
  EXPECT_GT(gearbox.newDrive->torque, 0);

  gearbox.ShiftToGear(1);
  // Twelve steps outlast the shift delay, so the zero rpm comes from the neutral gear and not from
  // the hold during the shift.
  for (int i = 0; i < 12; ++i) engine.Step(kDt);
  EXPECT_EQ(gearbox.newDrive->rpm, 0) << "neutral passes no drive";
  EXPECT_FALSE(capture.Contains("There is no <GasMotor>"));
}

// Starts in the higher forward gear, index 3, and expects index 2: reverse and neutral come first
// in the list, so first gear is 2.
TEST_F(PartsTest, AutomaticSkidSteerGearboxReturnsToFirstGear) {
  VehicleDefinition def = SmallMachine();
  GearboxDefinition box;
  box.ratios = {-3, 0, 3, 1.5f};
  box.start_gear = 3;
  box.skid_steer_drive = true;
  def.transmission = box;
  VehicleParent* vp = Build(def);
  // The body is released but gravity stays off so it doesn't drop, and the wheels are marked
  // grounded by hand because there is no ground to touch.
  vp->rb->SetKinematic(false);
  vp->rb->SetUseGravity(false);
  for (auto& w : vp->wheels) w->grounded = true;
  engine.Step(kDt);
  auto& gearbox = dynamic_cast<GearboxTransmission&>(*vp->transmissions().front());
  EXPECT_EQ(gearbox.currentGear, 2);
}

// The list is read when the parts start, so it has to be added before the first step; Build would
// already have taken that step.
TEST_F(PartsTest, APropertyListSetsTheSuspensionFlagsAtStart) {
  engine::SceneObject* o = BuildVehicle(engine.scene(), SmallMachine());
  VehicleParent* vp = o->GetComponent<VehicleParent>();
  // A wheel's parent is its suspension's object, and the list must sit there to act on that
  // suspension.
  engine::SceneObject& front_left = vp->wheels[0]->transform().parent()->object();
  auto* list = front_left.AddComponent<SuspensionPropertyList>();
  list->properties = {{SuspensionProperty::driveEnable, false},
                      {SuspensionProperty::steerInvert, true},
                      {SuspensionProperty::skidSteerBrake, true}};
  engine.Step(kDt);
  const Suspension& s = *front_left.GetComponent<Suspension>();
  EXPECT_FALSE(s.driveEnabled);
  EXPECT_TRUE(s.steerInverted);
  EXPECT_TRUE(s.skidSteerBrake);
  EXPECT_TRUE(s.steerEnabled) << "flags not listed keep their values";
  EXPECT_TRUE(vp->wheels[1]->suspensionParent->driveEnabled) << "only its own suspension";
}

// At full steering the base is 30 degrees. Ackermann 0.2 gives 30 × 1.2 = 36 when angle and
// flipped share a sign and 30 × 0.8 = 24 when they differ; the sign of the result follows the
// angle. With Ackermann 0, half steering is a plain 15.
TEST(SteeringTest, AnglesTable) {
  struct Case {
    float angle, flipped, ackermann;
    float degrees_y;
  };
  // Range -30..30; Ackermann 0.2 opens the wheel on its own side's turn and closes the other.
  const Case cases[] = {
      {0, 1, 0.2f, 0},      {1, 1, 0.2f, 36},      {1, -1, 0.2f, 24},  {-1, -1, 0.2f, -36},
      {-1, 1, 0.2f, -24},   {0.5f, 1, 0, 15},      {-0.5f, -1, 0, -15},
  };
  for (const Case& c : cases) {
    const float deg = SteerDegreesFor(-30, 30, c.angle);
    const Vector3 e = WheelLocalAngles(0, c.flipped, c.angle, 0, deg, c.ackermann, 0);
    EXPECT_NEAR(e.y, c.degrees_y, 1e-4f) << "angle " << c.angle << " flipped " << c.flipped;
  }
  EXPECT_NEAR(WheelLocalAngles(2, -1, 0.5f, 10, 0, 0, 3).x, 2 - 5, 1e-5f) << "caster tilts with steering";
  EXPECT_NEAR(WheelLocalAngles(0, -1, 0, 0, 0, 0, 3).y, 3, 1e-5f) << "toe mirrored on the flipped side";
}

// At rest the angle would climb from 0.2 to the full input of 1 in four more steps. After 50 steps
// at 30 m/s it has instead come down to 0.1 with the input unchanged, so speed limits the target
// and not just the rate.
TEST_F(PartsTest, SteeringFollowsTheInputAtItsRateLessAtSpeed) {
  VehicleParent* vp = Build(SmallMachine());
  vp->rb->SetKinematic(false);
  vp->rb->SetUseGravity(false);
  SteeringControl* steering = vp->GetComponentInChildren<SteeringControl>();
  ASSERT_NE(steering, nullptr);
  vp->steerInput = 1;
  engine.Step(kDt);
  Suspension& front = *vp->suspensions().front();
  // 0.1 per hundredth over a step of two hundredths gives 0.2.
  EXPECT_NEAR(front.steerAngle, 0.2f, 1e-5f) << "steerRate 0.1 per hundredth: a fifth per step";
  vp->rb->SetVelocity(vp->transform().forward() * 30);
  for (int i = 0; i < 50; ++i) engine.Step(kDt);
  EXPECT_NEAR(front.steerAngle, 0.1f, 0.01f) << "the steering curve at 30 m/s";
}

TEST_F(PartsTest, AWheelInTheAirExtendsItsTravelByAFractionOfTheGap) {
  VehicleParent* vp = Build(SmallMachine());  // held high: every wheel in the air
  Wheel& w = *vp->wheels.front();
  ASSERT_FALSE(w.grounded);
  // Compression 1 is the fully extended spring, the value the travel moves toward. The travel is
  // then set to 0 so that the whole gap is open.
  ASSERT_FLOAT_EQ(w.suspensionParent->compression, 1);
  w.travelDist = 0;
  // extendSpeed 20 at a 0.02 s step: 0.4 of the remaining gap each step.
  const float expected[] = {0.4f, 0.64f, 0.784f};
  for (float e : expected) {
    engine.Step(kDt);
    EXPECT_NEAR(w.travelDist, e, 1e-4f);
  }
}

// Each frame the wheel is placed its travel down the spring (tilted by the caster and side angles)
// from its suspension, plus the pivot offset along the suspension's up axis, in world metres
// also when the suspension is scaled.
TEST_F(PartsTest, TheWheelSitsItsTravelDownTheTiltedSpring) {
  struct Case {
    float caster, side, pivot, scale;
  };
  // Starts with no tilt, then caster alone, side angle with pivot, both angles together, and last
  // both on a suspension scaled by 2.
  const Case cases[] = {{0, 0, 0, 1}, {12, 0, 0, 1}, {0, -8, 0.05f, 1}, {10, 5, -0.04f, 1}, {10, 5, 0.03f, 2}};
  for (const Case& c : cases) {
    // A new engine per case, so the angles and scale of one row don't remain for the next.
    engine::Engine fresh;
    engine::SceneObject* o = BuildVehicle(fresh.scene(), SmallMachine());
    ASSERT_NE(o, nullptr);
    auto* body = o->GetComponent<engine::RigidBody>();
    body->SetKinematic(true);
    // Turned about three axes and away from the origin, so mixing up local and world axes can't
    // give the right position by chance.
    o->transform().SetPositionAndRotation({3, 5, -2}, engine::Quaternion::Euler(4, 30, -6));
    fresh.Step(kDt);
    VehicleParent* vp = o->GetComponent<VehicleParent>();
    for (const auto& ref : vp->wheels) {
      Suspension& s = *ref->suspensionParent;
      s.casterAngle = c.caster;
      s.sideAngle = c.side;
      s.pivotOffset = c.pivot;
      s.transform().SetLocalScale({c.scale, c.scale, c.scale});
    }
    for (int i = 0; i < 3; ++i) fresh.Step(kDt);
    for (const auto& ref : vp->wheels) {
      const Wheel& w = *ref;
      const Suspension& s = *w.suspensionParent;
      const engine::Transform& st = s.transform();
      // The product applies the side tilt first and then the caster. The caster changes sign on
      // the flipped side, the side angle does not; swapping the order or dropping the factor moves
      // the expected point.
      const engine::Quaternion tilt = engine::Quaternion::AngleAxis(c.caster * s.flippedSideFactor, st.forward()) *
                                      engine::Quaternion::AngleAxis(c.side, st.right());
      const Vector3 spring = (tilt * -st.up()).Normalized();
      // Neither the travel nor the pivot is multiplied by the scale, so the case scaled by 2
      // expects the same distances in metres as an unscaled one.
      const Vector3 expected = st.position() + spring * (s.suspensionDistance * w.travelDist) + st.up() * c.pivot;
      const Vector3 at = w.transform().position();
      EXPECT_LT(Vector3::Distance(at, expected), 2e-4f)
          << "caster " << c.caster << " side " << c.side << " pivot " << c.pivot << " scale " << c.scale << ": "
          << at.x << " " << at.y << " " << at.z << " against " << expected.x << " " << expected.y << " " << expected.z;
    }
  }
}

// The hard colliders follow the rim: resized at the next step after a rim changes, and kept
// through steps where it stays the same.
TEST_F(PartsTest, TheHardCollidersFollowARimResizedAtAnyStep) {
  VehicleParent* vp = Build(SmallMachine());
  Wheel& w = *vp->wheels.front();
  Suspension& s = *w.suspensionParent;
  auto* sphere = w.transform().Find("Rim Collider")->object().GetComponent<engine::SphereCollider>();
  auto* capsule = s.transform().Find("Compress Collider")->object().GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(sphere, nullptr);
  ASSERT_NE(capsule, nullptr);
  struct Case {
    float rim_width, rim_radius, radius_factor;
  };
  // The repeated first row checks that unchanged sizes are kept. The third swaps which of width
  // and radius is larger, the fourth changes just the factor, and the last is tiny enough to reach
  // the lower limits.
  const Case cases[] = {{0.3f, 0.4f, 1}, {0.3f, 0.4f, 1}, {0.5f, 0.2f, 1}, {0.5f, 0.2f, 0.5f}, {0.001f, 0.001f, 1}};
  for (const Case& c : cases) {
    w.rimWidth = c.rim_width;
    w.rimRadius = c.rim_radius;
    s.hardColliderRadiusFactor = c.radius_factor;
    engine.Step(kDt);
    // For 0.3 by 0.4 the sphere gets 0.15, the capsule radius 0.3 and height 0.8. For 0.001 both
    // radii stop at 0.01 and the height at 0.02, since a capsule can't be shorter than its two end
    // caps.
    const float small = std::min(c.rim_width, c.rim_radius), large = std::max(c.rim_width, c.rim_radius);
    const float capsule_radius = std::max(c.radius_factor * small, 0.01f);
    EXPECT_EQ(sphere->radius(), std::max(small * 0.5f, 0.01f)) << c.rim_width << " " << c.rim_radius;
    EXPECT_EQ(capsule->radius(), capsule_radius) << c.rim_width << " " << c.rim_radius << " " << c.radius_factor;
    EXPECT_EQ(capsule->height(), std::max(2 * large, 2 * capsule_radius)) << c.rim_width << " " << c.rim_radius;
  }
}

TEST_F(PartsTest, AStepTransmissionIsManualUnlessSetAutomatic) {
  engine::SceneObject* o = BuildVehicle(engine.scene(), SmallMachine());
  // A second transmission beside the machine's own, with its automatic flag left untouched, so the
  // default is what gets tested.
  engine::SceneObject* spare = engine.scene().CreateObject("Spare Transmission", &o->transform());
  auto* manual = spare->AddComponent<ContinuousTransmission>();
  manual->minRatio = 1;
  manual->maxRatio = 2;
  o->GetComponent<engine::RigidBody>()->SetKinematic(true);
  engine.Step(kDt);
  VehicleParent* vp = o->GetComponent<VehicleParent>();
  // Set once and still in force for the ten steps: 10 × 0.5 × 0.02 s moves the target ratio by
  // 0.1.
  vp->SetUpshift(1);
  for (int i = 0; i < 10; ++i) engine.Step(kDt);
  EXPECT_NEAR(manual->targetRatio, 10 * 0.5f * kDt, 1e-4f) << "the shift hold moves it at the shift rate";
  auto& built = dynamic_cast<ContinuousTransmission&>(*vp->transmissions().front());
  EXPECT_TRUE(built.automatic) << "the templates' stepless transmissions follow the engine";
}

// An option that adds an axle after the machine started: its suspensions and wheels register with
// the body, are stepped and carry the machine; destroyed, they leave the body's lists.
TEST(VehicleRegistrationTest, PartsAddedAfterStartAreSteppedAndRemovedOnesLeave) {
  // Uses its own engine with ground and a free body, since the added springs have to carry weight;
  // the fixture would hold the machine in the air.
  engine::Engine engine;
  test::AddFlatGround(engine.scene());
  engine::SceneObject* root = BuildVehicle(engine.scene(), SmallMachine());
  root->transform().SetPosition({0, 1, 0});
  auto* vp = root->GetComponent<VehicleParent>();
  // 150 steps are 3 s, time for the machine to drop and come to rest before the wheels are
  // counted.
  auto settle = [&] {
    for (int i = 0; i < 150; ++i) engine.Step(0.02f);
  };
  settle();
  ASSERT_EQ(vp->groundedWheels, 4);

  std::vector<engine::SceneObject*> added;
  for (int side : {2, 3}) {  // beside the rear pair, halfway to the front
    const Suspension& like = *vp->suspensions()[side];
    const Wheel& like_wheel = *vp->wheels[side];
    engine::SceneObject* s_object = engine.scene().CreateObject("Option Suspension", &root->transform());
    const Vector3 at = like.transform().local_position();
    s_object->transform().SetLocalPosition({at.x, at.y, 0});
    s_object->transform().SetLocalRotation(like.transform().local_rotation());
    auto* s = s_object->AddComponent<Suspension>();
    s->suspensionDistance = like.suspensionDistance;
    s->springForce = like.springForce;
    s->springDampening = like.springDampening;
    s->driveEnabled = false;
    engine::SceneObject* w_object = engine.scene().CreateObject("Option Wheel", &s_object->transform());
    w_object->transform().SetLocalPosition(like_wheel.transform().local_position());
    auto* w = w_object->AddComponent<Wheel>();
    w->tireRadius = like_wheel.tireRadius;
    w->rimRadius = like_wheel.rimRadius;
    w->sidewaysFriction = like_wheel.sidewaysFriction;
    w->forwardFriction = like_wheel.forwardFriction;
    // Suspension and wheel are joined by hand before the next step runs them.
    s->wheel = w;
    added.push_back(s_object);
  }
  ASSERT_EQ(vp->wheels.size(), 6u) << "registered as they woke";
  ASSERT_EQ(vp->suspensions().size(), 6u);
  settle();
  EXPECT_EQ(vp->groundedWheels, 6) << "the body steps the new wheels";
  EXPECT_TRUE(vp->wheels[4]->grounded);
  // Compression 1 means fully extended, so a value strictly between 0 and 1 shows that the new
  // spring is pressed in but not bottomed out.
  EXPECT_GT(vp->suspensions()[4]->compression, 0) << "its spring works";
  EXPECT_LT(vp->suspensions()[4]->compression, 1);

  // Destroying the suspension's object takes its child wheel with it, so both lists must shrink
  // from six to four.
  for (engine::SceneObject* o : added) engine.scene().Destroy(o);
  settle();
  EXPECT_EQ(vp->wheels.size(), 4u);
  EXPECT_EQ(vp->suspensions().size(), 4u);
  for (const auto& w : vp->wheels) EXPECT_TRUE(w) << "no entry of a destroyed wheel is left";
  EXPECT_EQ(vp->groundedWheels, 4);
}

}  // namespace
}  // namespace game
