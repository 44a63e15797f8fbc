// The rules every implement runs each frame: home when off the map, mass by load, the jack, wear
// while working, work stopped when unhitched, the work tick.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/implement_controller.h"
#include "support/test_implement_host.h"
#include "vehicles/vehicle_hitches.h"

namespace game {
namespace {

using engine::Vector3;

// Implements here are kinematic and stay where they are put, so the mass, drag, jack and wear read
// by the tests come from the per-frame rules and not from motion. Implement() does not step; tests
// run a frame before they rely on the controller.
class ImplementRulesTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;
  void SetUp() override {
    host = test::AddTestImplementHost(engine.scene());
  }
  ImplementController* Implement(const Vector3& at, HitchType type = HitchType::tongue) {
    engine::SceneObject* o = engine.scene().CreateObject("Implement");
    o->SetTag("Implement");
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<engine::RigidBody>();
    // Mass and drag are set before the controller is added. Tests count on both: 1000 is the empty
    // mass in the load table, and 0.3 is the drag that must return when work stops.
    rb->SetMass(1000);
    rb->SetDrag(0.3f);
    rb->SetKinematic(true);
    o->AddComponent<engine::BoxCollider>();
    auto* ic = o->AddComponent<ImplementController>();
    ic->hitch_type = type;
    ic->hitch = engine.scene().CreateObject("Hitch", &o->transform())->transform();
    engine::SceneObject* jack = engine.scene().CreateObject("Jack", &o->transform());
    jack->AddComponent<engine::BoxCollider>();
    // Starts at the raised height, so a jack that is lowered has the full 0.5 m to travel.
    jack->transform().SetLocalPosition({0, 0.5f, 1});
    ic->jack = jack->transform();
    ic->jack_down = 0;
    ic->jack_up = 0.5f;
    host->AddImplement(*o);
    return ic;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }
  engine::Engine engine;
  test::TestImplementHost* host = nullptr;
};

// The rows pin the edges as inclusive: x or z of exactly 0 or 1024 is on the map, while 1024.5 and
// -0.1 are off it. One axis out of range is enough.
TEST_F(ImplementRulesTest, OffTheMapItIsSentHomeEveryFrameUntilBack) {
  struct Case {
    Vector3 at;
    bool sent;
  } cases[] = {{{1024.5f, 0, 10}, true}, {{10, 0, -0.1f}, true}, {{-3, 0, 500}, true},
               {{1024, 0, 1024}, false}, {{0, 0, 0}, false}, {{512, 0, 512}, false}};
  for (const Case& c : cases) {
    ImplementController* ic = Implement(c.at);
    Step();
    // Cleared after the first frame so that exactly three frames are counted. Three calls in three
    // frames show that the request repeats while the implement stays off the map.
    host->sent_home = 0;
    Step(3);
    EXPECT_EQ(host->sent_home, c.sent ? 3 : 0) << c.at.x << ", " << c.at.z;
    // The counter is shared by all rows, so an implement left off the map would add its own calls
    // to the next row's count.
    engine.scene().DestroyImmediate(&ic->object());
  }
}

// The mass is the body's own plus the increase times storage over capacity: 1000 + 2000 * 500 /
// 1000 = 2000. An empty implement with zero capacity must give 0 for the fraction, not 0 / 0.
TEST_F(ImplementRulesTest, MassFollowsTheLoadAndAZeroCapacityCountsFull) {
  ImplementController* ic = Implement({10, 0, 10});
  ic->mass_storage_increase = 2000;
  Step();
  struct Case {
    int storage, max_storage;
    float mass, fraction;
  } cases[] = {{0, 1000, 1000, 0}, {500, 1000, 2000, 0.5f}, {1000, 1000, 3000, 1}, {0, 0, 1000, 0}};
  for (const Case& c : cases) {
    ic->storage = c.storage;
    ic->max_storage = c.max_storage;
    EXPECT_NEAR(ic->MassForLoad(), c.mass, 0.01f) << c.storage << "/" << c.max_storage;
    EXPECT_FLOAT_EQ(ic->LoadFraction(), c.fraction) << c.storage << "/" << c.max_storage;
  }
  ic->storage = 1;
  ic->max_storage = 0;
  EXPECT_FLOAT_EQ(ic->LoadFraction(), 1) << "no capacity: full whenever loaded";
  // The fraction stops at 1, but the mass does not use that cap. A zero capacity counts as 0.0001
  // here, so one unit gives 1000 + 2000 * 10000 = 20,001,000.
  EXPECT_NEAR(ic->MassForLoad(), 1000 + 2000 / 0.0001f, 1000);
}

TEST_F(ImplementRulesTest, JackRisesWhenHitchedAndLowersWhenParked) {
  VehicleHitches* vehicle = nullptr;
  {
    engine::SceneObject* o = engine.scene().CreateObject("Vehicle");
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->SetKinematic(true);
    vehicle = o->AddComponent<VehicleHitches>();
    engine::SceneObject* h = engine.scene().CreateObject("Hitch", &o->transform());
    vehicle->hitches = {h->transform()};
    vehicle->hitch_types = {HitchType::tongue};
  }
  struct Case {
    HitchType type;
    bool hitched;
    float jack;
    bool collider;
  } cases[] = {
      {HitchType::tongue, false, 0, true},         // lowered at half a metre a second
      {HitchType::tongue, true, 0.5f, false},      // up at once
      {HitchType::trailer_RGN, false, 0.5f, false},  // an unhitched lowboy deck keeps its jack up
      {HitchType::trailer_RGN, true, 0, true},     // a deck hitched other than behind its gooseneck lowers it
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(HitchTypeName(c.type)) + (c.hitched ? " hitched" : " parked"));
    ImplementController* ic = Implement({x += 20, 0, 10}, c.type);
    Step();
    // The braces keep the if / else inside the gtest macro from pairing with this `if`.
    if (c.hitched) { ASSERT_TRUE(vehicle->ConnectImplement(*ic, true)); }
    Step(60);  // 1.2 s: a lowering jack is down
    EXPECT_NEAR(ic->jack->local_position().y, c.jack, 1e-4f);
    EXPECT_EQ(ic->jack->object().GetComponent<engine::BoxCollider>()->enabled(), c.collider);
    // All rows share one vehicle, and a taken slot would refuse the next hitched row.
    if (c.hitched) vehicle->DisconnectImplement(true);
    Step();
  }
}

// The active drag takes the place of the body's own: 4 is expected, not 0.3 + 4, although the
// field is called an increase.
TEST_F(ImplementRulesTest, WorkWearsItAndStopsWhenUnhitched) {
  ImplementController* ic = Implement({10, 0, 10});
  ic->drag_active_increase = 4;
  ic->work_tick = 0.1f;
  Step();
  ic->is_active = true;
  Step();
  EXPECT_FALSE(ic->is_active) << "an unhitched implement does not work";
  // Set directly, with no vehicle or joint, because this flag alone decides here whether work may
  // go on.
  ic->is_connected = true;  // hung on a vehicle
  ic->is_active = true;
  Step(50);  // 1 s
  // One frame of work adds 32 * 0.02 = 0.64, so the tolerance of 1 forgives a single frame more or
  // less.
  EXPECT_NEAR(ic->age, 32, 1) << "32 game seconds of wear a second of work";
  EXPECT_FLOAT_EQ(ic->rb->drag(), 4);
  // Summing 0.02 in floats can reach the 0.1 s tick after five frames or just miss it and need
  // six. Over 50 frames that gives 10 or 8 work steps, hence a range.
  EXPECT_GE(ic->work_steps, 8);
  EXPECT_LE(ic->work_steps, 10);
  ic->is_active = false;
  Step();
  EXPECT_FLOAT_EQ(ic->rb->drag(), 0.3f) << "back to its own drag";
}

}  // namespace
}  // namespace game
