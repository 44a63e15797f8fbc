// The tile model: world positions to tiles and cells, creation from the assets, what a loaded
// game hands in, the row marker, wheel damage, snow height and the for-sale sign.
#include "fields/field_controller.h"

#include <gtest/gtest.h>

#include "field_fixture.h"
#include "fields/crop_growth.h"
#include "platform/core/log.h"
#include "support/build_assets.h"

namespace game::test {
namespace {

using C = CropType;
using L = FieldLayer;

// Cells are centred on whole metres, so the tile's first cell takes in local -0.5, which rounds to
// the even 0, while -0.6 falls to -1. Plain rounding away from zero would fail here: 254.5 has to
// give 254 and 10.5 has to give 10.
TEST(FieldMappingTest, CellsRoundHalvesToEven) {
  FieldFixture f;  // tile at (512, 256)
  const struct {
    float local;
    int cell;
  } cases[] = {{254.5f, 254}, {255.5f, 256}, {-0.5f, 0}, {-0.6f, -1}, {10.5f, 10}, {11.5f, 12}, {0.49f, 0}, {255.4f, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.local);
    const CellCoord cell = f.tile->CellAt(f.World(c.local, c.local));
    EXPECT_EQ(cell.x, c.cell);
    EXPECT_EQ(cell.z, c.cell);
    // A position inside the tile's 256 metres can still round to an index outside 0..255: local
    // 255.5 gives cell 256. Code that indexes cells from CellAt therefore has to check IsValid
    // first.
    EXPECT_EQ(FieldCells::IsValid(cell.x, cell.z), c.cell >= 0 && c.cell <= 255);
  }
}

TEST(FieldMappingTest, TileNumbersAtEdgesAndOffTheMap) {
  const struct {
    double x, z;
    // Tiles are 256 m square, numbered along z first and then x, four to a column. (300, 600) lies
    // in column 1, row 2, so it is tile 1 * 4 + 2 = 6. Each axis needs its own bounds check,
    // because z = 1100 alone gives row 4, which the sum 0 * 4 + 4 cannot tell from column 1, row
    // 0.
    int tile;
  } cases[] = {
      {0, 0, 0},        {255.99, 255.99, 0}, {256, 0, 4},    {0, 256, 1},       {300, 600, 6},
      {1023.9, 1023.9, 15}, {1024, 10, -1},  {10, 1024, -1}, {-0.01, 10, -1},   {10, -0.01, -1},
      {100, 1100, -1},  // the bare formula would name tile 4
  };
  for (const auto& c : cases) EXPECT_EQ(FieldTileNumberAt(c.x, c.z), c.tile) << c.x << ", " << c.z;
}

TEST(FieldHostTest, TakenOnceAtStartOrHandedInAndNullOnceDestroyed) {
  FieldFixture f;
  EXPECT_EQ(f.tile->host(), f.host) << "found at start on the object tagged as the level";
  // The wiring's own host wins; it is held as a checked reference, not a bare pointer.
  auto* wired = f.engine.scene().CreateObject("Wired")->AddComponent<TestHost>();
  wired->month_ = 7;
  // The tile already holds the tagged host at this point, so this also checks that a host handed
  // in replaces one found at start.
  f.tile->SetHost(wired);
  EXPECT_EQ(f.tile->host(), wired);
  f.engine.scene().Destroy(wired);
  f.engine.Step(0.02f);
  EXPECT_EQ(f.tile->host(), nullptr) << "a destroyed host reads as none";
  f.engine.Step(0.02f);  // a frame without a host: the tile reads month 1 day 1
  EXPECT_TRUE(f.tile->start_finished);
}

TEST(FieldCreationTest, CellsByGroundType) {
  // Ground type t on the cells of column t; everything else road (6).
  TileSetup setup;
  setup.ground = [](int x, int) { return static_cast<std::uint8_t>(x <= 8 ? x : 6); };
  // Running both start crops shows that ground type 2 is the one type here whose crop follows
  // start_crop; the grass and bare types come out the same in both runs.
  for (const C start : {C::none, C::corn}) {
    SCOPED_TRACE(CropTypeName(start));
    setup.start_crop = start;
    FieldFixture f(setup);
    ASSERT_TRUE(f.tile->start_finished);
    const struct {
      int t;
      C crop;
      // Corn starts at 16200, which is 45% of its full 36000, yet its stage is still expected to
      // be 0 because creation does not derive stages. The yield of 100 belongs to the ground type,
      // so type 2 has it even with no crop.
      std::uint16_t growth_time, yield;
    } cases[] = {
        {0, C::none, 0, 0},       {1, C::grass, 2200, 0}, {2, start, static_cast<std::uint16_t>(start == C::none ? 0 : 16200), 100},
        {3, C::grass, 360, 0},    {4, C::grass, 2200, 0}, {5, C::none, 0, 0},
        {7, C::none, 0, 0},       {8, C::none, 0, 0},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.t);
      const int z = 77;
      EXPECT_EQ(f.Crop(c.t, z), c.crop);
      EXPECT_EQ(f.Get(c.t, z, L::growth_time), c.growth_time);
      EXPECT_EQ(f.Get(c.t, z, L::yield), c.yield);
      EXPECT_EQ(f.Get(c.t, z, L::growth_stage), 0);  // until the first growth pass
      EXPECT_EQ(f.Get(c.t, z, L::moisture), 40);
      EXPECT_EQ(f.Get(c.t, z, L::ground_type), c.t);
      // This is the fixture's default height formula. It weights x and z differently, so swapped
      // axes in the asset reader would show: column 3, row 77 must give 1157.
      EXPECT_EQ(f.Get(c.t, z, L::height), 1000 + c.t + 2 * z);
    }
    EXPECT_EQ(f.tile->new_colors.size(), 65536u);
    std::string why;
    EXPECT_TRUE(f.tile->validate(&why)) << why;
  }
}

TEST(FieldCreationTest, ATileWithoutAFieldHasGrassAndHeightsButNoColourBuffers) {
  TileSetup setup;
  setup.no_field = true;
  // Type 1 ground grows grass even without a field. Column 150 is type 7, so the height check
  // below covers a cell without grass too.
  setup.ground = [](int x, int) { return static_cast<std::uint8_t>(x < 100 ? 1 : 7); };
  FieldFixture f(setup);
  ASSERT_TRUE(f.tile->start_finished);
  EXPECT_EQ(f.Crop(50, 50), C::grass);
  EXPECT_EQ(f.Get(150, 50, L::height), 1000 + 150 + 100);
  EXPECT_TRUE(f.tile->new_colors.empty());
  EXPECT_TRUE(f.tile->colors.empty());
  EXPECT_TRUE(f.tile->validate());
}

TEST(FieldCreationTest, MissingOrWrongAssetsLeaveTheTileUncreated) {
  engine::log::CaptureSink log;
  // A bare engine is used because FieldFixture would write valid assets and create the tile.
  engine::Engine engine;
  auto* tile = engine.scene().CreateObject("FieldTile")->AddComponent<FieldController>();
  tile->mask_name = "No_Such_Mask";
  tile->asset_dir = std::filesystem::temp_directory_path() / "no_such_folder_for_field_tiles";
  engine.Step(0.02f);
  EXPECT_FALSE(tile->start_finished);
  EXPECT_TRUE(log.Contains("not created"));
  // Calling CreateCells directly separates the size check from the file loading: the height grid
  // is one column short while the type grid is right, and that alone must refuse the pair.
  EXPECT_FALSE(tile->CreateCells({HeightGrid(255, 256), TypeGrid(256, 256, 2)}));
  EXPECT_FALSE(tile->start_finished);
  // Created cells start at moisture 40, so a 0 here shows that neither failed attempt wrote to the
  // cells.
  EXPECT_EQ(tile->cells.growth_data(0, 0, L::moisture), 0);
}

TEST(FieldCreationTest, TheFarmTilesAreCreatedFromTheGeneratedAssets) {
  engine::Engine engine;
  auto* tile = engine.scene().CreateObject("FieldTile")->AddComponent<FieldController>();
  // The mask name selects the asset files: the tile reads this name with _height and _type
  // appended from asset_dir.
  tile->mask_name = "Terrain_0_1_Mask";
  tile->asset_dir = test_support::BuildFieldAssetsDir();
  tile->start_crop = C::wheat;
  engine.Step(0.02f);
  ASSERT_TRUE(tile->start_finished);
  const auto counts = tile->CropCounts();
  // CropCounts is indexed by the numeric crop value. The bound is out of 65536 cells.
  EXPECT_GT(counts[static_cast<int>(C::wheat)], 10000);
  EXPECT_GT(counts[static_cast<int>(C::grass)], 0);
}

// --- Loading -------------------------------------------------------------------------------

LayerGrid Layer(std::uint16_t fill) { return LayerGrid(kTileCells, kTileCells, fill); }

TEST(FieldLoadTest, LayersAndCropsAreCopiedAndStagesRebuilt) {
  FieldFixture f;
  f.SetDate(5, 1);
  // A stage left over from the game that ran before the load must not survive it.
  f.Put(3, 3, C::corn, {{L::growth_stage, 3}, {L::growth_percentage, 800}});
  const auto before_moisture = f.Get(9, 9, L::moisture);

  LayerGrid growth = Layer(0);
  CropGrid crops(kTileCells, kTileCells, static_cast<std::int32_t>(C::none));
  const struct {
    int x;
    C crop;
    std::uint16_t growth_time;
    // The percentage is in thousandths of full growth, cut off rather than rounded: corn at 100 of
    // 36000 is 2.8 and reads 2. Past full growth it reads 1001, which is how 36001 differs from
    // 36000. Stage limits are exclusive as well: corn at 5400 (15%) is still stage 0, and 5401 is
    // stage 1.
    std::uint16_t stage, percentage;  // expected
    // Grass is the one crop in this table whose time is cut back on load, from 8000 to 7200. Hay
    // keeps its 7201 although it is also past full growth.
    std::uint16_t growth_time_after;
  } cells[] = {
      {1, C::corn, 5400, 0, 150, 5400},        {2, C::corn, 5401, 1, 150, 5401},
      {3, C::corn, 100, 0, 2, 100},            {4, C::corn, 36000, 3, 1000, 36000},
      {5, C::corn, 36001, 4, 1001, 36001},     {6, C::soybeans, 33601, 3, 1001, 33601},
      {7, C::wheat, 23977, 2, 666, 23977},     {8, C::barley, 24001, 3, 1001, 24001},
      {9, C::hay, 7201, 2, 1001, 7201},        {10, C::grass, 8000, 2, 1001, 7200},
      {11, C::grass, 2399, 0, 166, 2399},      {12, C::hay_mound, 0, 2, 0, 0},
      {13, C::hay_mound_dry, 0, 2, 0, 0},      {14, C::straw_mound, 0, 2, 0, 0},
      {15, C::harvested, 0, 0, 0, 0},          {16, C::harvested_corn, 0, 0, 0, 0},
  };
  for (const auto& c : cells) {
    growth.At(c.x, 3) = c.growth_time;
    crops.At(c.x, 3) = static_cast<std::int32_t>(c.crop);
  }
  // Swath and stubble cells arrive with stale stages and percentages.
  f.Put(12, 3, C::none, {{L::growth_stage, 1}});
  // Both values must be cleared to 0 by the load, while the swath cell above must go from stage 1
  // to 2. Swaths are expected at stage 2 whatever their growth time.
  f.Put(15, 3, C::none, {{L::growth_stage, 3}, {L::growth_percentage, 1001}});

  LayerGrid angles = Layer(0);
  angles.At(12, 3) = 4000;  // a stored value of any size loads
  // The second argument is the layer's index in the saved game: 0 is growth time, 5 the angle and
  // 8 the yield.
  ASSERT_TRUE(f.tile->InitializeField(growth, 0));
  ASSERT_TRUE(f.tile->InitializeField(angles, 5));
  ASSERT_TRUE(f.tile->InitializeField(Layer(77), 8));
  // Crops go in last because stages and percentages are rebuilt from crop and growth time
  // together, so the growth times must already be in the cells.
  ASSERT_TRUE(f.tile->InitializeFoliageType(crops));
  for (const auto& c : cells) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(f.Crop(c.x, 3), c.crop);
    EXPECT_EQ(f.Get(c.x, 3, L::growth_stage), c.stage);
    EXPECT_EQ(f.Get(c.x, 3, L::growth_percentage), c.percentage);
    EXPECT_EQ(f.Get(c.x, 3, L::growth_time), c.growth_time_after);  // no growth step
    EXPECT_EQ(f.Get(c.x, 3, L::yield), 77);                         // no yield step
  }
  EXPECT_EQ(f.Get(12, 3, L::angle), 4000);
  EXPECT_EQ(f.Get(9, 9, L::moisture), before_moisture);  // no snow step
  EXPECT_TRUE(f.tile->validate());
}

TEST(FieldLoadTest, GrassOnWoodsGroundStaysAtHalf) {
  TileSetup setup;
  setup.ground = [](int, int) { return std::uint8_t{4}; };
  FieldFixture f(setup);
  CropGrid crops(kTileCells, kTileCells, static_cast<std::int32_t>(C::grass));
  ASSERT_TRUE(f.tile->InitializeField(Layer(7201), 0));
  ASSERT_TRUE(f.tile->InitializeFoliageType(crops));
  // On field ground, grass past 7200 reads 1001, as in the test above. On ground type 4 the same
  // growth reaches stage 2 but its percentage stops at 500.
  EXPECT_EQ(f.Get(20, 20, L::growth_stage), 2);
  EXPECT_EQ(f.Get(20, 20, L::growth_percentage), 500);
}

TEST(FieldLoadTest, DamagedGridsChangeNothing) {
  FieldFixture f;
  f.Put(5, 5, C::wheat, {{L::growth_time, 1234}, {L::growth_stage, 1}});
  CropGrid bad_value(kTileCells, kTileCells, static_cast<std::int32_t>(C::corn));
  // Every other value in this grid is a valid corn. Cell (5, 5) comes before the bad one in either
  // scan order, so a loader that copied while checking would already have overwritten the wheat
  // checked below.
  bad_value.At(200, 100) = 14;
  CropGrid negative(kTileCells, kTileCells, 0);
  negative.At(0, 255) = -1;
  CropGrid narrow(kTileCells, kTileCells - 1, 0);
  CropGrid short_values(kTileCells, kTileCells, 0);
  // The dimensions still claim 256 x 256 while one value is missing, so checking width and height
  // alone would let a read run past the end.
  short_values.values.pop_back();
  for (const CropGrid* g : {&bad_value, &negative, &narrow, &short_values}) {
    engine::log::CaptureSink log;
    EXPECT_FALSE(f.tile->InitializeFoliageType(*g));
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  LayerGrid tall(kTileCells + 1, kTileCells, 9);
  LayerGrid empty;
  engine::log::CaptureSink log;
  EXPECT_FALSE(f.tile->InitializeField(tall, 0));
  EXPECT_FALSE(f.tile->InitializeField(empty, 3));
  // The grid itself is good here. Only the layer index is wrong, one past the last layer and then
  // below the first.
  EXPECT_FALSE(f.tile->InitializeField(Layer(9), 9));
  EXPECT_FALSE(f.tile->InitializeField(Layer(9), -1));
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(f.Crop(5, 5), C::wheat);
  EXPECT_EQ(f.Crop(200, 100), C::none);
  EXPECT_EQ(f.Get(5, 5, L::growth_time), 1234);
  EXPECT_EQ(f.Get(5, 5, L::growth_stage), 1);
  EXPECT_EQ(f.Get(6, 6, L::growth_time), 0);
}

// --- Marker, wheels, snow, sign --------------------------------------------------------------

TEST(FieldMarkerTest, TheMarkerLineGoesOnOncePerCell) {
  FieldFixture f;
  // A marker line is stored as 90 added to the fertiliser level, so level 3 becomes 93 and level 0
  // becomes 90. The level can be recovered by taking 90 off again.
  f.Put(20, 20, C::none, {{L::angle, 0}, {L::fertilized, 3}});
  f.Put(21, 20, C::none, {{L::angle, 90}, {L::fertilized, 0}});
  f.Put(22, 20, C::none, {{L::angle, 0}, {L::fertilized, 11}});
  engine::SceneObject* marker = f.engine.scene().CreateObject("Marker");
  // Headings snap to steps of 15 degrees: 91 / 15 gives step 6, and 6 * 15 = 90.
  marker->transform().SetEulerAngles({0, 91, 0});  // r = 6: the marker runs at 90 degrees
  for (int x : {20, 21, 22})
    for (int frame = 0; frame < 5; ++frame) {
      // The offsets of 0.2 and -0.2 round to cell (x, 20). Five frames on the same cell must add
      // the 90 once; a second addition would turn 93 into 183.
      marker->transform().SetPosition(f.World(x + 0.2f, 19.8f));
      f.tile->Marker(marker->transform());
    }
  EXPECT_EQ(f.Get(20, 20, L::fertilized), 93);
  EXPECT_EQ(f.Get(20, 20, L::angle), 90);   // turned once, not every frame
  EXPECT_EQ(f.Get(21, 20, L::fertilized), 90);
  EXPECT_EQ(f.Get(21, 20, L::angle), 90);   // already along the marker
  EXPECT_EQ(f.Get(22, 20, L::fertilized), 11);  // not a fertiliser level: no line
  EXPECT_EQ(f.Get(22, 20, L::angle), 0);
  EXPECT_FALSE(f.tile->cells.mark_mp_sync());
  // Planting takes the line off again.
  f.SetDate(3, 1);
  // The date set above matters: corn can be planted on 3.1, and the line is removed by the
  // planting.
  f.tile->FieldAction(FieldActionType::plant, C::corn, f.CellBox(20, 20));
  EXPECT_EQ(f.Get(20, 20, L::fertilized), 3);
}

TEST(FieldMarkerTest, NoMarkerOnATileWithoutAField) {
  TileSetup setup;
  setup.no_field = true;
  FieldFixture f(setup);
  engine::SceneObject* marker = f.engine.scene().CreateObject("Marker");
  marker->transform().SetPosition(f.World(20, 20));
  f.tile->Marker(marker->transform());
  // Level 0 can take a line, as cell (21, 20) showed in the test above, so a 0 here means the tile
  // ignored the marker.
  EXPECT_EQ(f.Get(20, 20, L::fertilized), 0);
}

TEST(FieldWheelTest, WheelsDamageCropsOnlyNearWholeMetres) {
  const struct {
    float fx, fz;
    C crop;
    // The stage decides what is left: ripe corn (4) and ripe wheat (3) turn to stubble, one stage
    // earlier the cell becomes bare, and barley at 0 is untouched. Hay survives at stage 2.
    std::uint16_t stage;
    bool narrow;
    // Both axes must be close to a whole metre: 0.25 still damages, 0.3 does not, and 0.8 counts
    // as 0.2 from the next metre. With 0.8 on x but 0.5 on z the wheat stays.
    C after;
  } cases[] = {
      {0.3f, 0.0f, C::corn, 4, false, C::corn},           {0.25f, 0.1f, C::corn, 4, false, C::harvested_corn},
      {0.8f, 0.1f, C::wheat, 3, false, C::harvested},     {0.8f, 0.5f, C::wheat, 3, false, C::wheat},
      {0.0f, 0.0f, C::wheat, 2, false, C::none},          {0.0f, 0.0f, C::corn, 3, false, C::none},
      {0.0f, 0.0f, C::barley, 0, false, C::barley},       {0.0f, 0.0f, C::hay, 2, false, C::hay},
      {0.0f, 0.0f, C::corn, 4, true, C::corn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fx) + " " + std::to_string(c.fz) + " " + std::string(CropTypeName(c.crop)));
    FieldFixture f;
    f.Put(30, 40, c.crop, {{L::growth_stage, c.stage}, {L::growth_time, 30000}, {L::fertilized, 5}});
    // 30 + 0.8 rounds to cell 31: put the same there.
    f.Put(31, 40, c.crop, {{L::growth_stage, c.stage}, {L::growth_time, 30000}, {L::fertilized, 5}});
    const engine::Vector3 p = f.World(30 + c.fx, 40 + c.fz);
    const CellCoord cell = f.tile->CellAt(p);
    // The result does not report damage. It is true for a wide wheel on field ground even when the
    // crop survives, as at offset 0.3, and false for a narrow one.
    EXPECT_EQ(f.tile->WheelHarvest(p, c.narrow), !c.narrow);
    EXPECT_EQ(f.Crop(cell.x, cell.z), c.after);
    if (c.after != c.crop) {
      EXPECT_EQ(f.Get(cell.x, cell.z, L::growth_time), 0);
    }
    EXPECT_FALSE(f.tile->cells.mark_mp_sync());
  }
}

TEST(FieldWheelTest, OffTheFieldGroundAndOffTheTile) {
  TileSetup setup;
  setup.ground = [](int x, int) { return static_cast<std::uint8_t>(x < 100 ? 2 : 6); };
  FieldFixture f(setup);
  // The ground here is bare, so true means only that the wheel is on field ground. Type 6 ground,
  // a position off the tile and a tile without a field all give false.
  EXPECT_TRUE(f.tile->WheelHarvest(f.World(50, 50), false));
  EXPECT_FALSE(f.tile->WheelHarvest(f.World(150, 50), false));
  EXPECT_FALSE(f.tile->WheelHarvest(f.World(-3, 50), false));
  TileSetup no_field = setup;
  no_field.no_field = true;
  FieldFixture g(no_field);
  EXPECT_FALSE(g.tile->WheelHarvest(g.World(50, 50), false));
}

TEST(FieldSnowTest, SnowHeightIsGroundPlusSnowDepth) {
  FieldFixture f;
  f.Put(10, 10, C::none, {{L::height, 1000}, {L::moisture, 140}});
  f.Put(11, 10, C::none, {{L::height, 1000}, {L::moisture, 40}});
  // map_offset is a two-dimensional vector, so its y holds the world z.
  const int wx = static_cast<int>(f.tile->map_offset.x), wz = static_cast<int>(f.tile->map_offset.y);
  // Stored heights are hundredths: 1000 is 10 m. Moisture 140 adds 2 on top, and the 40 of a newly
  // created cell adds nothing.
  EXPECT_FLOAT_EQ(f.tile->GetSnowHeight(wx + 10, wz + 10), 12);
  EXPECT_FLOAT_EQ(f.tile->GetSnowHeight(wx + 11, wz + 10), 10);
  EXPECT_EQ(f.tile->GetSnowHeight(wx - 1, wz + 10), 0);
  // Local 256 is the first metre past the tile. Outside the tile the result is 0, not the height
  // of the nearest cell.
  EXPECT_EQ(f.tile->GetSnowHeight(wx + 10, wz + 256), 0);
}

TEST(FieldSignTest, TheSignTurnsUntilTheTileIsBought) {
  TileSetup setup;
  setup.is_purchased = false;
  FieldFixture f(setup);
  engine::SceneObject* sign = f.engine.scene().CreateObject("ForSale");
  // The sign is attached after the fixture's own first frame, so just the ten steps below turn it:
  // 10 * 0.1 s at 45 degrees a second.
  f.tile->purchase_transform = sign->transform();
  for (int i = 0; i < 10; ++i) f.engine.Step(0.1f);
  EXPECT_NEAR(sign->transform().euler_angles().y, 45, 0.01);
  f.tile->is_purchased = true;
  f.engine.Step(0.1f);
  EXPECT_FALSE(sign->active_self());
}

// --- Planting windows and stages ---------------------------------------------------------------

TEST(CropGrowthTest, PlantingWindowsByMonthAndDay) {
  // Open windows, one string per crop: the month-days "2.2" etc. that are open.
  const struct {
    C crop;
    // Each month has two days, so the loops below visit 24 dates per crop, and a date missing from
    // the list is expected to be closed.
    std::vector<std::pair<int, int>> open;
  } cases[] = {
      {C::corn, {{2, 2}, {3, 1}, {3, 2}, {4, 1}}},
      {C::soybeans, {{2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1}}},
      {C::wheat, {{7, 2}, {8, 1}, {8, 2}}},
      {C::barley, {{2, 2}, {3, 1}, {3, 2}}},
      {C::hay, {{2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1}, {5, 2}, {6, 1}, {6, 2}, {7, 1}, {7, 2}}},
  };
  for (const auto& c : cases)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 2; ++day) {
        const bool open = std::find(c.open.begin(), c.open.end(), std::pair{month, day}) != c.open.end();
        EXPECT_EQ(PlantingWindowOpen(c.crop, month, day), open) << CropTypeName(c.crop) << " " << month << "." << day;
        // Grass may be planted on any date, and a harvested state is not plantable at all, so
        // neither has an entry in the table.
        EXPECT_TRUE(PlantingWindowOpen(C::grass, month, day));
        EXPECT_FALSE(PlantingWindowOpen(C::harvested, month, day));
      }
}

TEST(CropGrowthTest, FieldTilesOpenTheirWindowsFromTheCalendar) {
  FieldFixture f;
  // SetDate also runs a frame, which is when the tile refreshes its flags. 4.2 is the first day
  // after corn closes, while soybeans stay open until 5.1.
  f.SetDate(4, 2);
  EXPECT_FALSE(f.tile->can_plant_corn);
  EXPECT_TRUE(f.tile->can_plant_soybeans);
  f.SetDate(7, 2);
  EXPECT_TRUE(f.tile->can_plant_wheat);
  EXPECT_FALSE(f.tile->can_plant_barley);
}

}  // namespace
}  // namespace game::test
