// The machines driven as a player would, on the farm map's own terrain: parked on its slopes,
// turning at full lock, accelerating and rolling out, and at full throttle in a full-lock turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "vehicles/wheel.h"
#include "world/vehicle_scenario.h"

namespace game::test {
namespace {

using engine::Vector3;

// Every template parked with its parking brake on the farm's natural 5 % slopes west of
// (230, 800), facing up the slope and across it, stays where it stopped for a minute.
TEST(VehicleHandlingTest, ParkedMachinesHoldOnTheFarmsSlopes) {
  FarmWorld world;
  const auto& table = VehicleTemplates();
  for (std::size_t i = 0; i < table.size(); ++i) {
    ASSERT_NE(world.Spawn(table[i].path, 190 + 15.0f * i, 770, 0), nullptr);
    ASSERT_NE(world.Spawn(table[i].path, 190 + 15.0f * i, 790, 90), nullptr);
  }
  world.SetAll([](VehicleParent& v) { v.SetEbrake(1); });
  world.Run(3);
  world.SetAll(Drive(0));  // no pedals: the lever stays pulled
  world.Run(1);
  std::vector<Vector3> parked;
  for (auto& [vp, in] : world.machines) parked.push_back(vp->transform().position());
  world.Run(60);
  for (std::size_t k = 0; k < world.machines.size(); ++k) {
    VehicleParent& vp = *world.machines[k].first;
    SCOPED_TRACE("Vehicles/" + vp.object().name() + (k % 2 ? " across the slope" : " up the slope"));
    EXPECT_EQ(vp.ebrakeInput, 1);
    EXPECT_LT(Vector3::Distance(parked[k], vp.transform().position()), 0.05f);
    EXPECT_EQ(vp.groundedWheels, static_cast<int>(vp.wheels.size()));
  }
}

// Where the body's origin circles with the steered wheels at full lock and the fixed axle's wheels
// rolling without sliding: about the point on the fixed axle's line that the steering points at.
float GeometricRadius(const VehicleDefinition& def) {
  float steered_z = 0, fixed_z = 0, lock = 0;
  for (const AxleDefinition& a : def.axles) {
    if (a.steering == AxleSteering::steered) {
      steered_z = a.z;
      lock = a.steer_degrees;
    } else {
      fixed_z = a.z;
    }
  }
  return std::hypot((steered_z - fixed_z) / std::tan(lock * engine::math::Deg2Rad), fixed_z);
}

// Accelerator held to keep about walking pace (5 km/h) in the field range, full lock to the right.
void WalkAtFullLock(VehicleParent& v) {
  v.highrange = false;
  Drive(std::clamp((5 - DriveWorld::SpeedKmh(v)) * 0.2f, 0.0f, 1.0f), 1)(v);
}

// Every steered machine at walking pace and full lock drives the circle its steering makes, within
// 1.3 times its radius, on the flat of the farmyard.
TEST(VehicleHandlingTest, FullLockAtWalkingPaceDrivesTheSteeringsCircle) {
  for (const VehicleTemplate& machine : VehicleTemplates()) {
    const VehicleDefinition& def = machine.definition;
    if (std::none_of(def.axles.begin(), def.axles.end(),
                     [](const AxleDefinition& a) { return a.steering == AxleSteering::steered; }))
      continue;
    SCOPED_TRACE(def.name);
    FarmWorld world;
    VehicleParent* vp = world.Spawn(def.name, 296, 331, 90);
    ASSERT_NE(vp, nullptr);
    world.Set(vp, Drive(0));
    world.Run(2);
    world.Set(vp, WalkAtFullLock);
    world.Run(8);
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    float slowest = 1e9f, fastest = 0, share = 0;
    world.Run(30, [&] {
      for (auto& w : vp->wheels) share = std::max(share, w->actualTorque);
      lo = Vector3::Min(lo, vp->transform().position());
      hi = Vector3::Max(hi, vp->transform().position());
      slowest = std::min(slowest, DriveWorld::SpeedKmh(*vp));
      fastest = std::max(fastest, DriveWorld::SpeedKmh(*vp));
    });
    EXPECT_LE(share, 1) << "a driven wheel's share of the drive; above 1 it is held to the drive's speed";
    EXPECT_GT(slowest, 3) << "walking pace";
    EXPECT_LT(fastest, 7) << "walking pace";
    const float radius = ((hi.x - lo.x) + (hi.z - lo.z)) / 4;
    EXPECT_LT(radius, 1.3f * GeometricRadius(def)) << "the steering's radius is " << GeometricRadius(def) << " m";
    EXPECT_GT(radius, 0.8f * GeometricRadius(def));
  }
}

// From rest on the road range at full throttle, east along the farm's gentle southern strip: the
// time to a speed; then, for the tractors, the time a released machine rolls on to walking pace.
TEST(VehicleHandlingTest, AccelerationAndCoastingTimesSuitTheMachinesWeight) {
  struct Case {
    std::string path;
    float kmh;                  // reached from rest ...
    float min_s, max_s;         // ... within this window
    float coast_max_s;          // let go there, down to 6 km/h within this (0: not checked)
  };
  const Case cases[] = {
      {"Vehicles/Tractor_Mid_2WD", 30, 6, 10, 11},
      {"Vehicles/Tractor_Large_4WD", 30, 6, 10, 11},
      {"Vehicles/Truck", 90, 25, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FarmWorld world;
    VehicleParent* vp = world.Spawn(c.path, 40, 200, 90);
    ASSERT_NE(vp, nullptr);
    world.Set(vp, Drive(0));
    world.Run(2);
    auto road = [](float accel) {
      return [=](VehicleParent& v) {
        v.highrange = true;
        Drive(accel)(v);
      };
    };
    world.Set(vp, road(1));
    float t = 0, reached = -1, share = 0;
    world.Run(c.max_s + 5, [&] {
      t += FarmWorld::kDt;
      for (auto& w : vp->wheels) share = std::max(share, w->actualTorque);
      if (reached < 0 && DriveWorld::ForwardKmh(*vp) >= c.kmh) reached = t;
    });
    EXPECT_GE(reached, c.min_s) << "0-" << c.kmh << " km/h";
    EXPECT_LE(reached, c.max_s) << "0-" << c.kmh << " km/h";
    EXPECT_LE(share, 1) << "a driven wheel's share of the drive";
    if (c.coast_max_s == 0) continue;
    const float from = DriveWorld::ForwardKmh(*vp);
    ASSERT_GT(from, 35) << "near its top speed when let go";
    world.Set(vp, road(0));
    float walking = -1;
    t = 0;
    world.Run(c.coast_max_s + 5, [&] {
      t += FarmWorld::kDt;
      if (walking < 0 && DriveWorld::ForwardKmh(*vp) <= 6) walking = t;
    });
    EXPECT_GT(walking, 3) << "from " << from << " km/h: engine braking, not a wall";
    EXPECT_LE(walking, c.coast_max_s) << "from " << from << " km/h";
  }
}

// Full throttle at full lock: the skid steer spins at a steady pace instead of stalling over and
// over, and the truck, from 15 km/h, runs wide instead of spinning round.
TEST(VehicleHandlingTest, FullThrottleAtFullLockHoldsTheMachine) {
  {
    FarmWorld world;
    VehicleParent* vp = world.Spawn("Vehicles/SkidSteer_Loader", 296, 331, 0);
    ASSERT_NE(vp, nullptr);
    world.Set(vp, Drive(0));
    world.Run(2);
    world.Set(vp, Drive(1, 1));
    world.Run(3);
    float lo = 1e9f, hi = -1e9f;
    world.Run(16, [&] {
      lo = std::min(lo, DriveWorld::ForwardKmh(*vp));
      hi = std::max(hi, DriveWorld::ForwardKmh(*vp));
    });
    EXPECT_GT(lo, 2) << "the skid steer stalls; its forward speed runs " << lo << " to " << hi << " km/h";
    EXPECT_LT(hi - lo, 2) << "its forward speed runs " << lo << " to " << hi << " km/h";
  }
  {
    FarmWorld world;
    VehicleParent* vp = world.Spawn("Vehicles/Truck", 296, 331, 90);
    ASSERT_NE(vp, nullptr);
    world.Set(vp, Drive(0));
    world.Run(2);
    world.Set(vp, [](VehicleParent& v) { Drive(DriveWorld::ForwardKmh(v) < 15 ? 1.0f : 0.0f)(v); });
    world.Run(10);
    ASSERT_NEAR(DriveWorld::ForwardKmh(*vp), 15, 2);
    world.Set(vp, Drive(1, 1));
    float slowest = 1e9f, widest_slip = 0;
    world.Run(10, [&] {
      slowest = std::min(slowest, DriveWorld::ForwardKmh(*vp));
      const float slip = std::atan2(std::fabs(vp->localVelocity.x), std::fabs(vp->localVelocity.z));
      widest_slip = std::max(widest_slip, slip * engine::math::Rad2Deg);
    });
    EXPECT_GT(slowest, 10) << "the truck spun round";
    EXPECT_LT(widest_slip, 20) << "degrees between its heading and its way";
  }
}

}  // namespace
}  // namespace game::test
