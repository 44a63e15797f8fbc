// The field actions, cell by cell: what each may and may not change, their results and the
// season messages.
#include <gtest/gtest.h>

#include <optional>

#include "fields/crop_season.h"
#include "field_fixture.h"
#include "platform/physics/box_collider.h"

namespace game::test {
namespace {

using A = FieldActionType;
using C = CropType;
using L = FieldLayer;

// The output cell lies four cells along x from the cell under test, clear of the neighbours at kX
// + 1 and kZ - 1 that the table test also watches.
constexpr int kX = 40, kZ = 60;      // the cell under test
constexpr int kOutX = 44, kOutZ = 60;  // the output cell, when a case has one

// One row of the table, filled by position. Because `after` and `expect` follow the members with
// defaults, a row has to spell out month to ground even where it wants the default values; only
// the members behind `expect` can be left off.
struct ActionCase {
  const char* name;
  A action;
  C seed;
  C before;
  Layers layers;
  // The date decides some rows on its own. Corn at stage 3 is refused in month 8 and cut in month
  // 9, while corn at stage 4 is refused in month 6 and already cut in month 7.
  int month = 3, day = 1;
  bool owned = true;
  bool no_field = false;
  // Returned for every cell of the tile. Rows use 2 for ground that takes field work and 1 for
  // grass ground, where cultivating, planting and spraying leave the cell as it was but mowing
  // still works.
  std::uint8_t ground = 2;
  C after;
  // A layer that is not listed here is not checked, so an empty list means that only the crop, the
  // result and the messages are compared.
  Layers expect;  // layers checked after the action
  // Compared with result.x. What it measures depends on the action: cells for plant and spray, the
  // yield for harvest, bale and forage, and a plain 1 for a mow or swather pass that cut
  // something. The default of 0 makes a refused action prove that it counted nothing.
  float amount = 0;
  // Compared with result.y. Grain harvests give 100 for wheat and 200 for soybeans, bales give 1
  // for hay and -1 for straw. Unripe wheat still reports 100 with an amount of 0, whereas a tile
  // that is not owned reports 0.
  float code = 0;
  // A null pointer is a check too: the row then fails if the action posts any message.
  const char* message = nullptr;  // id of the season message, when one is due
};

// Some expected values are derived. Spray gives (1000 - percentage) / 100, halves to even: 750
// gives 2.5 and so 2, 850 gives 1.5 and also 2, 960 gives 0.4 and so nothing. Mown hay stores a
// hundredth of its percentage as the swath amount, so 650 gives 6 and 450 gives 4. Chopped corn
// gives its fertiliser level plus 5 at stage 4 (3 + 5 = 8) but plus 10 at stage 3 (3 + 10 = 13).
// Planting over a level of 97 leaves 7.
const ActionCase kCases[] = {
    // cultivate
    {"cultivate wheat", A::cultivate, C::none, C::wheat,
     {{L::growth_time, 20000}, {L::growth_stage, 2}, {L::growth_percentage, 555}, {L::fertilized, 4}, {L::yield, 120}},
     3, 1, true, false, 2, C::none,
     {{L::growth_time, 0}, {L::growth_stage, 0}, {L::growth_percentage, 0}, {L::fertilized, 4}, {L::yield, 120}, {L::angle, 90}}},
    {"cultivate refused on a tile not owned", A::cultivate, C::none, C::wheat, {{L::growth_time, 20000}}, 3, 1, false,
     false, 2, C::wheat, {{L::growth_time, 20000}, {L::angle, 0}}},
    {"cultivate refused on a tile without a field", A::cultivate, C::none, C::wheat, {{L::growth_time, 20000}}, 3, 1,
     true, true, 2, C::wheat, {{L::growth_time, 20000}}},
    {"cultivate leaves grass ground", A::cultivate, C::none, C::grass, {{L::growth_time, 2200}}, 3, 1, true, false, 1,
     C::grass, {{L::growth_time, 2200}, {L::angle, 0}}},
    // plant
    {"plant corn in month 3", A::plant, C::corn, C::none, {{L::yield, 40}}, 3, 1, true, false, 2, C::corn,
     {{L::yield, 100}, {L::angle, 90}}, 1},
    {"plant corn out of season", A::plant, C::corn, C::none, {{L::yield, 40}}, 4, 2, true, false, 2, C::none,
     {{L::yield, 40}, {L::angle, 0}}, 0, 0, "Planting"},
    {"plant wheat in month 7 day 2", A::plant, C::wheat, C::none, {}, 7, 2, true, false, 2, C::wheat, {{L::yield, 100}}, 1},
    {"plant grass in winter", A::plant, C::grass, C::none, {}, 11, 1, true, false, 2, C::grass, {{L::yield, 100}}, 1},
    {"plant over the marker line", A::plant, C::soybeans, C::none, {{L::fertilized, 97}}, 5, 1, true, false, 2,
     C::soybeans, {{L::fertilized, 7}}, 1},
    {"plant on a standing crop", A::plant, C::corn, C::barley, {{L::yield, 40}}, 3, 1, true, false, 2, C::barley,
     {{L::yield, 40}}},
    {"plant on grass ground", A::plant, C::corn, C::none, {}, 3, 1, true, false, 1, C::none, {{L::yield, 0}}},
    {"plant a seed that is no crop", A::plant, C::harvested, C::none, {{L::yield, 40}}, 3, 1, true, false, 2, C::none,
     {{L::yield, 40}, {L::angle, 0}}},
    {"plant a load kind", A::plant, C::silage, C::none, {{L::yield, 40}}, 3, 1, true, false, 2, C::none, {{L::yield, 40}}},
    {"plant refused on a tile not owned", A::plant, C::corn, C::none, {{L::yield, 40}}, 3, 1, false, false, 2, C::none,
     {{L::yield, 40}}},
    // harvest
    {"harvest wheat", A::harvest_wheat, C::wheat, C::wheat,
     {{L::growth_time, 36001}, {L::growth_stage, 3}, {L::growth_percentage, 1001}, {L::fertilized, 10}, {L::yield, 100}},
     8, 1, true, false, 2, C::harvested,
     {{L::growth_time, 0}, {L::growth_stage, 0}, {L::growth_percentage, 0}, {L::fertilized, 0}, {L::angle, 90}}, 10, 100},
    {"harvest unripe wheat", A::harvest_wheat, C::wheat, C::wheat, {{L::growth_stage, 2}, {L::yield, 100}}, 8, 1, true,
     false, 2, C::wheat, {{L::growth_stage, 2}}, 0, 100},
    {"harvest corn at stage 3 in month 8", A::harvest_corn, C::corn, C::corn, {{L::growth_stage, 3}, {L::yield, 100}}, 8,
     1, true, false, 2, C::corn, {{L::growth_stage, 3}}},
    {"harvest corn at stage 3 in month 9", A::harvest_corn, C::corn, C::corn, {{L::growth_stage, 3}, {L::yield, 100}}, 9,
     1, true, false, 2, C::harvested_corn, {{L::growth_stage, 0}, {L::angle, 0}}, 10},
    {"harvest ripe corn in month 7", A::harvest_corn, C::corn, C::corn, {{L::growth_stage, 4}, {L::yield, 100}}, 7, 1,
     true, false, 2, C::harvested_corn, {}, 10},
    {"harvest ripe corn in month 6", A::harvest_corn, C::corn, C::corn, {{L::growth_stage, 4}, {L::yield, 100}}, 6, 1,
     true, false, 2, C::corn, {{L::growth_stage, 4}}},
    {"corn header on wheat", A::harvest_corn, C::corn, C::wheat, {{L::growth_stage, 3}, {L::yield, 100}}, 8, 1, true,
     false, 2, C::wheat, {{L::growth_stage, 3}}},
    {"harvest soybeans", A::harvest_soybeans, C::soybeans, C::soybeans, {{L::growth_stage, 3}, {L::yield, 100}}, 8, 1,
     true, false, 2, C::harvested, {}, 5, 200},
    {"harvest refused on a tile not owned", A::harvest_wheat, C::wheat, C::wheat, {{L::growth_stage, 3}, {L::yield, 100}},
     8, 1, false, false, 2, C::wheat, {{L::growth_stage, 3}}, 0, 0},
    // mow and swather
    {"mow hay", A::mow, C::none, C::hay, {{L::growth_stage, 2}, {L::growth_percentage, 650}, {L::fertilized, 3}}, 5, 1,
     true, false, 2, C::hay_mound, {{L::fertilized, 6}, {L::growth_stage, 2}, {L::angle, 90}}, 1},
    {"mow young hay keeps its stage", A::mow, C::none, C::hay,
     {{L::growth_stage, 1}, {L::growth_percentage, 450}, {L::fertilized, 3}}, 5, 1, true, false, 2, C::hay_mound,
     {{L::fertilized, 4}, {L::growth_stage, 1}, {L::angle, 90}}, 1},
    {"mow hay at 500 percent keeps its stage", A::mow, C::none, C::hay,
     {{L::growth_stage, 1}, {L::growth_percentage, 500}}, 5, 1, true, false, 2, C::hay_mound,
     {{L::fertilized, 5}, {L::growth_stage, 1}}, 1},
    {"mow short hay", A::mow, C::none, C::hay, {{L::growth_stage, 1}, {L::growth_percentage, 400}}, 5, 1, true, false, 2,
     C::hay, {{L::growth_percentage, 400}}},
    {"mow grass on a tile not owned", A::mow, C::none, C::grass,
     {{L::growth_time, 7200}, {L::growth_stage, 2}, {L::fertilized, 3}}, 5, 1, false, false, 1, C::grass,
     {{L::growth_time, 2400}, {L::growth_stage, 1}, {L::fertilized, 0}}, 1},
    {"mow grass on a tile without a field", A::mow, C::none, C::grass, {{L::growth_time, 7200}, {L::growth_stage, 2}}, 5,
     1, false, true, 1, C::grass, {{L::growth_time, 2400}}, 1},
    {"mow grass at stage 0", A::mow, C::none, C::grass, {{L::growth_time, 300}}, 5, 1, true, false, 1, C::grass,
     {{L::growth_time, 300}}},
    {"mow in winter", A::mow, C::none, C::hay, {{L::growth_stage, 2}, {L::growth_percentage, 1001}}, 10, 1, true, false,
     2, C::hay, {{L::growth_percentage, 1001}}, 0, 0, "Mowing"},
    {"swather grass", A::swather, C::none, C::grass,
     {{L::growth_time, 7200}, {L::growth_stage, 2}, {L::growth_percentage, 1001}}, 5, 1, false, false, 1, C::grass,
     {{L::growth_time, 2000}, {L::growth_stage, 0}, {L::growth_percentage, 0}}, 1},
    {"swather in winter", A::swather, C::none, C::grass, {{L::growth_stage, 2}}, 12, 2, true, false, 1, C::grass,
     {{L::growth_stage, 2}}, 0, 0, "Mowing"},
    // ted
    {"ted a swath", A::ted, C::none, C::hay_mound, {{L::growth_stage, 2}, {L::fertilized, 6}}, 5, 1, true, false, 2,
     C::hay_mound_dry, {{L::fertilized, 6}, {L::angle, 90}}},
    {"ted a swath not at stage 2", A::ted, C::none, C::hay_mound, {{L::growth_stage, 1}}, 5, 1, true, false, 2,
     C::hay_mound, {}},
    {"ted in winter", A::ted, C::none, C::hay_mound, {{L::growth_stage, 2}}, 10, 1, true, false, 2, C::hay_mound, {}, 0,
     0, "Tedding"},
    // bale
    {"bale a dry swath", A::bale, C::none, C::hay_mound_dry, {{L::growth_stage, 2}, {L::fertilized, 7}}, 5, 1, true,
     false, 2, C::hay,
     {{L::growth_time, 2410}, {L::growth_stage, 1}, {L::growth_percentage, 166}, {L::fertilized, 0}, {L::angle, 0}}, 7, 1},
    {"bale a straw swath", A::bale, C::none, C::straw_mound, {{L::growth_stage, 1}, {L::fertilized, 3}}, 8, 1, true,
     false, 2, C::harvested, {{L::growth_stage, 0}, {L::fertilized, 0}}, 30, -1},
    {"bale a wet swath", A::bale, C::none, C::hay_mound, {{L::growth_stage, 2}, {L::fertilized, 7}}, 5, 1, true, false,
     2, C::hay_mound, {{L::fertilized, 7}}},
    {"bale in winter", A::bale, C::none, C::hay_mound_dry, {{L::growth_stage, 2}, {L::fertilized, 7}}, 11, 1, true,
     false, 2, C::hay_mound_dry, {{L::fertilized, 7}}, 0, 0, "Baling"},
    // spray
    {"spray a young crop", A::spray, C::none, C::corn, {{L::growth_percentage, 0}}, 3, 1, true, false, 2, C::corn,
     {{L::fertilized, 10}}, 1},
    {"spray rounds halves to even (2.5)", A::spray, C::none, C::wheat, {{L::growth_percentage, 750}}, 3, 1, true, false,
     2, C::wheat, {{L::fertilized, 2}}, 1},
    {"spray rounds halves to even (1.5)", A::spray, C::none, C::wheat, {{L::growth_percentage, 850}}, 3, 1, true, false,
     2, C::wheat, {{L::fertilized, 2}}, 1},
    {"spray that rounds to nothing counts nothing", A::spray, C::none, C::wheat, {{L::growth_percentage, 960}}, 3, 1,
     true, false, 2, C::wheat, {{L::fertilized, 0}}, 0},
    {"spray a fertilised crop", A::spray, C::none, C::wheat, {{L::growth_percentage, 100}, {L::fertilized, 4}}, 3, 1,
     true, false, 2, C::wheat, {{L::fertilized, 4}}, 0},
    {"spray a ripe crop", A::spray, C::none, C::wheat, {{L::growth_percentage, 1001}}, 3, 1, true, false, 2, C::wheat,
     {{L::fertilized, 0}}, 0},
    {"spray hay", A::spray, C::none, C::hay, {{L::growth_percentage, 100}}, 3, 1, true, false, 2, C::hay,
     {{L::fertilized, 0}}, 0},
    {"spray corn stubble", A::spray, C::none, C::harvested_corn, {}, 3, 1, true, false, 2, C::harvested_corn,
     {{L::fertilized, 10}}, 1},
    {"spray off the field ground", A::spray, C::none, C::grass, {}, 3, 1, true, false, 1, C::grass, {{L::fertilized, 0}}, 0},
    // forage
    {"chop ripe corn", A::forage_corn, C::none, C::corn, {{L::growth_stage, 4}, {L::fertilized, 3}, {L::growth_percentage, 1001}},
     5, 1, true, false, 2, C::harvested_corn, {{L::fertilized, 0}, {L::growth_percentage, 0}, {L::growth_stage, 0}}, 8},
    {"chop corn at stage 3", A::forage_corn, C::none, C::corn, {{L::growth_stage, 3}, {L::fertilized, 3}}, 5, 1, true,
     false, 2, C::harvested_corn, {}, 13},
    {"chop young corn", A::forage_corn, C::none, C::corn, {{L::growth_stage, 2}, {L::fertilized, 3}}, 5, 1, true, false,
     2, C::corn, {{L::fertilized, 3}}, 0},
    {"chop a dry swath", A::forage_hay, C::none, C::hay_mound_dry, {{L::growth_stage, 2}, {L::fertilized, 6}}, 5, 1, true,
     false, 2, C::hay, {{L::fertilized, 0}, {L::growth_time, 0}}, 6},
    // no cell operation
    {"marker as a field action", A::marker, C::none, C::none, {}, 3, 1, true, false, 2, C::none, {{L::fertilized, 0}}},
    {"plow_snow as a field action", A::plow_snow, C::none, C::none, {{L::moisture, 140}}, 11, 1, true, false, 2, C::none,
     {{L::moisture, 140}}},
};

// Builds a new tile for every row, so no row sees the cells, date or messages of the one before,
// and rows can be added or moved freely. The trace puts the row's name into each failure.
TEST(FieldActionTest, EachActionChangesOnlyWhatItMay) {
  for (const ActionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TileSetup setup;
    setup.no_field = c.no_field;
    setup.is_purchased = c.owned;
    // Captures the row by reference, which stays valid because kCases outlives every fixture.
    setup.ground = [&](int, int) { return c.ground; };
    FieldFixture f(setup);
    f.SetDate(c.month, c.day);
    f.Put(kX, kZ, c.before, c.layers);
    f.Put(kOutX, kOutZ, C::none);
    // Neighbours that no sample reaches.
    f.Put(kX + 1, kZ, c.before, c.layers);
    // The neighbours get the same crop and layers as the tested cell, so an action that spills
    // over would find them just as workable and change their crop.
    f.Put(kX, kZ - 1, c.before, c.layers);

    // The heading of 91 is chosen to be rounded: an action that writes the angle stores 90, and
    // one that was refused leaves 0. The rows tell the two apart by their expected angle. The
    // output location is passed to every action, including those that have no use for it.
    const engine::Vector2 result =
        f.tile->FieldAction(c.action, c.seed, f.CellBox(kX, kZ, 91), f.World(kOutX, kOutZ));
    // Exact comparison of floats is fine here because all expected results are small whole
    // numbers.
    EXPECT_EQ(result.x, c.amount);
    EXPECT_EQ(result.y, c.code);
    EXPECT_EQ(f.Crop(kX, kZ), c.after);
    for (const auto& [layer, value] : c.expect) EXPECT_EQ(f.Get(kX, kZ, layer), value) << FieldLayerName(layer);
    EXPECT_EQ(f.Crop(kX + 1, kZ), c.before);
    EXPECT_EQ(f.Crop(kX, kZ - 1), c.before);
    // The assertion has to come before front(), which is undefined on an empty container. When it
    // fails it leaves the whole test, so later rows do not run. Only the first message is
    // compared, which allows an action to post more than one.
    if (c.message) {
      ASSERT_FALSE(f.host->messages.empty());
      EXPECT_EQ(f.host->messages.front().first, c.message);
    } else {
      EXPECT_TRUE(f.host->messages.empty());
    }
    // Whatever the action did or refused, the tile must still pass its own consistency check; the
    // reason is printed when it does not.
    std::string why;
    EXPECT_TRUE(f.tile->validate(&why)) << why;
  }
}

// Runs each seasonal action on a date when it is refused and compares both the id and the text of
// what the host received. Raking is covered here and has no row in the table above.
TEST(FieldActionTest, SeasonMessagesCarryTheirTexts) {
  struct Case {
    A action;
    C before;
    C seed;
    int month, day;
    const char* id;
    const char* text;
  };
  const Case cases[] = {
      {A::plant, C::none, C::barley, 4, 1, "Planting", "-Incorrect Planting Season"},
      {A::mow, C::grass, C::none, 10, 1, "Mowing", "-Cannot Mow During Winter"},
      {A::ted, C::hay_mound, C::none, 12, 2, "Tedding", "-Cannot Ted During Winter"},
      {A::rake, C::hay_mound, C::none, 10, 2, "Raking", "-Cannot Rake During Winter"},
      {A::bale, C::straw_mound, C::none, 11, 1, "Baling", "-Cannot Bale During Winter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FieldActionName(c.action));
    FieldFixture f;
    f.SetDate(c.month, c.day);
    // Stage 2 is enough to mow grass or to ted a swath in season, as the table shows, so the
    // refusal comes from the date and not from the growth of the crop.
    f.Put(kX, kZ, c.before, {{L::growth_stage, 2}});
    f.tile->FieldAction(c.action, c.seed, f.CellBox(kX, kZ), f.World(kOutX, kOutZ));
    // Without this the loop below would pass on an empty list and check nothing.
    ASSERT_FALSE(f.host->messages.empty());
    // Checks every message, so an action that posts several must repeat the same id and text.
    for (const auto& [id, text] : f.host->messages) {
      EXPECT_EQ(id, c.id);
      EXPECT_EQ(text, c.text);
    }
  }
}

// Pins the yield arithmetic. Corn starts at 10 and adds the fertiliser level, then scales by yield
// / 100 and drops the fraction: (10 + 3) * 1.5 = 19.5 gives 19. The other grains start at 5 and
// gain 5 from a full level of 10: barley with a yield layer of 120 gives (5 + 5) * 1.2 = 12.
TEST(FieldActionTest, HarvestYieldFollowsFertiliserAndYieldLayers) {
  struct Case {
    C crop;
    std::uint16_t fertilized, yield;
    float amount;
  };
  const Case cases[] = {
      {C::corn, 0, 100, 10},   {C::corn, 10, 100, 20},  {C::corn, 95, 100, 20},  // a marker line counts as 10
      {C::corn, 3, 150, 19},   {C::corn, 10, 0, 0},     {C::wheat, 0, 100, 5},
      {C::wheat, 3, 150, 10},  {C::barley, 10, 120, 12}, {C::soybeans, 1, 100, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CropTypeName(c.crop)) + " " + std::to_string(c.fertilized) + " " + std::to_string(c.yield));
    FieldFixture f;
    f.SetDate(9, 1);
    // Corn is put at stage 4 and the other crops at stage 3, at which each can be cut on this
    // date, so that only the fertiliser and yield layers affect the amount.
    f.Put(kX, kZ, c.crop, {{L::growth_stage, c.crop == C::corn ? std::uint16_t{4} : std::uint16_t{3}},
                           {L::fertilized, c.fertilized}, {L::yield, c.yield}});
    const engine::Vector2 r =
        f.tile->FieldAction(c.crop == C::corn ? A::harvest_corn : A::harvest_wsb, C::none, f.CellBox(kX, kZ));
    EXPECT_EQ(r.x, c.amount);
    // Holds for the row with a yield layer of 0 as well: the crop is taken although the amount is
    // 0.
    EXPECT_NE(f.Crop(kX, kZ), c.crop);
  }
}

// The header settles on one crop per call. Running both orders shows that the position in the
// sweep decides, not a fixed preference for wheat or barley.
TEST(FieldActionTest, WheatSoybeanBarleyHeaderTakesTheFirstCropItMeets) {
  for (const C first : {C::wheat, C::barley}) {
    SCOPED_TRACE(CropTypeName(first));
    const C second = first == C::wheat ? C::barley : C::wheat;
    FieldFixture f;
    f.SetDate(8, 1);
    // x 10..19 the first crop, 20..29 the other; the sweep runs x outer from the low end.
    for (int x = 10; x < 30; ++x)
      for (int z = 10; z < 14; ++z)
        f.Put(x, z, x < 20 ? first : second, {{L::growth_stage, 3}, {L::yield, 100}});
    // The box covers both crops, 20 by 4 cells, so the second crop is within reach and is left
    // only because the first one was met earlier.
    const engine::Vector2 r = f.tile->FieldAction(A::harvest_wsb, C::none, f.Box(9.6f, 9.6f, 29.6f, 13.6f));
    // The code names the crop taken: 100 for wheat, 300 for barley.
    EXPECT_EQ(r.y, first == C::wheat ? 100 : 300);
    // Ten by four cells of the first crop at 5 each, the amount for an unfertilised cell with a
    // yield layer of 100. Had the second crop been cut too, this would be 400.
    EXPECT_EQ(r.x, 40 * 5);
    EXPECT_EQ(f.Crop(15, 11), C::harvested);
    EXPECT_EQ(f.Crop(25, 11), second);
  }
}

TEST(FieldActionTest, WheatSoybeanBarleyHeaderLeavesCornStanding) {
  FieldFixture f;
  f.SetDate(9, 1);
  f.Put(kX, kZ, C::corn, {{L::growth_stage, 4}, {L::yield, 100}});
  const engine::Vector2 r = f.tile->FieldAction(A::harvest_wsb, C::none, f.CellBox(kX, kZ));
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(f.Crop(kX, kZ), C::corn);
  // The control for the refusal above: the same cell on the same date gives the full 10 to the
  // corn header, so neither ripeness nor season held the first call back.
  EXPECT_EQ(f.tile->FieldAction(A::harvest_corn, C::none, f.CellBox(kX, kZ)).x, 10);
}

// Harvests two identical cells, once with an output location and once without, then bales the
// straw from the first. The second pair lies two rows away, so the first call cannot touch it.
TEST(FieldActionTest, GrainHarvestLeavesStrawAtTheOutletReadyToBale) {
  FieldFixture f;
  f.SetDate(8, 1);
  f.Put(kX, kZ, C::wheat, {{L::growth_stage, 3}, {L::yield, 100}});
  f.Put(kOutX, kOutZ, C::harvested);
  f.Put(kX, kZ + 2, C::wheat, {{L::growth_stage, 3}, {L::yield, 100}});
  f.Put(kOutX, kOutZ + 2, C::harvested);
  f.tile->FieldAction(A::harvest_wheat, C::wheat, f.CellBox(kX, kZ), f.World(kOutX, kOutZ));
  EXPECT_EQ(f.Crop(kOutX, kOutZ), C::straw_mound);
  // Stage 1 is also what the straw row of the table bales from.
  EXPECT_EQ(f.Get(kOutX, kOutZ, L::growth_stage), 1);
  // Without an output location no straw is left anywhere.
  f.tile->FieldAction(A::harvest_wheat, C::wheat, f.CellBox(kX, kZ + 2));
  EXPECT_EQ(f.Crop(kX, kZ + 2), C::harvested);
  EXPECT_EQ(f.Crop(kOutX, kOutZ + 2), C::harvested);
  // Comes last because baling clears the swath that the checks above look at. Straw gives 30 with
  // the code -1.
  const engine::Vector2 bale = f.tile->FieldAction(A::bale, C::none, f.CellBox(kOutX, kOutZ));
  EXPECT_EQ(bale, engine::Vector2(30, -1));
}

// Follows three cells of hay through the whole chain, where each step needs the state left by the
// one before: tedding needs a swath at stage 2, and baling needs a dry one.
TEST(FieldActionTest, SwathChainMowTedRakeBale) {
  FieldFixture f;
  f.SetDate(5, 1);
  const int z = 30;
  for (int x = 10; x <= 12; ++x) f.Put(x, z, C::hay, {{L::growth_stage, 2}, {L::growth_percentage, 700}});
  const FieldTrigger row = f.Box(9.6f, z - 0.4f, 12.4f, z + 0.4f, 180);
  // The result is 1 although three cells were cut, so it tells that something was mown and not how
  // much.
  EXPECT_EQ(f.tile->FieldAction(A::mow, C::none, row).x, 1);
  for (int x = 10; x <= 12; ++x) {
    EXPECT_EQ(f.Crop(x, z), C::hay_mound);
    // A percentage of 700 becomes a swath amount of 7. From here on the fertiliser layer carries
    // the amount of hay in the swath.
    EXPECT_EQ(f.Get(x, z, L::fertilized), 7);
    EXPECT_EQ(f.Get(x, z, L::growth_stage), 2);  // the stand's, ready to ted
    EXPECT_EQ(f.Get(x, z, L::angle), 180);
  }
  f.tile->FieldAction(A::ted, C::none, row);
  for (int x = 10; x <= 12; ++x) EXPECT_EQ(f.Crop(x, z), C::hay_mound_dry);

  // Three rows away from the swath, so the windrow does not fall on a cell that is being raked.
  const engine::Vector3 windrow = f.World(11, z + 3);
  f.tile->FieldAction(A::rake, C::none, row, windrow);
  EXPECT_EQ(f.Crop(11, z + 3), C::hay_mound_dry);
  // The three swaths of 7 add up in the one output cell.
  EXPECT_EQ(f.Get(11, z + 3, L::fertilized), 21);
  EXPECT_EQ(f.Get(11, z + 3, L::growth_stage), 2);
  for (int x = 10; x <= 12; ++x) {
    // Raked cells return to hay that has already partly regrown, with the same growth time and
    // percentage that baling leaves behind.
    EXPECT_EQ(f.Crop(x, z), C::hay);
    EXPECT_EQ(f.Get(x, z, L::growth_time), 2410);
    EXPECT_EQ(f.Get(x, z, L::growth_percentage), 166);
  }
  const engine::Vector2 bale = f.tile->FieldAction(A::bale, C::none, f.CellBox(11, z + 3));
  // The bale gives the 21 that was gathered, with the code 1 for hay.
  EXPECT_EQ(bale, engine::Vector2(21, 1));
  EXPECT_EQ(f.Crop(11, z + 3), C::hay);
}

// Cuts four cells into one swath, teds that swath, and then checks that the cut stand can neither
// ripen in one growth pass nor be mown again at once.
TEST(FieldActionTest, SwatherGathersHayAtItsOutputAsASwathReadyToTed) {
  FieldFixture f;
  f.SetDate(6, 1);
  for (int x = 10; x <= 13; ++x) f.Put(x, 50, C::hay, {{L::growth_stage, 2}, {L::growth_percentage, 1001}});
  const engine::Vector2 r = f.tile->FieldAction(A::swather, C::none, f.Box(9.6f, 49.6f, 13.4f, 50.4f), f.World(11, 52));
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(f.Crop(11, 52), C::hay_mound);
  // Each cell at 1001 percent adds 10, so four cells give 40.
  EXPECT_EQ(f.Get(11, 52, L::fertilized), 40);
  EXPECT_EQ(f.Get(11, 52, L::growth_stage), 2);
  for (int x = 10; x <= 13; ++x) {
    EXPECT_EQ(f.Crop(x, 50), C::hay);
    EXPECT_EQ(f.Get(x, 50, L::growth_time), 2000);
    EXPECT_EQ(f.Get(x, 50, L::growth_stage), 0);
  }
  f.tile->FieldAction(A::ted, C::none, f.CellBox(11, 52));
  EXPECT_EQ(f.Crop(11, 52), C::hay_mound_dry);

  // The cut stand is short again: a growth pass does not make it ripe, and it cannot be cut
  // again until it has regrown.
  GrowingCell stand{C::hay, f.Get(11, 50, L::growth_time), f.Get(11, 50, L::growth_stage),
                    f.Get(11, 50, L::growth_percentage)};
  SeasonInputs spring;
  spring.month = 6;
  spring.grow_update_amount = 100;
  // Grows a copy of the cell's values. The tile itself is not written, so the mow below still
  // meets the stand exactly as the swather left it.
  GrowCell(stand, spring, false);
  EXPECT_LT(stand.growth_stage, 2);
  EXPECT_LT(stand.growth_percentage, 1000);
  EXPECT_EQ(f.tile->FieldAction(A::mow, C::none, f.CellBox(11, 50)).x, 0);
}

// The amount is held in 16 bits, so the sum has to stop at 65535. Raking 9 onto 65530 would
// otherwise wrap to 3 and nearly empty the swath; the swather's 9 onto 65534 would wrap to 7.
TEST(FieldActionTest, SwathAmountsSaturate) {
  FieldFixture f;
  f.SetDate(6, 1);
  f.Put(10, 10, C::hay_mound_dry, {{L::growth_stage, 2}, {L::fertilized, 9}});
  f.Put(20, 10, C::hay_mound_dry, {{L::growth_stage, 2}, {L::fertilized, 65530}});
  f.tile->FieldAction(A::rake, C::none, f.CellBox(10, 10), f.World(20, 10));
  EXPECT_EQ(f.Get(20, 10, L::fertilized), 65535);
  f.Put(30, 10, C::hay, {{L::growth_stage, 2}, {L::growth_percentage, 900}});
  f.Put(31, 10, C::hay_mound, {{L::growth_stage, 2}, {L::fertilized, 65534}});
  f.tile->FieldAction(A::swather, C::none, f.CellBox(30, 10), f.World(31, 10));
  EXPECT_EQ(f.Get(31, 10, L::fertilized), 65535);
}

// A swath may go onto a bare cell, onto hay, or onto a swath of the same kind. In any other case
// it stays where it is, so no hay is lost.
TEST(FieldActionTest, RakeNeedsAFreeOrMatchingOutputCell) {
  struct Case {
    C source, target;
    std::uint16_t source_amount;
    // Makes the rake's output the cell being raked. Both expected crops then describe one cell and
    // have to be equal.
    bool same_cell;
    C source_after, target_after;
  };
  const Case cases[] = {
      {C::hay_mound, C::none, 5, false, C::hay, C::hay_mound},
      {C::hay_mound, C::hay, 5, false, C::hay, C::hay_mound},
      {C::hay_mound_dry, C::hay_mound_dry, 5, false, C::hay, C::hay_mound_dry},
      {C::hay_mound_dry, C::hay_mound, 5, false, C::hay_mound_dry, C::hay_mound},  // wet and dry do not mix
      {C::hay_mound, C::wheat, 5, false, C::hay_mound, C::wheat},
      {C::hay_mound, C::hay_mound, 5, true, C::hay_mound, C::hay_mound},  // onto itself: stays
      {C::hay_mound, C::hay_mound, 0, true, C::hay, C::hay},               // an empty swath regrows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CropTypeName(c.source)) + " onto " + std::string(CropTypeName(c.target)));
    FieldFixture f;
    f.SetDate(6, 1);
    const int tx = c.same_cell ? kX : kOutX;
    // The target is placed before the source on purpose: in the same-cell rows the source has to
    // overwrite it, or the rake would start from an amount that was never set.
    f.Put(tx, kZ, c.target, {{L::growth_stage, 2}});
    f.Put(kX, kZ, c.source, {{L::growth_stage, 2}, {L::fertilized, c.source_amount}});
    f.tile->FieldAction(A::rake, C::none, f.CellBox(kX, kZ), f.World(tx, kZ));
    EXPECT_EQ(f.Crop(kX, kZ), c.source_after);
    EXPECT_EQ(f.Crop(tx, kZ), c.target_after);
  }
}

// An omitted output location must not be taken for the world origin. On this tile the origin is a
// real cell, so hay put there by mistake would show up in cell (0, 0).
TEST(FieldActionTest, WithoutAnOutputCellRakeAndSwatherDoNothingEvenOnTheOriginTile) {
  TileSetup setup;
  setup.map_offset = {0, 0};  // tile 0: the world origin is its cell (0, 0)
  FieldFixture f(setup);
  f.SetDate(6, 1);
  // A bare cell accepts a swath, so it would take the hay if the default location were used.
  f.Put(0, 0, C::none);
  f.Put(10, 10, C::hay_mound, {{L::growth_stage, 2}, {L::fertilized, 5}});
  f.Put(12, 10, C::hay, {{L::growth_stage, 2}, {L::growth_percentage, 900}});
  f.tile->FieldAction(A::rake, C::none, f.CellBox(10, 10));
  EXPECT_EQ(f.tile->FieldAction(A::swather, C::none, f.CellBox(12, 10)).x, 0);
  EXPECT_EQ(f.Crop(10, 10), C::hay_mound);
  EXPECT_EQ(f.Get(10, 10, L::fertilized), 5);
  EXPECT_EQ(f.Crop(12, 10), C::hay);
  EXPECT_EQ(f.Get(12, 10, L::growth_percentage), 900);
  EXPECT_EQ(f.Crop(0, 0), C::none);
  EXPECT_EQ(f.Get(0, 0, L::fertilized), 0);
}

TEST(FieldActionTest, SprayCountsOnlyCellsThatTakeFertiliser) {
  FieldFixture f;
  // 10 cells that round to a fertiliser level, 10 that round to nothing; each sampled 16 times.
  for (int x = 10; x < 30; ++x) f.Put(x, 10, C::wheat, {{L::growth_percentage, x < 20 ? std::uint16_t{300} : std::uint16_t{980}}});
  // Every cell is hit by many samples, yet it counts once. The first ten get (1000 - 300) / 100 =
  // 7, and the others would get 0.2, which rounds to 0 and is not counted.
  const engine::Vector2 r = f.tile->FieldAction(A::spray, C::none, f.Box(9.5f, 9.5f, 29.5f, 10.5f));
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(f.Get(15, 10, L::fertilized), 7);
  EXPECT_EQ(f.Get(25, 10, L::fertilized), 0);
}

// Samples round to the nearest cell. The sweep has to drop those that fall outside 0 to 255
// without clamping them, since clamping would work an edge cell the implement is not over.
TEST(FieldActionTest, SweepEdgesSkipSamplesOffTheTile) {
  FieldFixture f;
  // Fills two columns at each end, so that the outermost cell can be told from the one next to it.
  for (int x : {0, 1, 254, 255})
    for (int z = 0; z < 4; ++z) f.Put(x, z, C::wheat, {{L::growth_time, 9000}});
  // From -0.3 m: the negative samples are skipped, cell 0 is still worked.
  f.tile->FieldAction(A::cultivate, C::none, f.Box(-0.3f, 0.8f, 0.2f, 1.2f, 45));
  EXPECT_EQ(f.Crop(0, 1), C::none);
  EXPECT_EQ(f.Get(0, 1, L::angle), 45);
  EXPECT_EQ(f.Crop(1, 1), C::wheat);
  // From 255.3 m: every sample rounds to 256, so nothing is worked and no angle is written.
  f.tile->FieldAction(A::cultivate, C::none, f.Box(255.3f, 0.8f, 256.2f, 1.2f, 45));
  EXPECT_EQ(f.Crop(255, 1), C::wheat);
  EXPECT_EQ(f.Get(255, 1, L::angle), 0);
  // From 254.9 m: cell 255 is worked by the samples at 255 and 255.25.
  f.tile->FieldAction(A::cultivate, C::none, f.Box(254.9f, 0.8f, 256.2f, 1.2f, 45));
  EXPECT_EQ(f.Crop(255, 1), C::none);
  EXPECT_EQ(f.Get(255, 1, L::angle), 45);
  // 254.9 is nearer to 255, so the cell below it is not reached.
  EXPECT_EQ(f.Crop(254, 1), C::wheat);
}

// The nearest multiple of 5 is stored, with halves going to the even step: 2.5 / 5 = 0.5 gives 0,
// while 7.5 / 5 = 1.5 gives 2 steps, or 10. A heading of 358 is stored as 360 and does not wrap to
// 0.
TEST(FieldActionTest, HeadingIsRoundedToFiveDegrees) {
  const std::pair<float, std::uint16_t> cases[] = {{0, 0}, {2.4f, 0}, {2.5f, 0}, {7.5f, 10}, {12.6f, 15}, {358, 360}};
  for (const auto& [yaw, angle] : cases) {
    SCOPED_TRACE(yaw);
    FieldFixture f;
    f.Put(kX, kZ, C::wheat);
    f.tile->FieldAction(A::cultivate, C::none, f.CellBox(kX, kZ, yaw));
    EXPECT_EQ(f.Get(kX, kZ, L::angle), angle);
  }
}

// The cell is already bare, so cultivating alters nothing but its angle, and that alone must set
// both the cell's flag and the one for the whole grid. Multiplayer has to be on before the action
// runs.
TEST(FieldActionTest, MultiplayerMarksWhatOthersMustSee) {
  FieldFixture f;
  f.host->multiplayer_ = true;
  f.Put(kX, kZ, C::none);
  EXPECT_FALSE(f.tile->cells.mark_mp_sync());
  f.tile->FieldAction(A::cultivate, C::none, f.CellBox(kX, kZ, 30));  // only the angle changes
  EXPECT_TRUE(f.tile->cells.mark_mp_sync_arr(kX, kZ));
  EXPECT_TRUE(f.tile->cells.mark_mp_sync());
  EXPECT_FALSE(f.tile->cells.mark_mp_sync_arr(kX + 1, kZ));
}

TEST(FieldActionTest, ATwelveMetreTriggerWorksTheCellsUnderIt) {
  FieldFixture f;
  f.SetDate(3, 1);
  // 12 m wide along x, 2 m deep along z, centred on (100, 100).
  const FieldTrigger trigger{f.World(100, 100), {6, 1, 1}, 0};
  // The samples at 105.5 and 105.75 round up to 106, which is why 12 m touches 13 cells. A planted
  // cell is refused as a standing crop when the next sample meets it, so it adds 1 only once.
  const engine::Vector2 r = f.tile->FieldAction(A::plant, C::corn, trigger);
  // Samples 94 .. 105.75 and 99 .. 100.75: cells 94..106 by 99..101 (13 × 3).
  EXPECT_EQ(r.x, 13 * 3);
  // The running crop count has to agree with the amount returned.
  EXPECT_EQ(f.tile->CropCounts()[static_cast<int>(C::corn)], 13 * 3);
  EXPECT_EQ(f.Crop(94, 99), C::corn);
  EXPECT_EQ(f.Crop(106, 101), C::corn);
  EXPECT_EQ(f.Crop(93, 100), C::none);
  EXPECT_EQ(f.Crop(100, 102), C::none);
}

// Checks the overload that takes the collider itself, and that its size is turned with the object.
// The turned box reaches 1.95 m along x but only 0.95 m along z.
TEST(FieldActionTest, AnImplementTriggerColliderGivesItsBoxAndHeading) {
  FieldFixture f;
  for (int x = 60; x < 70; ++x)
    for (int z = 60; z < 70; ++z) f.Put(x, z, C::wheat);
  engine::SceneObject* implement = f.engine.scene().CreateObject("Cultivator");
  implement->transform().SetPosition(f.World(64, 64, 3));
  implement->transform().SetEulerAngles({0, 90, 0});
  auto* trigger = implement->AddComponent<engine::BoxCollider>();
  trigger->SetTrigger(true);
  trigger->SetSize({1.9f, 1, 3.9f});  // turned by 90 degrees: 3.9 m along x, 1.9 m along z
  f.tile->FieldAction(A::cultivate, C::none, *trigger);
  EXPECT_EQ(f.Crop(63, 64), C::none);
  EXPECT_EQ(f.Crop(65, 64), C::none);
  // This is the cell that shows the turn: an unturned box would reach 65.95 along z, whose last
  // samples round to 66.
  EXPECT_EQ(f.Crop(64, 66), C::wheat);
  EXPECT_EQ(f.Get(64, 64, L::angle), 90);
}

}  // namespace
}  // namespace game::test
