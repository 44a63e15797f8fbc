// The market walk: the draw order of seeding and of a flip's step, the clamps, the history.
#include <gtest/gtest.h>

#include <algorithm>

#include "farm/market_walk.h"
#include "platform/math/mathf.h"
#include "platform/random/random.h"

namespace game::test {
namespace {

using engine::math::Clamp;

// One commodity's fields, as a market building holds them.
struct Commodity {
  float price = 1, qty = 1;
  PriceHistory history{};
  engine::Vector2 dir;
  bool feed = false;
  // The tests read results back from the Commodity's own fields, so the series must refer to them,
  // and the Commodity has to outlive the call.
  MarketSeries Series() { return {"test", price, qty, history, dir, feed}; }
};

TEST(MarketWalkTest, SeedingDrawsTheDirectionThenTheSeedThenEachStep) {
  for (const bool fixed_seed : {false, true}) {
    Commodity c;
    engine::Random random(7);
    SeedMarketSeries(c.Series(), random, fixed_seed ? std::optional<float>(1.0f) : std::nullopt);

    // A second generator with the same seed replays the expected draws by hand. Equal values prove
    // the order of the draws, and an equal next number at the end proves that both sides drew
    // equally often.
    engine::Random twin(7);
    float dx = twin.Range(-0.01f, 0.01f), dy = twin.Range(-0.01f, 0.01f);
    // A given seed takes no draw, so the steps after it come one draw earlier in the stream than
    // with a random seed.
    float h = fixed_seed ? 1.0f : twin.Range(0.75f, 1.25f);
    EXPECT_FLOAT_EQ(c.history[0], h);
    for (int i = 1; i < 73; ++i) {
      h += twin.Range(dx, dy);
      ASSERT_FLOAT_EQ(c.history[i], h) << "entry " << i << (fixed_seed ? ", seed 1" : ", random seed");
      ASSERT_LE(std::abs(c.history[i] - c.history[i - 1]), 0.01f + 1e-6f);
      // Entries 12, 24 and so on up to 72 each end a stretch of twelve steps under one direction.
      // The pair drawn after 72 shapes no entry but stays in dir.
      if (i % 12 == 0) dx = twin.Range(-0.01f, 0.01f), dy = twin.Range(-0.01f, 0.01f);
    }
    EXPECT_EQ(c.dir, engine::Vector2(dx, dy)) << "redrawn after entry 72 too";
    EXPECT_EQ(random.NextU64(), twin.NextU64()) << "no other draws";
  }
}

TEST(MarketWalkTest, AFlipFoldsInTheQuantityMoveBackTheHistoryAndStepsInOrder) {
  for (const bool feed : {false, true}) {
    Commodity c;
    c.feed = feed;
    engine::Random seeder(3);
    SeedMarketSeries(c.Series(), seeder);
    c.qty = 1.004f;
    const PriceHistory before = c.history;
    const float q = c.qty;

    engine::Random random(99);
    StepMarketSeries(c.Series(), random);

    engine::Random twin(99);
    const float dx = twin.Range(-0.1f, 0.0f), dy = twin.Range(0.0f, 0.1f);
    const float r1 = twin.Range(-0.01f, 0.01f), r2 = twin.Range(-0.01f, 0.01f);
    const float h0 = Clamp(before[0] * q + twin.Range(r1 + dx, r2 + dy), 0.75f, 1.25f);
    const float drift = twin.Range(-0.002f, 0.0025f);
    // The same drift moves grain and feed opposite ways: from 1.004, a drift of 0.0025 takes grain
    // to 1.0065 and feed to 1.0015.
    float want_q = feed ? Clamp(q - drift, 0.985f, 1.01f) : Clamp(q + drift, 0.99f, 1.015f);
    // Both jump draws are made on each flip, whatever the first one gives, and both clamp to
    // grain's bounds even for feed.
    if (twin.Range(0, 72) == 1) want_q = Clamp(want_q - 0.06f, 0.99f, 1.015f);
    if (twin.Range(0, 120) == 1) want_q = Clamp(want_q + 0.06f, 0.99f, 1.015f);

    EXPECT_FLOAT_EQ(c.history[0], h0);
    EXPECT_FLOAT_EQ(c.history[1], before[0] * q) << "the quantity multiplier is folded into the price first";
    for (int k = 2; k < 73; ++k) ASSERT_EQ(c.history[k], before[k - 1]) << k;
    EXPECT_EQ(c.dir, engine::Vector2(dx, dy));
    EXPECT_FLOAT_EQ(c.qty, want_q) << (feed ? "feed" : "grain");
    EXPECT_EQ(random.NextU64(), twin.NextU64()) << "no other draws";
  }
}

TEST(MarketWalkTest, AfterEveryFlipThePricesAndQuantitiesLieInTheirBounds) {
  int downs = 0, ups = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random random(seed);
    Commodity grain, feed;
    feed.feed = true;
    SeedMarketSeries(grain.Series(), random);
    SeedMarketSeries(feed.Series(), random);
    for (int flip = 0; flip < 200; ++flip) {
      const float grain_q = grain.qty;
      StepMarketSeries(grain.Series(), random);
      StepMarketSeries(feed.Series(), random);
      ASSERT_GE(grain.history[0], 0.75f);
      ASSERT_LE(grain.history[0], 1.25f);
      ASSERT_GE(grain.qty, 0.99f);
      ASSERT_LE(grain.qty, 1.015f);
      // A jump always lands on a bound: the drift is narrower than the jump.
      if (grain.qty < grain_q - 0.0021f) {
        // Drift lowers the quantity by at most 0.002, so a greater fall means a jump. Even from
        // the ceiling, 1.015 - 0.06 is 0.955, which the clamp lifts to 0.99.
        ++downs;
        ASSERT_EQ(grain.qty, 0.99f);
      }
      if (grain.qty > grain_q + 0.0026f) {
        ++ups;
        ASSERT_EQ(grain.qty, 1.015f);
      }
      // An upward jump can leave feed at 1.015, above its drift ceiling of 1.01, until a later
      // flip's drift clamp pulls it back.
      const bool feed_in_drift_bounds = feed.qty >= 0.985f && feed.qty <= 1.01f;
      ASSERT_TRUE(feed_in_drift_bounds || feed.qty == 0.99f || feed.qty == 1.015f) << feed.qty;
    }
  }
  EXPECT_GT(downs, 0);
  EXPECT_GT(ups, 0);
}

TEST(MarketWalkTest, BoughtUpFeedIsClampedBackAtTheNextFlip) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Commodity feed;
    feed.feed = true;
    engine::Random random(seed);
    SeedMarketSeries(feed.Series(), random);
    feed.qty = 1.5f;
    StepMarketSeries(feed.Series(), random);
    EXPECT_LE(feed.qty, 1.015f) << seed;
  }
}

TEST(MarketWalkTest, ADayNightChangeIsDueUntilTaken) {
  bool is_day = false, update = false;
  EXPECT_FALSE(MarketFlipDue(is_day, update, false));
  // The call stores the new day flag and raises the update flag in the caller's variables. It
  // reports that flag, so a change stays due until the caller clears it.
  EXPECT_TRUE(MarketFlipDue(is_day, update, true));
  EXPECT_TRUE(is_day);
  EXPECT_TRUE(MarketFlipDue(is_day, update, true)) << "pending while the walk has not cleared it";
  update = false;
  EXPECT_FALSE(MarketFlipDue(is_day, update, true));
  EXPECT_TRUE(MarketFlipDue(is_day, update, false));
}

}  // namespace
}  // namespace game::test
