#pragma once
// The market page of the in-game menu: one line chart of nine commodities' price multipliers,
// the grain elevator's corn, soybeans, wheat, barley, milk and feed and the livestock market
// yard's beef, pigs and bales, each from its 73-entry history (oldest at x = 0, the present at
// x = 72, where the quantity multiplier the next trade would apply is folded in). The charts are
// rebuilt each time the page is opened.
#include <array>
#include <string>
#include <vector>

#include "farm/market_walk.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class UiTree;
struct Widget;
}  // namespace engine

namespace game {

class GrainElevator;
class LevelController;
class LivestockYardController;

class MarketPanel : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kInterfacePanels;
  static constexpr int kCommodities = 9;
  static constexpr int kPoints = static_cast<int>(kPriceHistoryLength);

  engine::Ref<LevelController> LC;

  // --- Widgets, made by Build.
  engine::Widget* MenuMarketPanel = nullptr;
  engine::Widget* market_chart = nullptr;  // the chart the nine series share
  engine::Widget *corn_series = nullptr, *soybeans_series = nullptr, *wheat_series = nullptr,
                 *barley_series = nullptr, *feed_series = nullptr, *milk_series = nullptr;
  engine::Widget *beef_series = nullptr, *pigs_series = nullptr, *bale_series = nullptr;
  engine::Widget *MarketGrainPlatformStorage = nullptr, *MarketGrainPlatformMoisture = nullptr;

  // Makes the page (hidden) under `page`.
  void Build(engine::UiTree& tree, engine::Widget& page);

  // Rebuilds the nine series from the markets as they stand; a market that is missing leaves its
  // series empty.
  void UpdateMarketPanel();

  // The 73 chart values of one history: entry 72 − k at x = k for k up to 71, then entry 0 ×
  // the quantity multiplier at x = 72.
  static void HistoryPoints(const PriceHistory& history, float qty_multiplier, std::vector<float>& points);

 private:
  std::vector<float> points_;  // one array of 73 points, reused for the nine series
};

}  // namespace game
