/*
 * Runs the random walk of commodity prices directly on the owner's fields, which a MarketSeries
 * holds by reference. Seeding fills a whole history once, and each later step folds the quantity
 * multiplier into the price, shifts the history and draws a new current entry. MarketFlipDue tells
 * the owner when a step is due. The order of the draws matters, because all of them advance the
 * same random source.
 */
#include "farm/market_walk.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/random/random.h"

namespace game {
namespace {

constexpr float kSeedSpread = 0.01f;  // of a seeded history's direction, either way
constexpr std::size_t kSeedDirectionRun = 12;
constexpr float kStepDirection = 0.1f;
constexpr float kStepNoise = 0.01f;
constexpr float kDriftLow = -0.002f, kDriftHigh = 0.0025f;
constexpr float kJump = 0.06f;
constexpr int kJumpDownChance = 72, kJumpUpChance = 120;
constexpr float kSignDegreesPerSecond = 45;

engine::Vector2 SeedDirection(engine::Random& random) {
  const float x = random.Range(-kSeedSpread, kSeedSpread);
  const float y = random.Range(-kSeedSpread, kSeedSpread);
  return {x, y};
}

// One chance in `n`: an integer drawn from 0 to n - 1 equals 1.
bool OneIn(engine::Random& random, int n) { return random.Range(0, n) == 1; }

}  // namespace

void SeedMarketSeries(const MarketSeries& series, engine::Random& random, std::optional<float> entry0) {
  PriceHistory& h = series.multiplier;
  series.dir = SeedDirection(random);
  h[0] = entry0 ? *entry0 : random.Range(kMultiplierMin, kMultiplierMax);
  for (std::size_t i = 0; i + 1 < kPriceHistoryLength; ++i) {
    h[i + 1] = h[i] + random.Range(series.dir.x, series.dir.y);
    // Entry 12 is the last written with the first direction; entry 13 already uses the new one.
    if ((i + 1) % kSeedDirectionRun == 0) series.dir = SeedDirection(random);
  }
}

void StepMarketSeries(const MarketSeries& series, engine::Random& random) {
  PriceHistory& h = series.multiplier;
  float& q = series.qty_multiplier;
  // Folding comes before the shift so that entry 1 records the price with its sales effect: 1.10
  // at a quantity multiplier of 1.01 is kept as 1.111.
  h[0] *= q;
  // Runs from the oldest entry down; going upward would copy entry 0 over the whole history.
  for (std::size_t k = kPriceHistoryLength - 1; k >= 1; --k) h[k] = h[k - 1];
  const float dx = random.Range(-kStepDirection, 0.0f);
  const float dy = random.Range(0.0f, kStepDirection);
  series.dir = {dx, dy};
  // Named locals fix the order of the draws, which C++ leaves open between the arguments of one
  // call.
  const float r1 = random.Range(-kStepNoise, kStepNoise);
  const float r2 = random.Range(-kStepNoise, kStepNoise);
  h[0] = engine::math::Clamp(h[0] + random.Range(r1 + dx, r2 + dy), kMultiplierMin, kMultiplierMax);
  const float drift = random.Range(kDriftLow, kDriftHigh);
  q = series.feed ? engine::math::Clamp(q - drift, kFeedQtyMin, kFeedQtyMax)
                  : engine::math::Clamp(q + drift, kQtyMin, kQtyMax);
  // The jump of 0.06 is wider than the whole band, so it lands on a bound: 1.00 - 0.06 is clamped
  // to 0.99.
  if (OneIn(random, kJumpDownChance)) q = engine::math::Clamp(q - kJump, kQtyMin, kQtyMax);
  if (OneIn(random, kJumpUpChance)) q = engine::math::Clamp(q + kJump, kQtyMin, kQtyMax);
}

bool MarketFlipDue(bool& is_day, bool& update_market, bool day_now) {
  // The flag is only set here, so a walk stays due on later frames until the caller clears it.
  if (day_now != is_day) update_market = true;
  is_day = day_now;
  return update_market;
}

engine::Random& MarketRandom(const engine::Component& market) { return market.engine().random(); }

void TurnMoneySign(engine::Transform* sign, float frame_time) {
  if (sign) sign->Rotate(engine::Vector3(0, kSignDegreesPerSecond * frame_time, 0), engine::Space::Self);
}

}  // namespace game
