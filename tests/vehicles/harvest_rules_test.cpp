// The harvesting rules: moisture mixing, the crop a header may cut into its tank, the feeder
// hinge's targets and height control, the ground probes and the bale kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vehicles/harvest_rules.h"

namespace game::harvest {
namespace {

using C = CropType;

TEST(HarvestRulesTest, MoistureMixesByAmount) {
  struct Case {
    float moisture;
    int storage;
    float amount, crop_moisture, expected;
  };
  const Case cases[] = {
      {0, 0, 0, 18, 0},          // empty tank, nothing cut: no 0/0
      {14, 0, 0, 18, 14},        // nothing cut keeps what it had
      {0, 0, 10, 18, 18},        // empty tank takes the crop's moisture
      {15, 100, 100, 15, 15},    // equal moistures stay
      {10, 100, 100, 20, 15},    // equal amounts: the mean
      {10, 300, 100, 20, 12.5f}, // unequal amounts weigh by amount
      {20, 0, 5, 12, 12},        // an emptied tank's old moisture has no weight
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storage) + " + " + std::to_string(c.amount));
    EXPECT_FLOAT_EQ(MixMoisture(c.moisture, c.storage, c.amount, c.crop_moisture), c.expected);
  }
}

TEST(HarvestRulesTest, HeaderTakesOnlyTheCropsItIsFor) {
  struct Case {
    bool corn_header;
    C tank;
    float amount, code;
    bool counted;
    int added;
    C after;
  };
  const Case cases[] = {
      {false, C::none, 40, 100, true, 40, C::wheat},
      {false, C::none, 40, 200, true, 40, C::soybeans},
      {false, C::none, 40, 300, true, 40, C::barley},
      {false, C::none, 12.9f, 180, true, 12, C::wheat},  // truncated
      {false, C::none, 40, 0, false, 0, C::none},        // no grain named: an untyped tank stays empty
      {false, C::none, 0.5f, 100, false, 0, C::none},    // less than a unit
      {false, C::wheat, 30, 100, true, 30, C::wheat},
      {false, C::corn, 30, 0, false, 0, C::corn},        // a grain platform over a corn tank
      {false, C::hay, 30, 0, false, 0, C::hay},
      {true, C::none, 20, 0, true, 20, C::corn},
      {true, C::corn, 20, 0, true, 20, C::corn},
      {true, C::wheat, 20, 0, false, 0, C::wheat},       // a corn head over a wheat tank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.corn_header ? "corn head " : "grain platform ") + std::string(CropTypeName(c.tank)) +
                 " code " + std::to_string(c.code));
    const TriggerHarvest r = ReadHarvest(c.corn_header, c.tank, c.amount, c.code);
    EXPECT_EQ(r.counted, c.counted);
    EXPECT_EQ(r.amount, c.added);
    EXPECT_EQ(r.crop, c.after);
  }
}

TEST(HarvestRulesTest, HeaderActionByTank) {
  using A = FieldActionType;
  struct Case {
    bool corn_header;
    C tank;
    std::optional<A> action;
  };
  const Case cases[] = {
      {false, C::none, A::harvest_wsb},       {false, C::wheat, A::harvest_wheat},
      {false, C::soybeans, A::harvest_soybeans}, {false, C::barley, A::harvest_barley},
      {false, C::corn, std::nullopt},         {true, C::none, A::harvest_corn},
      {true, C::corn, A::harvest_corn},       {true, C::barley, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CropTypeName(c.tank)) + (c.corn_header ? " corn head" : " platform"));
    EXPECT_EQ(HeaderAction(c.corn_header, c.tank), c.action);
  }
}

TEST(HarvestRulesTest, CropCodeRanges) {
  const std::pair<float, std::optional<C>> cases[] = {
      {89, std::nullopt}, {90, C::wheat},     {180, C::wheat},  {185, std::nullopt},
      {190, C::soybeans}, {280, C::soybeans}, {285, std::nullopt}, {290, C::barley}, {300, C::barley}};
  for (const auto& [code, crop] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(CropOfHarvestCode(code), crop);
  }
}

TEST(HarvestRulesTest, RaiseButtonTogglesTheFeederHinge) {
  using M = FeederMachine;
  struct Case {
    M machine;
    float current, expected;
  };
  const Case cases[] = {
      {M::combine, 0, -9},       {M::combine, -0.5f, -9},  // above -1 counts as raised
      {M::combine, -1, 0},       {M::combine, -6, 0},
      {M::swather, 0, -15},      {M::swather, -15, 0},
      {M::forage_harvester, 0, -4}, {M::forage_harvester, -2, 0},
      {M::tractor, -3, -3},      {M::truck, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.machine)) + " at " + std::to_string(c.current));
    EXPECT_FLOAT_EQ(RaiseLowerTarget(c.machine, c.current, -9), c.expected);
  }
}

TEST(HarvestRulesTest, HeaderHeightControl) {
  struct Case {
    float target, dt;
    int amount;
    float speed, expected;
  };
  const Case cases[] = {
      {-20, 1, 2, 5, -6},        // 5 m/s, amount 2: 14 degrees a second
      {-20, 1, 2, -5, -6},       // reversing counts by its magnitude
      {-5, 1, 2, 5, -0.01f},     // never above -0.01
      {-5, 1, -1, 0, -7},
      {-9.5f, 1, -1, 0, -10},    // never below the low target
      {0, 1, -1, 5, 0},          // a raised header is left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target) + " by " + std::to_string(c.amount));
    EXPECT_FLOAT_EQ(AdjustHeaderTarget(c.target, c.dt, c.amount, c.speed, -10), c.expected);
  }
  EXPECT_FLOAT_EQ(AdjustForageHeaderTarget(-2, 1, 2, 0.5f), -0.05f);
  EXPECT_FLOAT_EQ(AdjustForageHeaderTarget(-2, 1, -1, 1.5f), -4);
  EXPECT_FLOAT_EQ(AdjustForageHeaderTarget(-2, 0.5f, 1, 1.5f), -1);
  EXPECT_FLOAT_EQ(AdjustForageHeaderTarget(0, 1, -1, 0), 0);
}

TEST(HarvestRulesTest, GroundProbesRaiseOrLowerTheHeader) {
  using H = std::array<std::optional<float>, 3>;
  const std::pair<H, int> cases[] = {
      {{0.04f, 0.2f, 0.2f}, 2},  // the low probe wins
      {{0.06f, 0.08f, 0.09f}, 0},
      {{0.06f, 0.08f, 0.12f}, -1},
      {{0.3f, 0.3f, std::nullopt}, 0},  // a probe without ground: no change
      {{0.01f, std::nullopt, 0.01f}, 0},
  };
  for (const auto& [heights, amount] : cases) EXPECT_EQ(ClearanceAdjust(heights), amount);
}

TEST(HarvestRulesTest, BaleKindByShapeAndSwath) {
  EXPECT_EQ(BaleKindOf(true, C::hay_mound_dry), BaleKind::round_hay);
  EXPECT_EQ(BaleKindOf(true, C::straw_mound), BaleKind::round_straw);
  EXPECT_EQ(BaleKindOf(false, C::hay_mound_dry), BaleKind::square_hay);
  EXPECT_EQ(BaleKindOf(false, C::none), BaleKind::square_straw);
  EXPECT_STREQ(BaleTemplateName(BaleKind::square_straw), "HVXA_Square_Bale_Straw");
  EXPECT_STREQ(BaleTemplateName(BaleKind::round_hay), "HVXA_Round_Bale_Hay");
}

// A worker's mower swings its arm to one compass side whichever way it drives a pass.
TEST(HarvestRulesTest, WorkerArmSideByHeading) {
  struct Case {
    const char* heading;
    engine::Vector3 forward;
    float expected;
  };
  constexpr float kMax = 30, kNow = 12;
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {"north", {0, 0, 1}, -kMax},
      {"south", {0, 0, -1}, kMax},
      {"east", {1, 0, 0}, kMax},
      {"west", {-1, 0, 0}, -kMax},
      {"north by east", {0.3f, 0, 0.95f}, -kMax},
      {"north-east, exactly diagonal: the x rule", {d, 0, d}, kMax},
      {"north-west, exactly diagonal", {-d, 0, d}, -kMax},
      {"south-east", {d, 0, -d}, kMax},
      {"nearly still on the deciding axis", {0.04f, 0.99f, 0.03f}, kNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    EXPECT_EQ(ArmSideTarget(c.forward, kMax, kNow), c.expected);
  }
}

}  // namespace
}  // namespace game::harvest
