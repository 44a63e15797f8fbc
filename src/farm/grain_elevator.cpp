/*
 * Turns sales and purchases into money and into pressure on the market. A deal is priced from the
 * base price, the current multiplier and the quantity multiplier, and only then moves the quantity
 * multiplier: sales push it down, feed purchases push it up. Awake seeds fresh histories before
 * any walk, since entry 0 is a factor in every price, and Update steps all the walks when day and
 * night change. The money itself is held by the level controller.
 */
#include "farm/grain_elevator.h"

#include <algorithm>

#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace game {
namespace {

// Units of a sale that lower the quantity multiplier by one: corn's market is twice as deep.
constexpr float kCornDepth = 128'000'000, kGrainDepth = 64'000'000, kMilkDepth = 64'000'000;
constexpr float kFeedDepth = 1'500'000;
constexpr float kFeedQtyCeiling = 1.5f, kFeedQtyFloor = 0.75f;
// Grain at this moisture earns the full price; each 50 points more or less takes or adds it all.
constexpr float kFullPriceMoisture = 15, kMoistureSpan = 50;

// A sale of 1,280,000 units takes 0.01 off for corn and 0.02 off for the other grains, before the
// clamp.
float LowerQty(float q, float amount, float depth) {
  return engine::math::Clamp(q - amount / depth, kQtyMin, kQtyMax);
}

}  // namespace

// The order matters: GrainSeries picks the four grains by index 0 to 3, and a sale lowers the
// elevator's own multiplier through the series it gets.
std::array<MarketSeries, GrainElevator::kCommodities> GrainElevator::Commodities() {
  return {MarketSeries{"corn", corn_price, corn_qty_multiplier, corn_multiplier, corn_dir},
          MarketSeries{"soybeans", soybeans_price, soybeans_qty_multiplier, soybeans_multiplier, sb_dir},
          MarketSeries{"wheat", wheat_price, wheat_qty_multiplier, wheat_multiplier, w_dir},
          MarketSeries{"barley", barley_price, barley_qty_multiplier, barley_multiplier, b_dir},
          MarketSeries{"feed", feed_price, feed_qty_multiplier, feed_multiplier, f_dir, /*feed=*/true},
          MarketSeries{"milk", milk_price, milk_qty_multiplier, milk_multiplier, milk_dir}};
}

std::optional<MarketSeries> GrainElevator::GrainSeries(CropType crop) {
  const auto all = Commodities();
  switch (crop) {
    case CropType::corn: return all[0];
    case CropType::soybeans: return all[1];
    case CropType::wheat: return all[2];
    case CropType::barley: return all[3];
    default: return std::nullopt;
  }
}

// The lookup is repeated until it succeeds, so a controller that appears after Awake is still
// found.
LevelController* GrainElevator::Level() {
  if (!LC)
    if (engine::SceneObject* o = scene().FindWithTag(kLevelControllerTag)) LC = o->GetComponent<LevelController>();
  return LC.get();
}

std::optional<float> GrainElevator::SellGrain(CropType crop_type, float moisture_level, int amount) {
  const std::optional<MarketSeries> series = GrainSeries(crop_type);
  if (!series) {
    engine::log::Warning("The grain elevator does not buy crop {}: {} units paid nothing",
                         static_cast<int>(crop_type), amount);
    return std::nullopt;
  }
  const float units = static_cast<float>(amount);
  // The moisture factor is not clamped above (dry grain earns more), but a sale never costs money:
  // grain wetter than the factor's zero pays nothing.
  const float factor = std::max(0.0f, 1 - (moisture_level - kFullPriceMoisture) / kMoistureSpan);
  // Moisture 25 gives a factor of 1 - 10 / 50 = 0.8, moisture 5 gives 1.2, and 65 or more gives 0.
  // The quantity multiplier is the one from before this sale, so a large sale does not lower its
  // own payment.
  const float payment = factor * series->current() * units * series->base_price * series->qty_multiplier;
  if (LevelController* level = Level()) level->AddMoney(payment);
  series->qty_multiplier =
      LowerQty(series->qty_multiplier, units, crop_type == CropType::corn ? kCornDepth : kGrainDepth);
  return payment;
}

float GrainElevator::SellMilk(int amount) {
  const float units = static_cast<float>(amount);
  const float payment = milk_multiplier[0] * units * milk_price * milk_qty_multiplier;
  if (LevelController* level = Level()) level->AddMoney(payment);
  milk_qty_multiplier = LowerQty(milk_qty_multiplier, units, kMilkDepth);
  return payment;
}

float GrainElevator::PurchaseFeed(int amount) {
  const float units = static_cast<float>(amount);
  const float cost = feed_multiplier[0] * units * feed_price * feed_qty_multiplier;
  LevelController* level = Level();
  // A refused charge must leave before the market moves; the loading trigger reads the 0 as
  // "nothing bought".
  if (!level || !level->SubtractMoney(cost)) return 0;
  // Buying makes feed dearer: 150,000 units add 0.1, and from 1 the ceiling is reached after
  // 750,000.
  feed_qty_multiplier = engine::math::Clamp(feed_qty_multiplier + units / kFeedDepth, kFeedQtyFloor, kFeedQtyCeiling);
  return cost;
}

void GrainElevator::SeedFreshMarket() {
  // Corn stands for the whole market: once its entry 0 is set, none of the six histories is seeded
  // again.
  if (corn_multiplier[0] != 0) return;
  for (const MarketSeries& s : Commodities()) SeedMarketSeries(s, MarketRandom(*this));
}

void GrainElevator::StepMarket() {
  for (const MarketSeries& s : Commodities()) StepMarketSeries(s, MarketRandom(*this));
}

void GrainElevator::Awake() {
  Level();
  SeedFreshMarket();
}

void GrainElevator::Update() {
  TurnMoneySign(money_symbol.get(), time().delta_time());
  const LevelController* level = Level();
  const NimbrelMobileWeatherSystem_C* clock = level ? level->weather.get() : nullptr;
  // Without a weather clock the money sign still turns, but the market stands still.
  if (!clock) return;
  if (MarketFlipDue(is_day, update_market, clock->IsDaytime())) {
    StepMarket();
    update_market = false;
  }
}

}  // namespace game
