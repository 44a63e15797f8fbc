/*
 * Runs GrowCell on single cells, without a tile or an engine, and checks the season rules for
 * growth, stages, yield, maturity, winter loss and snow. Most tests walk a table: each row builds
 * a GrowingCell and a SeasonInputs, makes a pass that changes the cell in place, and compares its
 * fields and the returned mark with the row. Many rules act only on an edge, a pass whose day_step
 * flag is set; growth and stage changes need none. Where several rules meet in one pass their
 * order shows in the numbers, as with the yield step that comes before forced maturity.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "fields/crop_season.h"
#include "fields/field_types.h"

namespace game {
namespace {

using C = CropType;
// One above the 1000 that full growth gives, so a ripe crop can be told from one that has only
// just reached its full time.
constexpr std::uint16_t kRipe = 1001;

// The parameters are ordered by how often the tests set them, while the struct is filled in its
// own order: moisture goes before day_step, and snow before amount. The defaults are neutral: no
// edge, no growth, no snowfall, and a moisture of 50, which leaves the yield alone.
SeasonInputs Season(int month, int day = 1, bool day_step = false, float moisture = 50, float amount = 0,
                    float snow = 0) {
  return {month, day, moisture, day_step, snow, amount};
}

// Stage and percentage are stored as given and need not match the growth time, so a test can start
// from a state that growth alone would not produce.
GrowingCell Cell(CropType crop, std::uint16_t time = 0, std::uint16_t stage = 0, std::uint16_t percentage = 0,
                 std::uint16_t yield = 100) {
  GrowingCell c;
  c.crop = crop;
  c.growth_time = time;
  c.growth_stage = stage;
  c.growth_percentage = percentage;
  c.yield = yield;
  c.ground_type = 2;
  return c;
}

// A cell planted at growth time 0 and grown one scaled second a pass in month 3: the growth time at
// which each stage first shows, and the stage and percentage it ends on.
TEST(CropSeasonTest, EachCropRunsThroughItsStagesAtItsThresholds) {
  struct Case {
    CropType crop;
    std::uint16_t ground;
    std::map<int, int> first_seen;  // stage -> growth time
    int full_growth_time;
    int last_stage, last_percentage, last_time;
  };
  // Most stages begin just past a threshold rather than on it: corn is still at stage 0 at 5400
  // and shows stage 1 at 5401. Hay counts as ripe at 7201, just past half of its full growth time
  // of 14400.
  const Case cases[] = {
      {C::corn, 2, {{1, 5401}, {2, 16201}, {3, 27001}, {4, 36001}}, 36000, 4, kRipe, 40000},
      {C::soybeans, 2, {{1, 11189}, {2, 22378}, {3, 33601}}, 33600, 3, kRipe, 40000},
      {C::wheat, 2, {{1, 11989}, {2, 23977}, {3, 36001}}, 36000, 3, kRipe, 40000},
      {C::barley, 2, {{1, 7993}, {2, 15985}, {3, 24001}}, 24000, 3, kRipe, 40000},
      {C::hay, 2, {{1, 2400}, {2, 7201}}, 14400, 2, kRipe, 40000},
      // Grass stops at its ripe time; on woods ground it never shows more than half.
      {C::grass, 1, {{1, 2400}, {2, 7200}}, 14400, 2, kRipe, 7200},
      {C::grass, 4, {{1, 2400}, {2, 7200}}, 14400, 2, 500, 7200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CropTypeName(c.crop)) + " on ground " + std::to_string(c.ground));
    GrowingCell cell = Cell(c.crop);
    cell.ground_type = c.ground;
    std::map<int, int> seen;
    int marks = 0;
    for (int pass = 0; pass < 40000; ++pass) {
      // Each pass adds one second, so after pass n the growth time is n + 1 and no threshold can
      // be stepped over. Grass stops adding at 7200; the other crops end at 40000.
      const CellGrowthResult r = GrowCell(cell, Season(3, 1, false, 50, 1), false);
      EXPECT_EQ(r.full_growth_time, c.full_growth_time);
      marks += r.mark;
      if (!seen.contains(cell.growth_stage)) seen[cell.growth_stage] = cell.growth_time;
      if (c.crop == C::grass && c.ground == 4) {
        ASSERT_LE(cell.growth_percentage, 500);
      }
    }
    // Stage 0 is recorded on the first pass at time 1, which is where the cell starts and not a
    // threshold.
    seen.erase(0);
    EXPECT_EQ(seen, c.first_seen);
    EXPECT_EQ(cell.growth_stage, c.last_stage);
    EXPECT_EQ(cell.growth_percentage, c.last_percentage);
    EXPECT_EQ(cell.growth_time, c.last_time);
    // Without an edge only a stage change of a crop other than grass marks the cell.
    EXPECT_EQ(marks, c.crop == C::grass ? 0 : static_cast<int>(c.first_seen.size()));
  }
}

TEST(CropSeasonTest, StagesAndPercentagesAtTheCornEdges) {
  struct Case {
    std::uint16_t time;
    int stage, percentage;
  };
  // The percentage is growth time * 1000 / 36000, cut to a whole number: 5400 gives 150, and 5401
  // still gives 150 although the stage has changed. At 36000 it is 1000 at stage 3; one second
  // more makes the corn ripe at stage 4.
  const Case cases[] = {{0, 0, 0}, {5400, 0, 150}, {5401, 1, 150}, {18000, 2, 500}, {36000, 3, 1000},
                        {36001, 4, kRipe}, {50000, 4, kRipe}};
  for (const Case& c : cases) {
    GrowingCell cell = Cell(C::corn, c.time);
    GrowCell(cell, Season(10), false);  // no growth in month 10: the stage step alone
    EXPECT_EQ(cell.growth_stage, c.stage) << c.time;
    EXPECT_EQ(cell.growth_percentage, c.percentage) << c.time;
  }
  // A stage is only raised from its threshold: below stage 1 the stage a cell has stays.
  GrowingCell swath_regrowth = Cell(C::hay, 100, 1, 0);
  GrowCell(swath_regrowth, Season(3), false);
  EXPECT_EQ(swath_regrowth.growth_stage, 1);
}

TEST(CropSeasonTest, GrowthOnlyInMonthsOneToEightAndWithinItsRange) {
  struct Case {
    int month;
    std::uint16_t time;
    float amount;
    int after;
  };
  // The fraction of a sum is dropped, so 1000 + 250.9 becomes 1250, and growth stops at 50000.
  // Infinity must be capped and NaN ignored before the conversion to a 16-bit integer, because
  // converting a float that is out of range is undefined in C++.
  const Case cases[] = {
      {1, 1000, 250.9f, 1250}, {8, 1000, 250.9f, 1250}, {9, 1000, 250.9f, 1000}, {10, 1000, 250.9f, 1000},
      {12, 1000, 250.9f, 1000}, {5, 49990, 100, 50000}, {5, 1000, std::numeric_limits<float>::infinity(), 50000},
      {5, 1000, std::numeric_limits<float>::quiet_NaN(), 1000},
  };
  for (const Case& c : cases) {
    GrowingCell cell = Cell(C::hay_mound, c.time);  // no stage step of its own
    GrowCell(cell, Season(c.month, 1, false, 50, c.amount), false);
    EXPECT_EQ(cell.growth_time, c.after) << "month " << c.month << " amount " << c.amount;
  }
  // Bare ground and stubble do not grow.
  for (CropType crop : {C::none, C::harvested, C::harvested_corn}) {
    GrowingCell cell = Cell(crop, 10);
    EXPECT_FALSE(GrowCell(cell, Season(3, 1, true, 50, 500), false).mark);
    EXPECT_EQ(cell.growth_time, 10);
  }
}

TEST(CropSeasonTest, YieldStepsByMoistureBand) {
  struct Case {
    float moisture;
    int step;
  };
  // The rows sit on both sides of each limit. A limit belongs to the band below it: 25 still costs
  // 2 while 25.5 costs 1, and 90 still gains 2 while 90.5 already loses 1.
  const Case cases[] = {{0, -2},   {25, -2}, {25.5f, -1}, {45, -1}, {45.5f, 0}, {55, 0},   {55.5f, 1},
                        {75, 1},   {75.5f, 2}, {90, 2},   {90.5f, -1}, {100, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(YieldStepOf(c.moisture), c.step) << c.moisture;
    GrowingCell cell = Cell(C::corn, 18000, 2, 500, 100);
    EXPECT_TRUE(GrowCell(cell, Season(4, 1, true, c.moisture), false).mark);
    EXPECT_EQ(cell.yield, 100 + c.step) << c.moisture;
  }
}

TEST(CropSeasonTest, YieldStepOnlyOnEdgesOfMonthsOneToNineForUnripeCrops) {
  struct Case {
    const char* what;
    GrowingCell cell;
    SeasonInputs season;
    int yield;
  };
  // Moisture 80 adds 2 and moisture 10 takes 2, with the yield held between 0 and 150: 149 + 2
  // stops at 150, and 1 - 2 stops at 0 instead of wrapping round in the unsigned field. The step
  // ends at percentage 1000, before the crop counts as ripe, so 999 still gains.
  const Case cases[] = {
      {"no edge", Cell(C::corn, 18000, 2, 500, 100), Season(4, 1, false, 80), 100},
      {"kept at 150", Cell(C::wheat, 12000, 1, 333, 149), Season(4, 1, true, 80), 150},
      {"kept at 0", Cell(C::wheat, 12000, 1, 333, 1), Season(4, 1, true, 10), 0},
      {"ripe", Cell(C::corn, 40000, 4, kRipe, 100), Season(4, 1, true, 80), 100},
      {"percentage 1000", Cell(C::corn, 36000, 3, 1000, 100), Season(4, 1, true, 80), 100},
      {"percentage 999", Cell(C::corn, 35990, 3, 999, 100), Season(4, 1, true, 80), 102},
      {"hay swath", Cell(C::hay_mound, 0, 2, 0, 100), Season(4, 1, true, 80), 102},
      {"wheat in winter keeps its yield", Cell(C::wheat, 12000, 1, 333, 100), Season(11, 1, true, 80), 100},
  };
  for (const Case& c : cases) {
    GrowingCell cell = c.cell;
    GrowCell(cell, c.season, false);
    EXPECT_EQ(cell.yield, c.yield) << c.what;
  }
}

TEST(CropSeasonTest, MonthNineForcesSummerCropsToMaturity) {
  struct Case {
    const char* what;
    GrowingCell cell;
    float moisture;
    int yield, time, stage, percentage;
  };
  // Maturity scales the yield by the percentage reached: soybeans at 600 keep 60 of 100. For corn
  // the moisture step comes first: 101 + 2 = 103, and half of that, cut to a whole number, is 51;
  // scaling first would end at 52. The time is set to 36500, past the ripe threshold of each of
  // the three crops.
  const Case cases[] = {
      {"soybeans at 600", Cell(C::soybeans, 20160, 1, 600, 100), 50, 60, 36500, 3, kRipe},
      {"corn at 500, moisture +2 first", Cell(C::corn, 18000, 2, 500, 101), 80, 51, 36500, 4, kRipe},
      {"barley at 0", Cell(C::barley, 0, 0, 0, 100), 50, 0, 36500, 3, kRipe},
      {"ripe corn is left alone", Cell(C::corn, 37000, 4, kRipe, 90), 80, 90, 37000, 4, kRipe},
      {"wheat is not forced", Cell(C::wheat, 12000, 1, 333, 100), 50, 100, 12000, 1, 333},
      {"hay is not forced", Cell(C::hay, 3000, 1, 208, 100), 50, 100, 3000, 1, 208},
  };
  for (const Case& c : cases) {
    GrowingCell cell = c.cell;
    // The growth amount of 500 must have no effect in month 9, which the unchanged times of wheat
    // and hay confirm.
    EXPECT_TRUE(GrowCell(cell, Season(9, 1, true, c.moisture, 500), false).mark) << c.what;
    EXPECT_EQ(cell.yield, c.yield) << c.what;
    EXPECT_EQ(cell.growth_time, c.time) << c.what;
    EXPECT_EQ(cell.growth_stage, c.stage) << c.what;
    EXPECT_EQ(cell.growth_percentage, c.percentage) << c.what;
  }
  // Only on an edge.
  GrowingCell cell = Cell(C::soybeans, 20160, 1, 600, 100);
  GrowCell(cell, Season(9, 1, false), false);
  EXPECT_EQ(cell.growth_time, 20160);
}

TEST(CropSeasonTest, GrainStandingAtStageTwoDiesOnNewYearsDay) {
  struct Case {
    const char* what;
    GrowingCell cell;
    SeasonInputs season;
    CropType after;
  };
  // The rule needs month 1, day 1 and an edge together, and a grain crop at stage 2 or above. Corn
  // becomes plain harvested ground here, not harvested_corn.
  const Case cases[] = {
      {"wheat at stage 1 survives", Cell(C::wheat, 12000, 1, 333), Season(1, 1, true), C::wheat},
      {"wheat at stage 2 dies", Cell(C::wheat, 24000, 2, 666), Season(1, 1, true), C::harvested},
      {"ripe corn dies", Cell(C::corn, 40000, 4, kRipe), Season(1, 1, true), C::harvested},
      {"soybeans at stage 3 die", Cell(C::soybeans, 34000, 3, kRipe), Season(1, 1, true), C::harvested},
      {"barley at stage 2 dies", Cell(C::barley, 16000, 2, 666), Season(1, 1, true), C::harvested},
      {"hay survives", Cell(C::hay, 8000, 2, kRipe), Season(1, 1, true), C::hay},
      {"not on day 2", Cell(C::wheat, 24000, 2, 666), Season(1, 2, true), C::wheat},
      {"not without an edge", Cell(C::wheat, 24000, 2, 666), Season(1, 1, false), C::wheat},
      {"not in month 2", Cell(C::wheat, 24000, 2, 666), Season(2, 1, true), C::wheat},
  };
  for (const Case& c : cases) {
    GrowingCell cell = c.cell;
    // A value other than 0 is needed here, or the check that dying clears the fertiliser would
    // prove nothing.
    cell.fertilized = 7;
    const CellGrowthResult r = GrowCell(cell, c.season, false);
    EXPECT_EQ(cell.crop, c.after) << c.what;
    if (c.after == C::harvested) {
      EXPECT_TRUE(r.mark) << c.what;
      // Stubble: no growth time (not even this pass's growth), stage, percentage or fertiliser.
      EXPECT_EQ(cell.growth_time, 0) << c.what;
      EXPECT_EQ(cell.growth_stage, 0) << c.what;
      EXPECT_EQ(cell.growth_percentage, 0) << c.what;
      EXPECT_EQ(cell.fertilized, 0) << c.what;
    }
  }
  // Month 1 also grows crops, so this pass could reach 24300. The 0 shows that no growth survives
  // the dying, whichever comes first.
  GrowingCell grown = Cell(C::wheat, 24000, 2, 666);
  GrowCell(grown, Season(1, 1, true, 50, 300), false);
  EXPECT_EQ(grown.growth_time, 0);
}

TEST(CropSeasonTest, WinterYieldLossOfSummerCrops) {
  struct Case {
    CropType crop;
    std::uint16_t yield;
    float moisture;
    int after;
  };
  // Each edge costs 4 up to a moisture of 50 and 8 above it, so 50 leaves 96 and 50.5 leaves 92.
  // The loss stops at 0: barley with a yield of 6 would otherwise go to -2, which the unsigned
  // field cannot hold. Wheat, hay and grass lose nothing.
  const Case cases[] = {{C::corn, 100, 50, 96},   {C::corn, 100, 50.5f, 92}, {C::soybeans, 100, 80, 92},
                        {C::barley, 6, 80, 0},    {C::barley, 3, 20, 0},     {C::wheat, 100, 80, 100},
                        {C::hay, 100, 80, 100},   {C::grass, 100, 80, 100}};
  for (int month : {10, 11, 12})
    for (const Case& c : cases) {
      GrowingCell cell = Cell(c.crop, 20000, 2, 555, c.yield);
      GrowCell(cell, Season(month, 1, true, c.moisture, 500), false);
      EXPECT_EQ(cell.yield, c.after) << CropTypeName(c.crop) << " in month " << month;
      // Grass set to 20000 is brought back to its limit of 7200 even in a month without growth.
      EXPECT_EQ(cell.growth_time, c.crop == C::grass ? 7200 : 20000) << "no growth in winter";
    }
}

TEST(CropSeasonTest, SnowFallsInWinterAndMeltsOtherwise) {
  EXPECT_EQ(SnowAmountOf(2), 1);
  EXPECT_EQ(SnowAmountOf(3), 2);
  EXPECT_EQ(SnowAmountOf(12), 2);
  for (int calm : {0, 1, 4, 7, 8, 11}) EXPECT_EQ(SnowAmountOf(calm), 0) << calm;

  struct Case {
    const char* what;
    int month;
    bool edge;
    float snow, moisture;
    bool snow_free;
    std::uint16_t before;
    int after;
  };
  // Melting takes 50 a step, but from no more than 250, so 400 falls to 200. At 90 or below the
  // layer goes to the bare level of 40, which also raises a plowed 0. Snowfall stops at 65535,
  // since 65530 + 8 would wrap round in 16 bits.
  const Case cases[] = {
      {"heavy snow at 80", 11, true, 2, 80, false, 40, 46},  // trunc(2 × 0.8 × 4) = 6
      {"light snow at 100", 10, true, 1, 100, false, 100, 104},
      {"heavy snow at 100", 12, true, 2, 100, false, 100, 108},
      {"no snowfall", 11, true, 0, 80, false, 100, 100},
      {"under a building it melts", 11, true, 2, 80, true, 140, 90},
      {"no edge", 11, false, 2, 80, false, 40, 40},
      {"never past the layer", 11, true, 2, 100, false, 65530, 65535},
      {"melts a metre", 3, true, 0, 50, false, 140, 90},
      {"thin snow goes", 1, true, 2, 80, false, 91, 41},
      {"90 becomes bare", 9, true, 2, 80, false, 90, 40},
      {"bare stays bare", 5, true, 0, 50, false, 40, 40},
      {"deep snow melts from 250", 1, true, 0, 50, false, 400, 200},
      {"plowed below bare ground", 2, true, 0, 50, false, 0, 40},
      {"no melting without an edge", 1, false, 0, 50, false, 140, 140},
  };
  for (const Case& c : cases)
    for (CropType crop : {C::none, C::corn}) {
      GrowingCell cell = Cell(crop, 1000);
      // The cell's moisture field carries the snow layer, while the moisture passed to Season is
      // the weather value that scales the snowfall.
      cell.moisture = c.before;
      GrowCell(cell, Season(c.month, 2, c.edge, c.moisture, 0, c.snow), c.snow_free);
      EXPECT_EQ(cell.moisture, c.after) << c.what << " on " << CropTypeName(crop);
    }
}

TEST(CropSeasonTest, EveryCropCellIsMarkedOnAnEdge) {
  for (int v = 0; v < kCropTypeCount; ++v) {
    const auto crop = static_cast<CropType>(v);
    GrowingCell cell = Cell(crop, 100, 0, 0);
    // A hay mound counts as standing although it has no stages of its own. Just bare ground and
    // the two kinds of stubble go unmarked.
    const bool standing = crop != C::none && crop != C::harvested && crop != C::harvested_corn;
    EXPECT_EQ(GrowCell(cell, Season(5, 1, true), false).mark, standing) << CropTypeName(crop);
  }
}

}  // namespace
}  // namespace game
