// The level's planes: the flyover timer and its launch along a random path, and the crop-duster
// hire with its fee.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fields/crop_duster.h"
#include "fields/field_controller.h"
#include "level/level_fixture.h"

namespace game::test {
namespace {

// Sets up a flyover plane, a plane for hire and three flyover paths of three points each, all tied
// to the level's fields; field tiles are added by the tests that need them. Both planes begin on
// inactive objects, and a launch shows up in `shown()`, the plane's `points` and its position. A
// flyover comes from the level's timer while frames run or from a direct `StartPlaneFlyover`, a
// hire from `HireCropDuster`, which also touches `PlayerMoney`.
struct PlanesFixture : LevelFixture {
  CropDuster* flyover = nullptr;
  CropDuster* duster = nullptr;
  std::vector<engine::Transform*> paths;

  PlanesFixture() {
    engine::Scene& scene = engine.scene();
    flyover = AddPlane("Flyover", true);
    duster = AddPlane("Duster", false);
    level->CropDusterPlaneFlyover = flyover;
    level->CropDusterPlane = duster;
    engine::Transform& root = scene.CreateObject("PlaneFlyoverPoints")->transform();
    level->PlaneFlyoverPoints = root;
    for (int i = 0; i < 3; ++i) {
      engine::Transform& path = scene.CreateObject("Path" + std::to_string(i), &root)->transform();
      // Child 0 is where a flyover starts. The x of 10, 110 or 210 keeps the starts of the three
      // paths apart.
      for (int k = 0; k < 3; ++k)
        scene.CreateObject("P", &path)->transform().SetPosition({100.0f * i + 10, 120, 300.0f * k + 10});
      paths.push_back(&path);
    }
    Step();
  }
  CropDuster* AddPlane(const char* name, bool flyover_only) {
    engine::SceneObject* o = engine.scene().CreateObject(name);
    // Inactive before the component is added, so the plane is hidden until a launch shows it.
    o->SetActive(false);
    auto* plane = o->AddComponent<CropDuster>();
    plane->fly_velocity = 45;
    plane->turn_velocity = 1.5f;
    plane->turn_dist = 30;
    plane->flyover_only = flyover_only;
    return plane;
  }
  // A field tile in slot `n` whose crop-dusting path has `points` points (none: no path).
  FieldController* Tile(int n, int points) {
    engine::Scene& scene = engine.scene();
    engine::SceneObject* o = scene.CreateObject("Tile" + std::to_string(n));
    o->SetActive(false);  // no assets: the tile never starts
    auto* tile = o->AddComponent<FieldController>();
    // Without points `crop_dusting_points` stays unset, the case a hire must refuse.
    if (points > 0) {
      engine::Transform& path = scene.CreateObject("Dusting", &o->transform())->transform();
      for (int k = 0; k < points; ++k) scene.CreateObject("P", &path)->transform().SetPosition({10.0f * k, 5, 20});
      tile->crop_dusting_points = path;
    }
    // `n` is used as an index unchecked, so it must be a real slot; a hire counts 16 as out of
    // range.
    level->FieldControllers[static_cast<std::size_t>(n)] = tile;
    return tile;
  }
};

TEST(FlyoverTimer, FallsByFrameTimeButLaunchesNothingBeforeAGameIsLoaded) {
  PlanesFixture f;
  f.level->CropDusterPlaneFlyoverTimer = 0.25f;
  f.Step(10);
  // Ten frames of 0.1 s take off 1 s: the timer runs on to -0.75 and isn't reset while no launch
  // is allowed.
  EXPECT_NEAR(f.level->CropDusterPlaneFlyoverTimer, 0.25f - 1.0f, 1e-4f);
  EXPECT_FALSE(f.flyover->shown());
}

TEST(FlyoverTimer, AtZeroOnceLoadedItSendsThePlaneAlongARandomPathAndWaits9000Seconds) {
  PlanesFixture f;
  f.level->game_loaded = true;
  // 0.15 falls to 0.05, then to -0.05, so the second frame launches.
  f.level->CropDusterPlaneFlyoverTimer = 0.15f;
  f.Step();
  EXPECT_FALSE(f.flyover->shown()) << "0.05 s still to go";
  f.Step();
  ASSERT_TRUE(f.flyover->shown());
  EXPECT_EQ(f.level->CropDusterPlaneFlyoverTimer, LevelController::kFlyoverInterval);
  ASSERT_TRUE(f.flyover->points);
  const engine::Transform* path = f.flyover->points.get();
  EXPECT_NE(std::find(f.paths.begin(), f.paths.end(), path), f.paths.end());
  // Set off from the first point (it may have flown this frame already).
  EXPECT_LE(engine::Vector3::Distance(f.flyover->body().position(), path->GetChild(0)->position()), 45 * 0.1f + 1e-3f);
  EXPECT_LE(f.flyover->current_point_index, 1);
  EXPECT_FALSE(f.duster->shown()) << "the hired plane stays where it is";
  f.Step(10);
  // The wide tolerance is for float rounding: near 9000 neighbouring floats lie about 0.001 apart,
  // and ten subtractions add up their errors.
  EXPECT_NEAR(f.level->CropDusterPlaneFlyoverTimer, LevelController::kFlyoverInterval - 1.0f, 1e-2f);
}

TEST(FlyoverTimer, EveryPathIsChosenAndAStartWithoutPathsOrPlaneIsRefused) {
  PlanesFixture f;
  std::set<const engine::Transform*> chosen;
  // With three equally likely paths, the chance that 60 draws miss a given one is (2/3)^60, about
  // 3 in 10^11. No frame runs in between, so the plane is still exactly on point 0.
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(f.level->StartPlaneFlyover());
    const engine::Transform* path = f.flyover->points.get();
    ASSERT_TRUE(path);
    EXPECT_EQ(f.flyover->current_point_index, 0);
    EXPECT_EQ(f.flyover->body().position(), path->GetChild(0)->position());
    chosen.insert(path);
  }
  EXPECT_EQ(chosen.size(), f.paths.size());

  f.level->PlaneFlyoverPoints = nullptr;
  f.level->CropDusterPlaneFlyoverTimer = 3;
  EXPECT_FALSE(f.level->StartPlaneFlyover());
  EXPECT_EQ(f.level->CropDusterPlaneFlyoverTimer, LevelController::kFlyoverInterval) << "tried again only later";
}

TEST(FlyoverTimer, TheFirstIntervalIsRandomFrom180To2700Seconds) {
  PlanesFixture f;
  std::set<float> seen;
  for (int i = 0; i < 200; ++i) {
    f.level->ScheduleFirstFlyover();
    const float t = f.level->CropDusterPlaneFlyoverTimer;
    EXPECT_GE(t, LevelController::kFirstFlyoverMin);
    EXPECT_LE(t, LevelController::kFirstFlyoverMax);
    seen.insert(t);
  }
  // Not 200, since random floats may repeat; a fixed first interval would leave just one value.
  EXPECT_GT(seen.size(), 150u);
}

TEST(CropDusterHire, TakesTheFeeOnlyFromMoneyAboveIt) {
  struct Case {
    double money, after;
  };
  // The fee is 2000 and is taken only above that: 2001 leaves 1, while exactly 2000 stays whole.
  // The hire goes ahead in each row, paid or not.
  const Case cases[] = {{2000, 2000}, {2001, 1}, {5000, 3000}, {100, 100}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    PlanesFixture f;
    FieldController* tile = f.Tile(6, 4);
    f.level->PlayerMoney = c.money;
    ASSERT_TRUE(f.level->HireCropDuster(6));
    EXPECT_DOUBLE_EQ(f.level->PlayerMoney, c.after);
    EXPECT_TRUE(f.duster->shown());
    EXPECT_EQ(f.duster->FC.get(), tile);
    EXPECT_EQ(f.duster->points.get(), tile->crop_dusting_points.get());
    // The hired plane is put on point 0 and heads for point 1, whereas a flyover starts with index
    // 0.
    EXPECT_EQ(f.duster->current_point_index, 1);
    EXPECT_EQ(f.duster->body().position(), tile->crop_dusting_points->GetChild(0)->position());
    EXPECT_FALSE(f.flyover->shown());
  }
}

TEST(CropDusterHire, AHireWhileFlyingRestartsOverTheNewTileAndChargesAgain) {
  PlanesFixture f;
  f.Tile(2, 3);
  FieldController* second = f.Tile(9, 5);
  f.level->PlayerMoney = 10000;
  ASSERT_TRUE(f.level->HireCropDuster(2));
  f.Step(5);
  ASSERT_TRUE(f.level->HireCropDuster(9));
  EXPECT_EQ(f.duster->FC.get(), second);
  EXPECT_EQ(f.duster->current_point_index, 1);
  EXPECT_DOUBLE_EQ(f.level->PlayerMoney, 6000);
}

TEST(CropDusterHire, IsRefusedWithNothingTakenForABadTileOrATileWithoutAPath) {
  PlanesFixture f;
  f.Tile(3, 0);
  f.level->PlayerMoney = 5000;
  for (const int field : {-1, 16, 3, 4}) {  // out of range, out of range, no path, no tile
    SCOPED_TRACE(field);
    EXPECT_FALSE(f.level->HireCropDuster(field));
    EXPECT_DOUBLE_EQ(f.level->PlayerMoney, 5000);
    EXPECT_FALSE(f.duster->shown());
  }
  // This tile has a path, so the missing plane is the only ground for the refusal.
  f.Tile(5, 2);
  f.level->CropDusterPlane = nullptr;
  EXPECT_FALSE(f.level->HireCropDuster(5));
  EXPECT_DOUBLE_EQ(f.level->PlayerMoney, 5000);
}

}  // namespace
}  // namespace game::test
