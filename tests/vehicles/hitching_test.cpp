// Hitching by hitch type on bare bodies (no ground, no gravity): the joint each type makes, the
// slot it fills, the freeze of both bodies and its end, the search distance and the release.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "support/test_implement_host.h"
#include "vehicles/vehicle_hitches.h"

namespace game {
namespace {

using engine::Vector3;

// JointOf sorts a vehicle's joint fields into these values. `none` is also a valid expectation:
// two hitch types below connect without making a joint.
enum class Made { none, CJ, HJ, FJ, FJ2 };
enum class Slot { main, header, loader };

// Builds bare vehicles and implements in an otherwise empty scene. A typical test creates a
// vehicle, steps, creates an implement at one of its hitches, steps again and only then connects.
// It drives time by hand, so how far a freeze has run depends on the number of frames stepped
// since the connect.
class HitchingTest : public ::testing::Test {
 protected:
  // Fifty frames a second. Frame counts in the tests turn into time through this value, so Step(5)
  // is 0.1 s and Step(100) is 2 s.
  static constexpr float kDt = 0.02f;

  // The host has to exist before a test body runs, because Implement() registers what it builds
  // through this pointer.
  void SetUp() override {
    host = test::AddTestImplementHost(engine.scene());
  }

  // Without gravity a body stays where it was placed, so a later change of position comes from a
  // joint, a contact or the hitching itself. The collider is a 1 m cube, which means bodies set
  // closer than that overlap and push each other unless they are kinematic.
  engine::RigidBody* Body(engine::SceneObject& o, float mass) {
    auto* rb = o.AddComponent<engine::RigidBody>();
    rb->SetMass(mass);
    rb->SetUseGravity(false);
    o.AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    return rb;
  }

  // A vehicle at the origin with one hitch of each given type, 3 m apart along x, 1 m behind it.
  VehicleHitches* Vehicle(const std::vector<HitchType>& types, float mass = 5000) {
    engine::SceneObject* o = engine.scene().CreateObject("Vehicle");
    o->SetTag("Vehicle");
    Body(*o, mass);
    auto* h = o->AddComponent<VehicleHitches>();
    // The two lists are filled in step: index i gives one hitch's point and its type, and HitchFor
    // answers with that index. For two types the second hitch lands at local (3, 0.5, -1).
    for (std::size_t i = 0; i < types.size(); ++i) {
      engine::SceneObject* p = engine.scene().CreateObject("Hitch", &o->transform());
      p->transform().SetLocalPosition({3.0f * static_cast<float>(i), 0.5f, -1});
      h->hitches.emplace_back(p->transform());
      h->hitch_types.push_back(types[i]);
    }
    return h;
  }

  // An implement whose hitch point lies at `at`.
  ImplementController* Implement(HitchType type, const Vector3& at, float mass = 800) {
    engine::SceneObject* o = engine.scene().CreateObject("Implement");
    o->SetTag("Implement");
    // The hitch child sits 1.5 m ahead of the root, so the root goes 1.5 m behind the wanted
    // point. For `at` = (0, 0.5, -1) the root is at z = -2.5 and the hitch at -2.5 + 1.5 = -1.
    // This holds because the root is not rotated.
    o->transform().SetPosition(at + Vector3(0, 0, -1.5f));
    Body(*o, mass);
    auto* ic = o->AddComponent<ImplementController>();
    ic->hitch_type = type;
    engine::SceneObject* p = engine.scene().CreateObject("Hitch", &o->transform());
    p->transform().SetLocalPosition({0, 0, 1.5f});
    ic->hitch = p->transform();
    // Registered last, when the hitch type and hitch point are set, so the host is not handed a
    // half-built implement.
    host->AddImplement(*o);
    return ic;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }

  // Counts the filled fields first. If CJ and FJ were both set, n would be 2 and the answer
  // `none`, so a test that expects one particular joint also fails on an extra one. HJ2 is left
  // out of the count because the top link of a three-point hitch stands beside HJ.
  static Made JointOf(const VehicleHitches& v) {
    int n = (v.CJ ? 1 : 0) + (v.HJ ? 1 : 0) + (v.FJ ? 1 : 0) + (v.FJ2 ? 1 : 0);
    if (n > 1) return Made::none;
    if (v.CJ) return Made::CJ;
    if (v.HJ) return Made::HJ;
    if (v.FJ) return Made::FJ;
    if (v.FJ2) return Made::FJ2;
    return Made::none;
  }
  // Returns a reference to the vehicle's own field, not a copy, so a call after the release reads
  // what the slot holds then.
  static const engine::Ref<ImplementController>& SlotOf(const VehicleHitches& v, Slot s) {
    return s == Slot::main ? v.connected_implement : s == Slot::header ? v.fh_connected_implement : v.loader_implement;
  }

  // gtest builds a new fixture for each test, so no body or joint carries over from one test to
  // the next. The raw pointers the helpers return belong to objects in this engine's scene and
  // must not be kept beyond the test.
  engine::Engine engine;
  test::TestImplementHost* host = nullptr;
};

// Runs one full cycle per hitch type: find, connect, freeze, thaw, release. The harvester_hitch
// and trailer_RGN rows expect no joint, yet their connect must still succeed and fill the main
// slot, so an empty set of joints does not mean that nothing is hitched.
TEST_F(HitchingTest, EachHitchTypeJoinsWithItsJointAndReleasesClean) {
  struct Case {
    HitchType type;
    Made joint;
    Slot slot;
    bool loader;  // the vehicle carries a front loader
  } cases[] = {
      {HitchType::tongue, Made::CJ, Slot::main, false},
      {HitchType::threept_2, Made::HJ, Slot::main, false},
      {HitchType::threept_3, Made::HJ, Slot::main, false},
      {HitchType::header, Made::FJ, Slot::main, false},
      {HitchType::semi, Made::CJ, Slot::main, false},
      {HitchType::gooseneck, Made::CJ, Slot::main, false},
      {HitchType::skidsteer, Made::FJ, Slot::main, false},
      {HitchType::tractor_loader, Made::FJ, Slot::loader, true},
      {HitchType::harvester_hitch, Made::none, Slot::main, false},
      {HitchType::belly_hitch, Made::FJ2, Slot::main, false},
      {HitchType::sled_hitch, Made::CJ, Slot::main, false},
      {HitchType::snow_plow_large_hitch, Made::FJ2, Slot::main, false},
      {HitchType::snow_plow_small_hitch, Made::FJ2, Slot::main, false},
      {HitchType::snow_plow_truck_hitch, Made::FJ2, Slot::main, false},
      {HitchType::wheel_loader, Made::FJ, Slot::main, false},
      {HitchType::forage_harvester, Made::FJ, Slot::header, false},
      {HitchType::trailer_RGN, Made::none, Slot::main, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(HitchTypeName(c.type)));
    // Earlier pairs stay in the scene after their row. Moving 50 m along x for each row keeps them
    // out of reach of the search and clear of the new bodies.
    x += 50;
    VehicleHitches* v = Vehicle({c.type});
    v->transform().SetPosition({x, 0, 0});
    // Both flags are set before the connect. They go with the two rows whose implement does not
    // land in the main slot: tractor_loader fills the loader slot and forage_harvester the header
    // slot.
    v->loader_attached = c.loader;
    v->is_forage_harvester = c.type == HitchType::forage_harvester;
    Step();
    // The offset is about 0.36 m long (the root of 0.09 + 0.04): near enough to be found, but not
    // zero, so every type has to cope with hitch points that do not coincide.
    ImplementController* ic = Implement(c.type, v->hitches[0]->position() + Vector3(0.3f, 0, -0.2f));
    Step();
    ASSERT_EQ(v->FindImplement(), ic);
    ASSERT_TRUE(v->ConnectImplement(*ic, false));
    EXPECT_EQ(JointOf(*v), c.joint);
    EXPECT_EQ(SlotOf(*v, c.slot).get(), ic);
    EXPECT_TRUE(ic->is_connected);
    EXPECT_EQ(ic->connected_vehicle.get(), v);
    auto* ibody = ic->GetComponent<engine::RigidBody>();
    EXPECT_TRUE(v->rb->is_kinematic() && ibody->is_kinematic()) << "frozen while the joint takes hold";
    // The cast drops any fraction of a frame, and the three extra frames make up for it and for
    // the frame in which the freeze ends. A quotient of 12.5 would give 12 + 3 = 15 frames, safely
    // past the end.
    Step(static_cast<int>(VehicleHitches::kFreezeSeconds / kDt) + 3);
    EXPECT_FALSE(v->rb->is_kinematic());
    EXPECT_FALSE(ibody->is_kinematic());
    EXPECT_EQ(v->FindImplement(), nullptr) << "the slot is taken";

    EXPECT_EQ(v->DisconnectImplement(false), ic);
    // The joints and links are read one frame after the release, so a removal that completes
    // within that frame still counts.
    Step();
    EXPECT_EQ(JointOf(*v), Made::none);
    // Needed besides the JointOf check, which also answers `none` when two joints remain and does
    // not look at HJ2.
    EXPECT_FALSE(v->CJ || v->HJ || v->HJ2 || v->FJ || v->FJ2);
    EXPECT_FALSE(SlotOf(*v, c.slot));
    EXPECT_FALSE(ic->is_connected);
    EXPECT_FALSE(ic->connected_vehicle);
    EXPECT_FALSE(ibody->is_kinematic());
  }
}

TEST_F(HitchingTest, TheDrawbarJointHoldsTheHitchPointsTogether) {
  VehicleHitches* v = Vehicle({HitchType::tongue});
  Step();
  ImplementController* ic = Implement(HitchType::tongue, v->hitches[0]->position() + Vector3(0, 0, -0.5f));
  Step();
  ASSERT_TRUE(v->ConnectImplement(*ic, false));
  ASSERT_TRUE(v->CJ);
  // A locked linear axis keeps the points together, while two angular axes swing freely and the
  // third is held within 10. Together they let the drawbar turn behind the vehicle without rolling
  // over.
  EXPECT_EQ(v->CJ->linear_motion(0), engine::JointMotion::Locked);
  EXPECT_EQ(v->CJ->angular_motion(0), engine::JointMotion::Free);
  EXPECT_EQ(v->CJ->angular_motion(1), engine::JointMotion::Free);
  EXPECT_EQ(v->CJ->angular_motion(2), engine::JointMotion::Limited);
  EXPECT_FLOAT_EQ(v->CJ->angular_z_limit(), 10);
  // A joint cannot move kinematic bodies, so the 0.5 m gap closes only after the freeze. The 2 s
  // run covers the freeze and the pull that follows it.
  Step(100);
  // Neither body was moved: the joint pulled the two hitch points together.
  EXPECT_LT(Vector3::Distance(v->hitches[0]->position(), ic->hitch->position()), 0.05f);
}

// With tongue at 0 and 2 the answer is 2. The fallback 0 is a usable index that points at a hitch
// of another type, while a vehicle without hitches gives -1, so a caller has to check for a
// negative result before indexing.
TEST_F(HitchingTest, TheLastHitchOfTheTypeIsUsedAndHitchZeroWhenNoneMatches) {
  VehicleHitches* v = Vehicle({HitchType::tongue, HitchType::threept_2, HitchType::tongue});
  EXPECT_EQ(v->HitchFor(HitchType::tongue), 2);
  EXPECT_EQ(v->HitchFor(HitchType::threept_2), 1);
  EXPECT_EQ(v->HitchFor(HitchType::header), 0);
  EXPECT_EQ(Vehicle({})->HitchFor(HitchType::tongue), -1);
}

TEST_F(HitchingTest, SearchFindsAnImplementOnlyStrictlyWithinReach) {
  VehicleHitches* v = Vehicle({HitchType::tongue});
  Step();
  const Vector3 at = v->hitches[0]->position();
  // At 0.1 m this one is much nearer than the tongue implement, so a search that took the nearest
  // first and compared types afterwards would miss the right one.
  ImplementController* wrong_type = Implement(HitchType::threept_2, at + Vector3(0.1f, 0, 0));
  ImplementController* far = Implement(HitchType::tongue, at + Vector3(0.95f, 0, 0));
  // Held where they are put: their boxes overlap.
  for (ImplementController* ic : {wrong_type, far}) ic->GetComponent<engine::RigidBody>()->SetKinematic(true);
  Step();
  EXPECT_EQ(v->FindImplement(), nullptr) << "0.95 m is not within reach, and the near one needs another hitch";
  // Moving the root carries the hitch point along, from 0.95 m to 0.93 m. The two checks together
  // place the limit above 0.93 and no higher than 0.95.
  far->transform().SetPosition(far->transform().position() - Vector3(0.02f, 0, 0));
  Step();

  EXPECT_EQ(v->FindImplement(), far);
  EXPECT_EQ(v->nearby_implement.get(), far);
}

TEST_F(HitchingTest, AVehicleWithoutHitchesIgnoresBoth) {
  VehicleHitches* v = Vehicle({});
  // Placed where Vehicle() would have put its first hitch, so distance cannot be the reason for
  // the refusal.
  ImplementController* ic = Implement(HitchType::tongue, {0, 0.5f, -1});
  Step();
  EXPECT_FALSE(v->ConnectImplement(*ic, false));
  EXPECT_EQ(v->DisconnectImplement(false), nullptr);
  EXPECT_FALSE(ic->is_connected);
}

// A refused connect returns false and must leave both sides as they were: `a` keeps its first
// implement, b's slot stays empty and the second implement stays unconnected. b's own drawbar is
// free, so its refusal rests on the state of the implement.
TEST_F(HitchingTest, AnImplementOnOneVehicleOrATakenSlotIsRefused) {
  VehicleHitches* a = Vehicle({HitchType::tongue});
  VehicleHitches* b = Vehicle({HitchType::tongue});
  b->transform().SetPosition({20, 0, 0});
  Step();
  ImplementController* first = Implement(HitchType::tongue, a->hitches[0]->position());
  ImplementController* second = Implement(HitchType::tongue, a->hitches[0]->position() + Vector3(5, 0, 0));
  Step();
  ASSERT_TRUE(a->ConnectImplement(*first, false));
  EXPECT_FALSE(b->ConnectImplement(*first, false)) << "it hangs on a";
  EXPECT_FALSE(a->ConnectImplement(*second, false)) << "a's drawbar is taken";
  EXPECT_EQ(a->connected_implement.get(), first);
  EXPECT_FALSE(b->connected_implement);
  EXPECT_FALSE(second->is_connected);
}

// The vehicle's body takes part in both freezes. If the second one noted the already frozen body
// as kinematic and put that state back at its end, the vehicle would stay frozen for good.
TEST_F(HitchingTest, ASecondHitchWithinTheFreezeLeavesNoBodyKinematic) {
  VehicleHitches* v = Vehicle({HitchType::tongue, HitchType::tractor_loader});
  v->loader_attached = true;
  Step();
  ImplementController* cart = Implement(HitchType::tongue, v->hitches[0]->position());
  ImplementController* tool = Implement(HitchType::tractor_loader, v->hitches[1]->position());
  Step();
  ASSERT_TRUE(v->ConnectImplement(*cart, false));
  Step(5);  // 0.1 s: the first freeze still holds
  ASSERT_TRUE(v->ConnectImplement(*tool, false));
  // Counted from the second connect, so both freezes have run out by the time the bodies are read.
  Step(static_cast<int>(VehicleHitches::kFreezeSeconds / kDt) + 3);
  EXPECT_FALSE(v->rb->is_kinematic());
  EXPECT_FALSE(cart->GetComponent<engine::RigidBody>()->is_kinematic());
  EXPECT_FALSE(tool->GetComponent<engine::RigidBody>()->is_kinematic());
}

TEST_F(HitchingTest, UnhitchingWithinTheFreezeFreesTheBody) {
  VehicleHitches* v = Vehicle({HitchType::tongue});
  Step();
  ImplementController* cart = Implement(HitchType::tongue, v->hitches[0]->position());
  Step();
  ASSERT_TRUE(v->ConnectImplement(*cart, false));
  // After 0.04 s the freeze is still on. The cart leaves its slot before the freeze would have
  // ended, so a thaw that reached the body only through the slot would miss it.
  Step(2);
  ASSERT_EQ(v->DisconnectImplement(false), cart);
  Step(20);
  EXPECT_FALSE(cart->GetComponent<engine::RigidBody>()->is_kinematic());
  EXPECT_FALSE(v->rb->is_kinematic());
}

// The rows differ in the joint field they use. A tongue takes CJ, so the tool's FJ survives the
// release. A skidsteer implement takes FJ just as the loader tool does, so its release empties
// that field, while loader_implement still names the tool.
TEST_F(HitchingTest, UnhitchingTheMainImplementKeepsTheLoaderToolsJoint) {
  struct Case {
    HitchType first;
    bool keeps_tool_joint;
  } cases[] = {{HitchType::tongue, true}, {HitchType::skidsteer, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(HitchTypeName(c.first)));
    VehicleHitches* v = Vehicle({c.first, HitchType::tractor_loader});
    v->loader_attached = true;
    Step();
    ImplementController* tool = Implement(HitchType::tractor_loader, v->hitches[1]->position());
    ImplementController* main = Implement(c.first, v->hitches[0]->position());
    Step();
    ASSERT_TRUE(v->ConnectImplement(*tool, false));
    ASSERT_TRUE(v->FJ);
    ASSERT_TRUE(v->ConnectImplement(*main, false));
    Step(20);
    EXPECT_EQ(v->DisconnectImplement(false), main) << "the main implement goes first";
    Step();
    EXPECT_EQ(static_cast<bool>(v->FJ), c.keeps_tool_joint);
    EXPECT_EQ(v->loader_implement.get(), tool);
  }
}

TEST_F(HitchingTest, AHeavyHeaderDragsTheFeederOfALightVehicleUntilReleased) {
  VehicleHitches* v = Vehicle({HitchType::header}, 7000);
  engine::SceneObject* feeder = engine.scene().CreateObject("Feeder", &v->transform());
  // The feeder has a body of its own under the vehicle, and the drag is changed on that body, not
  // on the vehicle's.
  v->Feeder = Body(*feeder, 500);
  Step();
  ImplementController* header = Implement(HitchType::header, v->hitches[0]->position(), 3000);
  Step();
  ASSERT_TRUE(v->ConnectImplement(*header, false));
  // Read without a step in between: the drag changes inside the connect call, and below it is back
  // as soon as the release returns.
  EXPECT_FLOAT_EQ(v->Feeder->drag(), VehicleHitches::kHeavyHeaderDrag);
  Step(20);
  v->DisconnectImplement(false);
  EXPECT_FLOAT_EQ(v->Feeder->drag(), VehicleHitches::kFeederDrag);
}

TEST_F(HitchingTest, AThreePointHitchForcesTheLiftOutAndRaisesItAfterTheFreeze) {
  VehicleHitches* v = Vehicle({HitchType::threept_3});
  engine::SceneObject* lift = engine.scene().CreateObject("Lift", &v->transform());
  engine::SceneObject* arm = engine.scene().CreateObject("Arm", &lift->transform());
  auto* hc = lift->AddComponent<HydraulicController>();
  hc->transforms = {arm->transform()};
  hc->in_angles = {{30, 0, 0}};
  hc->out_angles = {{0, 0, 0}};
  hc->speed = {2};
  v->HydraulicA = hc;
  v->threept_top_base = engine.scene().CreateObject("TopBase", &v->transform())->transform();
  v->threept_top_base->SetLocalPosition({0, 1.2f, -0.5f});
  v->threept_top_end = engine.scene().CreateObject("TopEnd", &v->threept_top_base->object().transform())->transform();
  Step();
  // Set 0.2 m off to show the snap: unlike a drawbar, which lets its joint close the gap, a
  // three-point hitch moves the implement during the connect.
  ImplementController* ic = Implement(HitchType::threept_3, v->hitches[0]->position() + Vector3(0.2f, 0, 0));
  ic->threept_top = engine.scene().CreateObject("Top", &ic->transform())->transform();
  // This is 0.8 m straight above the implement's hitch point, which lies at local (0, 0, 1.5). The
  // connect must bring threept_top_end to this place.
  ic->threept_top->SetLocalPosition({0, 0.8f, 1.5f});
  Step();
  ASSERT_TRUE(v->ConnectImplement(*ic, false));
  EXPECT_TRUE(hc->go_out);
  EXPECT_LT(Vector3::Distance(ic->hitch->position(), v->hitches[0]->position()), 1e-4f) << "snapped onto the hitch";
  EXPECT_TRUE(v->HJ2) << "the top link";
  EXPECT_LT(Vector3::Distance(v->threept_top_end->position(), ic->threept_top->position()), 1e-4f);
  // go_in is expected only now: the lift stays commanded out while the bodies are frozen and is
  // raised once they can move.
  Step(static_cast<int>(VehicleHitches::kFreezeSeconds / kDt) + 3);
  EXPECT_TRUE(hc->go_in);
  EXPECT_FALSE(hc->go_out);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The stiffness follows connected_trailer while the gooseneck stays hitched. Without a deck all
// three angular axes are limited, and with one the first two become free and the third stays
// limited. Each state is read a frame after its cause, so the joint must be brought up to date
// between frames, not just at the connect.
TEST_F(HitchingTest, ALowboyGooseneckStiffensUntilADeckIsHitchedBehindIt) {
  VehicleHitches* truck = Vehicle({HitchType::semi});
  Step();
  ImplementController* gooseneck = Implement(HitchType::semi, truck->hitches[0]->position());
  gooseneck->wagon_hitch = engine.scene().CreateObject("lowboy_hitch", &gooseneck->transform())->transform();
  // Far from the gooseneck on purpose: the link to the deck is set by hand below, so no search or
  // distance plays a part.
  ImplementController* deck = Implement(HitchType::trailer_RGN, {30, 0, 30});
  Step();
  ASSERT_TRUE(truck->ConnectImplement(*gooseneck, false));
  Step();
  ASSERT_TRUE(truck->CJ);
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(truck->CJ->angular_motion(axis), engine::JointMotion::Limited);
  EXPECT_FLOAT_EQ(truck->CJ->angular_z_limit(), 0);
  gooseneck->connected_trailer = deck;  // a deck rides behind it
  Step();
  EXPECT_EQ(truck->CJ->angular_motion(0), engine::JointMotion::Free);
  EXPECT_EQ(truck->CJ->angular_motion(1), engine::JointMotion::Free);
  EXPECT_EQ(truck->CJ->angular_motion(2), engine::JointMotion::Limited);
}

}  // namespace
}  // namespace game
