// Gear list rules: speed ranges, neighbours and the automatic shift decision.
#include <gtest/gtest.h>

#include <vector>

#include "vehicles/gear.h"

namespace game {
namespace {

// Builds gears from ratios alone. Their speed ranges start at zero and mean nothing until
// CalculateGearRpmRanges has filled them in.
std::vector<Gear> Gears(std::initializer_list<float> ratios) {
  std::vector<Gear> g;
  for (float r : ratios) g.push_back({r, 0, 0});
  return g;
}

TEST(GearTest, RpmRangesFollowTheRatiosAndTheEngineTopSpeed) {
  std::vector<Gear> g = Gears({-3, 0, 3, 1.5f});
  // The engine's top speed is given in thousands, so a gear's top is 2000 / ratio: 2000 / 3 =
  // 666.67 and 2000 / 1.5 = 1333.33. A later forward gear starts below the previous top by half
  // the gap between the two tops: 666.67 - 0.5 * 666.67 = 333.33.
  CalculateGearRpmRanges(g, 2);
  EXPECT_NEAR(g[0].minRPM, -666.67f, 0.01f);
  EXPECT_EQ(g[0].maxRPM, 0) << "reverse next to neutral tops out at standstill";
  EXPECT_EQ(g[1].minRPM, 0);
  EXPECT_EQ(g[1].maxRPM, 0);
  EXPECT_EQ(g[2].minRPM, 0) << "first forward gear after neutral starts at standstill";
  EXPECT_NEAR(g[2].maxRPM, 666.67f, 0.01f);
  EXPECT_NEAR(g[3].maxRPM, 1333.33f, 0.01f);
  EXPECT_NEAR(g[3].minRPM, 333.33f, 0.01f);

  std::vector<Gear> two_reverse = Gears({-4, -2, 0, 2});
  CalculateGearRpmRanges(two_reverse, 2);
  // The same half-gap rule taken from the next reverse gear: the two speeds are -500 and -1000,
  // which gives -1000 - 250 = -1250.
  EXPECT_NEAR(two_reverse[0].maxRPM, -1000 + 0.5f * (-1000 + 500), 0.01f) << "reverse before reverse";
}

TEST(GearTest, FirstGearAndNeighbours) {
  const std::vector<Gear> g = Gears({-3, 0, 0, 3, 2, 1});
  // The result is the index right after the first neutral, even where that gear is neutral as
  // well. A list without any neutral gives 0.
  EXPECT_EQ(FirstGearAfterNeutral(g), 2);
  EXPECT_EQ(FirstGearAfterNeutral(Gears({1, 2})), 0);
  // Skipping passes over neutrals: from 0 upwards it lands on 3 instead of 1. At either end of the
  // list the current gear is returned.
  struct Case {
    int current, direction;
    bool skip;
    int expected;
  };
  const Case cases[] = {
      {0, 1, true, 3},  {0, 1, false, 1}, {3, -1, true, 0}, {3, -1, false, 2},
      {5, 1, true, 5},  {0, -1, true, 0}, {4, 1, true, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NeighbourGear(g, c.current, c.direction, c.skip), c.expected)
        << "from " << c.current << " by " << c.direction << " skip " << c.skip;
  // With nothing but neutrals to skip, the search stops at the last index instead of running off
  // the list.
  EXPECT_EQ(NeighbourGear(Gears({0, 0, 0}), 0, 1, true), 2) << "held at the end";
}

// Reverse, neutral and four forward gears of a tractor-like box, ranges from a 2,200 rpm engine.
class AutoShiftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gears = Gears({-4, 0, 6, 4, 2.5f, 1.5f});
    CalculateGearRpmRanges(gears, 2.2f);
  }
  // Fills in what the gearbox would supply, and each row then changes what it needs. Neighbours
  // skip neutral, so below gear 2 lies reverse at 0, which is why the table checks when first may
  // drop.
  AutoShiftInput At(int gear, float v, float c) const {
    AutoShiftInput in;
    in.currentGear = gear;
    in.firstGear = 2;
    in.maxGear = 5;
    in.upperGear = NeighbourGear(gears, gear, 1, true);
    in.lowerGear = NeighbourGear(gears, gear, -1, true);
    in.v = v;
    in.c = c;
    in.shiftThreshold = 0.5f;
    return in;
  }
  std::vector<Gear> gears;
};

TEST_F(AutoShiftTest, DecisionTable) {
  struct Case {
    const char* what;
    AutoShiftInput in;
    AutoShift expected;
  };
  // Takes the input by value, so a row edits its own copy and no change leaks into another row.
  auto with = [](AutoShiftInput in, auto change) {
    change(in);
    return in;
  };
  // Gear 2 (ratio 6) spans 0..366.7, gear 3 (ratio 4) 275..550, gear 4 385..880, gear 5 586.7..1466.7;
  // first shifts up above 275 + (366.7 - 275) * 0.5 = 320.8.
  const Case cases[] = {
      {"standing still without pedals", At(2, 0, 0), AutoShift::None},
      {"slow in first with throttle: stay", with(At(2, 2, 100), [](auto& i) { i.accelInput = 1; }), AutoShift::None},
      {"fast in first with throttle: up", with(At(2, 5, 340), [](auto& i) { i.accelInput = 1; }), AutoShift::Up},
      {"up refused at maxGear", with(At(2, 5, 340), [](auto& i) { i.accelInput = 1; i.maxGear = 2; }),
       AutoShift::None},
      {"slow in third: down", with(At(4, 2, 100), [](auto& i) { i.accelInput = 1; }), AutoShift::Down},
      {"first never drops into reverse while driving", with(At(2, 0.5f, 0), [](auto& i) { i.accelInput = 1; }),
       AutoShift::None},
      {"first never drops into reverse while rolling", At(2, 1.5f, 0), AutoShift::None},
      {"brake as reverse at rest: down into reverse",
       with(At(2, 0, 0), [](auto& i) { i.brakeInput = 1; i.brakeIsReverse = true; }), AutoShift::Down},
      {"brake as reverse blocks up",
       with(At(3, 5, 500), [](auto& i) { i.brakeInput = 1; i.brakeIsReverse = true; }), AutoShift::None},
      {"rolling back idle: no up", At(2, -2, 500), AutoShift::None},
      {"throttle in reverse, standing: up to first", with(At(0, 0, 0), [](auto& i) { i.accelInput = 1; }),
       AutoShift::Up},
      {"skid steer: back to first", with(At(4, 5, 300), [](auto& i) { i.skidSteerDrive = true; }),
       AutoShift::ToFirstGear},
      {"burnout in first: nothing", with(At(2, 5, 300), [](auto& i) { i.burnout = 0.5f; }), AutoShift::None},
      {"top gear stays", with(At(5, 12, 1400), [](auto& i) { i.accelInput = 1; }), AutoShift::None},
  };
  // The row's text is printed on failure, since the loop carries on after a mismatch and the enum
  // values alone would not tell which row it was.
  for (const Case& c : cases) EXPECT_EQ(DecideAutoShift(gears, c.in), c.expected) << c.what;
}

}  // namespace
}  // namespace game
