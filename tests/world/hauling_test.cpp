// Hauling on a flatbed wagon towed by a tractor: a round bale, a log and a tractor tied down with
// one press, each on its own joint, hauled and let go; the deck never takes the wagon or what tows
// it; a tied machine sent home leaves the load and its joint; a sold bale lets the rest go; and a
// replayed press only repeats what the sender did; a tractor tied on the lowboy behind a truck.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/spring_joint.h"
#include "support/test_load_host.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/trailer_hauling.h"
#include "vehicles/vehicle_controller.h"
#include "world/hitch_world.h"

namespace game::test {
namespace {

using engine::Vector3;

constexpr int kDrawbar = 1;
constexpr std::string_view kWagon = "Implements/Bale_Wagon";

class HaulWorld : public HitchWorld {
 public:
  HaulWorld() {
    loads = host->object().AddComponent<TestLoadHost>();
    tractor = Machine("Vehicles/Tractor_Large_4WD");
    loads->vehicle_list.emplace_back(tractor->object());
    wagon = static_cast<TrailerController*>(ImplementAt(kWagon, *tractor, kDrawbar, {0, 0, -0.4f}));
    HitchesOf(*tractor).ConnectImplement(*wagon, false);
    Run(2, Drive(0), tractor);
  }

  // A point over the deck (the top of the wagon's body): `x` across and `z` along it, `up` above.
  Vector3 OnDeck(float x, float z, float up) const {
    const auto& body = *wagon->object().GetComponent<engine::BoxCollider>();
    const float top = body.center().y + body.size().y / 2;
    return wagon->transform().TransformPoint({x, top + up, z});
  }
  engine::SceneObject& Bale(const Vector3& at) {
    engine::SceneObject* o = engine.scene().Instantiate("HVXA_Round_Bale_Hay", at, wagon->transform().rotation());
    loads->ListBale(harvest::BaleKind::round_hay, *o);
    return *o;
  }
  // A cut log as the chainsaw would leave one: a 300 kg body 2 m long with its network view.
  engine::SceneObject& Log(const Vector3& at) {
    engine::SceneObject* o = engine.scene().CreateObject("Log_Small");
    o->transform().SetPositionAndRotation(at, wagon->transform().rotation());
    o->AddComponent<engine::NetworkView>();
    o->AddComponent<engine::RigidBody>()->SetMass(300);
    o->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 0.4f, 0.4f});
    loads->log_lists[static_cast<std::size_t>(LogSize::small)].emplace_back(o->transform());
    return *o;
  }
  VehicleParent& Passenger(const Vector3& at) {
    VehicleParent* vp = Spawn("Vehicles/Tractor_Mid_2WD", at, wagon->transform().euler_angles().y);
    loads->vehicle_list.emplace_back(vp->object());
    return *vp;
  }
  Vector3 OnWagon(const engine::SceneObject& o) const { return wagon->transform().InverseTransformPoint(o.transform().position()); }
  static bool Tied(const engine::SceneObject& o) {
    const auto* h = o.GetComponent<VehicleHitches>();
    const auto* vc = o.GetComponent<VehicleController>();
    return (h && h->is_attached_trailer) || (vc && vc->is_attached_trailer);
  }

  TestLoadHost* loads = nullptr;
  VehicleParent* tractor = nullptr;
  TrailerController* wagon = nullptr;
};

TEST(HaulingTest, ABaleALogAndATractorAreTiedEachOnItsJointHauledAndLetGo) {
  HaulWorld world;
  ASSERT_TRUE(world.wagon->can_haul_bales);
  EXPECT_FALSE(world.wagon->show_attach_object) << "an empty deck offers nothing";
  engine::SceneObject& bale = world.Bale(world.OnDeck(0, 2.3f, 0.7f));
  engine::SceneObject& log = world.Log(world.OnDeck(0, 1.0f, 0.3f));
  VehicleParent& passenger = world.Passenger(world.OnDeck(0, -2.0f, 1.2f));
  world.Run(3, Drive(0), world.tractor);
  ASSERT_TRUE(world.wagon->show_attach_object);

  world.wagon->Action3();
  ASSERT_EQ(world.wagon->attached_objects.size(), 3u);
  ASSERT_EQ(world.wagon->attachment_FJs.size(), 3u);
  EXPECT_EQ(world.wagon->attached_PVs.size(), 3u);
  EXPECT_EQ(world.wagon->attached_objects[0].get(), &bale) << "bales, then logs, then machines";
  EXPECT_EQ(world.wagon->attached_objects[1].get(), &log);
  EXPECT_EQ(world.wagon->attached_objects[2].get(), &passenger.object());
  const auto* spring = dynamic_cast<engine::SpringJoint*>(world.wagon->attachment_FJs[0].get());
  ASSERT_NE(spring, nullptr);
  EXPECT_FLOAT_EQ(spring->max_distance(), hauling::kBaleSlack);
  EXPECT_FLOAT_EQ(spring->spring(), hauling::kBaleSpring);
  EXPECT_TRUE(spring->enable_collision());
  EXPECT_NE(dynamic_cast<engine::FixedJoint*>(world.wagon->attachment_FJs[1].get()), nullptr);
  const auto* machine = dynamic_cast<engine::ConfigurableJoint*>(world.wagon->attachment_FJs[2].get());
  ASSERT_NE(machine, nullptr);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(machine->linear_motion(axis), engine::JointMotion::Limited);
    EXPECT_EQ(machine->angular_motion(axis), engine::JointMotion::Limited);
  }
  EXPECT_FLOAT_EQ(machine->linear_limit(), hauling::kMachineSlack);
  EXPECT_TRUE(HaulWorld::Tied(passenger.object()));
  EXPECT_TRUE(world.wagon->show_attach_object) << "loaded: the button lets go";

  // Hauled 15 s ahead and round a bend: the load rides where it was tied (a bale's spring gives
  // a little as the wagon pulls away and turns).
  const Vector3 bale_at = world.OnWagon(bale), log_at = world.OnWagon(log), tractor_at = world.OnWagon(passenger.object());
  const Vector3 start = world.wagon->transform().position();
  world.Run(10, Drive(0.6f), world.tractor);
  world.Run(5, Drive(0.6f, 0.4f), world.tractor);
  EXPECT_GT(Vector3::Distance(world.wagon->transform().position(), start), 15.0f);
  EXPECT_LT(Vector3::Distance(world.OnWagon(bale), bale_at), 0.4f);
  EXPECT_LT(Vector3::Distance(world.OnWagon(log), log_at), 0.2f);
  EXPECT_LT(Vector3::Distance(world.OnWagon(passenger.object()), tractor_at), 0.3f);

  // Stopped, the next press lets everything go.
  world.Run(5, Drive(0, 0, 1), world.tractor);
  world.wagon->Action3();
  EXPECT_TRUE(world.wagon->attached_objects.empty());
  EXPECT_TRUE(world.wagon->attachment_FJs.empty());
  EXPECT_TRUE(world.wagon->attached_PVs.empty());
  EXPECT_FALSE(HaulWorld::Tied(passenger.object()));
  world.Run(0.1f, Drive(0, 0, 1), world.tractor);
  EXPECT_TRUE(world.wagon->GetComponents<engine::Joint>().empty());
  // Pressed again, it ties what is on the deck now.
  world.wagon->Action3();
  EXPECT_EQ(world.wagon->attached_objects.size(), 3u);
}

TEST(HaulingTest, TheDeckTakesNeitherTheWagonNorWhatTowsIt) {
  HaulWorld world;
  engine::SceneObject& bale = world.Bale(world.OnDeck(0, 0, 0.7f));
  world.loads->vehicle_list.emplace_back(world.tractor->object());
  world.Run(1, Drive(0), world.tractor);
  // A load area over everything here: the wagon's origin and its tractor's lie in it.
  world.wagon->trailer_object_bounds->SetSize({60, 20, 60});
  world.wagon->Action3();
  ASSERT_EQ(world.wagon->attached_objects.size(), 1u);
  EXPECT_EQ(world.wagon->attached_objects.front().get(), &bale);
  EXPECT_FALSE(HaulWorld::Tied(world.tractor->object()));
}

TEST(HaulingTest, ATiedMachineSentHomeLeavesTheLoadAndItsJoint) {
  HaulWorld world;
  engine::SceneObject& bale = world.Bale(world.OnDeck(0, 2.3f, 0.7f));
  VehicleParent& passenger = world.Passenger(world.OnDeck(0, -2.0f, 1.2f));
  world.Run(3, Drive(0), world.tractor);
  world.wagon->Action3();
  ASSERT_EQ(world.wagon->attached_objects.size(), 2u);
  // What the interface calls before it sends a machine home or sells it.
  VehicleHitches& hitches = HaulWorld::HitchesOf(passenger);
  ASSERT_TRUE(hitches.is_attached_trailer);
  hitches.AttachDetachToTrailer();
  EXPECT_FALSE(HaulWorld::Tied(passenger.object()));
  ASSERT_EQ(world.wagon->attached_objects.size(), 1u);
  EXPECT_EQ(world.wagon->attached_objects.front().get(), &bale);
  ASSERT_EQ(world.wagon->attachment_FJs.size(), 1u);
  EXPECT_NE(dynamic_cast<engine::SpringJoint*>(world.wagon->attachment_FJs.front().get()), nullptr);
  EXPECT_EQ(world.wagon->attached_PVs.size(), 1u);
  world.Run(0.1f, Drive(0), world.tractor);
  EXPECT_TRUE(world.wagon->GetComponents<engine::ConfigurableJoint>().empty()) << "the machine's joint is gone";
  EXPECT_EQ(world.wagon->attached_objects.size(), 1u) << "the bale stays tied";
  // Gone from the deck, it no longer counts; the next press releases the bale only.
  passenger.transform().SetPosition(passenger.transform().position() + Vector3(30, 0, 0));
  world.wagon->Action3();
  EXPECT_TRUE(world.wagon->attached_objects.empty());
}

TEST(HaulingTest, ASoldBaleLetsTheRestOfTheLoadGo) {
  HaulWorld world;
  engine::SceneObject& sold = world.Bale(world.OnDeck(0, 2.3f, 0.7f));
  world.Bale(world.OnDeck(0, 0.5f, 0.7f));
  VehicleParent& passenger = world.Passenger(world.OnDeck(0, -2.5f, 1.2f));
  world.Run(3, Drive(0), world.tractor);
  world.wagon->Action3();
  ASSERT_EQ(world.wagon->attached_objects.size(), 3u);
  world.engine.scene().Destroy(&sold);
  world.Run(0.1f, Drive(0), world.tractor);
  EXPECT_TRUE(world.wagon->attached_objects.empty());
  EXPECT_TRUE(world.wagon->attachment_FJs.empty());
  EXPECT_FALSE(HaulWorld::Tied(passenger.object()));
}

TEST(HaulingTest, AReplayedPressOnlyRepeatsWhatTheSenderDid) {
  struct Case {
    const char* what;
    bool loaded;
    int detach;
    bool loaded_after;
  };
  const Case cases[] = {
      {"tie on an empty deck ties what lies on it", false, 0, true},
      {"tie on a loaded deck keeps the load", true, 0, true},
      {"release on a loaded deck lets go", true, 1, false},
      {"release on an empty deck does nothing", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HaulWorld world;
    world.Bale(world.OnDeck(0, 1.0f, 0.7f));
    world.Run(2, Drive(0), world.tractor);
    if (c.loaded) world.wagon->Action3();
    const engine::Joint* joint = world.wagon->attachment_FJs.empty() ? nullptr : world.wagon->attachment_FJs.front().get();
    world.wagon->AttachDetachObjectsToTrailer(c.detach, true);
    EXPECT_EQ(world.wagon->attached_objects.size(), c.loaded_after ? 1u : 0u);
    if (c.loaded && c.loaded_after) {
      EXPECT_EQ(world.wagon->attachment_FJs.front().get(), joint) << "the same joint holds";
    }
  }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST(HaulingTest, ATractorTiedOnTheLowboyIsHauledBehindTheTruck) {
  HitchWorld world;
  auto* loads = world.host->object().AddComponent<TestLoadHost>();
  // As the console lays them out: the truck, the gooseneck at its ball, the deck behind it, and
  // the player beside the deck (near enough to keep its parked wheels awake).
  world.host->player = {3, 0, -11.5f};
  VehicleParent* truck = world.Machine("Vehicles/Truck", {0, 1, 0});
  const auto place = [&](std::string_view path, float z) {
    engine::SceneObject* o = world.engine.scene().Instantiate(path, {0, 1, z}, engine::Quaternion::Identity());
    world.host->AddImplement(*o);
    return o->GetComponent<TrailerController>();
  };
  TrailerController* gooseneck = place("Implements/Lowboy_Gooseneck_RGN", -3.5f);
  TrailerController* deck = place("Implements/Lowboy_Deck", -11.5f);
  world.Run(3, Drive(0), truck);
  VehicleHitches& hitches = HitchWorld::HitchesOf(*truck);
  ASSERT_EQ(hitches.FindImplement(), gooseneck);
  ASSERT_TRUE(hitches.ConnectImplement(*gooseneck, false));
  world.Run(2, Drive(0), truck);
  ASSERT_EQ(gooseneck->FindSecondImplement(), deck);
  ASSERT_TRUE(gooseneck->ConnectTrailer(false));
  world.Run(2, Drive(0), truck);
  ASSERT_TRUE(deck->can_haul_bales);

  // A tractor put on the deck, tied down.
  const auto& body = *deck->object().GetComponent<engine::BoxCollider>();
  const Vector3 on_deck = deck->transform().TransformPoint({0, body.center().y + body.size().y / 2 + 1.2f, -1.0f});
  VehicleParent* tractor = world.Spawn("Vehicles/Tractor_Mid_2WD", on_deck, truck->transform().euler_angles().y);
  loads->vehicle_list.emplace_back(truck->object());
  loads->vehicle_list.emplace_back(tractor->object());
  world.host->player = tractor->transform().position();
  world.Run(3, Drive(0), truck);
  ASSERT_TRUE(deck->show_attach_object);
  deck->Action3();
  ASSERT_EQ(deck->attached_objects.size(), 1u) << "the tractor only: not the truck, not the gooseneck";
  EXPECT_EQ(deck->attached_objects.front().get(), &tractor->object());
  EXPECT_TRUE(HitchWorld::HitchesOf(*tractor).is_attached_trailer);

  const Vector3 at = deck->transform().InverseTransformPoint(tractor->transform().position());
  const Vector3 start = deck->transform().position();
  world.Run(12, Drive(0.6f), truck);
  EXPECT_GT(Vector3::Distance(deck->transform().position(), start), 10.0f) << "the truck hauled the deck";
  EXPECT_LT(Vector3::Distance(deck->transform().InverseTransformPoint(tractor->transform().position()), at), 0.3f)
      << "the tractor rode where it was tied";
}

}  // namespace
}  // namespace game::test
