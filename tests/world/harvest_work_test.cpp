// The combine headers and the hay tools at work on a field tile: what a header cuts into the tank
// and what it leaves standing, the moisture it brings in, the feeder hinge's limits on cutting,
// mowing, tedding and raking the hay into windrows, and the balers' bales.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fields/field_controller.h"
#include "vehicles/hay_equipment_controller.h"
#include "vehicles/header_controller.h"
#include "world/harvest_rig.h"

namespace game {
namespace {

using C = CropType;
using L = FieldLayer;
using test::HarvestRig;
using test::Layers;
using harvest::BaleKind;

// The tests lay crop on a field tile, hitch a harvest template through HarvestRig, switch it on
// with Action3 and drive it along +z over the crop. The results are read as differences: cells
// that changed crop, units that reached the tank or the baler, and bales on the level's list. Crop
// is laid and the tank filled before the drive, and a header also needs its feeder lowered. The
// tables build a new rig for each case, so no load or cut ground carries over. Tools start a
// little short of the crop, so that it is met while they move.
constexpr std::string_view kGrainHeader = "Implements/Header_Grain_9m";
constexpr std::string_view kCornHeader = "Implements/Header_Corn_8Row";

// Sum of a layer over the cells holding `crop`.
int LayerSum(const HarvestRig& rig, C crop, L layer) {
  int sum = 0;
  // The whole tile is scanned, not just the strip under test, so hay that a tool carried outside
  // the strip still counts.
  for (int x = 0; x < kTileCells; ++x)
    for (int z = 0; z < kTileCells; ++z)
      if (rig.field.Crop(x, z) == crop) sum += rig.field.Get(x, z, layer);
  return sum;
}

TEST(HarvestWorkTest, HeaderCutsOnlyItsCropIntoTheTank) {
  struct Case {
    std::string_view header;
    C tank, left, right;  // the tank's crop at the start; the crops west and east of x = 100
    C tank_after;
    bool cuts_left, cuts_right;
  };
  // The tank's crop decides together with the header. An empty tank takes on the crop that is cut,
  // while a tank holding wheat over wheat and barley lets the header cut the wheat side alone. A
  // tank of corn stops the grain header over wheat altogether.
  const Case cases[] = {
      {kGrainHeader, C::none, C::wheat, C::wheat, C::wheat, true, true},
      {kGrainHeader, C::wheat, C::wheat, C::barley, C::wheat, true, false},
      {kGrainHeader, C::wheat, C::soybeans, C::wheat, C::wheat, false, true},
      {kGrainHeader, C::none, C::corn, C::corn, C::none, false, false},  // a platform leaves corn standing
      {kGrainHeader, C::corn, C::wheat, C::wheat, C::corn, false, false},
      {kCornHeader, C::none, C::corn, C::corn, C::corn, true, true},
      {kCornHeader, C::wheat, C::corn, C::wheat, C::wheat, false, false},
      {kCornHeader, C::none, C::corn, C::wheat, C::corn, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " tank " + std::string(CropTypeName(c.tank)) + " over " +
                 std::string(CropTypeName(c.left)) + "|" + std::string(CropTypeName(c.right)));
    HarvestRig rig;
    rig.field.SetDate(9, 1);
    // Ripeness differs by crop: corn is cut at growth stage 4, the others here at stage 3.
    const auto ripe = [](C crop) {
      return Layers{{L::growth_stage, crop == C::corn ? std::uint16_t{4} : std::uint16_t{3}}, {L::yield, 100}};
    };
    // The left block is 10 by 21 cells and the right one 11 by 21, that is 210 and 231. They meet
    // at x = 100, where the header is centred, so it reaches into both.
    rig.Fill(90, 50, 99, 70, c.left, ripe(c.left));
    rig.Fill(100, 50, 110, 70, c.right, ripe(c.right));
    // Count goes by crop over the whole tile, not by side. With the same crop on both sides the
    // two numbers are equal, 441 each.
    const int left_before = rig.Count(c.left), right_before = rig.Count(c.right);
    rig.tank->crop = c.tank;
    if (c.tank != C::none) rig.tank->storage = 100;
    const int storage_before = rig.tank->storage;

    auto& header = static_cast<HeaderController&>(rig.Tool(c.header, 100, 48));
    // -6 lowers the feeder to cutting height; at 0 or -3 the header cuts nothing, as a later test
    // shows.
    rig.feeder->SetTarget(-6);
    header.Action3();
    // The drive runs from z = 48 to 58 and so ends inside the crop, which reaches to 70: what
    // still stands on a side that can be cut is no fault of the header.
    rig.Drive(header, 10);

    const int cut_left = left_before - rig.Count(c.left), cut_right = right_before - rig.Count(c.right);
    EXPECT_EQ(cut_left > 0, c.cuts_left) << cut_left;
    EXPECT_EQ(cut_right > 0, c.cuts_right) << cut_right;
    // Every cut cell is in the tank: 5 units of grain at yield 100, 10 of corn.
    const int per_cell = c.tank_after == C::corn ? 10 : 5;
    // With one crop on both sides, cut_left and cut_right are the same number, and adding them
    // would count the cut cells twice.
    const int cut = c.left == c.right ? cut_left : cut_left + cut_right;
    EXPECT_EQ(rig.tank->storage - storage_before, cut * per_cell);
    EXPECT_EQ(rig.tank->crop, c.tank_after);
  }
}

TEST(HarvestWorkTest, TankMoistureIsTheWeightedMeanOfWhatItHolds) {
  struct Case {
    int storage;
    float tank_moisture, crop_moisture;
  };
  // An empty tank's old moisture has no weight: 0 units at 30 taking in crop at 18 gives 18. A
  // tank of 400 at 12 that gains 100 units at 24 would come to (4800 + 2400) / 500 = 14.4.
  const Case cases[] = {{0, 0, 18}, {0, 30, 18}, {400, 18, 18}, {400, 12, 24}, {5000, 30, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storage) + " at " + std::to_string(c.tank_moisture));
    HarvestRig rig;
    rig.field.SetDate(8, 1);
    rig.host->crop_moisture = c.crop_moisture;
    rig.Fill(90, 50, 110, 70, C::wheat, {{L::growth_stage, 3}, {L::yield, 100}});
    rig.tank->crop = c.storage > 0 ? C::wheat : C::none;
    rig.tank->storage = c.storage;
    rig.tank->moisture = c.tank_moisture;
    auto& header = rig.Tool(kGrainHeader, 100, 48);
    rig.feeder->SetTarget(-6);
    header.Action3();
    rig.Drive(header, 6);
    // The amount comes from the tank itself, so the expected mean does not depend on how many
    // cells the header happens to cut. The assert below also keeps the division from being 0/0
    // when the tank started empty.
    const float added = static_cast<float>(rig.tank->storage - c.storage);
    ASSERT_GT(added, 0);
    const float expected = (c.tank_moisture * static_cast<float>(c.storage) + c.crop_moisture * added) /
                           (static_cast<float>(c.storage) + added);
    // The tank reaches its mean in many small steps, while the expected value is worked out in
    // one; the tolerance covers the rounding between them.
    EXPECT_NEAR(rig.tank->moisture, expected, 1e-3f);
  }
}

TEST(HarvestWorkTest, NothingCutLeavesTheTankAsItWas) {
  struct Case {
    const char* what;
    float feeder;
    int storage, capacity;
    bool bare;
  };
  // Each row changes one condition of a rig that would otherwise cut: the feeder's height in the
  // first two, then the room in the tank, then the crop itself.
  const Case cases[] = {
      {"raised", 0, 0, 9000, false},
      {"above the cutting height", -3, 0, 9000, false},
      {"full", -6, 9000, 9000, false},
      {"over bare ground", -6, 0, 9000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HarvestRig rig;
    rig.field.SetDate(8, 1);
    if (!c.bare) rig.Fill(90, 50, 110, 70, C::wheat, {{L::growth_stage, 3}, {L::yield, 100}});
    const int wheat = rig.Count(C::wheat);
    rig.tank->storage = c.storage;
    rig.tank->capacity = c.capacity;
    // Starting from 0 makes a bad average visible: 0/0 gives NaN, which does not compare equal to
    // 0.
    rig.tank->moisture = 0;
    auto& header = rig.Tool(kGrainHeader, 100, 48);
    rig.feeder->SetTarget(c.feeder);
    header.Action3();
    rig.Drive(header, 6);
    EXPECT_EQ(rig.tank->storage, c.storage);
    EXPECT_EQ(rig.Count(C::wheat), wheat);
    EXPECT_EQ(rig.tank->moisture, 0) << "no 0/0 from an empty tick";
    EXPECT_EQ(rig.tank->chaff, 0);
  }
}

// A header and the balers take nothing in while their machine backs up or is in road range;
// driven forward in field range the same rig takes its crop.
TEST(HarvestWorkTest, NothingIsTakenInWhileReversingOrInRoadRange) {
  struct Case {
    std::string_view tool;
    bool reversing, road;
  };
  // Rows with both flags false are the controls for the grain header and the round baler: the same
  // layout driven forward has to yield crop, or the zeros in the other rows would prove nothing.
  const Case cases[] = {
      {kGrainHeader, false, false},           {kGrainHeader, true, false},
      {kGrainHeader, false, true},            {"Implements/Baler_Round", false, false},
      {"Implements/Baler_Round", true, false}, {"Implements/Baler_Square", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + (c.reversing ? " reversing" : "") + (c.road ? " in road range" : ""));
    HarvestRig rig;
    rig.field.SetDate(8, 1);
    const bool header = c.tool == kGrainHeader;
    const C crop = header ? C::wheat : C::hay_mound_dry;
    rig.Fill(90, 50, 110, 70, crop, {{L::growth_stage, header ? std::uint16_t{3} : std::uint16_t{2}},
                                     {L::yield, 100}, {L::fertilized, 10}});
    const int cells = rig.Count(crop);
    // Body adds the driving body to the machine on its first call. Its flags are set before the
    // tool is hitched, so they hold from the tool's first frame.
    VehicleParent& body = rig.Body();
    body.reversing = c.reversing;
    body.SetHighRange(c.road);
    auto& tool = rig.Tool(c.tool, 100, 48);
    rig.feeder->SetTarget(-6);
    tool.Action3();
    rig.Drive(tool, 6);
    // A finished bale takes its units out of the baler's load, so bales are added to it. The sum
    // mixes units and bales and is good just for telling nothing from something.
    const int taken = header ? rig.tank->storage : tool.storage + static_cast<int>(rig.level->bales.size());
    if (c.reversing || c.road) {
      EXPECT_EQ(taken, 0);
      EXPECT_EQ(rig.Count(crop), cells);
    } else {
      EXPECT_GT(taken, 0) << "forward in field range it takes its crop";
      EXPECT_LT(rig.Count(crop), cells);
    }
  }
}

TEST(HarvestWorkTest, HeaderButtons) {
  HarvestRig rig;
  auto& header = rig.Tool(kGrainHeader, 100, 48);
  // The button flags are brought up to date in the tool's update, so a frame has to pass before
  // they are read.
  rig.Wait(1);
  EXPECT_TRUE(header.show_activate);
  EXPECT_FALSE(header.show_fold) << "a rigid platform does not fold";
  header.Action3();
  EXPECT_TRUE(header.is_active);
  // The link is cut by hand here; the header notices it on the next frame and switches itself off.
  header.is_connected = false;
  rig.Wait(1);
  EXPECT_FALSE(header.is_active) << "unhitched, it stops";
  EXPECT_FALSE(header.show_activate);
  header.Action3();
  EXPECT_FALSE(header.is_active) << "and cannot be started";
}

// Hay standing ripe on x 96..104, z 50..69: mown, tedded and raked into windrows, the hay
// amount of the swaths kept through each pass.
TEST(HarvestWorkTest, MowTedAndRakeKeepTheHay) {
  HarvestRig rig;
  rig.field.SetDate(4, 1);
  // The strip is 9 columns by 20 rows, 180 cells, and wider than the mower, so hay is left
  // standing on both sides.
  rig.Fill(96, 50, 104, 69, C::hay, {{L::growth_stage, 2}, {L::growth_percentage, 1000}});
  const int hay_cells = rig.Count(C::hay);

  auto& mower = rig.Tool("Implements/Mower_3pt", 100, 49);
  mower.Action3();
  rig.Drive(mower, 24);
  const int mown = rig.Count(C::hay_mound);
  // The 3 m bar takes the whole strip under it, and nothing beyond its ends.
  for (int x = 96; x <= 104; ++x)
    for (int z = 50; z <= 69; ++z) {
      // The bar is centred on x = 100, so columns 99 to 101 must be mown, and those up to 97 and
      // from 103 on must stand. Columns 98 and 102 lie at the ends of the bar and may go either
      // way.
      if (x >= 99 && x <= 101) { EXPECT_EQ(rig.field.Crop(x, z), C::hay_mound) << x << "," << z; }
      if (x <= 97 || x >= 103) { EXPECT_EQ(rig.field.Crop(x, z), C::hay) << x << "," << z; }
    }
  EXPECT_EQ(rig.Count(C::hay), hay_cells - mown);
  // Once hay is cut, the fertilized layer of its cell holds the amount of hay. At the growth laid
  // here a mown cell gives 10 units, and this sum is what the rake's result is held against at the
  // end.
  const int hay = LayerSum(rig, C::hay_mound, L::fertilized);
  EXPECT_EQ(hay, mown * 10);
  // The mower is unhitched and removed before the next tool comes, so that one tool at a time
  // works the strip.
  mower.is_connected = false;
  rig.field.engine.scene().Destroy(&mower.object());

  auto& tedder = static_cast<HayEquipmentController&>(rig.Tool("Implements/Tedder_Folding", 100, 48));
  tedder.Action3();
  EXPECT_FALSE(tedder.is_active) << "folded, it does not start";
  tedder.Action1();
  // Two frames are 1/16 s, far less than the wings need. The tedder must refuse to start in this
  // state too, not just when fully folded.
  rig.Wait(2);
  EXPECT_FALSE(tedder.unfolded) << "the wings have only begun to move";
  tedder.Action3();
  EXPECT_FALSE(tedder.is_active) << "nor does it start on the way";
  rig.Wait(32 * 4);  // the wings ease out
  EXPECT_TRUE(tedder.unfolded);
  tedder.Action3();
  ASSERT_TRUE(tedder.is_active);
  rig.Drive(tedder, 24);
  // Tedding changes the kind of swath and not its place: the wet swaths are gone and the same
  // number of dry ones lies there.
  EXPECT_EQ(rig.Count(C::hay_mound), 0);
  EXPECT_EQ(rig.Count(C::hay_mound_dry), mown);
  tedder.is_connected = false;
  rig.field.engine.scene().Destroy(&tedder.object());

  auto& rake = static_cast<HayEquipmentController&>(rig.Tool("Implements/Rake_Twin", 100, 48));
  ASSERT_EQ(rake.rake_arms.size(), 2u);
  // The position is read anew on each call, because the arms move between the checks.
  const auto arm_x = [&](std::size_t i) { return rake.rake_arms[i]->local_position().x; };
  EXPECT_NEAR(arm_x(0), 0, 0.05f) << "folded, the arms stand in the middle";
  EXPECT_NEAR(arm_x(1), 0, 0.05f);
  rake.Action1();
  rig.Wait(32 * 4);  // the wings ease out
  EXPECT_NEAR(arm_x(0), -1.5f, 0.1f) << "unfolded, out to either side";
  EXPECT_NEAR(arm_x(1), 1.5f, 0.1f);
  rake.Action3();
  ASSERT_TRUE(rake.is_active);
  rig.Drive(rake, 24);
  // The strip is 20 rows long, so an unbroken windrow has about 20 cells; the lower bound of 18
  // leaves room at its ends.
  const int windrow = rig.Count(C::hay_mound_dry);
  // One line of cells behind the rake's middle, as long as the strip: not all of it swept on into
  // one cell.
  EXPECT_GE(windrow, 18);
  // The search starts at z = 40, well before the strip, so hay dropped behind the rake's starting
  // point is held to the same line.
  for (int x = 96; x <= 104; ++x)
    for (int z = 40; z <= 69; ++z)
      if (rig.field.Crop(x, z) == C::hay_mound_dry) {
        EXPECT_EQ(x, 100) << x << "," << z;
      }
  EXPECT_LT(windrow, mown) << "the swaths are gathered";
  EXPECT_EQ(LayerSum(rig, C::hay_mound_dry, L::fertilized), hay) << "raking keeps the hay";
}

TEST(HarvestWorkTest, BalerMakesItsBaleAtItsLoad) {
  struct Case {
    std::string_view baler;
    C swath;
    BaleKind kind;
    int storage_after;  // from 95 of 100, one cell picked up
  };
  // Hay brings the load to 95 + 10 = 105: the round baler makes a bale of 100 and keeps 5. Straw
  // brings it to 95 + 30 = 125 and leaves 25. The square baler starts again from 0 in both cases.
  const Case cases[] = {
      {"Implements/Baler_Round", C::hay_mound_dry, BaleKind::round_hay, 5},  // keeps the surplus
      {"Implements/Baler_Round", C::straw_mound, BaleKind::round_straw, 25},
      {"Implements/Baler_Square", C::hay_mound_dry, BaleKind::square_hay, 0},  // drops the surplus
      {"Implements/Baler_Square", C::straw_mound, BaleKind::square_straw, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.baler) + " " + std::string(CropTypeName(c.swath)));
    HarvestRig rig;
    rig.field.SetDate(5, 1);
    // One swath cell of 10 units of hay (a straw swath bales as 30), under the pick-up.
    rig.field.Put(100, 53, c.swath, {{L::growth_stage, c.swath == C::straw_mound ? std::uint16_t{1} : std::uint16_t{2}},
                                     {L::fertilized, 10}});
    auto& baler = static_cast<HayEquipmentController&>(rig.Tool(c.baler, 100, 49));
    // The template's own capacity is replaced after hitching and before the start, so that a
    // single cell fills the bale.
    baler.max_storage = 100;
    baler.storage = 95;
    baler.Action3();
    rig.Drive(baler, 6, 1);
    rig.Wait(32 * 8);  // the tailgate opens and the bale rolls out
    EXPECT_EQ(rig.level->BalesOf(c.kind), 1);
    EXPECT_EQ(static_cast<int>(rig.level->bales.size()), 1);
    EXPECT_EQ(baler.storage, c.storage_after);
    EXPECT_EQ(baler.bales_made, 1);
    EXPECT_FALSE(baler.round_bale_created);
    ASSERT_FALSE(rig.level->bales.empty());
    const engine::Transform* bale = rig.level->bales.front().second.get();
    ASSERT_NE(bale, nullptr);
    // The object in the scene must come from the template of the kind it was listed under, not
    // merely be listed under it.
    EXPECT_EQ(bale->object().name(), harvest::BaleTemplateName(c.kind));
    // The bale lies behind the baler.
    EXPECT_LT(bale->position().z, baler.transform().position().z);
  }
}

TEST(HarvestWorkTest, RoundBalerCountsEveryUnitItPicksUp) {
  HarvestRig rig;
  rig.field.SetDate(5, 1);
  // The strip is 3 by 40 cells of 10 units, 1200 units in all.
  rig.Fill(99, 52, 101, 91, C::hay_mound_dry, {{L::growth_stage, 2}, {L::fertilized, 10}});
  const int hay_before = LayerSum(rig, C::hay_mound_dry, L::fertilized);
  auto& baler = static_cast<HayEquipmentController&>(rig.Tool("Implements/Baler_Round", 100, 49));
  baler.Action3();
  // The drive goes from z = 49 to 99, past the strip's end at 91, and the wait after it lets the
  // last bale leave the baler.
  rig.Drive(baler, 50, 1);
  rig.Wait(32 * 8);
  const int picked = hay_before - LayerSum(rig, C::hay_mound_dry, L::fertilized);
  ASSERT_GE(picked, baler.max_storage) << "the strip holds more than a bale";
  // No unit may be lost between bales. If max_storage were 500, for example, 1200 units picked up
  // would have to show as two bales and 200 left in the baler.
  EXPECT_EQ(rig.level->BalesOf(BaleKind::round_hay) * baler.max_storage + baler.storage, picked);
  EXPECT_GE(rig.level->BalesOf(BaleKind::round_hay), 1);
}

TEST(HarvestWorkTest, TemplatesAreCheckedBeforeTheyAreRegistered) {
  for (const HarvestTemplate& t : HarvestTemplates()) EXPECT_EQ(CheckHarvestTemplate(t), "") << t.path;
  // The rake comes back as a copy, so the cases can spoil it without touching the registered list.
  // With no rake in the list an empty template is returned, which the assert on rake_arms below
  // then stops.
  const auto rake = [] {
    for (const HarvestTemplate& t : HarvestTemplates())
      if (!t.header && t.hay_type == HayEquipmentController::HayEquipmentType::rake) return t;
    return HarvestTemplate{};
  };
  struct Case {
    const char* name;
    void (*spoil)(HarvestTemplate&);
  };
  // Each entry breaks one rule of a good rake. The windrow points have to lie clear of the sweep,
  // and its back edge, at centre z minus half the depth, still counts as inside. Otherwise laid
  // hay would be swept up again.
  const Case cases[] = {
      {"a windrow inside its sweep", [](HarvestTemplate& t) { t.outputs.front() = t.triggers.front().center; }},
      {"a windrow at the sweep's back edge",
       [](HarvestTemplate& t) { t.outputs.back().z = t.triggers.back().center.z - t.triggers.back().size.z / 2; }},
      {"a windrow point short", [](HarvestTemplate& t) { t.outputs.pop_back(); }},
      {"arms without wings", [](HarvestTemplate& t) { t.wings.clear(); }},
      {"a load per bale", [](HarvestTemplate& t) { t.capacity = 100; }},
      {"no work volume", [](HarvestTemplate& t) { t.triggers.clear(); }},
  };
  const HarvestTemplate good = rake();
  ASSERT_TRUE(good.rake_arms);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps one case's damage out of the next, so a refusal has a
    // single cause.
    HarvestTemplate t = good;
    c.spoil(t);
    EXPECT_NE(CheckHarvestTemplate(t), "");
  }
}

}  // namespace
}  // namespace game
