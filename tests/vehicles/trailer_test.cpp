// The trailer's own rules on bare bodies: the fold of its outriggers and what it restores, the
// crop an empty trailer forgets, the seed tender's seed cycle and its paid fill of a planter, the
// keep-upright rule; and the second implement behind an implement: the search, the hitch and its
// release, and the lowboy deck's five-step hitch and its ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/crop_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "support/test_implement_host.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/planter_controller.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game {
namespace {

using engine::Vector3;

int Crop(CropType c) { return static_cast<int>(c); }

class TrailerTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;
  void SetUp() override { host = test::AddTestImplementHost(engine.scene()); }

  // A body without gravity at `at` with an implement controller of type T, its hitch 1.5 m ahead.
  template <class T = TrailerController>
  T* Make(const Vector3& at, HitchType type = HitchType::tongue, const std::string& name = "Trailer") {
    engine::SceneObject* o = engine.scene().CreateObject(name);
    o->SetTag("Implement");
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->SetMass(1000);
    rb->SetUseGravity(false);
    o->AddComponent<engine::BoxCollider>();
    auto* ic = o->AddComponent<T>();
    ic->hitch_type = type;
    engine::SceneObject* h = engine.scene().CreateObject("Hitch", &o->transform());
    h->transform().SetLocalPosition({0, 0, 1.5f});
    ic->hitch = h->transform();
    host->AddImplement(*o);
    return ic;
  }
  // A rear hitch 2 m behind `ic`'s origin.
  void RearHitch(ImplementController& ic, const std::string& name = "WagonHitch") {
    engine::SceneObject* h = engine.scene().CreateObject(name, &ic.transform());
    h->transform().SetLocalPosition({0, 0, -2});
    ic.wagon_hitch = h->transform();
  }
  // A vehicle object the implement hangs on (its hitches are not used here).
  VehicleHitches* Vehicle() {
    engine::SceneObject* o = engine.scene().CreateObject("Vehicle");
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    return o->AddComponent<VehicleHitches>();
  }
  static void HangOn(ImplementController& ic, VehicleHitches& v) {
    ic.connected_vehicle = &v;
    ic.is_connected = true;
  }
  void Outriggers(TrailerController& tc, float x) {
    for (float side : {-1.0f, 1.0f}) {
      engine::SceneObject* o = engine.scene().CreateObject("Outrigger", &tc.transform());
      o->transform().SetLocalPosition({side * x, 0.4f, 0});
      tc.lowboy_outriggers.emplace_back(o->transform());
    }
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }

  engine::Engine engine;
  test::TestImplementHost* host = nullptr;
};

TEST_F(TrailerTest, OutriggersFoldByWhereElementZeroStands) {
  struct Case {
    float x;         // element 0's local x before the press (negative: on the left)
    float expected;  // after
  } cases[] = {
      {-TrailerController::kOutriggerNarrow, -TrailerController::kOutriggerWide},
      {-1.55f, -TrailerController::kOutriggerWide},  // only beyond -1.55 counts as wide
      {-TrailerController::kOutriggerWide, -TrailerController::kOutriggerNarrow},
  };
  for (const Case& c : cases) {
    auto* tc = Make({0, 0, 0});
    Outriggers(*tc, TrailerController::kOutriggerWide);
    Step();  // started: wide, as not saved folded
    tc->lowboy_outriggers[0]->SetLocalPosition({c.x, 0.4f, 0});
    tc->lowboy_outriggers[1]->SetLocalPosition({-c.x, 0.4f, 0});
    tc->Action1();
    EXPECT_FLOAT_EQ(tc->lowboy_outriggers[0]->local_position().x, c.expected) << c.x;
    EXPECT_FLOAT_EQ(tc->lowboy_outriggers[1]->local_position().x, -c.expected) << "they move together";
    Step();
    EXPECT_EQ(tc->extension_status, c.expected > -1) << "narrow is the folded state";
    engine.scene().DestroyImmediate(&tc->object());
  }
}

TEST_F(TrailerTest, TheFoldStateIsRestoredAtStartAndFollowsTheOwnersMessage) {
  for (bool saved : {true, false}) {
    auto* tc = Make({0, 0, 0});
    Outriggers(*tc, TrailerController::kOutriggerWide);
    tc->extension_status = saved;  // as the save file restores it before start-up
    Step();
    EXPECT_FLOAT_EQ(tc->lowboy_outriggers[0]->local_position().x,
                    saved ? -TrailerController::kOutriggerNarrow : -TrailerController::kOutriggerWide);
    EXPECT_EQ(tc->extension_status, saved);
    engine.scene().DestroyImmediate(&tc->object());
  }
  // A cart's auger: folded when it goes in, alone deciding the state of a trailer without a hinge.
  auto* cart = Make({0, 0, 0});
  engine::SceneObject* part = engine.scene().CreateObject("Auger", &cart->transform());
  auto* hc = part->AddComponent<HydraulicController>();
  hc->transforms.emplace_back(part->transform());
  hc->in_angles = {{0, 0, 0}};
  hc->out_angles = {{0, -80, 0}};
  hc->speed = {10};
  cart->HydraulicA = hc;
  cart->extension_status = true;
  Step();
  EXPECT_TRUE(hc->go_in);
  EXPECT_TRUE(cart->show_fold);
  cart->Action1();
  Step();
  EXPECT_FALSE(cart->extension_status) << "the auger goes out";
}

TEST_F(TrailerTest, AnEmptyTrailerForgetsItsLoadUnlessItKeepsItsKind) {
  struct Case {
    const char* what;
    bool seed_tender, seed_fert;
    CropType crop;
    int storage;
    CropType expected;
  } cases[] = {
      {"empty grain cart", false, false, CropType::corn, 0, CropType::none},
      {"loaded grain cart", false, false, CropType::corn, 10, CropType::corn},
      {"empty silage wagon", false, false, CropType::silage, 0, CropType::silage},
      {"empty mixer", false, false, CropType::feed, 0, CropType::feed},
      {"empty seed tender", true, false, CropType::wheat, 0, CropType::wheat},
      {"empty tank trailer", false, true, CropType::soybeans, 0, CropType::soybeans},
  };
  for (const Case& c : cases) {
    auto* tc = Make({0, 0, 0});
    tc->is_seedtender = c.seed_tender;
    tc->is_seedfert = c.seed_fert;
    tc->crop_type = Crop(c.crop);
    tc->moisture_level = 14;
    tc->storage = c.storage;
    Step();
    EXPECT_EQ(tc->crop_type, Crop(c.expected)) << c.what;
    EXPECT_EQ(tc->moisture_level, c.expected == CropType::none ? 0 : 14) << c.what;
    engine.scene().DestroyImmediate(&tc->object());
  }
}

// A seed tender hitched to the driven vehicle with its conveyor out, and a planter beside it.
class SeedTenderTest : public TrailerTest {
 protected:
  void SetUp() override {
    TrailerTest::SetUp();
    tender = Make({0, 0, 0});
    tender->is_seedtender = true;
    engine::SceneObject* part = engine.scene().CreateObject("Conveyor", &tender->transform());
    auto* hc = part->AddComponent<HydraulicController>();
    hc->transforms.emplace_back(part->transform());
    hc->in_angles = {{0, 0, 0}};
    hc->out_angles = {{0, 90, 0}};
    hc->speed = {50};
    tender->HydraulicA = hc;
    VehicleHitches* truck = Vehicle();
    HangOn(*tender, *truck);
    host->driven = &truck->object();
    planter = Make<PlanterController>({5, 0, 0}, HitchType::tongue, "Planter");
    planter->max_storage = 10;
    Step(2);  // unfolded as built: the conveyor out
  }
  TrailerController* tender = nullptr;
  PlanterController* planter = nullptr;
};

TEST_F(SeedTenderTest, ThePlanterBesideIsOfferedOnlyWhileTheConveyorIsOut) {
  EXPECT_TRUE(tender->show_planter_fill);
  EXPECT_EQ(tender->nearby_planter.get(), planter);
  tender->Action1();  // conveyor in
  Step(30);
  EXPECT_FALSE(tender->show_planter_fill);
  EXPECT_EQ(tender->nearby_planter.get(), nullptr);
}

TEST_F(SeedTenderTest, TheSeedButtonStepsThroughTheSeedsThePlanterTakes) {
  struct Case {
    bool drill;
    CropType from, to;
  } cases[] = {{true, CropType::barley, CropType::soybeans}, {true, CropType::corn, CropType::hay},
               {true, CropType::soybeans, CropType::wheat},  {false, CropType::wheat, CropType::soybeans},
               {false, CropType::corn, CropType::soybeans},  {false, CropType::soybeans, CropType::corn}};
  for (const Case& c : cases) {
    planter->is_drill = c.drill;
    planter->crop_type = Crop(c.from);
    Step();  // the search copies the planter's crop to the tender
    tender->Action2();
    EXPECT_EQ(tender->crop_type, Crop(c.to)) << c.drill << " from " << Crop(c.from);
    EXPECT_EQ(planter->crop_type, Crop(c.to));
  }
}

TEST_F(SeedTenderTest, AFillIsPaidBeforeThePlanterIsFilled) {
  struct Case {
    const char* what;
    double money;
    int storage;  // in the planter's tank of 10
    int expected_storage;
    double expected_money;
  } cases[] = {
      {"enough money fills the tank", 100, 0, 10, 100 - 10 * 0.333},
      {"money for 3 buys 3", 1.0, 0, 3, 1.0 - 3 * 0.333},
      {"a part-full tank buys what is missing", 100, 6, 10, 100 - 4 * 0.333},
      {"a short purse never empties the tank", 0.5, 6, 7, 0.5 - 0.333},
      {"no money, no seed", 0, 2, 2, 0},
      {"a full tank buys nothing", 100, 10, 10, 100},
  };
  for (const Case& c : cases) {
    host->money = c.money;
    planter->storage = c.storage;
    planter->crop_type = Crop(CropType::corn);
    Step();
    ASSERT_TRUE(tender->show_planter_fill) << c.what;
    tender->Action3();
    EXPECT_EQ(planter->storage, c.expected_storage) << c.what;
    EXPECT_NEAR(host->money, c.expected_money, 1e-9) << c.what;
  }
}

TEST_F(SeedTenderTest, AClientsFillWaitsForTheMastersCharge) {
  host->multiplayer = true;  // a client: this device is no master
  host->money = 1000;        // the client's own money is not what pays
  for (bool taken : {false, true}) {
    host->master_takes = taken;
    host->purchases_asked = 0;
    planter->storage = 4;
    Step();
    tender->Action3();
    EXPECT_EQ(host->purchases_asked, 1);
    EXPECT_EQ(planter->storage, taken ? 10 : 4) << (taken ? "the master took the money" : "the master refused");
    EXPECT_EQ(host->money, 1000);
  }
}

TEST_F(SeedTenderTest, AFillOfAnOverfullTankChargesAndTakesNothing) {
  host->money = 100;
  planter->storage = 14;  // more than its tank of 10 (an old save)
  tender->FillPlanter(*planter);
  EXPECT_EQ(planter->storage, 14);
  EXPECT_EQ(host->money, 100);
}

TEST_F(SeedTenderTest, ABadSeedIsMadeOneThePlanterTakesBeforeTheFill) {
  host->money = 100;
  planter->is_drill = true;
  tender->crop_type = Crop(CropType::corn);  // no drill seed
  tender->FillPlanter(*planter);
  EXPECT_EQ(tender->crop_type, Crop(CropType::wheat));
  EXPECT_EQ(planter->crop_type, Crop(CropType::wheat));
  EXPECT_EQ(planter->storage, 10);
}

TEST_F(TrailerTest, AFreeTrailerTippedOverIsStoodUpAndOneOnASlopeIsNot) {
  struct Case {
    float pitch;
    bool righted;
  } cases[] = {{-60, true}, {-5, false}, {55, true}};
  for (const Case& c : cases) {
    auto* tc = Make({0, 0, 0});
    tc->keep_upright = true;
    tc->transform().SetRotation(engine::Quaternion::Euler(c.pitch, 30, 0));
    Step(3);
    const float pitch = engine::Quaternion(tc->transform().rotation()).EulerAngles().x;
    const float signed_pitch = pitch > 180 ? pitch - 360 : pitch;
    EXPECT_NEAR(signed_pitch, c.righted ? 0 : c.pitch, 1) << c.pitch;
    EXPECT_NEAR(tc->transform().euler_angles().y, 30, 1) << "its heading is kept";
    engine.scene().DestroyImmediate(&tc->object());
  }
}

TEST_F(TrailerTest, TheSecondImplementSearchTakesTheFirstFreeOneThatFits) {
  VehicleHitches* vehicle = Vehicle();
  // Behind a trailer: two free tongue wagons at the rear hitch, the first listed is found.
  auto* front = Make({0, 0, 0});
  RearHitch(*front);
  HangOn(*front, *vehicle);
  auto* far = Make({0, 0, -4.5f});         // its hitch 1 m off the rear hitch
  auto* first = Make({0.3f, 0, -3.5f});    // 0.3 m off
  auto* nearer = Make({-0.2f, 0, -3.5f});  // 0.2 m off: nearer, but later in the list
  Step();
  EXPECT_EQ(front->nearby_trailer.get(), first);
  engine.scene().DestroyImmediate(&first->object());
  Step();
  EXPECT_EQ(front->nearby_trailer.get(), nearer) << "the one far off is never found";
  engine.scene().DestroyImmediate(&nearer->object());
  Step();
  EXPECT_EQ(front->nearby_trailer.get(), nullptr);
  engine.scene().DestroyImmediate(&far->object());

  struct Case {
    const char* what;
    EquipmentType front_type;
    HitchType front_hitch;
    EquipmentType candidate_type;
    HitchType candidate_hitch;
    CropType candidate_crop;
    bool found;
  } cases[] = {
      {"lowboy deck behind a semi trailer", EquipmentType::trailer, HitchType::semi, EquipmentType::trailer,
       HitchType::trailer_RGN, CropType::none, true},
      {"lowboy deck behind a tongue trailer", EquipmentType::trailer, HitchType::tongue, EquipmentType::trailer,
       HitchType::trailer_RGN, CropType::none, false},
      {"anhydrous tank behind a spreader", EquipmentType::fert_spreader, HitchType::threept_2,
       EquipmentType::anhydrous_trailer, HitchType::tongue, CropType::none, true},
      {"grain wagon behind a spreader", EquipmentType::fert_spreader, HitchType::threept_2, EquipmentType::trailer,
       HitchType::tongue, CropType::none, false},
      {"silage wagon behind a harvester", EquipmentType::harvester, HitchType::tongue, EquipmentType::trailer,
       HitchType::tongue, CropType::silage, true},
      {"corn wagon behind a harvester", EquipmentType::harvester, HitchType::tongue, EquipmentType::trailer,
       HitchType::tongue, CropType::corn, false},
      {"wagon behind a cultivator", EquipmentType::cultivator, HitchType::tongue, EquipmentType::trailer,
       HitchType::tongue, CropType::none, false},
  };
  for (const Case& c : cases) {
    auto* f = Make<ImplementController>({50, 0, 50}, c.front_hitch, "Front");
    f->equipment_type = c.front_type;
    RearHitch(*f);
    HangOn(*f, *vehicle);
    auto* cand = Make<ImplementController>({50, 0, 46.5f}, c.candidate_hitch, "Candidate");
    cand->equipment_type = c.candidate_type;
    cand->crop_type = Crop(c.candidate_crop);
    Step();
    EXPECT_EQ(f->nearby_trailer.get(), c.found ? cand : nullptr) << c.what;
    engine.scene().DestroyImmediate(&f->object());
    engine.scene().DestroyImmediate(&cand->object());
  }
}

TEST_F(TrailerTest, ASecondImplementHitchesBehindDriftsOntoTheHitchAndIsReleased) {
  VehicleHitches* vehicle = Vehicle();
  auto* front = Make({0, 0, 0});
  RearHitch(*front);
  HangOn(*front, *vehicle);
  auto* wagon = Make({0.5f, 0, -3.5f});  // its hitch 0.5 m to the side of the rear hitch
  Step();
  ASSERT_EQ(front->nearby_trailer.get(), wagon);
  ASSERT_TRUE(front->ConnectTrailer(false));
  ASSERT_NE(front->CJ.get(), nullptr);
  EXPECT_EQ(front->connected_trailer.get(), wagon);
  EXPECT_TRUE(wagon->is_connected);
  EXPECT_TRUE(wagon->is_second_implement);
  EXPECT_EQ(wagon->connected_vehicle.get(), vehicle) << "it hangs on the front one's vehicle";
  EXPECT_EQ(front->nearby_trailer.get(), nullptr);
  EXPECT_FALSE(front->CJ->enable_collision());
  EXPECT_EQ(front->CJ->angular_motion(0), engine::JointMotion::Free);
  EXPECT_EQ(front->CJ->angular_motion(2), engine::JointMotion::Limited);
  // The anchor starts where the wagon stood and is drawn to its hitch at 0.25 m/s.
  const Vector3 target = front->connected_anchor_pos;
  const float start_gap = Vector3::Distance(front->CJ->connected_anchor(), target);
  EXPECT_GT(start_gap, 0.4f);
  Step(50);  // 1 s
  EXPECT_NEAR(Vector3::Distance(front->CJ->connected_anchor(), target), start_gap - 0.25f, 0.02f);
  Step(150);
  EXPECT_LT(Vector3::Distance(front->CJ->connected_anchor(), target), 1e-4f);
  // A vehicle's hitch search passes over it while it hangs behind.
  EXPECT_FALSE(front->ConnectTrailer(false)) << "one second implement at a time";

  ASSERT_TRUE(front->DisconnectTrailer(false));
  Step();
  EXPECT_EQ(front->CJ.get(), nullptr);
  EXPECT_FALSE(wagon->is_connected);
  EXPECT_FALSE(wagon->is_second_implement);
  EXPECT_EQ(wagon->connected_vehicle.get(), nullptr);
  EXPECT_FALSE(front->DisconnectTrailer(false)) << "nothing left to release";
}

// A gooseneck on a semi hitch and a lowboy deck free behind it.
class LowboyTest : public TrailerTest {
 protected:
  void SetUp() override {
    TrailerTest::SetUp();
    vehicle = Vehicle();
    gooseneck = Make({0, 0, 0}, HitchType::semi, "Gooseneck_RGN");
    RearHitch(*gooseneck, "lowboy_hitch");
    HangOn(*gooseneck, *vehicle);
    deck = Make({-0.2f, 0, -3.5f}, HitchType::trailer_RGN, "Deck");
    deck->transform().SetRotation(engine::Quaternion::Euler(0, 20, 0));
    Step();
    ASSERT_EQ(gooseneck->nearby_trailer.get(), deck);
  }
  VehicleHitches* vehicle = nullptr;
  TrailerController* gooseneck = nullptr;
  TrailerController* deck = nullptr;
};

TEST_F(LowboyTest, TheDeckIsAlignedPlacedAndLockedOverFivePhysicsSteps) {
  ASSERT_TRUE(gooseneck->ConnectTrailer(false));
  EXPECT_TRUE(deck->rb->is_kinematic());
  EXPECT_EQ(gooseneck->connected_trailer.get(), nullptr) << "nothing is joined at once";
  Step(3);
  EXPECT_EQ(gooseneck->connected_trailer.get(), deck);
  EXPECT_TRUE(deck->rb->is_kinematic()) << "still held while the lock takes";
  EXPECT_NEAR(deck->transform().euler_angles().y, gooseneck->transform().euler_angles().y, 0.5f);
  const Vector3 gap = deck->hitch->position() - gooseneck->wagon_hitch->position();
  EXPECT_NEAR(gap.x, 0, 0.01f);
  EXPECT_NEAR(gap.z, 0, 0.01f);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(gooseneck->CJ->linear_motion(axis), engine::JointMotion::Locked);
    EXPECT_EQ(gooseneck->CJ->angular_motion(axis), engine::JointMotion::Locked);
  }
  Step(2);
  EXPECT_FALSE(deck->rb->is_kinematic()) << "let go at the fifth step";
  EXPECT_TRUE(deck->is_second_implement);
}

TEST_F(LowboyTest, ADeckTakenOrAGooseneckGoneMidwayLeavesTheDeckFree) {
  ASSERT_TRUE(gooseneck->ConnectTrailer(false));
  Step();
  // Hitched elsewhere between the steps: the routine ends and lets the deck go.
  deck->connected_vehicle = vehicle;
  Step(5);
  EXPECT_FALSE(deck->rb->is_kinematic());
  EXPECT_EQ(gooseneck->connected_trailer.get(), nullptr);
  EXPECT_EQ(gooseneck->CJ.get(), nullptr);
  deck->connected_vehicle.Reset();

  // The gooseneck destroyed between the steps: the deck is let go with its routine.
  Step();
  ASSERT_TRUE(gooseneck->ConnectTrailer(false));
  Step();
  ASSERT_TRUE(deck->rb->is_kinematic());
  engine.scene().Destroy(&gooseneck->object());
  Step(5);
  EXPECT_FALSE(deck->rb->is_kinematic());
  EXPECT_FALSE(deck->is_connected);
}

TEST_F(LowboyTest, TheDeckStartedWithIsHitchedEvenWhenTheSearchNoLongerSeesIt) {
  ASSERT_TRUE(gooseneck->ConnectTrailer(false));
  // Nudged out of the search's reach after the press: the routine keeps its deck.
  deck->transform().SetPosition(deck->transform().position() + Vector3(1.5f, 0, 0));
  Step(6);
  EXPECT_EQ(gooseneck->connected_trailer.get(), deck);
  EXPECT_FALSE(deck->rb->is_kinematic());
}

}  // namespace
}  // namespace game
