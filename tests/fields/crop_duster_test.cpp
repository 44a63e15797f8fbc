// The small plane: its path from start to hiding, its bank and engine-sound rules, and the hired
// plane's spraying with the payment for every sprayed cell.
#include <gtest/gtest.h>

#include <vector>

#include "field_fixture.h"
#include "fields/crop_duster.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"

namespace game::test {
namespace {

using engine::Vector3;

// The level's money as the plane pays from it.
class TestMoney final : public engine::Component, public CropDusterHost {
 public:
  double money = 0;
  int refused = 0;
  bool SubtractMoney(double amount) override {
    // The comparison is strict: an amount equal to the whole balance is refused, and so is NaN. A
    // refusal leaves the balance as it was.
    if (!(amount < money)) {
      ++refused;
      return false;
    }
    money -= amount;
    return true;
  }
};

constexpr float kDt = 0.02f;

// A tile, a hidden plane with its propeller and spray box, and an empty path that the tile uses
// for crop dusting. The test adds the points first and then starts the plane, since a path without
// points is refused.
struct PlaneFixture {
  explicit PlaneFixture(const TileSetup& setup = {}) : field(setup) {
    engine::Scene& scene = field.engine.scene();
    money = field.host->object().AddComponent<TestMoney>();
    money->money = 1000;
    engine::SceneObject* o = scene.CreateObject("Plane");
    o->SetActive(false);
    plane = o->AddComponent<CropDuster>();
    plane->fly_velocity = 40;
    plane->turn_velocity = 2;
    plane->rotate_speed = 40;
    plane->turn_dist = 10;
    engine::SceneObject* prop = scene.CreateObject("Prop", &o->transform());
    plane->prop = prop->transform();
    engine::SceneObject* spray = scene.CreateObject("Spray", &o->transform());
    box = spray->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    plane->trig = *box;
    path = &scene.CreateObject("Path")->transform();
    field.tile->crop_dusting_points = *path;
  }

  // A point of the path at tile metres (x, z), `y` up.
  void Point(float x, float z, float y = 5) {
    // Points become children of the path in the order of the calls, and that order is the flight
    // order. The last child is therefore the end of the flight.
    engine::SceneObject* p = field.engine.scene().CreateObject("P", path);
    p->transform().SetPosition(field.World(x, z, y));
  }
  // A failed ASSERT here leaves only this method, not the test that called it, so the test goes on
  // with a plane that never started.
  void Hire() {
    ASSERT_TRUE(plane->StartDusting(*field.tile));
    plane->Show(true);
  }
  // Frames until the plane hides, at most `limit`; the plane's distances to the last point at the
  // start of each frame.
  std::vector<float> FlyUntilHidden(int limit) {
    std::vector<float> to_last;
    const engine::Transform* last = path->GetChild(path->child_count() - 1);
    for (int i = 0; i < limit && plane->shown(); ++i) {
      // The distance is taken before the step, so the last entry is where the plane stood when the
      // frame that hid it began.
      to_last.push_back(Vector3::Distance(plane->body().position(), last->position()));
      field.engine.Step(kDt);
    }
    return to_last;
  }
  int Fertilized(std::uint16_t level) const {
    int n = 0;
    for (int x = 0; x < kTileCells; ++x)
      for (int z = 0; z < kTileCells; ++z) n += field.Get(x, z, FieldLayer::fertilized) == level;
    return n;
  }

  FieldFixture field;
  TestMoney* money = nullptr;
  CropDuster* plane = nullptr;
  engine::BoxCollider* box = nullptr;
  engine::Transform* path = nullptr;
};

// The result is a bare sign: 1 for a target to the right, -1 to the left, 0 straight ahead or
// straight behind. Height does not count, as (1, 5, 1) shows, nor does the length of the target
// vector.
TEST(CropDusterRules, AngleDirTellsTheSideOfTheTarget) {
  struct Case {
    Vector3 fwd, target;
    float expect;
  };
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Right(), 1},   {Vector3::Forward(), Vector3::Left(), -1},
      {Vector3::Forward(), {1, 5, 1}, 1},          {Vector3::Forward(), Vector3::Forward() * 3, 0},
      {Vector3::Forward(), Vector3::Back(), 0},    {Vector3::Right(), Vector3::Back(), 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CropDuster::AngleDir(c.fwd, c.target, Vector3::Up()), c.expect) << c.target.x << " " << c.target.z;
}

// Local pitch runs from 0 to 360 degrees, with nose up in the upper half. Each degree shifts the
// target by 0.01, up to 25 degrees: 10 gives 1.1, and 350, which is 10 degrees of climb, gives
// 0.9. The value 180 still counts as nose down, 181 as nose up.
TEST(CropDusterRules, EngineSoundTargetByLocalPitch) {
  const std::pair<float, float> cases[] = {{0, 1.0f},    {10, 1.1f},  {25, 1.25f}, {30, 1.25f}, {180, 1.25f},
                                           {350, 0.9f},  {335, 0.75f}, {330, 0.75f}, {181, 0.75f}};
  for (const auto& [pitch, target] : cases) EXPECT_FLOAT_EQ(CropDuster::EngineTargetPitch(pitch), target) << pitch;
}

TEST(CropDusterFlight, TwoPointPathStartsOnTheFirstHeadingForTheSecondAndHidesWithinTurnDistOfIt) {
  PlaneFixture f;
  f.field.tile->is_purchased = false;
  f.Point(20, 20);
  f.Point(120, 20);
  f.Hire();
  EXPECT_EQ(f.plane->current_point_index, 1);
  EXPECT_EQ(f.plane->body().position(), f.field.World(20, 20, 5));
  EXPECT_NEAR(Vector3::Angle(f.plane->body().forward(), Vector3::Right()), 0, 0.01f);

  const std::vector<float> to_last = f.FlyUntilHidden(1000);
  ASSERT_FALSE(f.plane->shown()) << "the plane never reached its last point";
  ASSERT_GE(to_last.size(), 2u);
  EXPECT_LT(to_last.back(), f.plane->turn_dist) << "it hid on the frame it came within turn_dist";
  EXPECT_GE(to_last[to_last.size() - 2], f.plane->turn_dist) << "and not before";
  // 90 m at 40 m/s.
  EXPECT_NEAR(static_cast<float>(to_last.size()) * kDt, 90.0f / 40, 2 * kDt);
  EXPECT_EQ(f.plane->current_point_index, 1);
  EXPECT_EQ(f.money->money, 1000) << "a tile not owned sprays nothing and costs nothing";
  EXPECT_EQ(f.plane->cells_sprayed, 0);
  EXPECT_FALSE(f.plane->plumes_playing);

  const Vector3 stopped = f.plane->body().position();
  f.field.engine.Step(kDt);
  EXPECT_EQ(f.plane->body().position(), stopped) << "hidden, the plane stands still";
}

TEST(CropDusterFlight, AFlyoverStartsOnItsFirstPointAtIndexZeroAndTakesTheNextOnTheFirstFrame) {
  PlaneFixture f;
  f.plane->flyover_only = true;
  f.Point(20, 20, 100);
  f.Point(20, 200, 100);
  f.Point(200, 200, 100);
  ASSERT_TRUE(f.plane->StartFlyover(*f.path));
  EXPECT_TRUE(f.plane->shown());
  EXPECT_EQ(f.plane->current_point_index, 0);
  EXPECT_EQ(f.plane->body().position(), f.field.World(20, 20, 100));
  // At index 0 the plane stands on its own target, well within turn_dist, so the first step
  // already moves on to point 1.
  f.field.engine.Step(kDt);
  EXPECT_EQ(f.plane->current_point_index, 1);
  f.FlyUntilHidden(5000);
  EXPECT_FALSE(f.plane->shown());
  EXPECT_EQ(f.plane->current_point_index, 2);
  EXPECT_EQ(f.Fertilized(10), 0) << "the flyover plane sprays nothing";
  EXPECT_EQ(f.money->money, 1000);
}

TEST(CropDusterFlight, APathPassingItsLastPointEarlyIsFlownWhole) {
  PlaneFixture f;
  // A loop: out and back to where it began.
  f.Point(20, 20, 100);
  f.Point(200, 20, 100);
  f.Point(200, 200, 100);
  // This end lies 5 m from the start, inside the turn_dist of 10. A check of the distance to the
  // last point alone, without the index, would end the flight on its first frame.
  f.Point(25, 20, 100);
  f.plane->flyover_only = true;
  ASSERT_TRUE(f.plane->StartFlyover(*f.path));
  f.field.engine.Step(kDt);
  EXPECT_TRUE(f.plane->shown()) << "starting beside the last point does not end the flight";
  f.FlyUntilHidden(5000);
  EXPECT_EQ(f.plane->current_point_index, 3);
}

TEST(CropDusterFlight, PathsWithoutPointsAreRefusedAndAOnePointPathEndsAtOnce) {
  PlaneFixture f;
  EXPECT_FALSE(f.plane->StartDusting(*f.field.tile));
  EXPECT_FALSE(f.plane->StartFlyover(*f.path));
  EXPECT_FALSE(f.plane->shown());
  f.Point(50, 50);
  f.Hire();
  // The single point is both the start and the last point, so the index stays at 0 and the first
  // step finds the flight finished.
  EXPECT_EQ(f.plane->current_point_index, 0);
  f.field.engine.Step(kDt);
  EXPECT_FALSE(f.plane->shown());
}

TEST(CropDusterFlight, BanksIntoTheTurnAndSpinsItsPropeller) {
  PlaneFixture f;
  f.plane->flyover_only = true;
  f.Point(20, 20, 100);
  f.Point(20, 120, 100);
  f.Point(120, 200, 100);  // to the right of the first leg
  ASSERT_TRUE(f.plane->StartDusting(*f.field.tile));
  f.plane->Show(true);
  const engine::Quaternion prop_before = f.plane->prop->local_rotation();
  // In 20 frames of 0.02 s at 40 m/s the plane covers 16 m of a 100 m leg, so the bank has to show
  // well before the corner is reached.
  for (int i = 0; i < 20; ++i) f.field.engine.Step(kDt);
  // Rolled about its forward axis, by the rule's sign toward the next point.
  const float roll = engine::math::DeltaAngle(0, f.plane->body().euler_angles().z);
  EXPECT_GT(roll, 1);
  EXPECT_NEAR(engine::Quaternion::Angle(prop_before, f.plane->prop->local_rotation()), 160, 0.5f)
      << "500 degrees a second for 0.4 s: 200, which is 160 the other way round";
}

TEST(CropDusterFlight, TheEngineSoundFollowsTheClimbByHalfTheGapASecond) {
  PlaneFixture f;
  f.plane->flyover_only = true;
  f.Point(20, 20, 100);
  f.Point(220, 20, 140);  // climbing: nose up
  f.Hire();
  f.field.engine.Step(kDt);
  const float pitch = f.plane->body().local_euler_angles().x;
  ASSERT_GT(pitch, 300) << "nose up";
  const float target = CropDuster::EngineTargetPitch(pitch);
  EXPECT_LT(target, 1);
  // The sound starts at 1 and closes half the remaining gap per second. For a target of 0.9, one
  // frame of 0.02 s gives 1 - 0.1 * 0.01 = 0.999.
  EXPECT_NEAR(f.plane->engine_pitch, 1 + (target - 1) * kDt * 0.5f, 1e-5f);
}

// Cells (10..39, 50..59) of the tile lie under a box 29.5 by 9.5 m round (24.5, 54.5).
void OverThreeHundredCells(PlaneFixture& f) {
  // At zero speed the plane stays over the cells, and the second point, far to the north, keeps
  // the flight from ending at once as a one-point path would.
  f.plane->fly_velocity = 0;
  // Around (24.5, 54.5) the box spans 9.75 to 39.25 in x and 49.75 to 59.25 in z. That takes in 30
  // by 10 cells and leaves a quarter metre to spare on each side, so rounding cannot add or drop a
  // row.
  f.box->SetSize({29.5f, 1, 9.5f});
  f.Point(24.5f, 54.5f, 3);
  f.Point(24.5f, 200, 3);
  f.Hire();
  // Heading north, the box's x is world x.
  f.plane->body().SetRotation(engine::Quaternion::Identity());
}

TEST(CropDusterSpraying, EachSprayedCellCosts0point333AndIsSprayedOnce) {
  PlaneFixture f;
  OverThreeHundredCells(f);
  f.field.engine.Step(kDt);
  f.field.engine.Step(kDt);
  EXPECT_EQ(f.Fertilized(10), 300);
  EXPECT_EQ(f.plane->cells_sprayed, 300);
  // 300 cells at 0.333 each come to 99.9.
  EXPECT_NEAR(f.money->money, 1000 - 99.9, 1e-6);
  EXPECT_NEAR(f.plane->money_spent, 99.9, 1e-6);
  EXPECT_TRUE(f.plane->plumes_playing);
  for (int i = 0; i < 5; ++i) f.field.engine.Step(kDt);
  EXPECT_NEAR(f.money->money, 1000 - 99.9, 1e-6) << "cells already sprayed cost nothing again";
}

TEST(CropDusterSpraying, ThePlumesStopOnceNothingWasSprayedFor0point2Seconds) {
  PlaneFixture f;
  OverThreeHundredCells(f);
  f.field.engine.Step(kDt);
  ASSERT_EQ(f.plane->cells_sprayed, 300) << "all on the first frame";
  // Every later frame sprays nothing: the cells are sprayed already.
  int frames = 1;
  // The limit of 100 frames keeps the loop from running forever if the plumes never stop; the
  // check after it then fails.
  while (f.plane->plumes_playing && frames < 100) {
    f.field.engine.Step(kDt);
    ++frames;
  }
  EXPECT_FALSE(f.plane->plumes_playing);
  EXPECT_NEAR((frames - 1) * kDt, CropDuster::kPlumeTime, kDt + 1e-4f) << "frames with the plumes on";
}

TEST(CropDusterSpraying, MoneyThatDoesNotCoverTheCellsTakesNothingAndTheSprayingStands) {
  PlaneFixture f;
  f.money->money = 50;
  OverThreeHundredCells(f);
  f.field.engine.Step(kDt);
  f.field.engine.Step(kDt);
  EXPECT_EQ(f.Fertilized(10), 300);
  // The 50 would pay for 150 single cells at 0.333, so an untouched balance shows that the cells
  // of a frame are charged as one sum, which is taken whole or not at all.
  EXPECT_EQ(f.money->money, 50);
  EXPECT_GT(f.money->refused, 0);
  EXPECT_EQ(f.plane->money_spent, 0);
}

TEST(CropDusterSpraying, ATileNotOwnedIsNotSprayed) {
  PlaneFixture f;
  f.field.tile->is_purchased = false;
  OverThreeHundredCells(f);
  for (int i = 0; i < 5; ++i) f.field.engine.Step(kDt);
  EXPECT_EQ(f.Fertilized(10), 0);
  EXPECT_EQ(f.money->money, 1000);
  // No refusal means that the plane did not even ask for money, rather than asking and being
  // turned down.
  EXPECT_EQ(f.money->refused, 0);
  EXPECT_FALSE(f.plane->plumes_playing);
}

}  // namespace
}  // namespace game::test
