/*
 * Checks that a tile's height and type grids load as a pair or not at all. The fixture writes both
 * files into a temporary folder, and a test may spoil one of them. LoadFieldTileAssets then either
 * fills the output, or returns false, leaves it as it was and logs the file at fault.
 */
#include "fields/field_tile_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fields/nrbf_grid.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder and two tile-sized grids to save and compare with.
class FieldTileAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("field_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an aborted run would bring in old files.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    heights_ = HeightGrid(kTileCells, kTileCells);
    // Heights run from 2500 to 2596 with period 97, which does not divide 256, so neighbouring
    // rows differ and a swapped or shifted read shows up.
    for (std::size_t k = 0; k < heights_.values.size(); ++k) heights_.values[k] = static_cast<std::uint16_t>(2500 + k % 97);
    types_ = TypeGrid(kTileCells, kTileCells, 1);
    types_.At(10, 200) = 2;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, std::span<const std::uint8_t> bytes) {
    ASSERT_TRUE(engine::storage::WriteFileAtomic(dir_ / name, bytes));
  }
  void WriteBoth() {
    Write("Terrain_2_1_Mask_height", WriteNrbfGrid(heights_));
    Write("Terrain_2_1_Mask_type", WriteNrbfGrid(types_));
  }
  // 1 x 1 grids of 9 cannot be mistaken for loaded data, so even one grid written to the output is
  // noticed.
  static FieldTileAssets Sentinel() { return {HeightGrid(1, 1, 9), TypeGrid(1, 1, 9)}; }

  fs::path dir_;
  HeightGrid heights_;
  TypeGrid types_;
};

TEST_F(FieldTileAssetsTest, LoadsBothGridsOfATile) {
  WriteBoth();
  FieldTileAssets out;
  ASSERT_TRUE(LoadFieldTileAssets(dir_, "Terrain_2_1_Mask", out));
  EXPECT_EQ(out.height, heights_);
  EXPECT_EQ(out.type, types_);
  EXPECT_EQ(out.type.At(10, 200), 2);  // [x cell, z cell]
}

TEST_F(FieldTileAssetsTest, AMissingOrDamagedAssetLoadsNothing) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* logged;
  };
  const Case cases[] = {
      {"height missing", [&] { fs::remove(dir_ / "Terrain_2_1_Mask_height"); }, "\"Terrain_2_1_Mask_height\" missing"},
      {"type missing", [&] { fs::remove(dir_ / "Terrain_2_1_Mask_type"); }, "\"Terrain_2_1_Mask_type\" missing"},
      {"height damaged", [&] { Write("Terrain_2_1_Mask_height", WriteNrbfGrid(types_)); },
       "\"Terrain_2_1_Mask_height\" rejected"},
      // The height grid is sound; the tile still takes neither.
      {"type damaged", [&] { Write("Terrain_2_1_Mask_type", WriteNrbfGrid(TypeGrid(kTileCells, 255))); },
       "\"Terrain_2_1_Mask_type\" rejected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewrites both files so that the damage of the case before is gone.
    WriteBoth();
    c.damage();
    engine::log::CaptureSink log;
    FieldTileAssets out = Sentinel();
    EXPECT_FALSE(LoadFieldTileAssets(dir_, "Terrain_2_1_Mask", out));
    EXPECT_EQ(out.height, Sentinel().height);
    EXPECT_EQ(out.type, Sentinel().type);
    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
}

}  // namespace
}  // namespace game
