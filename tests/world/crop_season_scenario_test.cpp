// A season of the real game scene, headless at a high day speed: corn sown in the planting window
// grows on the tiles' worker threads, ripens in month 9, shows ripe in the field texture, and dies
// standing in the new year.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/engine.h"
#include "platform/display/display.h"
#include "platform/random/random.h"
#include "support/build_assets.h"
#include "support/temp_data_folder.h"
#include "world/game_world.h"

namespace game::test {
namespace {

using L = FieldLayer;

// The first 8 × 8 block of field ground on the tile, scanning from its middle.
std::optional<CellCoord> FieldBlock(const FieldController& tile) {
  for (int x = 100; x < 240; x += 8)
    for (int z = 100; z < 240; z += 8) {
      bool all = true;
      for (int i = 0; i < 8 && all; ++i)
        for (int j = 0; j < 8 && all; ++j) all = tile.cells.growth_data(x + i, z + j, L::ground_type) == 2;
      if (all) return CellCoord{x, z};
    }
  return std::nullopt;
}

TEST(CropSeasonScenarioTest, SownCornGrowsRipensInMonthNineAndDiesInTheNewYear) {
  test_support::TempDataFolder data;
  engine::Engine engine;
  engine.SetDataFolder(data.Path());
  engine.random().Seed(11);
  engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
  engine.RegisterScene(kGameSceneName,
                       [](engine::Scene& scene) { BuildGameScene(scene, {test_support::BuildAssetsDir(), 1920}); });
  engine.LoadScene(kGameSceneName);
  engine.Step(1.0f / 30);
  auto* level = engine.scene().FindWithTag(kLevelControllerTag)->GetComponent<LevelController>();
  StartNewGame(*level, 2000);
  const NimbrelMobileWeatherSystem_C& clock = *level->weather;
  FieldController& tile = *level->FieldControllers[1].get();  // owned, sown with wheat
  ASSERT_TRUE(tile.start_finished);
  // Stand over the tile, so that its texture is repainted every period.
  level->PlayerCamera->transform().SetPosition({tile.map_offset.x + 128, 30, tile.map_offset.y + 128});

  const std::optional<CellCoord> block = FieldBlock(tile);
  ASSERT_TRUE(block);
  const FieldTrigger box{{tile.map_offset.x + block->x + 3.5f, 0, tile.map_offset.y + block->z + 3.5f}, {4, 1, 4}, 0};
  const auto each_cell = [&](auto&& check) {
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) check(block->x + i, block->z + j);
  };

  // Frames as a player's machine runs them: a pass ends within its frame (a millisecond or so of
  // a frame's 33), however fast the test steps.
  int frames = 0;
  const auto step_until = [&](auto&& done) {
    while (!done() && frames < 20000) {
      engine.Step(1.0f / 30);
      ++frames;
      while (tile.growth_pass_running() || tile.texture_pass_running()) std::this_thread::yield();
    }
    ASSERT_LT(frames, 20000);
  };
  step_until([&] { return tile.can_plant_corn; });
  EXPECT_EQ(clock.monthCounter, 2);
  EXPECT_EQ(clock.dayCounter, 2);
  tile.FieldAction(FieldActionType::cultivate, CropType::none, box);
  EXPECT_EQ(tile.FieldAction(FieldActionType::plant, CropType::corn, box).x, 64);

  // Through the summer the corn grows by the timer's passes, a stage at a time: the stage it
  // stands at as each month ends.
  std::map<int, int> stage_at_month_end;
  step_until([&] {
    if (clock.monthCounter == 9) return true;
    int stage = 4;
    each_cell([&](int x, int z) {
      EXPECT_EQ(tile.cells.foliage_type(x, z), CropType::corn);
      stage = std::min<int>(stage, tile.cells.growth_data(x, z, L::growth_stage));
    });
    stage_at_month_end[clock.monthCounter] = stage;
    return false;
  });
  int last_stage = 0;
  for (const auto& [month, stage] : stage_at_month_end) {
    EXPECT_GE(stage, last_stage) << "month " << month;
    last_stage = stage;
  }
  EXPECT_EQ(stage_at_month_end.size(), 7u);
  EXPECT_EQ(stage_at_month_end[2], 0);
  EXPECT_GE(last_stage, 1);
  EXPECT_LT(last_stage, 4) << "not ripe by growth alone in this season";
  EXPECT_FALSE(tile.can_plant_corn);

  // Month 9 forces it ripe, with the yield cut to the share grown.
  step_until([&] { return clock.monthCounter == 10; });
  each_cell([&](int x, int z) {
    EXPECT_EQ(tile.cells.growth_data(x, z, L::growth_stage), 4);
    EXPECT_EQ(tile.cells.growth_data(x, z, L::growth_percentage), 1001);
    EXPECT_LE(tile.cells.growth_data(x, z, L::yield), 150);
  });
  // The texture shows it ripe: red and green 0.
  const std::uint64_t uploads = tile.texture2->apply_count();
  step_until([&] { return tile.texture2->apply_count() > uploads + 1; });
  each_cell([&](int x, int z) {
    const engine::Color32 t = tile.texture2->GetPixel(x, z);
    EXPECT_EQ(t.r, 0);
    EXPECT_EQ(t.g, 0);
  });

  // Winter brings snow outside the buildings; the corn left standing dies on new year's day.
  step_until([&] { return clock.monthCounter == 12; });
  EXPECT_GT(tile.cells.growth_data(block->x, block->z, L::moisture), 40);
  step_until([&] { return clock.monthCounter == 1 && clock.dayCounter == 2; });
  each_cell([&](int x, int z) {
    EXPECT_EQ(tile.cells.foliage_type(x, z), CropType::harvested);
    EXPECT_EQ(tile.cells.growth_data(x, z, L::growth_time), 0);
  });
  std::string why;
  EXPECT_TRUE(tile.validate(&why)) << why;
}

}  // namespace
}  // namespace game::test
