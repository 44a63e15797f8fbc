/*
 * Checks the farm map at three stages: the authored description, the tile grids the build wrote to
 * disk, and the height samples given to physics. The fixture loads the grids from disk once and
 * its tests share them read-only, comparing them with grids built in the test process and checking
 * the ground they describe. The remaining tests need no files: they build grids, samples and trees
 * directly from the map. The validation tests first require the real map to have no problems, then
 * spoil a fresh copy in one way at a time and look for the matching message.
 */
#include "mapdata/farm_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "fields/nrbf_grid.h"
#include "mapdata/map_ground.h"
#include "mapdata/map_terrain.h"
#include "mapdata/map_trees.h"
#include "platform/storage/storage.h"
#include "support/build_assets.h"

namespace game {
namespace {

// Steepest rise between neighbouring cells we accept: 15 cm a metre.
constexpr int kMaxStepCm = 15;

// The tiles as the build generated them.
class GeneratedAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The grids are loaded once for the whole suite and belong to it until `TearDownTestSuite`
    // deletes them. Tests get only const access, so one test cannot change what the next one sees.
    tiles_ = new std::array<FieldTileAssets, kMapTiles>;
    for (int t = 0; t < kMapTiles; ++t)
      ASSERT_TRUE(LoadFieldTileAssets(test_support::BuildFieldAssetsDir(), TileMaskName(t), (*tiles_)[t]))
          << "tile " << t << " in " << test_support::BuildFieldAssetsDir();
  }
  static void TearDownTestSuite() { delete tiles_; }
  static const FieldTileAssets& Tile(int t) { return (*tiles_)[t]; }

  static std::array<FieldTileAssets, kMapTiles>* tiles_;
};
std::array<FieldTileAssets, kMapTiles>* GeneratedAssets::tiles_ = nullptr;

// This fails when the files on disk were generated from a different map than the one compiled in,
// so a change to the map needs the assets to be built again.
TEST_F(GeneratedAssets, AreTileGridsOfTheCurrentMap) {
  for (int t = 0; t < kMapTiles; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Tile(t).height.rows, kTileCells);
    EXPECT_EQ(Tile(t).type.cols, kTileCells);
    const FieldTileAssets built = BuildTileGrids(TheFarmMap(), t);
    EXPECT_EQ(Tile(t).height, built.height);
    EXPECT_EQ(Tile(t).type, built.type);
  }
}

TEST_F(GeneratedAssets, GenerationIsDeterministic) {
  // The copy holds its containers at other addresses, so output that depended on where the data
  // lies in memory would differ between the two builds.
  const FarmMap copy = TheFarmMap();
  for (int t = 0; t < kMapTiles; ++t) {
    SCOPED_TRACE(t);
    const FieldTileAssets a = BuildTileGrids(TheFarmMap(), t), b = BuildTileGrids(copy, t);
    const auto on_disk = engine::storage::ReadFile(test_support::BuildFieldAssetsDir() / HeightAssetName(TileMaskName(t)));
    ASSERT_TRUE(on_disk);
    // The written bytes are compared, not just the grid values, so the file format has to be
    // repeatable too.
    EXPECT_EQ(WriteNrbfGrid(a.height), WriteNrbfGrid(b.height));
    EXPECT_EQ(WriteNrbfGrid(a.type), WriteNrbfGrid(b.type));
    EXPECT_EQ(WriteNrbfGrid(a.height), *on_disk);  // written by another process, the generator
  }
}

// Tiles are numbered up a column first: number = column * tiles per side + row. The eastern
// neighbour is therefore a whole column further on and the northern one is the next number. Cell
// 255 of one tile touches cell 0 of the next, and the last column and row have no neighbour to
// compare.
TEST_F(GeneratedAssets, HeightsAreContinuousAcrossTileEdges) {
  for (int t = 0; t < kMapTiles; ++t) {
    const int column = t / kMapTilesPerSide, row = t % kMapTilesPerSide;
    if (column + 1 < kMapTilesPerSide) {
      const auto& east = Tile(t + kMapTilesPerSide).height;
      for (int j = 0; j < kTileCells; ++j)
        ASSERT_LE(std::abs(Tile(t).height.At(255, j) - east.At(0, j)), kMaxStepCm) << "tile " << t << " z cell " << j;
    }
    if (row + 1 < kMapTilesPerSide) {
      const auto& north = Tile(t + 1).height;
      for (int i = 0; i < kTileCells; ++i)
        ASSERT_LE(std::abs(Tile(t).height.At(i, 255) - north.At(i, 0)), kMaxStepCm) << "tile " << t << " x cell " << i;
    }
  }
}

TEST_F(GeneratedAssets, HomeSpotStandsJustAboveTheFarmyard) {
  // Tile 5 is column 1, row 1, so its offset is (256, 256), and the cell indices are the home spot
  // measured from there.
  const int tile = TileAt(kHomeSpotX, kHomeSpotZ);
  ASSERT_EQ(tile, 5);
  const engine::Vector2 offset = TileMapOffset(tile);
  const int i = static_cast<int>(std::nearbyint(kHomeSpotX - offset.x));  // halves to even
  const int j = static_cast<int>(std::nearbyint(kHomeSpotZ - offset.y));
  ASSERT_EQ(i, 41);
  ASSERT_EQ(j, 75);
  // Heights are stored in whole centimetres and the home spot is in metres. The ground has to be
  // strictly below the spot, but by less than 10 cm.
  const double ground = Tile(tile).height.At(i, j) / 100.0;
  EXPECT_LT(ground, kHomeSpotY);
  EXPECT_GT(ground, kHomeSpotY - 0.1);
  EXPECT_EQ(Tile(tile).type.At(i, j), static_cast<std::uint8_t>(GroundType::Yard));
}

TEST_F(GeneratedAssets, FarmlandLiesOnlyOnFieldTiles) {
  int no_field_tiles = 0;
  for (int t = 0; t < kMapTiles; ++t) {
    SCOPED_TRACE(t);
    int field_cells = 0;
    // Each field cell adds one. A cell covers a square metre, so 20,000 of them make two hectares
    // out of the 65,536 cells in a tile.
    for (auto v : Tile(t).type.values) field_cells += IsFieldGround(v);
    if (TheFarmMap().tiles[t].no_field) {
      ++no_field_tiles;
      EXPECT_EQ(field_cells, 0);
    } else {
      EXPECT_GT(field_cells, 20000);  // at least two hectares to work
    }
  }
  EXPECT_GE(no_field_tiles, 3);
}

TEST_F(GeneratedAssets, PastureCellsAreGrass) {
  // Both ends of each range are included, with i along x and j along z: the first rectangle is 160
  // by 81 cells of tile 2.
  struct CellRect {
    int tile, i0, i1, j0, j1;
  };
  // The cells each pasture's grazing counts.
  const CellRect pastures[] = {{2, 10, 169, 0, 80},    {1, 10, 170, 234, 255}, {5, 176, 245, 136, 235},
                               {5, 32, 243, 0, 47},    {5, 104, 243, 48, 93},  {4, 22, 243, 228, 255}};
  for (const auto& p : pastures)
    for (int i = p.i0; i <= p.i1; ++i)
      for (int j = p.j0; j <= p.j1; ++j) {
        const auto t = Tile(p.tile).type.At(i, j);
        if (t == static_cast<std::uint8_t>(GroundType::Building)) continue;  // a shelter in the pasture
        ASSERT_EQ(t, static_cast<std::uint8_t>(GroundType::Grass)) << "tile " << p.tile << " cell " << i << "," << j;
      }
}

// Physics must stand on the same ground that the tile grids describe. The samples form one array
// over the whole map, with x as the slow index and z as the fast one.
TEST(FarmTerrain, PhysicsSamplesAreTheCellHeights) {
  const FarmMap& map = TheFarmMap();
  std::array<FieldTileAssets, kMapTiles> tiles;
  for (int t = 0; t < kMapTiles; ++t) tiles[t] = BuildTileGrids(map, t);
  const auto samples = TerrainHeightSamples(map);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(kTerrainSamples) * kTerrainSamples);
  const auto cm = [&](int x, int z) {
    // Rounding to the nearest centimetre is needed because a height in metres may sit slightly
    // below its whole centimetre, and a plain cast would then lose one.
    return static_cast<int>(std::lround(samples[static_cast<std::size_t>(x) * kTerrainSamples + z] * 100));
  };
  int steepest = 0;
  for (int x = 0; x < kTerrainSamples; ++x)
    for (int z = 0; z < kTerrainSamples; ++z) {
      // Sample (300, 600) is cell (44, 88) of tile 6. Samples at the far edge, where x or z
      // reaches the map size, lie in no tile and are compared with the height function directly.
      const int cell = x < kMapSize && z < kMapSize ? tiles[TileAt(x, z)].height.At(x % kTileCells, z % kTileCells)
                                                    : TerrainHeightCm(map, x, z);
      ASSERT_EQ(cm(x, z), cell) << x << "," << z;
      // Looking back one sample on each axis covers each neighbouring pair once, inside the tiles
      // as well as across their edges.
      if (x > 0) steepest = std::max(steepest, std::abs(cm(x, z) - cm(x - 1, z)));
      if (z > 0) steepest = std::max(steepest, std::abs(cm(x, z) - cm(x, z - 1)));
    }
  EXPECT_LE(steepest, kMaxStepCm);
}

// Tile 13 is 3 * 4 + 1, so it is column 3, row 1, and starts at (768, 256). Lower edges belong to
// a tile and the map's upper edge does not: 1023.9 is still in column 3, while 1024 and -0.1 give
// -1.
TEST(FarmTiles, NamesAndOffsetsFollowTheTileNumber) {
  EXPECT_EQ(TileMaskName(0), "Terrain_0_0_Mask");
  EXPECT_EQ(TileMaskName(2), "Terrain_0_2_Mask");
  EXPECT_EQ(TileMaskName(13), "Terrain_3_1_Mask");
  EXPECT_EQ(TileMapOffset(2), engine::Vector2(0, 512));
  EXPECT_EQ(TileMapOffset(13), engine::Vector2(768, 256));
  EXPECT_EQ(TileAt(300, 600), 6);
  EXPECT_EQ(TileAt(1023.9, 0), 12);
  EXPECT_EQ(TileAt(1024, 0), -1);
  EXPECT_EQ(TileAt(-0.1, 10), -1);
}

TEST(FarmMapValidation, TheFarmIsSound) {
  const auto problems = ValidateFarmMap(TheFarmMap());
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(TreeGroupTrees, StandInStaggeredRowsAlongTheLine) {
  // Two rows 6 m apart either side of a 40 m line running east, a tree every 10 m: the south row
  // (right of the line) starts half a step on.
  const MapTreeGroup group{"test belt", {{100, 200}, {140, 200}}, 10, 2, 6};
  const std::vector<MapTree> trees = TreeGroupTrees(group);
  // The north row has trees at 0, 10, 20, 30 and 40 m, which makes five. The south row starts at 5
  // m and ends at 35 m, which makes four. The north row comes first in the list.
  ASSERT_EQ(trees.size(), 5u + 4u);
  const double jitter = 0.15 * 10;  // each way
  for (std::size_t i = 0; i < trees.size(); ++i) {
    SCOPED_TRACE(i);
    const bool north = i < 5;
    const double x = north ? 100 + 10.0 * static_cast<double>(i) : 105 + 10.0 * static_cast<double>(i - 5);
    EXPECT_NEAR(trees[i].x, x, jitter);
    // The rows are 6 m apart, so each stands 3 m off the line at z = 200.
    EXPECT_NEAR(trees[i].z, north ? 203 : 197, jitter);
    EXPECT_GE(trees[i].scale, kGroupTreeSmallest);
    EXPECT_LE(trees[i].scale, kGroupTreeLargest);
    EXPECT_EQ(trees[i].woods, 0) << "no group tree can be felled";
  }
  // The shifts off the regular places may look random but must come out the same on each call.
  EXPECT_EQ(TreeGroupTrees(group).front().x, trees.front().x) << "the same trees every time";

  // A bend carries the step on round the corner; a single point is one tree.
  const MapTreeGroup bend{"test bend", {{0, 0}, {15, 0}, {15, 15}}, 10, 1, 6};
  // The line is 30 m long, so the trees stand at 0, 10, 20 and 30 m along it. The third is 5 m up
  // the second leg, at (15, 5), and not at the corner. The tolerance is again 0.15 of the step.
  const std::vector<MapTree> round = TreeGroupTrees(bend);
  ASSERT_EQ(round.size(), 4u);
  EXPECT_NEAR(round[2].x, 15, 1.5);
  EXPECT_NEAR(round[2].z, 5, 1.5);
  EXPECT_NEAR(round[3].z, 15, 1.5);
  EXPECT_EQ(TreeGroupTrees({"test tree", {{30, 40}}}).size(), 1u);
}

// The pointer leads into the map passed in and holds only until its fields are added to or
// removed. The cases below use it unchecked, so they must name fields that the farm really has.
MapField* FieldNamed(FarmMap& m, std::string_view name) {
  for (auto& f : m.fields)
    if (f.name == name) return &f;
  return nullptr;
}

TEST(FarmMapValidation, CatchesAuthoringMistakes) {
  struct Case {
    const char* name;
    std::function<void(FarmMap&)> mistake;
    const char* reported;
  };
  // The positions depend on the real farm. Tile 4 spans x from 256 to 512, so moving a corner to
  // 520 leaves it, and x = 2 is inside tile 0 but within 4 m of its edge. Moving a field or road
  // on the map can mean that these numbers and messages need to follow.
  const Case cases[] = {
      {"field across its tile edge", [](FarmMap& m) { FieldNamed(m, "4a")->outline[1].x = 520; },
       "field 4a: corner (520, 8) outside tile 4"},
      {"field hugging its tile edge", [](FarmMap& m) { FieldNamed(m, "0a")->outline[0].x = 2; },
       "field 0a: corner (2, 8) outside tile 0 or within 4 m"},
      {"fields overlapping", [](FarmMap& m) { FieldNamed(m, "0b")->outline[0].x = 140; }, "fields 0a and 0b overlap"},
      {"woods over a field",
       [](FarmMap& m) { m.areas.push_back({"copse", GroundType::Woods, {{20, 20}, {40, 20}, {40, 40}}}); },
       "area copse runs over field 0a"},
      {"road through a field",
       [](FarmMap& m) { m.roads.push_back({"shortcut", GroundType::Track, 5, 2, {{300, 50}, {360, 50}}}); },
       "road shortcut runs over field 4a"},
      {"building on a field", [](FarmMap& m) { m.buildings.push_back({"shed", {600, 200, 610, 210}}); },
       "building shed runs over field 8b"},
      {"field on a no_field tile", [](FarmMap& m) { FieldNamed(m, "9b")->tile = 5; }, "lies on no_field tile 5"},
      {"field tile without a field",
       [](FarmMap& m) { std::erase_if(m.fields, [](const MapField& f) { return f.tile == 7; }); },
       "field tile 7 has no field"},
      {"tree group on a field", [](FarmMap& m) { m.tree_groups.push_back({"orchard", {{60, 60}, {80, 60}}}); },
       "tree group orchard stands within 4 m of field ground"},
      {"tree group beside a field", [](FarmMap& m) { m.tree_groups.push_back({"hedge", {{153, 40}, {153, 60}}}); },
       "tree group hedge stands within 4 m of field ground"},
      {"tree group on a road's verge",
       [](FarmMap& m) { m.tree_groups.push_back({"avenue", {{522, 300}, {522, 340}}}); },
       "tree group avenue stands on road county road or its verge"},
      {"tree group in the woods", [](FarmMap& m) { m.tree_groups.push_back({"grove", {{100, 1000}}}); },
       "tree group grove stands within 4 m of woods ground"},
      {"tree group in the farmyard", [](FarmMap& m) { m.tree_groups.push_back({"yard trees", {{300, 360}}}); },
       "tree group yard trees stands within 4 m of yard ground"},
      {"tree group at the map's edge", [](FarmMap& m) { m.tree_groups.push_back({"edge", {{1022, 530}}}); },
       "is off the map or within 4 m of its edge"},
      {"tree group without a tree", [](FarmMap& m) { m.tree_groups.push_back({"nothing", {}}); },
       "tree group nothing has no tree"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so mistakes do not add up.
    FarmMap m = TheFarmMap();
    c.mistake(m);
    const auto problems = ValidateFarmMap(m);
    // One mistake may be reported in several ways, so it is enough that some message contains the
    // expected text. The texts may be just part of a message.
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const std::string& p) { return p.find(c.reported) != std::string::npos; });
    EXPECT_TRUE(found) << (problems.empty() ? "no problem reported" : problems[0]);
  }
}

}  // namespace
}  // namespace game
