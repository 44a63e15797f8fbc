// The farm's planes as the scene builds them: hidden at start, and every path they may be given
// (each flyover path, each field's crop-dusting path) flown to its end with their own tuning.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "fields/crop_duster.h"
#include "fields/field_controller.h"
#include "game_fixture.h"
#include "platform/core/scene.h"
#include "world/farm_planes.h"
#include "world/game_world.h"

namespace game::test {
namespace {

// Simulated time per engine step, so 30 steps make one second in every loop below.
constexpr float kDt = 1.0f / 30;

// Seconds the plane needs to fly `path` to its end at `speed`, straight from point to point.
float PathSeconds(const engine::Transform& path, float speed) {
  float length = 0;
  for (int k = 1; k < path.child_count(); ++k)
    length += engine::Vector3::Distance(path.GetChild(k - 1)->position(), path.GetChild(k)->position());
  return length / speed;
}

TEST(FarmPlanes, BothPlanesAreHiddenAtTheStartAndLinkedFromTheLevel) {
  GameFixture g;
  ASSERT_TRUE(g.level->CropDusterPlane);
  ASSERT_TRUE(g.level->CropDusterPlaneFlyover);
  EXPECT_FALSE(g.level->CropDusterPlane->shown());
  EXPECT_FALSE(g.level->CropDusterPlaneFlyover->shown());
  EXPECT_FALSE(g.level->CropDusterPlane->flyover_only);
  EXPECT_TRUE(g.level->CropDusterPlaneFlyover->flyover_only);
  ASSERT_TRUE(g.level->PlaneFlyoverPoints);
  EXPECT_GE(g.level->PlaneFlyoverPoints->child_count(), 2);
  int dusted = 0;
  // Each tile adds 1 when it exists and has a crop-dusting path, otherwise 0; the null test comes
  // first so an empty slot is never read. The total must be above zero because the crop-dusting
  // test further down skips tiles without a path, and with none at all it would pass without
  // flying anything.
  for (const auto& tile : g.level->FieldControllers) dusted += tile && tile->crop_dusting_points;
  EXPECT_GT(dusted, 0);
}

TEST(FarmPlanes, ANewGameWaitsItsFirstFlyoverInterval) {
  GameFixture g;
  StartNewGame(*g.level, 1);
  // Both ends of the interval are allowed. The step after these checks shows that a timer still
  // running does not bring the plane out on the first frame.
  EXPECT_GE(g.level->CropDusterPlaneFlyoverTimer, LevelController::kFirstFlyoverMin);
  EXPECT_LE(g.level->CropDusterPlaneFlyoverTimer, LevelController::kFirstFlyoverMax);
  g.engine.Step(kDt);
  EXPECT_FALSE(g.level->CropDusterPlaneFlyover->shown());
}

// One plane of the scene's tuning flies `path` in a scene of its own; the time it took, or -1 when
// it had not hidden after three times the straight path's time and a minute.
float FlyAlone(const PlaneTuning& tuning, bool flyover_only,
               const std::function<engine::Transform&(engine::Scene&)>& make_path, bool dusting) {
  engine::Engine engine;
  CropDuster& plane = AddPlane(engine.scene(), "Plane", tuning, flyover_only, nullptr);
  engine::Transform& path = make_path(engine.scene());
  // A dusting flight is set up by hand: the plane stands on point 0, is turned to point 1 and has
  // index 1 as its next target, so the path needs at least two points. A flyover goes through
  // StartFlyover instead. Should that leave the plane hidden, the loop below never runs and the
  // result is 0, which the callers reject just as they reject -1.
  if (dusting) {
    plane.points = path;
    plane.body().SetPosition(path.GetChild(0)->position());
    plane.body().LookAt(*path.GetChild(1));
    plane.current_point_index = 1;
    plane.Show(true);
  } else {
    EXPECT_TRUE(plane.StartFlyover(path));
  }
  // A path of 20 straight seconds gets 3 * 20 + 60 = 120 seconds. The added minute matters for
  // short paths, where turning can take longer than the straight flight.
  const float limit = 3 * PathSeconds(path, tuning.fly_velocity) + 60;
  float t = 0;
  for (; plane.shown() && t < limit; t += kDt) engine.Step(kDt);
  if (plane.shown()) return -1;
  // Hiding alone does not prove the path was flown; the plane must also have been heading for the
  // last point when it hid.
  EXPECT_EQ(plane.current_point_index, path.child_count() - 1);
  return t;
}

TEST(FarmPlanes, EveryFlyoverPathIsFlownToItsEnd) {
  const FarmMap& map = TheFarmMap();
  engine::Engine probe;
  // This engine serves only to count the paths. Each flight builds them again in its own scene,
  // since a transform belongs to the engine that holds it.
  const int paths = AddFlyoverPaths(probe.scene(), map).child_count();
  for (int i = 0; i < paths; ++i) {
    SCOPED_TRACE(i);
    const float t = FlyAlone(kFlyoverTuning, true,
                             [&](engine::Scene& scene) -> engine::Transform& {
                               return *AddFlyoverPaths(scene, map).GetChild(i);
                             },
                             false);
    EXPECT_GT(t, 0) << "the plane circled without reaching the path's end";
  }
}

TEST(FarmPlanes, EveryFieldsCropDustingPathIsFlownToItsEnd) {
  GameFixture g;
  for (int n = 0; n < kFieldTiles; ++n) {
    const FieldController* tile = g.level->FieldControllers[static_cast<std::size_t>(n)].get();
    if (!tile || !tile->crop_dusting_points) continue;
    SCOPED_TRACE(n);
    const engine::Transform& points = *tile->crop_dusting_points;
    ASSERT_GE(points.child_count(), 2);
    const float t = FlyAlone(kCropDusterTuning, false,
                             [&](engine::Scene& scene) -> engine::Transform& {
                               // The points belong to the fixture's scene, so their positions are
                               // copied into the scene of the flight. They are created in index
                               // order because the child index is the order of flight.
                               engine::Transform& copy = scene.CreateObject("Path")->transform();
                               for (int k = 0; k < points.child_count(); ++k)
                                 scene.CreateObject(fmt::format("P{}", k), &copy)
                                     ->transform()
                                     .SetPosition(points.GetChild(k)->position());
                               return copy;
                             },
                             true);
    EXPECT_GT(t, 0) << "the plane circled without reaching the path's end";
  }
}

TEST(FarmPlanes, AHiredFlightSpraysAnOwnedFieldAndPaysForIt) {
  GameFixture g;
  StartNewGame(*g.level, 1);
  int owned = -1;
  // Stops at the first tile that is owned, has a field and has a path; owned stays -1 when there
  // is none, and the assertion below then ends the test before the index is used.
  for (int n = 0; n < kFieldTiles && owned < 0; ++n) {
    const FieldController* tile = g.level->FieldControllers[static_cast<std::size_t>(n)].get();
    if (tile && tile->is_purchased && !tile->no_field && tile->crop_dusting_points) owned = n;
  }
  ASSERT_GE(owned, 0) << "a new game owns a field";
  // Read before hiring, so that the fee is part of the difference checked at the end.
  const double money = g.level->PlayerMoney;
  ASSERT_TRUE(g.level->HireCropDuster(owned));
  CropDuster& plane = *g.level->CropDusterPlane;
  // At most 18000 steps, which is 600 simulated seconds, so a plane that never hides fails the
  // next check instead of hanging the test.
  for (int i = 0; i < 30 * 600 && plane.shown(); ++i) g.engine.Step(kDt);
  EXPECT_FALSE(plane.shown());
  EXPECT_GT(plane.cells_sprayed, 1000);
  // The tolerance grows with the number of cells, as rounding does when a price is added many
  // times: 5000 cells allow a difference of 0.005.
  EXPECT_NEAR(plane.money_spent, plane.cells_sprayed * CropDuster::kCellPrice, 1e-6 * plane.cells_sprayed);
  EXPECT_NEAR(g.level->PlayerMoney, money - LevelController::kCropDusterFee - plane.money_spent, 1e-3);
}

}  // namespace
}  // namespace game::test
