// Seasons of the real game scene, headless at a high day speed, with the clock's scene values:
// every crop sown as its planting window opens grows on the tiles' worker threads and ripens by
// growth before month 9, the corn shows ripe in the field texture and dies standing in the new
// year, and winter wheat sown in the autumn lives through the new year and ripens the next summer.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "fields/crop_growth.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "world/game_fixture.h"

namespace game::test {
namespace {

using L = FieldLayer;

// Up to `count` separate 8 × 8 blocks of field ground on the tile, scanning from its middle.
std::vector<CellCoord> FieldBlocks(const FieldController& tile, std::size_t count) {
  std::vector<CellCoord> blocks;
  for (int x = 100; x < 240 && blocks.size() < count; x += 8)
    for (int z = 100; z < 240 && blocks.size() < count; z += 8) {
      bool all = true;
      for (int i = 0; i < 8 && all; ++i)
        for (int j = 0; j < 8 && all; ++j) all = tile.cells.growth_data(x + i, z + j, L::ground_type) == 2;
      if (all) blocks.push_back({x, z});
    }
  return blocks;
}

class CropSeasonScenarioTest : public ::testing::Test {
 protected:
  CropSeasonScenarioTest() : game(11), engine(game.engine), level(game.level) {
    StartNewGame(*level, 2000);
    clock = level->weather.get();
    tile = level->FieldControllers[1].get();  // owned, sown with wheat
    // Stand over the tile, so that its texture is repainted every period.
    level->PlayerCamera->transform().SetPosition({tile->map_offset.x + 128, 30, tile->map_offset.y + 128});
  }

  FieldTrigger Box(CellCoord block) const {
    return {{tile->map_offset.x + block.x + 3.5f, 0, tile->map_offset.y + block.z + 3.5f}, {4, 1, 4}, 0};
  }
  template <class Check>
  static void EachCell(CellCoord block, Check&& check) {
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) check(block.x + i, block.z + j);
  }
  int LowestStage(CellCoord block) const {
    int stage = 4;
    EachCell(block, [&](int x, int z) { stage = std::min<int>(stage, tile->cells.growth_data(x, z, L::growth_stage)); });
    return stage;
  }
  bool AllOf(CellCoord block, CropType crop) const {
    bool all = true;
    EachCell(block, [&](int x, int z) { all = all && tile->cells.foliage_type(x, z) == crop; });
    return all;
  }
  int Sow(CellCoord block, CropType crop) {
    tile->FieldAction(FieldActionType::cultivate, CropType::none, Box(block));
    return static_cast<int>(tile->FieldAction(FieldActionType::plant, crop, Box(block)).x);
  }

  // Frames as a player's machine runs them: a pass ends within its frame (a millisecond or so of
  // a frame's 33), however fast the test steps. `each` runs after every frame.
  template <class Done, class Each>
  void StepUntil(Done&& done, Each&& each) {
    while (!done() && frames < 40000) {
      engine.Step(1.0f / 30);
      ++frames;
      while (tile->growth_pass_running() || tile->texture_pass_running()) std::this_thread::yield();
      each();
    }
    ASSERT_LT(frames, 40000);
  }
  template <class Done>
  void StepUntil(Done&& done) {
    StepUntil(done, [] {});
  }
  bool At(int year, int month, int day) const {
    return clock->yearCounter == year && clock->monthCounter == month && clock->dayCounter == day;
  }

  GameFixture game;
  engine::Engine& engine;
  LevelController* level;
  const NimbrelMobileWeatherSystem_C* clock = nullptr;
  FieldController* tile = nullptr;
  int frames = 0;
};

TEST_F(CropSeasonScenarioTest, EachCropSownAsItsWindowOpensRipensByGrowthBeforeMonthNine) {
  ASSERT_TRUE(tile->start_finished);
  const std::vector<CellCoord> blocks = FieldBlocks(*tile, 5);
  ASSERT_EQ(blocks.size(), 5u);
  struct Sown {
    CropType crop;
    CellCoord block;
    int ripe_month = 0;   // the month in which the last cell of the block was ripe
    int last_stage = 0;   // to see the stage only ever rise
  };
  std::vector<Sown> sown = {{CropType::corn, blocks[0]},
                            {CropType::soybeans, blocks[1]},
                            {CropType::barley, blocks[2]},
                            {CropType::hay, blocks[3]},
                            {CropType::wheat, blocks[4]}};  // left as the new game sowed it
  ASSERT_TRUE(AllOf(blocks[4], CropType::wheat));

  StepUntil([&] { return tile->can_plant_corn; });
  EXPECT_TRUE(At(1, 2, 2)) << "the windows open on April's second day";
  for (Sown& s : sown)
    if (s.crop != CropType::wheat) { EXPECT_EQ(Sow(s.block, s.crop), 64) << CropTypeName(s.crop); }

  StepUntil([&] { return clock->monthCounter == 9; },
            [&] {
              for (Sown& s : sown) {
                ASSERT_TRUE(AllOf(s.block, s.crop)) << CropTypeName(s.crop);
                const int stage = LowestStage(s.block);
                EXPECT_GE(stage, s.last_stage) << CropTypeName(s.crop);
                s.last_stage = stage;
                if (!s.ripe_month && stage == GrowthOf(s.crop)->ripe_stage) s.ripe_month = clock->monthCounter;
              }
            });
  for (const Sown& s : sown) {
    SCOPED_TRACE(CropTypeName(s.crop));
    EXPECT_NE(s.ripe_month, 0) << "ripe by growth before month 9";
    EachCell(s.block, [&](int x, int z) {
      EXPECT_EQ(tile->cells.growth_data(x, z, L::growth_percentage), 1001);
      EXPECT_GT(tile->cells.growth_data(x, z, L::yield), 0);
    });
  }

  // The texture shows the ripe corn: red and green 0.
  const std::uint64_t uploads = tile->texture2->apply_count();
  StepUntil([&] { return tile->texture2->apply_count() > uploads + 1; });
  EachCell(blocks[0], [&](int x, int z) {
    const engine::Color32 t = tile->texture2->GetPixel(x, z);
    EXPECT_EQ(t.r, 0);
    EXPECT_EQ(t.g, 0);
  });

  // Winter brings snow outside the buildings; the corn left standing dies on new year's day.
  StepUntil([&] { return clock->monthCounter == 12; });
  EXPECT_GT(tile->cells.growth_data(blocks[0].x, blocks[0].z, L::moisture), 40);
  StepUntil([&] { return At(2, 1, 2); });
  EachCell(blocks[0], [&](int x, int z) {
    EXPECT_EQ(tile->cells.foliage_type(x, z), CropType::harvested);
    EXPECT_EQ(tile->cells.growth_data(x, z, L::growth_time), 0);
  });
  std::string why;
  EXPECT_TRUE(tile->validate(&why)) << why;
}

// Winter wheat sown early and late in its window (October's second day, November's last) lives
// through the new year's die-off and is ripe to harvest the next summer.
TEST_F(CropSeasonScenarioTest, WinterWheatSownInItsWindowIsRipeTheNextSummer) {
  ASSERT_TRUE(tile->start_finished);
  const std::vector<CellCoord> blocks = FieldBlocks(*tile, 2);
  ASSERT_EQ(blocks.size(), 2u);
  StepUntil([&] { return tile->can_plant_wheat; });
  EXPECT_TRUE(At(1, 7, 2));
  EXPECT_EQ(Sow(blocks[0], CropType::wheat), 64);
  StepUntil([&] { return At(1, 8, 2); });
  EXPECT_EQ(Sow(blocks[1], CropType::wheat), 64);
  ASSERT_TRUE(tile->can_plant_wheat);

  StepUntil([&] { return At(2, 1, 2); });
  for (CellCoord b : blocks) {
    EXPECT_TRUE(AllOf(b, CropType::wheat)) << "lived through new year's day";
    EXPECT_LT(LowestStage(b), 2);
  }
  // Harvestable (stage 3) by the end of the summer months (4 to 6, June to August).
  StepUntil([&] { return clock->monthCounter == 7 || (LowestStage(blocks[0]) == 3 && LowestStage(blocks[1]) == 3); });
  EXPECT_LE(clock->monthCounter, 6);
  for (CellCoord b : blocks) {
    EXPECT_TRUE(AllOf(b, CropType::wheat));
    EXPECT_EQ(LowestStage(b), 3);
  }
  EXPECT_EQ(tile->FieldAction(FieldActionType::harvest_wheat, CropType::wheat, Box(blocks[0])).y, 100);
}

}  // namespace
}  // namespace game::test
