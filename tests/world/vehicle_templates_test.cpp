// Every registered template builds and settles (a machine on all its wheels, a bale on the ground); faulty machines are
// refused with their template named.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "level/template_kind.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "world/vehicle_scenario.h"

namespace game::test {
namespace {

// The drop height is also the yardstick of the log check below, which wants the log to end under
// it.
constexpr float kLogDrop = 3.5f;  // above half the longest log's length

// One world holds all the templates at once: nothing is removed between rounds, so each run also
// steps the machines already standing. Each kind has its own resting check and leaves the round
// with continue; a kind without a branch reaches ADD_FAILURE, so adding a kind means adding its
// check here.
TEST(VehicleTemplatesTest, EveryTemplateBuildsAndSettles) {
  DriveWorld world;
  int vehicles = 0;
  float x = 0, log_x = 0;
  for (const engine::TemplateInfo* info : world.engine.templates().OfKind("")) {
    SCOPED_TRACE(info->path);
    // The logs lie in a row of their own, 50 m off; a log stands on its end, so it is dropped
    // from higher to start clear of the ground.
    const bool log = info->kind == template_kind::kLog;
    // Only the chosen row's counter advances, because the increment sits inside the conditional.
    // The first log stands at (20, 3.5, 50) and the first template of another kind at (20, 1.5,
    // 0), whichever comes first.
    const engine::Vector3 at = log ? engine::Vector3(log_x += 20, kLogDrop, 50) : engine::Vector3(x += 20, 1.5f, 0);
    engine::SceneObject* root = world.engine.scene().Instantiate(info->path, at, {});
    // An ASSERT leaves the whole test, so the templates after this one go unchecked; the EXPECT
    // lines only record a failure and let the loop go on.
    ASSERT_NE(root, nullptr);
    if (info->kind == template_kind::kBale) {
      auto* body = root->GetComponent<engine::RigidBody>();
      ASSERT_NE(body, nullptr);
      world.Run(4, nullptr, nullptr);
      // Resting takes both checks: nearly no speed, and a height between -0.1 and 1.0. Having
      // started at 1.5, a bale that hangs in the air is still but too high.
      EXPECT_LT(body->velocity().Magnitude(), 0.05f);
      EXPECT_GT(root->transform().position().y, -0.1f) << "fell through the ground";
      EXPECT_LT(root->transform().position().y, 1.0f) << "did not come down";
      continue;
    }
    if (info->kind == template_kind::kLog) {  // comes down onto the ground, standing or fallen over
      auto* body = root->GetComponent<engine::RigidBody>();
      ASSERT_NE(body, nullptr);
      // Gravity does not move a kinematic body, so this names the cause before the height check
      // fails for it.
      EXPECT_FALSE(body->is_kinematic());
      world.Run(4, nullptr, nullptr);
      EXPECT_GT(root->transform().position().y, -0.1f) << "fell through the ground";
      // The limit is 3.5 - 0.1 = 3.4, just under the drop height, because a log may end upright or
      // lying. Speed is not checked.
      EXPECT_LT(root->transform().position().y, kLogDrop - 0.1f) << "did not come down";
      continue;
    }
    if (info->kind == template_kind::kAnimal) {  // kinematic: stays where its pen puts it
      auto* body = root->GetComponent<engine::RigidBody>();
      ASSERT_NE(body, nullptr);
      world.Run(4, nullptr, nullptr);
      // 1.5 is the y of the spawn point above; change the two together.
      EXPECT_FLOAT_EQ(root->transform().position().y, 1.5f) << "physics moved a placed animal";
      continue;
    }
    if (info->kind == template_kind::kImplement) {  // parked: on its body, jack and wheels
      auto* body = root->GetComponent<engine::RigidBody>();
      auto* implement = root->GetComponent<ImplementController>();
      ASSERT_NE(body, nullptr);
      ASSERT_NE(implement, nullptr);
      world.Run(4, nullptr, nullptr);
      EXPECT_LT(body->velocity().Magnitude(), 0.05f);
      EXPECT_LT(body->angular_velocity().Magnitude(), 0.05f);
      EXPECT_GT(root->transform().position().y, -0.1f) << "fell through the ground";
      // The y of the up vector is the cosine of the tilt, so 0.98 allows a lean of about 11
      // degrees.
      EXPECT_GT(root->transform().up().y, 0.98f) << "does not stand level";
      EXPECT_FALSE(implement->is_connected);
      // An implement without a VehicleParent skips the wheel check; one that has it must have
      // every wheel on the ground.
      if (const VehicleParent* vp = root->GetComponent<VehicleParent>()) {
        EXPECT_EQ(vp->groundedWheels, static_cast<int>(vp->wheels.size()));
      }
      continue;
    }
    if (info->kind == template_kind::kPlayer) {  // no body: stays where the player is put
      world.Run(1, nullptr, nullptr);
      EXPECT_EQ(root->transform().position(), at);
      continue;
    }
    if (info->kind != template_kind::kVehicle) {
      ADD_FAILURE() << "no settling check for templates of kind \"" << info->kind << "\"";
      continue;
    }
    ++vehicles;
    VehicleParent* vp = root->GetComponent<VehicleParent>();
    ASSERT_NE(vp, nullptr);
    world.Run(4, Drive(0), vp);
    EXPECT_GE(vp->wheels.size(), 4u);
    EXPECT_EQ(vp->groundedWheels, static_cast<int>(vp->wheels.size()));
    EXPECT_LT(vp->velMag, 0.05f);
    EXPECT_TRUE(vp->engine);
  }
  // Without a lower limit the test would pass with no vehicle registered, since the loop would
  // then have none to check.
  EXPECT_GE(vehicles, 4);
}

// The light carried tools landed on their back or their face at some spots of the ground and not
// at others: each is dropped at spots spread over the terrain's cells and must stand at all.
TEST(VehicleTemplatesTest, TheBaleToolsStandWhereverTheyAreDropped) {
  const char* const tools[] = {"Implements/Tractor_Loader_Bale_Grapple", "Implements/Tractor_Loader_Bale_Spear",
                               "Implements/Three_Point_Bale_Spear"};
  for (const char* path : tools) {
    SCOPED_TRACE(path);
    // Each tool gets a world of its own, as all three are dropped on the same spots. The pointers
    // in roots are used only while this world lives.
    DriveWorld world;
    std::vector<engine::SceneObject*> roots;
    for (int i = 0; i < 120; ++i) {
      // 120 spots in three rows of 40, the integer division picking the row: i = 0 gives x 20, z
      // 0; i = 39 gives x 800, z 0; i = 40 gives x 20, z 7.3; i = 119 gives x 800, z 14.6.
      const engine::Vector3 at{20.0f + 20.0f * static_cast<float>(i % 40), 1.5f, 7.3f * static_cast<float>(i / 40)};
      roots.push_back(world.engine.scene().Instantiate(path, at, {}));
      ASSERT_NE(roots.back(), nullptr);
    }
    world.Run(4, nullptr, nullptr);
    for (const engine::SceneObject* root : roots) {
      const engine::Vector3 p = root->transform().position();
      EXPECT_GT(root->transform().up().y, 0.98f) << "dropped at " << p.x << ", " << p.z;
    }
  }
}

TEST(VehicleTemplatesTest, FaultyDefinitionsAreRefusedWithTheirName) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each one
    // changes only the definition it is handed.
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
    // A copy, so spoiling it does not reach the next case. The table needs the first template to
    // have at least two axles, as one case spoils axles[1].
    VehicleDefinition def = VehicleTemplates().front().definition;
    // The wheel angle case relies on axle 0 being a steered one.
    ASSERT_EQ(def.axles[0].steering, AxleSteering::steered);
    c.spoil(def);
    // The sink is opened before the build, so that it is there when the refusal is logged.
    engine::log::CaptureSink capture;
    EXPECT_EQ(BuildVehicle(engine.scene(), def), nullptr);
    // The engine is new in each round, so the count covers this build alone.
    EXPECT_EQ(engine.scene().object_count(), 0u) << "nothing half-built is left";
    EXPECT_TRUE(capture.Contains(def.name));
    EXPECT_TRUE(capture.Contains(c.message));
  }
}

TEST(VehicleTemplatesTest, RegistrationRefusesAFaultyMachineNamingIt) {
  struct Case {
    const char* what;
    void (*spoil)(VehicleTemplate&);
    const char* message;
  };
  const Case cases[] = {
      {"nothing wrong", [](VehicleTemplate&) {}, nullptr},
      {"zero tyre radius", [](VehicleTemplate& t) { t.definition.axles[0].tire_radius = 0; }, "tyre radius"},
      {"no driven axle",
       [](VehicleTemplate& t) {
         // Every axle is cleared, since one that stays driven would leave the machine with a
         // drive.
         for (AxleDefinition& a : t.definition.axles) a.driven = false;
       },
       "no axle is driven"},
      {"mass not a number", [](VehicleTemplate& t) { t.definition.mass = std::nanf(""); }, "mass"},
      {"path outside Vehicles/", [](VehicleTemplate& t) { t.path = "Implements/Tractor"; }, "\"Vehicles/\""},
      {"no display name", [](VehicleTemplate& t) { t.display_name.clear(); }, "display name"},
      {"negative price", [](VehicleTemplate& t) { t.price = -1; }, "price"},
      {"negative capacity", [](VehicleTemplate& t) { t.capacity = -5; }, "capacity"},
      {"gearbox shifting down above its upshift",
       [](VehicleTemplate& t) {
         // The whole transmission is replaced, so the case does not depend on the one the first
         // template has.
         t.definition.transmission = GearboxDefinition{.ratios = {-4, 0, 4, 2}, .shift_threshold = 0.4f};
       },
       "shift threshold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VehicleTemplate machine = VehicleTemplates().front();
    c.spoil(machine);
    // A new registry for each case: most cases keep the same path, and a path already taken is
    // refused for that reason alone.
    engine::TemplateRegistry templates;
    engine::log::CaptureSink capture;
    const bool registered = RegisterVehicleTemplate(templates, machine);
    // The return value and the registry's content must agree: accepted and present for the null
    // message, refused and absent for the others.
    EXPECT_EQ(registered, c.message == nullptr);
    EXPECT_EQ(templates.Contains(machine.path), c.message == nullptr);
    if (!c.message) continue;
    EXPECT_TRUE(capture.Contains("\"" + machine.path + "\" refused")) << "the refusal names the template";
    EXPECT_TRUE(capture.Contains(c.message));
  }
}

TEST(VehicleTemplatesTest, ASecondMachineUnderOnePathIsRefusedAndTheFirstStays) {
  engine::TemplateRegistry templates;
  // The first and last templates must differ in display name and mass, or the closing checks could
  // not tell which of the two the registry kept.
  VehicleTemplate first = VehicleTemplates().front();
  VehicleTemplate second = VehicleTemplates().back();
  second.path = first.path;
  ASSERT_TRUE(RegisterVehicleTemplate(templates, first));
  // Opened after the first registration, so the message found must come from the second.
  engine::log::CaptureSink capture;
  EXPECT_FALSE(RegisterVehicleTemplate(templates, second));
  EXPECT_TRUE(capture.Contains("already registered"));
  ASSERT_NE(templates.Info(first.path), nullptr);
  EXPECT_EQ(templates.Info(first.path)->display_name, first.display_name);
  EXPECT_EQ(templates.Info(first.path)->mass, first.definition.mass);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Every machine carries its controller with a full tank that lasts 8 to 12 game hours at full
// throttle and full load (the burn's top load factor), and its body's capacity as its tank's.
TEST(VehicleTemplatesTest, EveryMachineHasAControllerWithATankForAWorkingDay) {
  engine::log::CaptureSink quiet;
  DriveWorld world;
  float x = 0;
  for (const VehicleTemplate& machine : VehicleTemplates()) {
    SCOPED_TRACE(machine.path);
    engine::SceneObject* root = world.engine.scene().Instantiate(machine.path, {x += 20, 1.5f, 0}, {});
    ASSERT_NE(root, nullptr);
    const auto* vc = root->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    // The controller must point at the VehicleParent on its own root, not at another machine's.
    EXPECT_EQ(vc->VP.get(), root->GetComponent<VehicleParent>());
    EXPECT_GT(vc->max_fuel_level, 0);
    EXPECT_EQ(vc->fuel_level, vc->max_fuel_level);
    EXPECT_EQ(vc->max_storage, machine.capacity);
    // The rate is a divisor in the next line, so a zero stops the test here.
    ASSERT_GT(vc->fuel_consumption_rate, 0);
    // Tank over burn gives seconds, and those over the length of a game hour give game hours. With
    // made-up numbers: a tank of 400, a rate of 0.1, a factor of 2 and 200 s to the hour give 400
    // / 0.2 = 2000 s, or 10 hours.
    const float hours = vc->max_fuel_level / (vc->fuel_consumption_rate * kFullLoadFuelFactor) / GameHourSeconds();
    EXPECT_GE(hours, 8);
    EXPECT_LE(hours, 12);
  }
  // The UIDs are read only after a short run with all the machines in place, so one given during
  // the first steps counts.
  world.Run(0.1f, nullptr, nullptr);
  for (const VehicleController* vc : world.engine.scene().FindObjectsOfType<VehicleController>())
    EXPECT_TRUE(IsVehicleUid(vc->UID)) << vc->UID;
}

}  // namespace
}  // namespace game::test
