#pragma once
// The grain elevator: the market where corn, soybeans, wheat, barley and the dairy's milk are
// sold and feed is bought, at prices that walk at each change between day and night (see
// market_walk.h). The loading triggers sell each quantum a trailer unloads and buy feed for the
// feed wagons; the market panel charts the histories.
#include <array>
#include <optional>

#include "farm/market_walk.h"
#include "fields/crop_type.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector2.h"

namespace game {

class LevelController;

class GrainElevator : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kMarket;
  static constexpr int kCommodities = 6;  // corn, soybeans, wheat, barley, feed, milk

  // Base prices per unit (the scene sets the values in use).
  float corn_price = 2, soybeans_price = 1, wheat_price = 1, barley_price = 1, feed_price = 1, milk_price = 1;
  float corn_qty_multiplier = 1, soybeans_qty_multiplier = 1, wheat_qty_multiplier = 1, barley_qty_multiplier = 1,
        feed_qty_multiplier = 1, milk_qty_multiplier = 1;
  // Entry 0 is the current multiplier. A history whose entry 0 is 0 is seeded at creation; the
  // market file's load puts a saved one in its place.
  PriceHistory corn_multiplier{}, soybeans_multiplier{}, wheat_multiplier{}, barley_multiplier{}, feed_multiplier{},
      milk_multiplier{};
  engine::Vector2 corn_dir, sb_dir, w_dir, b_dir, f_dir, milk_dir;
  float update_timer = 0;  // kept for the market file only
  engine::Ref<LevelController> LC;
  engine::Ref<engine::Transform> money_symbol;
  bool is_day = false;
  bool update_market = false;

  // The six walks in their order: corn, soybeans, wheat, barley, feed, milk.
  std::array<MarketSeries, kCommodities> Commodities();
  // The walk of one crop the elevator buys (corn, soybeans, wheat, barley); none for any other.
  std::optional<MarketSeries> GrainSeries(CropType crop);

  // Pays for `amount` units of `crop` at `moisture_level` percent and lowers that crop's quantity
  // multiplier; returns the payment. A crop the elevator does not buy pays nothing, changes
  // nothing and gives none (logged).
  std::optional<float> SellGrain(CropType crop_type, float moisture_level, int amount);
  // Pays for `amount` units of milk and lowers the milk quantity multiplier; returns the payment.
  float SellMilk(int amount);
  // Charges for `amount` units of feed when the money is strictly more than the cost and returns
  // the cost; 0 and nothing changed otherwise.
  float PurchaseFeed(int amount);

  // Seeds every history whose market is fresh (corn's entry 0 is 0), in commodity order.
  void SeedFreshMarket();
  // One step of every walk, in commodity order.
  void StepMarket();

  void Awake() override;
  void Update() override;

 private:
  LevelController* Level();
};

}  // namespace game
