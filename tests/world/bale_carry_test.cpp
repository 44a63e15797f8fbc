// The bale spears and the loader's bale grapple on a flat ground: the spear's reach, its buttons
// by hitch, bales carried on the spear and on the grapple and let go, the release of the rest when
// a held bale is sold, a replayed press on a spear that already holds, and the jaws' targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "support/test_implement_host.h"
#include "support/test_load_host.h"
#include "vehicles/hay_equipment_controller.h"
#include "vehicles/load_area.h"
#include "vehicles/vehicle_hitches.h"
#include "world/vehicle_scenario.h"

namespace game::test {
namespace {

using engine::Vector3;
using Hay = HayEquipmentController::HayEquipmentType;
using harvest::BaleKind;

constexpr std::string_view kFrontSpear = "Implements/Tractor_Loader_Bale_Spear";
constexpr std::string_view kRearSpear = "Implements/Three_Point_Bale_Spear";
constexpr std::string_view kGrapple = "Implements/Tractor_Loader_Bale_Grapple";
constexpr float kRoundBaleRadius = 0.6f;  // a round bale's point is its middle

class CarryWorld : public DriveWorld {
 public:
  CarryWorld() {
    host = AddTestImplementHost(engine.scene());
    loads = host->object().AddComponent<TestLoadHost>();
    engine::SceneObject* v = engine.scene().CreateObject("Vehicle");
    hitches = v->AddComponent<VehicleHitches>();
    engine.Step(kDt);
  }

  // A tool standing still at `at`, facing +z; hitched by hand (no vehicle body holds it).
  HayEquipmentController& Tool(std::string_view path, const Vector3& at, bool hitched = true) {
    engine::SceneObject* o = engine.scene().Instantiate(path, at, engine::Quaternion::Identity());
    auto* tool = o->GetComponent<HayEquipmentController>();
    body(*tool).SetKinematic(true);
    if (hitched) {
      tool->is_connected = true;
      tool->connected_vehicle = hitches;
    }
    engine.Step(kDt);
    return *tool;
  }
  static engine::RigidBody& body(const HayEquipmentController& tool) {
    return *tool.object().GetComponent<engine::RigidBody>();
  }
  engine::SceneObject& Bale(const Vector3& at, BaleKind kind = BaleKind::round_hay) {
    engine::SceneObject* o = engine.scene().Instantiate(harvest::BaleTemplateName(kind), at, engine::Quaternion::Identity());
    loads->ListBale(kind, *o);
    return *o;
  }
  // The middle of the spear's reach box in world space.
  static Vector3 ReachMiddle(const HayEquipmentController& spear) { return spear.spear_bale_bounds->transform().position(); }

  // Moves a kinematic tool by `delta` over `seconds`, a physics step at a time.
  void Carry(HayEquipmentController& tool, const Vector3& delta, float seconds) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    engine::RigidBody& rb = body(tool);
    const Vector3 start = rb.position();
    for (int i = 1; i <= frames; ++i) {
      rb.MovePosition(start + delta * (static_cast<float>(i) / static_cast<float>(frames)));
      engine.Step(kDt);
    }
  }
  void Wait(float seconds) { Run(seconds, nullptr, nullptr); }

  TestImplementHost* host = nullptr;
  TestLoadHost* loads = nullptr;
  VehicleHitches* hitches = nullptr;
};

TEST(BaleCarryTest, TheReachBoxTakesItsEdgesButNotHalfItsHeight) {
  struct Case {
    const char* what;
    float x, y, z;  // offsets from the box's middle, in units of the half box
    bool inside;
  };
  const Case cases[] = {
      {"middle", 0, 0, 0, true},
      {"on the left edge", -1, 0, 0, true},
      {"on the right edge", 1, 0, 0, true},
      {"on the near edge", 0, 0, -1, true},
      {"on the far edge", 0, 0, 1, true},
      {"in a corner", 1, 0.5f, 1, true},
      {"beyond the right edge", 1.05f, 0, 0, false},
      {"beyond the far edge", 0, 0, 1.05f, false},
      {"half the height above", 0, 1, 0, false},
      {"half the height below", 0, -1, 0, false},
      {"stacked on top", 0, 2, 0, false},
      {"just below half the height", 0, 0.98f, 0, true},
  };
  CarryWorld world;
  HayEquipmentController& spear = world.Tool(kFrontSpear, {0, 0, 0});
  const engine::BoxCollider& box = *spear.spear_bale_bounds;
  const Vector3 half = box.size() * 0.5f;
  // The spear stands at the origin unturned: its frame is the world's, so edges are exact.
  const Vector3 c = box.transform().local_position();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Vector3 p{c.x + k.x * half.x, box.transform().position().y + k.y * half.y, c.z + k.z * half.z};
    EXPECT_EQ(load_area::Contains(spear.transform(), box, p), k.inside);
  }
}

TEST(BaleCarryTest, EachSpearOffersItsButtonAndTakesEveryBaleInReach) {
  struct Case {
    std::string_view path;
    bool rear;
  };
  for (const Case& c : {Case{kFrontSpear, false}, Case{kRearSpear, true}}) {
    SCOPED_TRACE(std::string(c.path));
    CarryWorld world;
    HayEquipmentController& spear = world.Tool(c.path, {0, 0, 0});
    const auto offered = [&] { return c.rear ? spear.show_attach_object_rear : spear.show_attach_object; };
    const auto other = [&] { return c.rear ? spear.show_attach_object : spear.show_attach_object_rear; };
    EXPECT_FALSE(offered()) << "no bale in reach";
    const Vector3 m = CarryWorld::ReachMiddle(spear);
    // Three round bales in reach on the ground, one beside the box and one stacked above it.
    for (float x : {-0.5f, 0.0f, 0.5f}) world.Bale({m.x + x, kRoundBaleRadius, m.z});
    engine::SceneObject& beside = world.Bale({m.x + 3, kRoundBaleRadius, m.z});
    engine::SceneObject& above = world.Bale({m.x, kRoundBaleRadius + 1.2f, m.z}, BaleKind::round_straw);
    world.engine.Step(CarryWorld::kDt);
    EXPECT_TRUE(offered());
    EXPECT_FALSE(other());

    // The other button does nothing; this one takes all three, each with a joint of its own.
    if (c.rear) spear.Action3(); else spear.Action4();
    EXPECT_TRUE(spear.attached_objects.empty());
    if (c.rear) spear.Action4(); else spear.Action3();
    ASSERT_EQ(spear.attached_objects.size(), 3u);
    ASSERT_EQ(spear.attachment_FJs.size(), 3u);
    EXPECT_EQ(spear.attached_PVs.size(), 3u);
    for (const auto& held : spear.attached_objects) {
      EXPECT_NE(held.get(), &beside);
      EXPECT_NE(held.get(), &above);
    }
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(spear.attachment_FJs[i]->connected_body(),
                spear.attached_objects[i]->GetComponent<engine::RigidBody>());
      for (std::size_t j = 0; j < i; ++j) EXPECT_NE(spear.attachment_FJs[i].get(), spear.attachment_FJs[j].get());
    }
    // A second press lets them go.
    if (c.rear) spear.Action4(); else spear.Action3();
    EXPECT_TRUE(spear.attached_objects.empty());
    EXPECT_TRUE(spear.attachment_FJs.empty());
    EXPECT_TRUE(spear.attached_PVs.empty());
    world.engine.Step(CarryWorld::kDt);
    EXPECT_TRUE(spear.GetComponents<engine::FixedJoint>().empty());
  }
}

TEST(BaleCarryTest, ABaleRidesOnTheSpearAndFallsWhenLetGo) {
  CarryWorld world;
  HayEquipmentController& spear = world.Tool(kFrontSpear, {0, 0.05f, 0});
  const Vector3 m = CarryWorld::ReachMiddle(spear);
  engine::SceneObject& bale = world.Bale({m.x, kRoundBaleRadius, m.z});
  world.Wait(0.5f);
  spear.Action3();
  ASSERT_EQ(spear.attached_objects.size(), 1u);
  const Vector3 offset = bale.transform().position() - spear.transform().position();

  // Up 1.5 m and 4 m to the side: the bale keeps its place on the tines.
  world.Carry(spear, {4, 1.5f, 0}, 3);
  world.Wait(0.5f);
  const Vector3 carried = bale.transform().position() - spear.transform().position();
  EXPECT_LT(Vector3::Distance(carried, offset), 0.05f) << carried.x << " " << carried.y << " " << carried.z;
  EXPECT_GT(bale.transform().position().y, kRoundBaleRadius + 1.3f);

  // Let go, it falls to the ground and stays when the spear moves on.
  spear.Action3();
  world.Wait(2);
  const Vector3 dropped = bale.transform().position();
  EXPECT_NEAR(dropped.y, kRoundBaleRadius, 0.1f);
  EXPECT_NEAR(dropped.x, m.x + 4, 0.3f);
  world.Carry(spear, {-4, 0, 0}, 2);
  EXPECT_LT(Vector3::Distance(bale.transform().position(), dropped), 0.1f);
}

TEST(BaleCarryTest, ABaleSoldOffTheSpearLetsTheOthersGo) {
  CarryWorld world;
  HayEquipmentController& spear = world.Tool(kFrontSpear, {0, 0, 0});
  const Vector3 m = CarryWorld::ReachMiddle(spear);
  engine::SceneObject& sold = world.Bale({m.x - 0.4f, kRoundBaleRadius, m.z});
  world.Bale({m.x + 0.4f, kRoundBaleRadius, m.z}, BaleKind::round_straw);
  world.engine.Step(CarryWorld::kDt);
  spear.Action3();
  ASSERT_EQ(spear.attachment_FJs.size(), 2u);
  world.engine.scene().Destroy(&sold);
  world.Wait(0.1f);
  EXPECT_TRUE(spear.attached_objects.empty());
  EXPECT_TRUE(spear.attachment_FJs.empty());
  EXPECT_TRUE(spear.attached_PVs.empty());
  EXPECT_TRUE(spear.GetComponents<engine::FixedJoint>().empty());
  // The release check also runs unhitched.
  spear.Action3();
  ASSERT_EQ(spear.attached_objects.size(), 1u);
  spear.is_connected = false;
  world.engine.scene().Destroy(spear.attached_objects.front().get());
  world.Wait(0.1f);
  EXPECT_TRUE(spear.attachment_FJs.empty());
}

TEST(BaleCarryTest, AReplayedPressOnlyRepeatsWhatTheSenderDid) {
  struct Case {
    const char* what;
    bool holding;  // this device's spear holds its bales when the call comes
    int detach;
    bool holds_after;
  };
  const Case cases[] = {
      {"attach on an empty spear takes its own bales", false, 0, true},
      {"attach on a spear that holds already keeps them", true, 0, true},
      {"release on a spear that holds lets go", true, 1, false},
      {"release on an empty spear does nothing", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarryWorld world;
    HayEquipmentController& spear = world.Tool(kFrontSpear, {0, 0, 0});
    const Vector3 m = CarryWorld::ReachMiddle(spear);
    world.Bale({m.x, kRoundBaleRadius, m.z});
    world.engine.Step(CarryWorld::kDt);
    if (c.holding) spear.Action3();
    const auto* joint = spear.attachment_FJs.empty() ? nullptr : spear.attachment_FJs.front().get();
    spear.AttachDetachObjectsToSpear(c.detach, true);
    EXPECT_EQ(spear.attached_objects.size(), c.holds_after ? 1u : 0u);
    EXPECT_EQ(spear.attachment_FJs.size(), c.holds_after ? 1u : 0u);
    if (c.holding && c.holds_after) {
      EXPECT_EQ(spear.attachment_FJs.front().get(), joint) << "the same joint holds";
    }
  }
}

TEST(BaleCarryTest, GrappleJawsOpenAndCloseByKind) {
  struct Case {
    Hay kind;
    float target, next;
    bool by_button4;
  };
  const Case cases[] = {
      {Hay::loader_grapple, 0, 70, true},        {Hay::loader_grapple, 0.5f, 70, true},
      {Hay::loader_grapple, 1, 0, true},         {Hay::loader_grapple, 70, 0, true},
      {Hay::wheel_loader_grapple, 0, -90, true}, {Hay::wheel_loader_grapple, -0.5f, -90, true},
      {Hay::wheel_loader_grapple, -90, 0, true}, {Hay::wheel_loader_grapple, -1, 0, true},
      {Hay::mower, 0, 55, false},                {Hay::mower, 55, 0, false},
  };
  CarryWorld world;
  HayEquipmentController& grapple = world.Tool(kGrapple, {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " at " + std::to_string(c.target));
    grapple.hay_equipment_type = c.kind;
    grapple.SetJawTarget(c.target);
    // The other button leaves the jaws.
    if (c.by_button4) grapple.Action1(); else grapple.Action4();
    EXPECT_EQ(grapple.grapple_HJa->spring().target_position, c.target);
    if (c.by_button4) grapple.Action4(); else grapple.Action1();
    EXPECT_EQ(grapple.JS.target_position, c.next);
    EXPECT_EQ(grapple.grapple_HJa->spring().target_position, c.next);
  }
  // The button flag by kind.
  grapple.hay_equipment_type = Hay::loader_grapple;
  world.engine.Step(CarryWorld::kDt);
  EXPECT_TRUE(grapple.show_loader_grapple);
  EXPECT_FALSE(grapple.show_fold);
  EXPECT_FALSE(grapple.show_activate);
  grapple.hay_equipment_type = Hay::mower;
  world.engine.Step(CarryWorld::kDt);
  EXPECT_FALSE(grapple.show_loader_grapple);
  EXPECT_TRUE(grapple.show_fold);
}

TEST(BaleCarryTest, InMultiplayerTheJawsRunStifferOnEveryDevice) {
  for (bool multiplayer : {false, true}) {
    SCOPED_TRACE(multiplayer ? "multiplayer" : "single player");
    CarryWorld world;
    world.host->multiplayer = multiplayer;
    engine::SceneObject* model = world.engine.scene().Instantiate(kGrapple, {0, 0, 0}, engine::Quaternion::Identity());
    auto& grapple = *model->GetComponent<HayEquipmentController>();
    const engine::JointSpring authored = grapple.grapple_HJa->spring();
    world.engine.Step(CarryWorld::kDt);
    const float spring = multiplayer ? 5.0f : 1.0f, damper = multiplayer ? 2.0f : 1.0f;
    EXPECT_FLOAT_EQ(grapple.JS.spring, authored.spring * spring);
    EXPECT_FLOAT_EQ(grapple.JS.damper, authored.damper * damper);
    EXPECT_FLOAT_EQ(grapple.grapple_HJa->spring().spring, authored.spring * spring);
  }
}

TEST(BaleCarryTest, ABaleRidesInTheClosedGrappleAndRollsOutWhenOpened) {
  CarryWorld world;
  HayEquipmentController& grapple = world.Tool(kGrapple, {0, 0.02f, 0});
  grapple.Action4();  // open
  world.Wait(1.5f);
  engine::HingeJoint& jaw = *grapple.grapple_HJa;
  EXPECT_GT(jaw.angle(), 50.0f) << "the jaw swings up to open";
  // A round bale on the fork, against the back plate.
  engine::SceneObject& bale = world.Bale({0, 0.2f + kRoundBaleRadius, 0.8f});
  world.Wait(0.5f);
  grapple.Action4();  // close on it
  world.Wait(1.5f);
  EXPECT_GT(jaw.angle(), 1.0f) << "the bale holds the jaw up";
  EXPECT_LT(jaw.angle(), 45.0f) << "the jaw lies on the bale";

  const Vector3 offset = bale.transform().position() - grapple.transform().position();
  world.Carry(grapple, {0, 2, 3}, 4);
  world.Wait(0.5f);
  const Vector3 carried = bale.transform().position() - grapple.transform().position();
  EXPECT_LT(Vector3::Distance(carried, offset), 0.25f) << carried.x << " " << carried.y << " " << carried.z;
  EXPECT_GT(bale.transform().position().y, 2.0f);

  // Open and tip the grapple forward: the bale rolls out and lies on the ground.
  grapple.Action4();
  world.Wait(1);
  engine::RigidBody& rb = CarryWorld::body(grapple);
  const engine::Quaternion start = rb.rotation();
  for (int i = 1; i <= 50; ++i) {
    rb.MoveRotation(start * engine::Quaternion::Euler(70.0f * static_cast<float>(i) / 50, 0, 0));
    world.engine.Step(CarryWorld::kDt);
  }
  world.Wait(3);
  EXPECT_NEAR(bale.transform().position().y, kRoundBaleRadius, 0.15f);
}

}  // namespace
}  // namespace game::test
