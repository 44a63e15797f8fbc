// The machines driven as a player would, on the farm map's own terrain: parked on its slopes.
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
    float slowest = 1e9f, fastest = 0;
    world.Run(30, [&] {
      lo = Vector3::Min(lo, vp->transform().position());
      hi = Vector3::Max(hi, vp->transform().position());
      slowest = std::min(slowest, DriveWorld::SpeedKmh(*vp));
      fastest = std::max(fastest, DriveWorld::SpeedKmh(*vp));
    });
    EXPECT_GT(slowest, 3) << "walking pace";
    EXPECT_LT(fastest, 7) << "walking pace";
    const float radius = ((hi.x - lo.x) + (hi.z - lo.z)) / 4;
    EXPECT_LT(radius, 1.3f * GeometricRadius(def)) << "the steering's radius is " << GeometricRadius(def) << " m";
    EXPECT_GT(radius, 0.8f * GeometricRadius(def));
  }
}

}  // namespace
}  // namespace game::test
