// The field work of planters, plows and sprayers on a real tile: a strip worked at a known speed,
// the positions and states that allow no work, empty tanks, markers, the anhydrous trailer and
// the buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vehicles/field_work_rig.h"
#include "vehicles/planter_controller.h"
#include "vehicles/plow_controller.h"
#include "vehicles/sprayer_controller.h"
#include "vehicles/vehicle_parent.h"

namespace game {
namespace {

using test::FieldWorkRig;
using test::TileSetup;
using L = FieldLayer;

// The work volumes of a strip: a box whose first step starts 0.4 m before a cell line and whose
// last ends 0.6 m short of one covers whole cells. With steps of `s` metres and volumes
// 2 (s + 0.4) long centred on the implement, N steps cover 1 + (N + 1) s cells along the way.
struct Strip {
  // Zero speed would make Step() zero. Then along is 1 whatever the step count, so a strip needs a
  // real speed as well as a tick.
  float tick;   // the implement's work tick, s
  float speed;  // m/s
  int steps;    // work steps driven
  // Distance covered between two work steps: whole frames per tick times the frame time, times the
  // speed. The planter cases at 4 m/s get 0.25 m from this, at 8 m/s 0.5 m.
  float Step() const { return speed * static_cast<float>(FieldWorkRig::FramesPerStep(tick)) * FieldWorkRig::kDt; }
  // The depth follows from the speed, so an implement must be built from the same Strip it is
  // later driven with; otherwise the count in CellsAlong no longer matches its volumes.
  float Depth() const { return 2 * (Step() + 0.4f); }
  int Frames() const { return steps * FieldWorkRig::FramesPerStep(tick); }
  // Turns the strip into a whole number of cells. With 35 steps of 0.25 m this is 1 + 36 * 0.25 =
  // 10; with 11 steps of 0.75 m it is 1 + 12 * 0.75 = 10. A combination that gives a fraction
  // fails the check here instead of being rounded silently. EXPECT is used because the fatal
  // ASSERT form does not compile in a function that returns a value.
  int CellsAlong() const {
    const float along = 1 + static_cast<float>(steps + 1) * Step();
    EXPECT_NEAR(along, std::round(along), 1e-4f) << "pick steps that end on a cell line";
    return static_cast<int>(std::round(along));
  }
};

struct StripCase {
  std::string name;
  // One entry per work volume, so {3, 3, 3} is three volumes side by side covering 9 cells, while
  // {6} is a single one covering 6.
  std::vector<int> widths;  // cells across, per work volume
  float speed;
  int steps;
};

// Sums the volume widths into cells across the implement. This equals the worked width only while
// neighbouring volumes neither overlap nor leave gaps.
int Across(const std::vector<int>& widths) {
  int n = 0;
  for (int w : widths) n += w;
  return n;
}

// A planter standing raised and active, started on the rig's first frame of a strip.
PlanterController& ReadyPlanter(FieldWorkRig& rig, const std::vector<int>& widths, const Strip& strip, int seed) {
  // The volumes take their depth from the strip, so the caller has to drive at that strip's speed
  // for its cell count to hold.
  auto& p = rig.Implement<PlanterController>(widths, strip.Depth());
  engine::SceneObject& o = p.object();
  p.hcWheels = rig.PartSet(o, false);
  p.unfolded = true;  // rigid
  p.crop_type = static_cast<int>(CropType::corn);
  p.storage = seed;
  p.max_storage = 100000;
  rig.Hitch(p);
  rig.Wait(1);
  // Action2 moves the planter into the raised state, which is the one it sows in. The frames that
  // follow let the movement finish before the state is checked and the planter is started.
  p.Action2();
  rig.Wait(3);
  EXPECT_TRUE(p.raised);
  p.Action3();
  // The frames spent waiting may have advanced the timer. Zeroing it last makes the first work
  // step fall one full tick into the drive, which the strip's step count relies on.
  p.equipment_timer = 0;
  return p;
}

class PlanterStrip : public ::testing::TestWithParam<StripCase> {};

// Expected cells are width times length: 3 * 10 = 30, 12 * 6 = 72 and 5 * 10 = 50 for the three
// cases. The seed used must be the same number, so a cell covered by two successive volumes is
// planted and paid for once.
TEST_P(PlanterStrip, PlantsTheCellsItPassesAndUsesASeedForEach) {
  const StripCase& c = GetParam();
  FieldWorkRig rig;
  const Strip strip{PlanterController::kWorkTick, c.speed, c.steps};
  PlanterController& p = ReadyPlanter(rig, c.widths, strip, 100000);
  rig.Drive(c.speed, strip.Frames());

  const int expected = Across(c.widths) * strip.CellsAlong();
  const int planted = rig.Count([&](int x, int z) { return rig.field.Crop(x, z) == CropType::corn; });
  EXPECT_EQ(planted, expected);
  EXPECT_EQ(100000 - p.storage, expected);
  EXPECT_EQ(p.work_steps, c.steps);
  EXPECT_GT(p.dirt_level_, 0);
  // Nothing outside the strip: the first cell across and along is the start cell.
  EXPECT_EQ(rig.field.Crop(FieldWorkRig::kStartX - 1, FieldWorkRig::kStartZ + 2), CropType::none);
  // The cell just behind the start must stay bare. A volume that reaches too far back would show
  // up here even if the total happened to match.
  EXPECT_EQ(rig.field.Crop(FieldWorkRig::kStartX, FieldWorkRig::kStartZ - 1), CropType::none);
}

// The last argument names each instance after its case. GoogleTest wants those names to be unique
// and free of spaces, which is why they are written as single words.
INSTANTIATE_TEST_SUITE_P(Strips, PlanterStrip,
                         ::testing::Values(StripCase{"OneVolume", {3}, 4, 35},      // 0.25 m a step, 10 cells
                                           StripCase{"TwelveRows", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 4, 19},
                                           StripCase{"Faster", {2, 3}, 8, 17}),     // 0.5 m a step
                         [](const auto& info) { return info.param.name; });

class PlowStrip : public ::testing::TestWithParam<StripCase> {};

// Needs no Action3: a plow that is raised works as soon as its tractor is driven. Expected cells
// are 6 * 10 = 60 and 9 * 10 = 90.
TEST_P(PlowStrip, CultivatesTheCellsItPasses) {
  const StripCase& c = GetParam();
  TileSetup stubble;
  // Cultivating turns a cell to none, so the ground has to start as something else for worked
  // cells to be countable.
  stubble.start_crop = CropType::harvested;
  FieldWorkRig rig(stubble);
  const Strip strip{PlowController::kWorkTick, c.speed, c.steps};
  auto& plow = rig.Implement<PlowController>(c.widths, strip.Depth());
  plow.hcWheels = rig.PartSet(plow.object(), false);
  plow.unfolded = true;
  rig.host->driving = rig.state->driving = false;  // parked until the strip starts
  rig.Hitch(plow);
  rig.Wait(1);
  plow.Action2();
  rig.Wait(3);
  ASSERT_TRUE(plow.raised);
  EXPECT_FALSE(plow.is_active) << "a parked tractor's plow does not work";
  // Driving is switched on only after the raise and the waits. Switching it on earlier would let
  // the plow work the ground under it before the strip begins and upset both the cell and the step
  // count.
  rig.host->driving = true;
  plow.equipment_timer = 0;
  rig.Drive(c.speed, strip.Frames());

  const int expected = Across(c.widths) * strip.CellsAlong();
  EXPECT_EQ(rig.Count([&](int x, int z) { return rig.field.Crop(x, z) == CropType::none; }), expected);
  EXPECT_EQ(plow.work_steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(Strips, PlowStrip,
                         ::testing::Values(StripCase{"Rigid", {6}, 4, 17},  // 0.5 m a step, 10 cells
                                           StripCase{"ThreeSections", {3, 3, 3}, 2, 35}),
                         [](const auto& info) { return info.param.name; });

class SprayerStrip : public ::testing::TestWithParam<StripCase> {};

// Neither raising nor unfolding is needed for this boom, which has no hydraulics set; Action3
// alone starts it. One unit leaves the tank for each cell fertilised: 8 * 10 = 80 and 24 * 10 =
// 240.
TEST_P(SprayerStrip, FertilisesTheCellsItPassesFromItsTank) {
  const StripCase& c = GetParam();
  FieldWorkRig rig;
  const Strip strip{SprayerController::kWorkTick, c.speed, c.steps};
  auto& s = rig.Implement<SprayerController>(c.widths, strip.Depth());
  s.storage = s.max_storage = 5000;
  rig.Hitch(s);
  rig.Wait(1);
  s.Action3();
  // Started first, then zeroed, so the step count begins with the drive as it does for the
  // planter.
  s.equipment_timer = 0;
  rig.Drive(c.speed, strip.Frames());

  const int expected = Across(c.widths) * strip.CellsAlong();
  EXPECT_EQ(rig.Count([&](int x, int z) { return rig.field.Get(x, z, L::fertilized) == 10; }), expected);
  EXPECT_EQ(5000 - s.storage, expected);
  EXPECT_TRUE(s.particles_playing);
}

INSTANTIATE_TEST_SUITE_P(Strips, SprayerStrip,
                         ::testing::Values(StripCase{"OneBoom", {8}, 4, 17},
                                           StripCase{"ThreeSections", {8, 8, 8}, 6, 11}),  // 0.75 m a step
                         [](const auto& info) { return info.param.name; });

// --- States that allow no work ------------------------------------------------------------

TEST(PlanterWork, NoSeedIsSownUnlessRaisedUnfoldedAndPulledForwardInFieldRange) {
  struct Case {
    std::string name;
    bool raise, fold_wings, high_range, reversing;
    // Expected outcome of the row; the first row is the positive case that shows the shared setup
    // is able to sow.
    bool sows;
  };
  const std::vector<Case> cases{{"raised, forward in field range", true, false, false, false, true},
                                {"lowered", false, false, false, false, false},
                                {"folded", false, true, false, false, false},
                                {"road range", true, false, true, false, false},
                                {"reversing", true, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldWorkRig rig;
    auto& p = rig.Implement<PlanterController>({3});
    p.hcWheels = rig.PartSet(p.object(), false);
    p.hcWings = rig.PartSet(p.object(), false);
    p.storage = p.max_storage = 1000;
    p.crop_type = static_cast<int>(CropType::corn);
    // The tractor's body: a parked one keeps the range and direction it is given.
    auto* body = rig.vehicle->object().AddComponent<VehicleParent>();
    body->SetHighRange(c.high_range);
    body->reversing = c.reversing;
    rig.Hitch(p);
    rig.Wait(2);
    // Fatal on purpose: the actions below toggle from this state, so a planter that began
    // elsewhere would end in the opposite position and the row would test something else.
    ASSERT_TRUE(p.unfolded && p.lowered);
    p.Action3();  // started while unfolded
    ASSERT_TRUE(p.is_active);
    if (c.fold_wings) p.Action1();
    if (c.raise) p.Action2();
    rig.Drive(4, 40);
    const int planted = rig.Count([&](int x, int z) { return rig.field.Crop(x, z) != CropType::none; });
    EXPECT_EQ(planted > 0, c.sows);
    // Holds for the refusing rows too: nothing planted must also mean no seed taken.
    EXPECT_EQ(1000 - p.storage, planted);
  }
}

TEST(PlanterWork, TheLastSeedsPlantAWholeStepAndThenWorkStops) {
  FieldWorkRig rig;
  const Strip one_step{PlanterController::kWorkTick, 8, 1};
  // One step at 8 m/s covers 1 + 2 * 0.5 = 2 cells along, so 3 * 2 = 6 cells in all. The tank gets
  // 4 seeds, two short of that.
  const int first_step = 3 * one_step.CellsAlong();
  PlanterController& p = ReadyPlanter(rig, {3}, one_step, first_step - 2);  // short of one step's seed
  // Drives the distance of twenty steps, far more than the seed allows, so that any second step
  // would be seen in the counts below.
  rig.Drive(8, 20 * one_step.Frames());
  EXPECT_EQ(p.storage, 0) << "the tank reads empty, not below";
  EXPECT_EQ(p.work_steps, 1);
  EXPECT_EQ(rig.Count([&](int x, int z) { return rig.field.Crop(x, z) == CropType::corn; }), first_step);
}

TEST(PlanterWork, AnEmptyPlanterKeepsItsTickButSowsNothing) {
  FieldWorkRig rig;
  const Strip strip{PlanterController::kWorkTick, 4, 10};
  PlanterController& p = ReadyPlanter(rig, {3}, strip, 0);
  // Ten ticks and one more frame pass without a sowing step. A timer that reset only on real work
  // would stand near ten ticks by now.
  rig.Drive(4, strip.Frames() + 1);
  EXPECT_EQ(p.work_steps, 0);
  EXPECT_LE(p.equipment_timer, PlanterController::kWorkTick) << "the timer still resets every tick";
  EXPECT_EQ(rig.Count([&](int x, int z) { return rig.field.Crop(x, z) != CropType::none; }), 0);
}

TEST(PlanterWork, ASeedThatIsNoCropPlantsNothingAndUsesNoSeed) {
  for (CropType seed : {CropType::none, CropType::harvested, CropType::silage, CropType::feed}) {
    SCOPED_TRACE(static_cast<int>(seed));
    FieldWorkRig rig;
    const Strip strip{PlanterController::kWorkTick, 4, 10};
    PlanterController& p = ReadyPlanter(rig, {3}, strip, 500);
    // Has to come after ReadyPlanter, which sets the crop to corn. The tank is filled, so the seed
    // type is the one thing left to stop the sowing.
    p.crop_type = static_cast<int>(seed);
    rig.Drive(4, strip.Frames());
    EXPECT_EQ(p.storage, 500);
    EXPECT_EQ(rig.Count([&](int x, int z) { return rig.field.Crop(x, z) != CropType::none; }), 0);
  }
}

// A plow becomes active when it is raised and somebody moves its tractor: the local player, a
// hired worker or another player. The table checks each of the three sources alone, then the two
// ways of failing: not raised, and raised with no driver.
TEST(PlowWork, NoCellIsCultivatedLoweredOrUnpulled) {
  struct Case {
    std::string name;
    bool raise, driven, hired, other_player;
    bool works;
  };
  const std::vector<Case> cases{{"lowered and driven", false, true, false, false, false},
                                {"in work, parked", true, false, false, false, false},
                                {"in work, driven here", true, true, false, false, true},
                                {"in work, hired worker", true, false, true, false, true},
                                {"in work, another player", true, false, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileSetup stubble;
    stubble.start_crop = CropType::harvested;
    FieldWorkRig rig(stubble);
    auto& plow = rig.Implement<PlowController>({4});
    plow.hcWheels = rig.PartSet(plow.object(), false);
    plow.unfolded = true;
    rig.host->driving = rig.state->driving = c.driven;
    rig.state->hired = c.hired;
    rig.state->mp_driven = c.other_player;
    rig.Hitch(plow);
    rig.Wait(1);
    // No wait follows, because the frames of the drive also give the raise time to finish.
    if (c.raise) plow.Action2();
    rig.Drive(3, 40);
    const int cultivated = rig.Count([&](int x, int z) { return rig.field.Crop(x, z) == CropType::none; });
    EXPECT_EQ(plow.is_active, c.works);
    EXPECT_EQ(cultivated > 0, c.works);
  }
}

TEST(PlowWork, AThreePointPlowFollowsItsTractorsLiftAndKeepsItsStateWhileItMoves) {
  TileSetup stubble;
  stubble.start_crop = CropType::harvested;
  FieldWorkRig rig(stubble);
  auto& plow = rig.Implement<PlowController>({4});
  plow.unfolded = true;
  // This plow gets no wheel hydraulics of its own; with the three-point link set it takes its
  // position from the tractor's HydraulicA instead.
  plow.threept_top = plow.transform();
  rig.vehicle->HydraulicA = rig.PartSet(rig.vehicle->object(), false);  // out: in the ground
  HydraulicController& lift = *rig.vehicle->HydraulicA;
  lift.speed = {3};  // a movement takes several frames
  rig.Hitch(plow);
  rig.Wait(2);  // the state read in one frame sets the activity of the next
  EXPECT_TRUE(plow.raised);
  EXPECT_TRUE(plow.is_active);

  // Sets the lift moving by hand, from the start of its travel, as the tractor's own control
  // would. Both direction flags have to change together, since the plow's own button is later
  // checked for leaving exactly one of them set.
  lift.go_in = true;  // the tractor lifts it out
  lift.go_out = false;
  lift.progress = {0};
  rig.Wait(1);
  EXPECT_FALSE(plow.raised || plow.lowered);
  EXPECT_TRUE(plow.is_active) << "between the ends it keeps its activity";
  // Long enough for the slowed lift to reach its end, where the plow reads as lowered and drops
  // its activity.
  rig.Wait(80);
  EXPECT_TRUE(plow.lowered);
  EXPECT_FALSE(plow.is_active);

  // Its own raise button works the tractor's lift: back into work.
  plow.Action2();
  // Checked before any frame runs: the press itself reverses the lift, and the plow's own state
  // follows once the movement ends.
  EXPECT_TRUE(lift.go_out && !lift.go_in);
  rig.Wait(80);
  EXPECT_TRUE(plow.raised);
  EXPECT_TRUE(plow.is_active);
}

TEST(PlowWork, DirtGrowsEveryStepEvenWhereNothingChanges) {
  FieldWorkRig rig;  // bare ground: cultivating changes no cell
  auto& plow = rig.Implement<PlowController>({4});
  plow.hcWheels = rig.PartSet(plow.object(), false);
  plow.unfolded = true;
  rig.Hitch(plow);
  rig.Wait(1);
  plow.Action2();
  // Waits instead of driving a strip: the steps come from the timer, not from ground covered.
  rig.Wait(40);
  EXPECT_GT(plow.work_steps, 0);
  // Each step adds one frame's time multiplied by the dirt rate, not the length of the whole tick,
  // so the total depends on the number of steps alone.
  EXPECT_NEAR(plow.dirt_level_, plow.work_steps * FieldWorkRig::kDt * PlowController::kDirtRate, 1e-6f);
}

TEST(SprayerWork, FoldedOrEmptySprayersSprayNothing) {
  struct Case {
    std::string name;
    bool fold;
    int storage;
  };
  for (const Case& c : std::vector<Case>{{"folded", true, 1000}, {"empty", false, 0}}) {
    SCOPED_TRACE(c.name);
    FieldWorkRig rig;
    auto& s = rig.Implement<SprayerController>({8});
    // Gives the boom something to fold; without it the folded row would have no movement to test.
    s.HydraulicA = rig.PartSet(s.object(), false);
    s.storage = c.storage;
    s.max_storage = 1000;
    rig.Hitch(s);
    rig.Wait(1);
    s.Action3();
    if (c.fold) s.Action1();
    rig.Drive(4, 40);
    EXPECT_FALSE(s.particles_playing);
    EXPECT_EQ(s.work_steps, 0);
    EXPECT_EQ(rig.Count([&](int x, int z) { return rig.field.Get(x, z, L::fertilized) != 0; }), 0);
  }
}

TEST(SprayerWork, AnAnhydrousToolbarWorksOnlyFromItsTrailersTank) {
  struct Case {
    std::string name;
    // Ignored in the row without a trailer, where none is created.
    EquipmentType trailer;
    bool has_trailer;
    bool works;
  };
  const std::vector<Case> cases{{"no trailer", EquipmentType::anhydrous_trailer, false, false},
                                {"another kind of trailer", EquipmentType::trailer, true, false},
                                {"its trailer", EquipmentType::anhydrous_trailer, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldWorkRig rig;
    auto& s = rig.Implement<SprayerController>({4});
    s.use_anhydrous_trailer = true;
    // A filled tank of its own makes the first two rows meaningful: the toolbar must refuse
    // although it has 700 units on board.
    s.storage = 700;  // its own tank is never used
    ImplementController* trailer = nullptr;
    if (c.has_trailer) {
      trailer = rig.scene().CreateObject("Trailer")->AddComponent<ImplementController>();
      trailer->equipment_type = c.trailer;
      trailer->storage = trailer->max_storage = 3000;
      s.connected_trailer = *trailer;
    }
    rig.Hitch(s);
    rig.Wait(1);
    s.Action3();
    rig.Drive(4, 40);
    const int sprayed = rig.Count([&](int x, int z) { return rig.field.Get(x, z, L::fertilized) != 0; });
    EXPECT_EQ(sprayed > 0, c.works);
    EXPECT_EQ(s.storage, 700);
    // The trailer pays one unit per sprayed cell. A trailer of the wrong kind stays connected but
    // must keep its full 3000.
    if (trailer) { EXPECT_EQ(3000 - trailer->storage, c.works ? sprayed : 0); }
  }
}

// --- Markers and buttons ------------------------------------------------------------------

TEST(PlanterMarkers, TheButtonCyclesLeftNoneRightNone) {
  FieldWorkRig rig;
  auto& p = rig.Implement<PlanterController>({3});
  p.unfolded = true;
  const std::vector<std::pair<bool, bool>> expected{{true, false}, {false, false}, {false, true}, {false, false},
                                                    {true, false}};
  // Five presses for a cycle of four, so the last one proves that it wraps round to the left
  // marker.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    p.Action4();
    EXPECT_EQ(p.use_marker_left, expected[i].first) << "press " << i + 1;
    EXPECT_EQ(p.use_marker_right, expected[i].second) << "press " << i + 1;
  }
  p.unfolded = false;
  // The left marker is in use at this point, so an accepted press would switch it off. Finding it
  // still on shows that the press was ignored.
  p.Action4();
  EXPECT_TRUE(p.use_marker_left) << "folded, the button does nothing";
}

TEST(PlanterMarkers, TheMarkerInUseDrawsItsLineOnItsSideWhileRaised) {
  FieldWorkRig rig;
  const Strip strip{PlanterController::kWorkTick, 4, 35};
  PlanterController& p = ReadyPlanter(rig, {3}, strip, 0);  // no seed: only the marker works
  // Discs at the ends of the arms, 6 m to either side.
  for (float side : {-1.0f, 1.0f}) {
    HydraulicController* arm = rig.PartSet(p.object());
    // A child of the planter, so its local offset stays 6 m to the side while the planter drives
    // and the line falls in one column of cells.
    engine::SceneObject* disc = rig.scene().CreateObject("Disc", &p.transform());
    disc->transform().SetLocalPosition({side * 6, 0, 0});
    // The loop runs left first, so the left disc is entry 0 and the right disc entry 1, in step
    // with the two arm fields.
    p.markers.emplace_back(disc->transform());
    (side < 0 ? p.hcMarkerLeft : p.hcMarkerRight) = arm;
  }
  rig.Wait(1);
  EXPECT_TRUE(p.show_planter_marker);
  p.Action4();  // left
  rig.Wait(2);
  rig.Drive(4, strip.Frames());
  // Counts marker cells in one column along the driving direction. The threshold of 90 keeps them
  // apart from sprayed cells, which hold 10 in the same layer.
  const auto marked = [&](int x) {
    int n = 0;
    for (int z = 0; z < kTileCells; ++z) n += rig.field.Get(x, z, L::fertilized) >= 90 ? 1 : 0;
    return n;
  };
  EXPECT_GE(marked(FieldWorkRig::kStartX - 6), 8);  // 8.75 m driven
  EXPECT_EQ(marked(FieldWorkRig::kStartX + 6), 0);
  // The total equals the left column alone, so no mark landed anywhere else, including under the
  // planter.
  EXPECT_EQ(rig.Count([&](int x, int z) { return rig.field.Get(x, z, L::fertilized) >= 90; }),
            marked(FieldWorkRig::kStartX - 6));
}

TEST(PlanterButtons, OfferOnlyWhatTheirActionsWouldDo) {
  FieldWorkRig rig;
  auto& p = rig.Implement<PlanterController>({3});
  p.hcWheels = rig.PartSet(p.object(), false);
  rig.Hitch(p);
  rig.Wait(2);
  // Rigid and unfolded for good: no fold button; raise and start are there.
  p.unfolded = true;
  // The button flags are worked out during a frame, so the change to unfolded shows only after one
  // has run.
  rig.Wait(1);
  EXPECT_FALSE(p.show_fold);
  EXPECT_TRUE(p.show_raise && p.show_activate);
  EXPECT_FALSE(p.show_planter_marker) << "no marker arms";
  // The press is made although the button is hidden: the action has to refuse by itself and leave
  // the fold flag alone.
  p.Action1();
  EXPECT_FALSE(p.fold);
}

TEST(SprayerButtons, FoldIsOfferedOnlyWithSomethingToFold) {
  FieldWorkRig rig;
  auto& s = rig.Implement<SprayerController>({4});
  rig.Hitch(s);
  rig.Wait(1);
  EXPECT_TRUE(s.show_activate);
  EXPECT_FALSE(s.show_fold);
  // Added after hitching to show that the offer is worked out again while the sprayer is in use,
  // not fixed when it is attached.
  s.HydraulicA = rig.PartSet(s.object(), false);
  rig.Wait(1);
  EXPECT_TRUE(s.show_fold);
}

}  // namespace
}  // namespace game
