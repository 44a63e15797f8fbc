// The farm's implements on its machines, on the physics: a grain cart towed round a circle and
// backed up, a three-point cultivator raised and lowered, a folding one folded and unfolded, a
// cart left on a slope.
#include <gtest/gtest.h>

#include <algorithm>

#include "vehicles/hydraulic_controller.h"
#include "vehicles/hydraulic_implement.h"
#include "world/hitch_world.h"

namespace game {
namespace {

using engine::Vector3;
using test::Drive;
using test::HitchWorld;

constexpr int kDrawbar = 1;   // the tractors' hitches: the lift's, then the drawbar
constexpr int kThreePoint = 0;

// World-space distance between the machine's hitch point and the implement's own, so 0 means they
// coincide. The index must exist in `hitches`, since it is not checked.
float Gap(const VehicleHitches& v, int hitch, const ImplementController& ic) {
  return Vector3::Distance(v.hitches[static_cast<std::size_t>(hitch)]->position(), ic.hitch->position());
}

TEST(HitchingScenario, AGrainCartTowedRoundACircleAndBackedUpStaysOnTheDrawbar) {
  HitchWorld world;
  VehicleParent* tractor = world.Machine("Vehicles/Tractor_Large_4WD");
  VehicleHitches& hitches = HitchWorld::HitchesOf(*tractor);
  // The gap is in the tractor's frame: the cart's hitch point starts 0.4 m behind the drawbar, so
  // a gap under 0.05 m after connecting can only come from the joint pulling the two together.
  ImplementController* cart = world.ImplementAt("Implements/Grain_Cart", *tractor, kDrawbar, {0, 0, -0.4f});
  ASSERT_EQ(hitches.FindImplement(), cart);
  ASSERT_TRUE(hitches.ConnectImplement(*cart, false));
  world.Run(2, Drive(0), tractor);
  EXPECT_LT(Gap(hitches, kDrawbar, *cart), 0.05f) << "the joint drew the hitch points together";
  const Vector3 cart_start = cart->transform().position();
  float worst_gap = 0, turned = 0, last_heading = tractor->transform().euler_angles().y;
  // Stepped by hand instead of through Run so that the gap and heading are sampled every step; a
  // brief separation in mid-turn would be lost if only the end were checked.
  for (int i = 0; i < 2000; ++i) {  // 40 s, watching the hitch
    Drive(0.6f, 0.6f)(*tractor);
    world.engine.Step(HitchWorld::kDt);
    worst_gap = std::max(worst_gap, Gap(hitches, kDrawbar, *cart));
    const float heading = tractor->transform().euler_angles().y;
    float d = heading - last_heading;
    // Headings wrap at 360, so the difference is brought back into -180..180. Going from 359 to 1
    // gives -358, which becomes +2. Without this, each crossing would cancel a whole turn and the
    // sum would never pass 360.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    turned += d;
    last_heading = heading;
  }
  EXPECT_GT(std::abs(turned), 360.0f) << "the tractor drove round";
  EXPECT_LT(worst_gap, 0.15f) << "the cart's hitch point stays on the drawbar";
  EXPECT_GT(Vector3::Distance(cart->transform().position(), cart_start), 5.0f);
  EXPECT_GT(cart->transform().up().y, 0.95f) << "the cart stays on its wheels";
  EXPECT_TRUE(cart->is_connected);

  // Straighten out, stop, then back up: the cart goes backwards with the tractor.
  world.Run(8, Drive(0.5f, 0), tractor);
  // The same third input first brakes the tractor and then, held on, drives it backwards. These 4
  // s take up the stopping, so the distance below is measured from a cart that has lost its
  // forward motion.
  world.Run(4, Drive(0, 0, 1), tractor);
  const Vector3 before = cart->transform().position();
  // Fixed before reversing, so the dot product counts only travel along the tractor's heading at
  // that moment; a cart swinging sideways adds nothing.
  const Vector3 backwards = -tractor->transform().forward();
  world.Run(6, Drive(0, 0, 1), tractor);
  EXPECT_GT(Vector3::Dot(cart->transform().position() - before, backwards), 1.0f);
  EXPECT_LT(Gap(hitches, kDrawbar, *cart), 0.15f);
}

TEST(HitchingScenario, AThreePointCultivatorIsRaisedAndLoweredByTheTractorsLift) {
  HitchWorld world;
  VehicleParent* tractor = world.Machine("Vehicles/Tractor_Mid_2WD");
  VehicleHitches& hitches = HitchWorld::HitchesOf(*tractor);
  auto* cultivator = static_cast<HydraulicImplement*>(
      world.ImplementAt("Implements/Cultivator_3pt", *tractor, kThreePoint, {0, 0, -0.3f}));
  ASSERT_EQ(hitches.FindImplement(), cultivator);
  ASSERT_TRUE(hitches.ConnectImplement(*cultivator, false));
  world.Run(2, Drive(0), tractor);
  // Taken once hitched and settled, so raising and lowering are both compared with the height on
  // the lowered lift, not with the free-standing one.
  const float ground_height = cultivator->hitch->position().y;
  ASSERT_TRUE(cultivator->show_raise);
  EXPECT_FALSE(cultivator->raise);

  cultivator->Action2();  // raise
  world.Run(4, Drive(0), tractor);
  EXPECT_TRUE(cultivator->raised);
  EXPECT_GT(cultivator->hitch->position().y, ground_height + 0.3f);
  // With the implement's point over 0.3 m up and the gap under 0.1 m, the tractor's own hitch must
  // be more than 0.2 m above the starting height: the lift moved it, not the implement alone.
  EXPECT_LT(Gap(hitches, kThreePoint, *cultivator), 0.1f);
  EXPECT_FALSE(cultivator->show_activate) << "no work while lifted";

  cultivator->Action2();  // lower
  world.Run(4, Drive(0), tractor);
  EXPECT_TRUE(cultivator->lowered);
  EXPECT_NEAR(cultivator->hitch->position().y, ground_height, 0.1f);
  EXPECT_TRUE(cultivator->show_activate);
  cultivator->Action3();
  world.Run(1, Drive(0), tractor);
  EXPECT_TRUE(cultivator->is_active);
  // The flag alone would not prove work; the counter shows the tick ran repeatedly within the
  // second.
  EXPECT_GT(cultivator->work_steps, 5) << "its work tick runs while it works";
}

TEST(HitchingScenario, AFoldingCultivatorFoldsAndUnfoldsItsWings) {
  HitchWorld world;
  VehicleParent* tractor = world.Machine("Vehicles/Tractor_Large_4WD");
  VehicleHitches& hitches = HitchWorld::HitchesOf(*tractor);
  auto* cultivator = static_cast<HydraulicImplement*>(
      world.ImplementAt("Implements/Cultivator_Folding_3pt", *tractor, kThreePoint, {0, 0, -0.3f}));
  ASSERT_TRUE(hitches.ConnectImplement(*cultivator, false));
  world.Run(1, Drive(0), tractor);
  HydraulicController& wings = *cultivator->hcWings;
  EXPECT_TRUE(cultivator->folded) << "built folded for the road";
  EXPECT_FALSE(cultivator->show_activate);
  ASSERT_TRUE(cultivator->show_fold);

  cultivator->Action1();  // unfold
  world.Run(4, Drive(0), tractor);
  EXPECT_TRUE(cultivator->unfolded);
  // Unfolded is the wing's identity local rotation, so this checks that the part really moved, not
  // just that the flag changed.
  EXPECT_LT(engine::Quaternion::Angle(wings.transforms[0]->local_rotation(), engine::Quaternion::Identity()), 5.0f);
  EXPECT_TRUE(cultivator->show_activate);

  cultivator->Action3();
  world.Run(0.2f, Drive(0), tractor);
  ASSERT_TRUE(cultivator->is_active);
  EXPECT_FALSE(cultivator->show_fold) << "no folding while it works";
  // Action3 toggles, so this press stops the work; folding is not offered until then.
  cultivator->Action3();
  world.Run(0.2f, Drive(0), tractor);
  cultivator->Action1();  // fold
  world.Run(4, Drive(0), tractor);
  EXPECT_TRUE(cultivator->folded);
  EXPECT_FALSE(cultivator->show_activate);
}

TEST(HitchingScenario, ACartUnhitchedOnASlopeStaysPut) {
  HitchWorld world(8);
  VehicleParent* tractor = world.Machine("Vehicles/Tractor_Large_4WD");
  VehicleHitches& hitches = HitchWorld::HitchesOf(*tractor);
  ImplementController* cart = world.ImplementAt("Implements/Grain_Cart", *tractor, kDrawbar, {0, 0, -0.3f});
  ASSERT_TRUE(hitches.ConnectImplement(*cart, false));
  world.Run(3, Drive(0), tractor);
  ASSERT_EQ(hitches.DisconnectImplement(false), cart);
  world.Run(2, Drive(0), tractor);
  // Sampled 2 s after release so that settling onto the jack is not counted as rolling.
  const Vector3 parked = cart->transform().position();
  world.Run(10, Drive(0), tractor);
  EXPECT_LT(Vector3::Distance(cart->transform().position(), parked), 0.2f);
  // The body is still simulated, so the cart holds on the 8 degree slope without being frozen in
  // place.
  EXPECT_FALSE(cart->GetComponent<engine::RigidBody>()->is_kinematic());
  EXPECT_FALSE(cart->is_connected);
  EXPECT_NEAR(cart->jack->local_position().y, cart->jack_down, 0.01f) << "the jack is down";
}

}  // namespace
}  // namespace game
