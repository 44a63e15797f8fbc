// The machines driven on flat ground (and a slope) at the fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "vehicles/gearbox_transmission.h"
#include "vehicles/wheel.h"
#include "world/vehicle_scenario.h"

namespace game::test {
namespace {

using engine::Vector3;

// Runs machines from the vehicle templates on a DriveWorld, a bare 3 km terrain stepped at 0.02 s,
// and measures speed, turning, braking, holding and gear choice. A test spawns a machine 1.5 m up,
// runs 2 or 3 s without pedals so it drops and settles, then applies inputs before each frame and
// reads position or speed. Skipping the settling would mix the drop into the measurements. The
// long drives start at z -1400 facing +z, which leaves 2900 m of ground ahead.
struct TopSpeed {
  std::string path;
  bool highrange;
  float top_kmh;        // expected top speed, within 10 %
  float within_seconds;  // reaches 95 % of it by then
};

// Accelerates from rest and records the time to 95 % of the expected top and the speed range
// held over the last 10 seconds.
TEST(VehicleDrivingTest, EachMachineReachesAndHoldsItsTopSpeed) {
  const TopSpeed cases[] = {
      {"Vehicles/Tractor_Mid_2WD", true, 40, 20},   {"Vehicles/Tractor_Mid_2WD", false, 20, 10},
      {"Vehicles/Tractor_Large_4WD", true, 40, 20}, {"Vehicles/Tractor_Large_4WD", false, 20, 10},
      {"Vehicles/SkidSteer_Loader", false, 12, 8},  {"Vehicles/Truck", false, 100, 40},
  };
  for (const TopSpeed& c : cases) {
    SCOPED_TRACE(c.path + (c.highrange ? " road range" : " field range"));
    DriveWorld world;
    VehicleParent* vp = world.Spawn(c.path, {0, 1.5f, -1400});
    ASSERT_NE(vp, nullptr);
    world.Run(2, Drive(0), vp);
    float reached_at = -1;
    float t = 0;
    while (t < c.within_seconds + 0.01f) {
      world.Run(0.1f, [&](VehicleParent& v) { v.highrange = c.highrange; Drive(1)(v); }, vp);
      t += 0.1f;
      // Keeps the first crossing: for a top of 40 km/h, the time at which 38 is reached. If that
      // never comes, reached_at stays -1 and both checks below fail.
      if (reached_at < 0 && DriveWorld::ForwardKmh(*vp) >= 0.95f * c.top_kmh) reached_at = t;
    }
    EXPECT_GT(reached_at, 0) << "not at 95 % of " << c.top_kmh << " km/h after " << c.within_seconds << " s";
    EXPECT_GT(reached_at, c.within_seconds * 0.1f) << "implausibly quick";
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 100; ++i) {
      world.Run(0.1f, [&](VehicleParent& v) { v.highrange = c.highrange; Drive(1)(v); }, vp);
      lo = std::min(lo, DriveWorld::ForwardKmh(*vp));
      hi = std::max(hi, DriveWorld::ForwardKmh(*vp));
    }
    // For a top of 40 km/h the peak must lie between 36 and 44 and the slowest sample within 0.8
    // of that peak, so hunting around the right speed still fails.
    EXPECT_NEAR(hi, c.top_kmh, 0.1f * c.top_kmh);
    EXPECT_LT(hi - lo, 0.02f * c.top_kmh) << "speed oscillates between " << lo << " and " << hi;
    EXPECT_EQ(vp->groundedWheels, static_cast<int>(vp->wheels.size()));
  }
}

TEST(VehicleDrivingTest, FullSteeringAtLowSpeedDrivesACircle) {
  struct Case {
    std::string path;
    float min_radius, max_radius;
  };
  const Case cases[] = {{"Vehicles/Tractor_Mid_2WD", 3.5f, 7.5f},
                        {"Vehicles/Tractor_Large_4WD", 4.5f, 9},
                        {"Vehicles/Truck", 6, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DriveWorld world;
    VehicleParent* vp = world.Spawn(c.path);
    ASSERT_NE(vp, nullptr);
    world.Run(2, Drive(0), vp);
    // Creep at low speed with full right lock.
    world.Run(6, [](VehicleParent& v) { Drive(v.velMag < 2 ? 0.6f : 0.0f, 1)(v); }, vp);
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    const float heading_before = vp->transform().euler_angles().y;
    // The 0.05 s rounds to three 0.02 s frames, so this loop covers 24 s of driving. The 6 s run
    // before it keeps the entry into the turn out of the box.
    for (int i = 0; i < 400; ++i) {
      world.Run(0.05f, [](VehicleParent& v) { Drive(v.velMag < 2 ? 0.6f : 0.0f, 1)(v); }, vp);
      const Vector3 p = vp->transform().position();
      lo = Vector3::Min(lo, p);
      hi = Vector3::Max(hi, p);
    }
    // The box around a circle is one diameter wide and one deep, so its two sides add up to four
    // radii: 10 m by 12 m gives 5.5 m. An unfinished circle can give a smaller box and so too
    // small a radius.
    const float radius = ((hi.x - lo.x) + (hi.z - lo.z)) / 4;
    EXPECT_GT(radius, c.min_radius);
    EXPECT_LT(radius, c.max_radius);
    EXPECT_NE(vp->transform().euler_angles().y, heading_before);
  }
}

TEST(VehicleDrivingTest, BrakesStopEachMachine) {
  for (const VehicleTemplate& machine : VehicleTemplates()) {
    SCOPED_TRACE(machine.path);
    DriveWorld world;
    VehicleParent* vp = world.Spawn(machine.path, {0, 1.5f, -1400});
    ASSERT_NE(vp, nullptr);
    world.Run(2, Drive(0), vp);
    world.Run(8, Drive(1), vp);
    const float speed = DriveWorld::SpeedKmh(*vp);
    ASSERT_GT(speed, 10);
    const Vector3 at = vp->transform().position();
    // Held on, the brake pedal drives backwards once the machine is slow: stop at the standstill.
    float t = 0;
    while (t < 10 && DriveWorld::ForwardKmh(*vp) > 0.5f) {
      world.Run(0.02f, Drive(0, 0, 1), vp);
      t += 0.02f;
    }
    EXPECT_LT(t, 10) << "still at " << DriveWorld::ForwardKmh(*vp) << " km/h";
    const float distance = Vector3::Distance(at, vp->transform().position());
    // The distance to stop is v²/(2a): from 36 km/h v is 10 m/s, so the stop must take less than
    // 33.3 m (at 1.5 m/s²) and more than 5.1 m (at 9.81 m/s²).
    const float v = speed / 3.6f;
    EXPECT_LT(distance, v * v / (2 * 1.5f)) << "brakes weaker than 1.5 m/s² from " << speed << " km/h";
    EXPECT_GT(distance, v * v / (2 * 9.81f)) << "brakes stronger than the ground's grip";
  }
}

TEST(VehicleDrivingTest, ParkingBrakeHoldsOnASlope) {
  for (const VehicleTemplate& machine : VehicleTemplates()) {
    SCOPED_TRACE(machine.path);
    DriveWorld world(8);
    // The slope passes through height 0 at the origin, so the usual 1.5 m drop applies here. At z
    // -1400 the ground lies about 197 m lower and the machine would fall that far.
    VehicleParent* vp = world.Spawn(machine.path, {0, 1.5f, 0});
    ASSERT_NE(vp, nullptr);
    // Parked with the lever pulled, then left alone: with no pedal the parked brake stays locked.
    world.Run(3, [](VehicleParent& v) { v.SetEbrake(1); }, vp);
    world.Run(1, Drive(0), vp);
    // Drive(0) passes 0.005 to SetEbrake, not 1, before each frame. Still reading 1 shows that the
    // lever stayed locked, so the 10 s below test the full parking brake.
    EXPECT_EQ(vp->ebrakeInput, 1);
    const Vector3 at = vp->transform().position();
    world.Run(10, Drive(0), vp);
    EXPECT_LT(Vector3::Distance(at, vp->transform().position()), 0.5f);
  }
}

TEST(VehicleDrivingTest, EachMachineSettlesAtRestWithoutCreeping) {
  for (const VehicleTemplate& machine : VehicleTemplates()) {
    SCOPED_TRACE(machine.path);
    DriveWorld world;
    VehicleParent* vp = world.Spawn(machine.path);
    ASSERT_NE(vp, nullptr);
    world.Run(3, Drive(0), vp);
    const Vector3 at = vp->transform().position();
    world.Run(10, Drive(0), vp);
    // Over 10 s this limits the average drift to 2 mm/s, which catches a creep too slow to stand
    // out in a single speed reading.
    EXPECT_LT(Vector3::Distance(at, vp->transform().position()), 0.02f);
    EXPECT_EQ(vp->groundedWheels, static_cast<int>(vp->wheels.size()));
    EXPECT_LT(vp->velMag, 0.01f);
    EXPECT_GT(vp->upDot, 0.99f);
  }
}

TEST(VehicleDrivingTest, SkidSteerTurnsOnTheSpot) {
  DriveWorld world;
  VehicleParent* vp = world.Spawn("Vehicles/SkidSteer_Loader");
  ASSERT_NE(vp, nullptr);
  world.Run(2, Drive(0), vp);
  const Vector3 at = vp->transform().position();
  const Vector3 forward = vp->transform().forward();
  // Full left: the left side stands, the right drives; the machine pivots about its left wheels.
  world.Run(1.5f, Drive(0.7f, -1), vp);
  const Vector3 now_forward = vp->transform().forward();
  const float turned = Vector3::Angle(forward, now_forward);
  EXPECT_GT(turned, 60) << "a left spin";
  // Angle has no sign, so the cross product gives the direction: turning from +z towards -x makes
  // its y negative. That holds for turns below 180°, so a much longer spin would break this check.
  EXPECT_LT(Vector3::Cross(forward, now_forward).y, 0) << "negative steering turns left";
  EXPECT_LT(Vector3::Distance(at, vp->transform().position()), 2.0f) << "within its own length";
}

// A driver holding the truck at a steady speed, pedal down below it and up above it, at every
// speed of its road gears: once settled, its automatic gearbox stays in one gear instead of
// shifting back and forth at a shift point.
TEST(VehicleDrivingTest, SteadyDriveHoldsItsGear) {
  for (float kmh = 8; kmh <= 85; kmh += 0.5f) {
    SCOPED_TRACE(std::to_string(kmh) + " km/h");
    DriveWorld world;
    VehicleParent* vp = world.Spawn("Vehicles/Truck", {0, 1.5f, -1400});
    ASSERT_NE(vp, nullptr);
    const auto* gearbox = vp->GetComponentInChildren<GearboxTransmission>();
    ASSERT_NE(gearbox, nullptr);
    const auto hold = [kmh](VehicleParent& v) { Drive(DriveWorld::ForwardKmh(v) < kmh ? 1.0f : 0.0f)(v); };
    world.Run(2, Drive(0), vp);
    world.Run(25, hold, vp);
    int shifts = 0, gear = gearbox->currentGear;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 1000; ++i) {
      world.Run(DriveWorld::kDt, hold, vp);
      // Counted frame by frame, because a shift up and back down ends in the starting gear and
      // comparing just the two ends would miss it.
      shifts += gearbox->currentGear != gear;
      gear = gearbox->currentGear;
      lo = std::min(lo, DriveWorld::ForwardKmh(*vp));
      hi = std::max(hi, DriveWorld::ForwardKmh(*vp));
    }
    EXPECT_EQ(shifts, 0) << "over 20 s at " << lo << " to " << hi << " km/h, ending in gear " << gear;
    // Without this a truck that never reached the speed could pass the gear check by sitting in
    // one gear.
    EXPECT_NEAR((lo + hi) / 2, kmh, 1.5f) << "the drive is steady at the speed";
  }
}

TEST(VehicleDrivingTest, WheelPhysicsOffAndOnAgainDrivesOn) {
  DriveWorld world;
  VehicleParent* vp = world.Spawn("Vehicles/Tractor_Mid_2WD");
  ASSERT_NE(vp, nullptr);
  world.Run(2, Drive(0), vp);
  vp->DisableWheels();
  EXPECT_TRUE(vp->rb->is_kinematic());
  const Vector3 parked = vp->transform().position();
  // The accelerator is fully down here, so standing still shows that the switched-off wheels pass
  // on no drive.
  world.Run(2, Drive(1), vp);
  EXPECT_LT(Vector3::Distance(parked, vp->transform().position()), 1e-3f) << "a switched-off machine stays put";
  for (auto& w : vp->wheels) EXPECT_EQ(w->currentRPM, 0);
  EXPECT_TRUE(vp->EnableWheels());
  EXPECT_FALSE(vp->EnableWheels()) << "already on";
  EXPECT_FALSE(vp->rb->is_kinematic());
  world.Run(6, Drive(1), vp);
  EXPECT_GT(DriveWorld::ForwardKmh(*vp), 10);
}

}  // namespace
}  // namespace game::test
