// The machines' identity and dirt as the wash hose and an implement's work reach them.
#include <gtest/gtest.h>

#include "vehicles/hose_collision.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/wheel.h"
#include "world/vehicle_scenario.h"

namespace game {
namespace {

TEST(EquipmentIdentityTest, TheWashHoseCleansEveryMachineThroughItsController) {
  test::DriveWorld world;
  auto* water = world.engine.scene().CreateObject("Hose")->AddComponent<HoseCollision>();
  float x = 0;
  for (const VehicleTemplate& t : VehicleTemplates()) {
    SCOPED_TRACE(t.path);
    VehicleParent* vp = world.Spawn(t.path, {x += 20, 1.5f, 0});
    ASSERT_NE(vp, nullptr);
    world.Run(0.1f, nullptr, nullptr);
    auto* vc = vp->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    vc->dirt_level = 0.5f;
    // A wheel is hit: the machine it belongs to is washed.
    ASSERT_TRUE(water->OnHit(vp->wheels.front()->object()));
    EXPECT_LT(vc->dirt_level, 0.5f);
    EXPECT_GT(vc->dirt_level, 0.49f);
  }
}

}  // namespace
}  // namespace game
