// The hydraulic part sets, the wagon tongue's steering and the wash hose.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "vehicles/equipment_identity.h"
#include "vehicles/hose_collision.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/wagon_tongue.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Works on a controller with a single moving part. Tests choose a starting end with ForceIn or
// ForceOut, set go_in and go_out directly, step the engine and then read the part's rotation, its
// progress or Reached().
class HydraulicsTest : public ::testing::Test {
 protected:
  // One part swinging from in (0, 0, 0) to out (0, 0, -90) at `rate` a second.
  HydraulicController* Wing(float rate, Vector3 in = {0, 0, 0}, Vector3 out = {0, 0, -90}) {
    engine::SceneObject* o = engine.scene().CreateObject("Wings");
    engine::SceneObject* part = engine.scene().CreateObject("Wing", &o->transform());
    auto* hc = o->AddComponent<HydraulicController>();
    // The lists run in parallel: index 0 of each describes the same part, so they must have the
    // same length.
    hc->transforms = {part->transform()};
    hc->in_angles = {in};
    hc->out_angles = {out};
    hc->speed = {rate};
    // One frame runs before a test gives its first command. The helper does not fill `progress`
    // itself, although tests read progress[0] straight afterwards.
    engine.Step(kDt);
    return hc;
  }
  // Compares rotations rather than Euler numbers, so -90 and 270 degrees about z count as the same
  // place.
  float PartAngleTo(const HydraulicController& hc, Vector3 euler) const {
    return Quaternion::Angle(hc.transforms[0]->local_rotation(), Quaternion::Euler(euler));
  }
  static constexpr float kDt = 0.02f;
  engine::Engine engine;
};

// Progress is measured toward the end that is commanded now. After ForceIn it reads 1; once go_out
// replaces go_in, nearly the same position reads close to 0, since one frame at rate 2 covers 2 *
// 0.02 = 0.04.
TEST_F(HydraulicsTest, ProgressRisesTowardTheCommandedEndAndCountsReachedNearIt) {
  HydraulicController* hc = Wing(2);
  hc->ForceIn();
  EXPECT_FLOAT_EQ(hc->progress[0], 1);
  hc->go_in = false;
  hc->go_out = true;
  engine.Step(kDt);
  // One frame covers 4 % of the way: progress near 0, not yet reached.
  EXPECT_NEAR(hc->progress[0], 0.04f, 0.01f);
  EXPECT_FALSE(hc->Reached());
  float last = hc->progress[0];
  for (int i = 0; i < 200; ++i) {
    engine.Step(kDt);
    // The small slack allows for float rounding while the part settles, where progress could
    // otherwise seem to step back.
    ASSERT_GE(hc->progress[0], last - 1e-5f) << "frame " << i;
    last = hc->progress[0];
  }
  EXPECT_TRUE(hc->Reached());
  EXPECT_LT(PartAngleTo(*hc, {0, 0, -90}), 0.5f);
}

TEST_F(HydraulicsTest, InWinsWhenBothDirectionsAreSet) {
  HydraulicController* hc = Wing(3);
  // Starting from out gives the in command the whole way to travel. If out won, the part would
  // stay at -90 and the angle check would fail.
  hc->ForceOut();
  hc->go_in = hc->go_out = true;
  for (int i = 0; i < 150; ++i) engine.Step(kDt);
  EXPECT_LT(PartAngleTo(*hc, {0, 0, 0}), 0.5f);
  EXPECT_TRUE(hc->Reached());
}

TEST_F(HydraulicsTest, NeitherDirectionHoldsThePartsStill) {
  HydraulicController* hc = Wing(3);
  hc->ForceOut();
  // Cleared after ForceOut, so that nothing it may have left in the flags can drive the part
  // during the 20 frames.
  hc->go_in = hc->go_out = false;
  const Quaternion before = hc->transforms[0]->local_rotation();
  for (int i = 0; i < 20; ++i) engine.Step(kDt);
  EXPECT_TRUE(Quaternion::ApproxEqual(hc->transforms[0]->local_rotation(), before));
}

TEST_F(HydraulicsTest, ARateThatCoversTheWayInOneFrameSnapsOntoTheTarget) {
  // 1000 * 0.02 is 20 times the whole way in one frame. The step has to stop at the target, or the
  // part would overshoot by many turns.
  HydraulicController* hc = Wing(1000);
  hc->go_out = true;
  engine.Step(kDt);
  EXPECT_FLOAT_EQ(hc->progress[0], 1);
  EXPECT_LT(PartAngleTo(*hc, {0, 0, -90}), 1e-3f);
}

// With no angle between the ends, progress as a share of the way would be 0 / 0. It must come out
// as 1, or such a part would keep Reached() false forever.
TEST_F(HydraulicsTest, EqualInAndOutRotationsCountAsReached) {
  HydraulicController* hc = Wing(2, {10, 0, 0}, {10, 0, 0});
  hc->go_out = true;
  for (int i = 0; i < 3; ++i) engine.Step(kDt);
  ASSERT_TRUE(std::isfinite(hc->progress[0]));
  EXPECT_FLOAT_EQ(hc->progress[0], 1);
  EXPECT_TRUE(hc->Reached());
}

TEST_F(HydraulicsTest, CylindersPointAtTheirPivots) {
  HydraulicController* hc = Wing(1);
  engine::SceneObject* cyl = engine.scene().CreateObject("Cylinder", &hc->transform());
  engine::SceneObject* pivot = engine.scene().CreateObject("Pivot", &hc->transform());
  // The pivot is 5 m away (3-4-5 triangle), so the unit direction is (0.6, 0, 0.8). Entry i of
  // `cylinder` aims at entry i of `pivot_lookat`.
  pivot->transform().SetLocalPosition({3, 0, 4});
  hc->cylinder = {cyl->transform()};
  hc->pivot_lookat = {pivot->transform()};
  engine.Step(kDt);
  const Vector3 f = cyl->transform().forward();
  EXPECT_NEAR(f.x, 0.6f, 1e-4f);
  EXPECT_NEAR(f.z, 0.8f, 1e-4f);
}

// A quaternion and its negation are the same rotation, but their dot product is -1, and a plain 2
// * acos(-1) would give 360 degrees instead of 0. The last row guards against that. The halfway
// row is 45 of 90 degrees, or 0.5.
TEST(HydraulicAngle, AngleAndProgressBetweenRotations) {
  const Quaternion in = Quaternion::Euler(0, 0, 0), out = Quaternion::Euler(0, 0, -90);
  struct Case {
    const char* what;
    Quaternion current;
    float progress_out;  // toward out, from in
  } cases[] = {
      {"at in", in, 0},
      {"halfway", Quaternion::Euler(0, 0, -45), 0.5f},
      {"at out", out, 1},
      {"the same rotation negated is the same place", Quaternion(-out.x, -out.y, -out.z, -out.w), 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(HydraulicController::Progress(in, out, c.current), c.progress_out, 1e-3f) << c.what;
  EXPECT_FLOAT_EQ(HydraulicController::AngleBetween(out, out), 0);
  EXPECT_NEAR(HydraulicController::AngleBetween(in, out), 90, 1e-3f);
}

// Steering is the tongue's angle over the full-lock angle, held within -1 and 1: 15 / 30 gives
// 0.5, and 45 / 30 = 1.5 is cut to 1. A tongue that is straight gives 0 even when the full-lock
// angle is 0.
TEST(WagonTongueSteer, SteeringInputByTongueAngle) {
  struct Case {
    float angle, max_angle, steer;
  } cases[] = {
      {0, 30, 0},    {15, 30, 0.5f}, {45, 30, 1},  {-45, 30, -1},
      {10, 0, 1},    {-10, 0, -1},   {0, 0, 0},  // no full-lock angle: full lock to the tongue's side
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(WagonTongue::SteerFor(c.angle, c.max_angle), c.steer) << c.angle << " / " << c.max_angle;
  // (1, 0, 1) is not of unit length, so the length must not affect the angle. The third argument
  // is the axis that settles the sign: a turn toward +x is positive.
  EXPECT_NEAR(WagonTongue::AngleSigned({0, 0, 1}, {1, 0, 1}, {0, 1, 0}), 45, 1e-4f);
  EXPECT_NEAR(WagonTongue::AngleSigned({0, 0, 1}, {-1, 0, 1}, {0, 1, 0}), -45, 1e-4f);
}

TEST(HoseWash, WaterTakesDirtOffTaggedEquipmentOnly) {
  engine::Engine engine;
  // Washing is scaled by the frame time, so a frame has to pass first to give delta_time a value.
  // With a zero dt the dirt check below would pass without any washing.
  engine.Step(0.1f);
  engine::SceneObject* hose = engine.scene().CreateObject("Hose");
  auto* water = hose->AddComponent<HoseCollision>();
  engine::SceneObject* implement = engine.scene().CreateObject("Plow");
  implement->SetTag("Implement");
  auto* ic = implement->AddComponent<ImplementController>();
  engine::SceneObject* part = engine.scene().CreateObject("Frame", &implement->transform());
  engine::SceneObject* untagged = engine.scene().CreateObject("Shed");
  // It has the same component as the plow and lacks just the tag, so the refusal can come from
  // nothing else.
  untagged->AddComponent<ImplementController>();
  // dirt_level() returns a reference, so this assignment writes into the implement.
  ic->dirt_level() = 0.5f;
  const float dt = engine.time().delta_time();
  ASSERT_GT(dt, 0);
  EXPECT_TRUE(water->OnHit(*part));  // a part of it: its root is washed
  EXPECT_NEAR(ic->dirt_level(), 0.5f - dt * HoseCollision::kWashRate, 1e-6f);
  EXPECT_FALSE(water->OnHit(*untagged));
}

}  // namespace
}  // namespace game
