// Every "Vehicles/..." template builds, stands on all its wheels and settles.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "world/vehicle_scenario.h"

namespace game::test {
namespace {

TEST(VehicleTemplatesTest, EveryVehicleTemplateBuildsAndSettles) {
  DriveWorld world;
  int count = 0;
  for (const std::string& name : world.engine.templates().Names()) {
    if (name.rfind("Vehicles/", 0) != 0) continue;
    SCOPED_TRACE(name);
    ++count;
    VehicleParent* vp = world.Spawn(name, {count * 20.0f, 1.5f, 0});
    ASSERT_NE(vp, nullptr);
    world.Run(4, Drive(0), vp);
    EXPECT_GE(vp->wheels.size(), 4u);
    EXPECT_EQ(vp->groundedWheels, static_cast<int>(vp->wheels.size()));
    EXPECT_LT(vp->velMag, 0.05f);
    EXPECT_TRUE(vp->engine);
  }
  EXPECT_GE(count, 4);
}

TEST(VehicleTemplatesTest, FaultyDefinitionsAreRefusedWithTheirName) {
  struct Case {
    const char* what;
    void (*spoil)(VehicleDefinition&);
    const char* message;
  };
  const Case cases[] = {
      {"zero tyre radius", [](VehicleDefinition& d) { d.axles[0].tire_radius = 0; }, "tyre radius"},
      {"zero suspension distance", [](VehicleDefinition& d) { d.axles[1].suspension_distance = 0; },
       "suspension distance"},
      {"zero wheel angle", [](VehicleDefinition& d) { d.axles[0].steer_degrees = 0; }, "wheel angle"},
      {"zero mass", [](VehicleDefinition& d) { d.mass = 0; }, "mass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine engine;
    VehicleDefinition def = VehicleDefinitions().front();
    ASSERT_EQ(def.axles[0].steering, AxleSteering::steered);
    c.spoil(def);
    engine::log::CaptureSink capture;
    EXPECT_EQ(BuildVehicle(engine.scene(), def), nullptr);
    EXPECT_EQ(engine.scene().object_count(), 0u) << "nothing half-built is left";
    EXPECT_TRUE(capture.Contains(def.name));
    EXPECT_TRUE(capture.Contains(c.message));
  }
}

}  // namespace
}  // namespace game::test
