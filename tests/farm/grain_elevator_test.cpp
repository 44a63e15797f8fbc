// The grain elevator: sales by crop and moisture, milk, feed purchases, the flips of its walk.
#include <gtest/gtest.h>

#include "farm/grain_elevator.h"
#include "level/level_fixture.h"
#include "platform/core/log.h"

namespace game::test {
namespace {

struct Elevator : LevelFixture {
  GrainElevator* elevator = nullptr;

  Elevator() {
    // The seed is set before the elevator exists because its creation draws the price histories.
    engine.random().Seed(17);
    elevator = engine.scene().CreateObject("GrainElevator")->AddComponent<GrainElevator>();
    elevator->LC = level;
    level->PlayerMoney = 1000;
  }
};

TEST(GrainElevatorTest, CreationSeedsSixHistoriesOnce) {
  Elevator e;
  for (const MarketSeries& s : e.elevator->Commodities()) {
    EXPECT_GE(s.multiplier[0], 0.75f) << s.name;
    EXPECT_LE(s.multiplier[0], 1.25f) << s.name;
    // Neighbouring entries differ by at most 0.01; the extra 1e-6 allows for float rounding.
    for (std::size_t i = 1; i < kPriceHistoryLength; ++i)
      ASSERT_LE(std::abs(s.multiplier[i] - s.multiplier[i - 1]), 0.01f + 1e-6f) << s.name << " " << i;
  }
  // A loaded market (entry 0 above 0) is not seeded again.
  const PriceHistory corn = e.elevator->corn_multiplier;
  e.elevator->SeedFreshMarket();
  EXPECT_EQ(e.elevator->corn_multiplier, corn);
}

// The factor loses 0.02 for each point of moisture above 15 and gains as much below: 25 gives 1 -
// 10 × 0.02 = 0.8, 10 gives 1.1, and 90 would give -0.5 but is held at 0. The quantity multiplier
// drops by amount / 128e6 for corn and amount / 64e6 for the others, so 128000 units take off
// 0.001 or 0.002. A sale that pays nothing still lowers it.
TEST(GrainElevatorTest, AGrainSalePaysByCropAndMoistureAndLowersThatCropsQuantity) {
  struct Case {
    CropType crop;
    float moisture;
    int amount;
    float factor;    // of the price at 15 %
    float qty_drop;  // of that crop's quantity multiplier
  };
  const Case cases[] = {
      {CropType::corn, 15, 128000, 1.0f, 0.001f},  {CropType::wheat, 15, 128000, 1.0f, 0.002f},
      {CropType::soybeans, 25, 1000, 0.8f, 1000 / 64e6f}, {CropType::barley, 10, 1000, 1.1f, 1000 / 64e6f},
      {CropType::corn, 20, 1000, 0.9f, 1000 / 128e6f},
      // Wetter than 65 % the factor would turn negative: the sale pays nothing rather than charging.
      {CropType::wheat, 65, 1000, 0.0f, 1000 / 64e6f},   {CropType::corn, 90, 1000, 0.0f, 1000 / 128e6f},
  };
  for (const Case& c : cases) {
    Elevator e;
    GrainElevator& g = *e.elevator;
    MarketSeries s = *g.GrainSeries(c.crop);
    // The series writes through to the elevator: the sale is priced at this value and its drop is
    // read back from s. Starting at 1.01 also keeps the largest drop, 0.002, clear of the 0.99
    // floor.
    s.qty_multiplier = 1.01f;
    const float full = s.multiplier[0] * static_cast<float>(c.amount) * s.base_price * 1.01f;
    const std::optional<float> paid = g.SellGrain(c.crop, c.moisture, c.amount);
    ASSERT_TRUE(paid) << s.name;
    EXPECT_NEAR(*paid, c.factor * full, 1e-3 * full) << s.name << " at " << c.moisture;
    EXPECT_NEAR(e.level->PlayerMoney, 1000 + *paid, 1e-2);
    EXPECT_NEAR(s.qty_multiplier, 1.01f - c.qty_drop, 1e-6) << s.name;
  }
}

TEST(GrainElevatorTest, ACropItDoesNotBuyPaysNothingAndChangesNothing) {
  for (CropType crop : {CropType::none, CropType::hay, CropType::grass, CropType::silage, CropType::feed,
                        CropType::straw_mound, CropType::harvested_corn}) {
    Elevator e;
    GrainElevator& g = *e.elevator;
    std::vector<float> qty_before;
    std::vector<PriceHistory> before;
    // These are copies of the values, because the series follow the live market and would
    // otherwise be compared with themselves.
    for (const MarketSeries& s : g.Commodities()) qty_before.push_back(s.qty_multiplier), before.push_back(s.multiplier);
    engine::log::CaptureSink log;
    EXPECT_FALSE(g.SellGrain(crop, 15, 5000)) << static_cast<int>(crop);
    EXPECT_EQ(e.level->PlayerMoney, 1000);
    EXPECT_EQ(log.Count("does not buy"), 1);
    for (std::size_t k = 0; k < GrainElevator::kCommodities; ++k) {
      EXPECT_EQ(g.Commodities()[k].qty_multiplier, qty_before[k]);
      EXPECT_EQ(g.Commodities()[k].multiplier, before[k]);
    }
  }
}

TEST(GrainElevatorTest, QuantityMultipliersStayWithinTheSaleBounds) {
  Elevator e;
  GrainElevator& g = *e.elevator;
  // Without a bound this sale would take 1e9 / 128e6, about 7.8, off the multiplier. The sales
  // come before the feed so that their income can pay for it; a refused purchase would leave the
  // feed multiplier unmoved.
  g.SellGrain(CropType::corn, 15, 1'000'000'000);
  EXPECT_FLOAT_EQ(g.corn_qty_multiplier, 0.99f);
  g.SellMilk(1'000'000'000);
  EXPECT_FLOAT_EQ(g.milk_qty_multiplier, 0.99f);
  // Unbounded, 200 purchases of 20000 / 1.5e6 each would add about 2.67.
  for (int i = 0; i < 200; ++i) g.PurchaseFeed(20'000);
  EXPECT_LE(g.feed_qty_multiplier, 1.5f);
}

TEST(GrainElevatorTest, MilkPaysAtTheCurrentQuantityMultiplier) {
  Elevator e;
  GrainElevator& g = *e.elevator;
  g.milk_price = 3;
  // The sale is paid at 1.012 and only then lowers the multiplier by 640000 / 64e6 = 0.01, to
  // 1.002.
  g.milk_qty_multiplier = 1.012f;
  const float paid = g.SellMilk(640'000);
  EXPECT_NEAR(paid, g.milk_multiplier[0] * 640'000 * 3 * 1.012f, 1e-2);
  EXPECT_NEAR(g.milk_qty_multiplier, 1.002f, 1e-6);
}

TEST(GrainElevatorTest, FeedIsBoughtOnlyWithMoreMoneyThanItCosts) {
  Elevator e;
  GrainElevator& g = *e.elevator;
  g.feed_multiplier[0] = 1;
  g.feed_qty_multiplier = 1;
  g.feed_price = 2;
  struct Case {
    double money;
    float cost;  // of 20 units
  };
  // The 20 units cost 20 × 2 = 40, and holding exactly 40 is refused: the comparison is strict.
  for (const Case c : {Case{41, 40}, Case{40, 0}, Case{39.5, 0}}) {
    e.level->PlayerMoney = c.money;
    // The cases share one market, so the rise left by a successful purchase is undone before the
    // next price is worked out.
    g.feed_qty_multiplier = 1;
    EXPECT_FLOAT_EQ(g.PurchaseFeed(20), c.cost) << c.money;
    EXPECT_DOUBLE_EQ(e.level->PlayerMoney, c.money - c.cost);
    EXPECT_FLOAT_EQ(g.feed_qty_multiplier, c.cost > 0 ? 1 + 20 / 1.5e6f : 1) << c.money;
  }
}

TEST(GrainElevatorTest, TheMarketStepsAtEachChangeBetweenDayAndNight) {
  Elevator e;
  ASSERT_TRUE(e.clock->SetTimeOfDay(8, 0));
  int flips = 0;
  const auto frame = [&] {
    const PriceHistory before = e.elevator->wheat_multiplier;
    const float q = e.elevator->wheat_qty_multiplier;
    e.Step();
    const PriceHistory& after = e.elevator->wheat_multiplier;
    if (after == before) return;
    // A market step pushes the old current entry back to index 1 with the quantity multiplier
    // folded in, so q has to be read before the frame.
    EXPECT_FLOAT_EQ(after[1], before[0] * q);
    ++flips;
  };
  frame();
  frame();
  EXPECT_EQ(flips, 1) << "the first frame by day differs from the market's night at creation";
  // One game day at day speed 1: from 8:00 across 20:00 and 6:00 to 8:00 again.
  for (int i = 0; i < LevelFixture::FramesFor(1, 1); ++i) frame();
  // The opening flip is joined by one at 20:00 and one at 6:00.
  EXPECT_EQ(flips, 3);
}

}  // namespace
}  // namespace game::test
