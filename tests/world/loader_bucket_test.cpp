// The front loaders of the machine templates worked through their axes: the skid steer's loader
// lifts and tilts its bucket within its joints' limits, a bucket held level and driven forward
// scoops while a tipped one dumps, an unhitched bucket no longer moves with the machine, and the
// tractor's loader is an option fitted through its equipment options.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/virtual_input.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/bucket_controller.h"
#include "vehicles/equipment_options.h"
#include "vehicles/loader_controller.h"
#include "vehicles/vehicle_controller.h"
#include "world/hitch_world.h"

namespace game::test {
namespace {

class LoaderBucketTest : public ::testing::Test {
 protected:
  // The skid steer with its bucket hitched, seated (its loader reads the axes).
  void SetUp() override {
    vp = world.Machine("Vehicles/SkidSteer_Loader");
    ASSERT_NE(vp, nullptr);
    vc = vp->GetComponent<VehicleController>();
    loader = vp->GetComponentInChildren<LoaderController>();
    ASSERT_NE(loader, nullptr);
    VehicleHitches& hitches = HitchWorld::HitchesOf(*vp);
    ic = world.ImplementAt("Implements/Bucket_SkidSteer", *vp, 0, {0, 0, 0.3f});
    bucket = ic->GetComponent<BucketController>();
    ASSERT_NE(bucket, nullptr);
    vc->is_driving = true;
    ASSERT_EQ(hitches.FindImplement(), ic);
    ASSERT_TRUE(hitches.ConnectImplement(*ic, false));
    Settle(1);
  }

  void Axes(float x, float y) {
    engine::VirtualInput& input = engine::VirtualInput::Of(world.engine);
    input.SetAxis(engine::axis::kLoaderX, x);
    input.SetAxis(engine::axis::kLoaderY, y);
  }
  void Settle(float seconds) { world.Run(seconds, Drive(0), vp); }
  // Tilts (x) or lifts (y) until the commanded angle stops moving or `seconds` pass.
  // The axes are applied to the joints at the frame after they moved the angles.
  void Hold(float x, float y, float seconds) {
    Axes(x, y);
    Settle(seconds);
    Axes(0, 0);
    Settle(HitchWorld::kDt);
  }

  HitchWorld world;
  VehicleParent* vp = nullptr;
  VehicleController* vc = nullptr;
  LoaderController* loader = nullptr;
  ImplementController* ic = nullptr;
  BucketController* bucket = nullptr;
};

TEST_F(LoaderBucketTest, AxesDriveTheJointsWithinTheirLimits) {
  engine::HingeJoint& arms = *loader->loader_arms_joint;
  engine::HingeJoint& carrier = *loader->bucket_attacher_joint;
  EXPECT_EQ(loader->connected_implement(), ic);
  struct Case {
    const char* what;
    float x, y, seconds;
    float loader_angle, bucket_angle;  // commanded, after the hold
  } cases[] = {
      {"a dead-zone axis moves nothing", 0.05f, -0.05f, 1, 0, 0},
      {"lift for 1 s at half axis", 0, 0.5f, 1, 0.5f * 25, 0},
      {"lift far past the top stops at the limit", 0, 1, 10, 55, 0},
      {"tilt far past its limit stops there", 1, 0, 10, 55, 90},
      {"everything back down to the lower limits", -1, -1, 10, -10, -45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hold(c.x, c.y, c.seconds);
    EXPECT_NEAR(loader->loader_angle, c.loader_angle, 0.6f);
    EXPECT_NEAR(loader->bucket_angle, c.bucket_angle, 0.6f);
    EXPECT_GE(loader->loader_angle, arms.min_limit());
    EXPECT_LE(loader->loader_angle, arms.max_limit());
    EXPECT_EQ(arms.spring().target_position, loader->loader_angle) << "the spring takes the angle";
    EXPECT_EQ(carrier.spring().target_position, loader->bucket_angle);
  }
  // Pushed past a limit from outside, the angle is clamped back at the next frame.
  loader->loader_angle = 200;
  loader->bucket_angle = -200;
  Settle(0.05f);
  EXPECT_EQ(loader->loader_angle, arms.max_limit());
  EXPECT_EQ(loader->bucket_angle, carrier.min_limit());
}

TEST_F(LoaderBucketTest, TheJointsFollowTheCommandAndTheBucketTilts) {
  const float level_tilt = bucket->bucket_angle;
  EXPECT_NEAR(level_tilt, 90, 5) << "a bucket on the ground lies level";
  Hold(0, 1, 1.2f);  // arms up about 30 degrees
  Settle(2);
  EXPECT_NEAR(loader->loader_arms_joint->angle(), loader->loader_angle, 3);
  const float lifted_tilt = bucket->bucket_angle;
  EXPECT_LT(lifted_tilt, level_tilt - 15) << "raised arms tip the bucket back";
  Hold(1, 0, 1.5f);  // lip down
  Settle(2);
  EXPECT_NEAR(loader->bucket_attacher_joint->angle(), loader->bucket_angle, 3);
  EXPECT_GT(bucket->bucket_angle, lifted_tilt + 30);
}

TEST_F(LoaderBucketTest, ALoadedBucketTippedPastTheDumpAngleDumps) {
  bucket->bucket_fill = 300;
  Hold(0, 1, 1);
  Settle(1);
  EXPECT_FALSE(bucket->dumping);
  EXPECT_FALSE(bucket->particles_playing);
  Hold(1, 0, 3);  // lip down to the limit: well past 110 degrees from up
  Settle(1);
  EXPECT_GT(bucket->bucket_angle, BucketController::kDumpAngle);
  EXPECT_TRUE(bucket->dumping);
  EXPECT_TRUE(bucket->particles_playing);
  // An empty bucket tipped the same way does not dump.
  bucket->bucket_fill = 0;
  Settle(0.1f);
  EXPECT_FALSE(bucket->dumping);
  EXPECT_EQ(ic->storage, 0) << "the implement's load follows the bucket's";
}

TEST_F(LoaderBucketTest, ALevelBucketDrivenForwardScoopsAndStopsWhenFull) {
  EXPECT_FALSE(bucket->ReceiveManure(10)) << "standing still";
  world.Run(2, Drive(0.6f), vp);
  ASSERT_TRUE(bucket->moving_fwd) << bucket->bucket_speed;
  ASSERT_GT(bucket->bucket_angle, 80);
  ASSERT_LT(bucket->bucket_angle, 110);
  const float dirt = ic->dirt_level();
  EXPECT_TRUE(bucket->ReceiveManure(10));
  EXPECT_EQ(bucket->bucket_fill, 10);
  EXPECT_GT(ic->dirt_level(), dirt);
  bucket->bucket_fill = bucket->bucket_size - 4;
  EXPECT_TRUE(bucket->ReceiveManure(10));
  EXPECT_EQ(bucket->bucket_fill, bucket->bucket_size) << "capped at its size";
  EXPECT_FALSE(bucket->ReceiveManure(10)) << "full";
}

TEST_F(LoaderBucketTest, AnUnhitchedBucketForgetsTheMachinesBody) {
  EXPECT_EQ(bucket->bucket_rb.get(), vp->rb.get());
  ASSERT_EQ(HitchWorld::HitchesOf(*vp).DisconnectImplement(false), ic);
  EXPECT_EQ(bucket->bucket_rb.get(), ic->GetComponent<engine::RigidBody>());
  // Backing away, then driving on: the bucket left standing neither moves nor scoops.
  world.Run(2, Drive(0, 0, 0.6f), vp);
  world.Run(2, Drive(0.6f), vp);
  EXPECT_FALSE(bucket->moving_fwd);
  EXPECT_FALSE(bucket->ReceiveManure(10));
}

TEST(TractorLoaderTest, TheFrontLoaderIsAnEquipmentOption) {
  HitchWorld world;
  VehicleParent* vp = world.Machine("Vehicles/Tractor_Mid_2WD");
  ASSERT_NE(vp, nullptr);
  auto* loader = vp->GetComponentInChildren<LoaderController>(true);
  ASSERT_NE(loader, nullptr);
  EXPECT_FALSE(loader->object().active_in_hierarchy()) << "bought without it";
  VehicleHitches& hitches = HitchWorld::HitchesOf(*vp);
  const int loader_hitch = hitches.HitchFor(HitchType::tractor_loader);
  ImplementController* ic = world.ImplementAt("Implements/Bucket_Loader", *vp, loader_hitch, {0, 0, 0.3f});
  EXPECT_EQ(hitches.FindImplement(), nullptr) << "no loader, no loader tool";

  vp->GetComponent<EquipmentOptions>()->SetLoader(true);
  world.Run(1, Drive(0), vp);
  EXPECT_TRUE(loader->object().active_in_hierarchy());
  ASSERT_EQ(hitches.FindImplement(), ic);
  ASSERT_TRUE(hitches.ConnectImplement(*ic, false));
  EXPECT_EQ(hitches.loader_implement.get(), ic);
  EXPECT_EQ(loader->connected_implement(), ic);
  vp->GetComponent<VehicleController>()->is_driving = true;
  engine::VirtualInput::Of(world.engine).SetAxis(engine::axis::kLoaderY, 1);
  world.Run(1, Drive(0), vp);
  engine::VirtualInput::Of(world.engine).SetAxis(engine::axis::kLoaderY, 0);
  world.Run(2, Drive(0), vp);
  EXPECT_NEAR(loader->loader_angle, 20, 1);
  EXPECT_NEAR(loader->loader_arms_joint->angle(), 20, 3);
}

}  // namespace
}  // namespace game::test
