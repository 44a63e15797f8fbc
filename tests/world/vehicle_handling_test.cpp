// The machines driven as a player would, on the farm map's own terrain: parked on its slopes.
#include <gtest/gtest.h>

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
  const auto& defs = VehicleDefinitions();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    ASSERT_NE(world.Spawn(defs[i].name, 190 + 15.0f * i, 770, 0), nullptr);
    ASSERT_NE(world.Spawn(defs[i].name, 190 + 15.0f * i, 790, 90), nullptr);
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

}  // namespace
}  // namespace game::test
