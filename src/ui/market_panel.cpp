/*
 * Draws price histories as nine line charts laid over one another. Build makes the widgets and
 * keeps pointers to them; UpdateMarketPanel then reads the markets through LC, turns each history
 * into points with HistoryPoints and copies them into the matching chart widget. Nothing here
 * refreshes the lines between calls, so whoever opens the page calls UpdateMarketPanel, after
 * Build.
 */
#include "ui/market_panel.h"

#include "farm/grain_elevator.h"
#include "farm/livestock_yard_controller.h"
#include "level/level_controller.h"
#include "platform/ui/ui_tree.h"
#include "ui/panel_widgets.h"

namespace game {
namespace {

using engine::Widget;

struct SeriesLook {
  const char* name;
  const char* label;
  engine::Color colour;
};

// In the order the page fills them: the elevator's, then the yard's.
constexpr SeriesLook kSeries[MarketPanel::kCommodities] = {
    {"corn_series", "Corn", {1.0f, 0.92f, 0.02f, 1}},      {"soybeans_series", "Soybeans", {0.2f, 0.3f, 1, 1}},
    {"wheat_series", "Wheat", {0.66f, 0.56f, 0.44f, 1}},   {"barley_series", "Barley", {1, 0.1f, 0.1f, 1}},
    {"milk_series", "Milk", {1, 1, 1, 1}},                 {"feed_series", "Feed", {0.6f, 0.35f, 0.1f, 1}},
    {"beef_series", "Beef", {0.55f, 0.1f, 0.1f, 1}},       {"pigs_series", "Pigs", {1, 0.6f, 0.7f, 1}},
    {"bale_series", "Bales", {0.3f, 0.9f, 0.3f, 1}},
};

}  // namespace

void MarketPanel::Build(engine::UiTree& tree, Widget& page) {
  (void)tree;
  Widget& market = page.Add(panel::Panel("MenuMarketPanel", {0.5f, 0.5f, 0, -20, 1100, 560}, false));
  MenuMarketPanel = &market;
  Widget& chart = market.Add(panel::Panel("market_chart", {0, 0.5f, 400, 0, 760, 500}));
  market_chart = &chart;
  // Filled in kSeries order, then handed out to the named members below. The tree holds children
  // through pointers, so these addresses stay good while further series are added.
  std::array<Widget*, kCommodities> series{};
  for (int i = 0; i < kCommodities; ++i) {
    // Every series covers the chart; each draws its own line over the others.
    Widget s = panel::Make(engine::WidgetKind::line_chart, kSeries[i].name, {});
    // Anchors at the chart's opposite corners with no extra size make the series as large as the
    // chart.
    s.transform.anchor_min_x = s.transform.anchor_min_y = 0;
    s.transform.anchor_max_x = s.transform.anchor_max_y = 1;
    s.transform.size_x = s.transform.size_y = 0;
    s.text = kSeries[i].label;
    s.colour = kSeries[i].colour;
    series[static_cast<std::size_t>(i)] = &chart.Add(std::move(s));
  }
  // The indices follow kSeries, where milk comes before feed. A row moved there must move here
  // too, or a line would appear under another commodity's label and colour.
  corn_series = series[0];
  soybeans_series = series[1];
  wheat_series = series[2];
  barley_series = series[3];
  milk_series = series[4];
  feed_series = series[5];
  beef_series = series[6];
  pigs_series = series[7];
  bale_series = series[8];
  market.Add(panel::Text("MarketGrainPlatformTitle", "Grain Platform", {1, 1, -160, -40, 280, 30}));
  MarketGrainPlatformStorage = &market.Add(panel::Text("MarketGrainPlatformStorage", "", {1, 1, -220, -140, 120, 140}));
  MarketGrainPlatformMoisture =
      &market.Add(panel::Text("MarketGrainPlatformMoisture", "", {1, 1, -90, -140, 120, 140}));
}

void MarketPanel::HistoryPoints(const PriceHistory& history, float qty_multiplier, std::vector<float>& points) {
  points.resize(kPriceHistoryLength);
  const std::size_t last = kPriceHistoryLength - 1;
  // A history runs newest first, so the copy runs backwards: k = 0 takes history[72], the oldest,
  // and k = 71 takes history[1].
  for (std::size_t k = 0; k < last; ++k) points[k] = history[last - k];
  // Only the present value is scaled: with history[0] at 1.2 and a quantity multiplier of 0.5 the
  // last point is 0.6, while earlier points stay as recorded.
  points[last] = history[0] * qty_multiplier;
}

void MarketPanel::UpdateMarketPanel() {
  const GrainElevator* elevator = LC ? LC->GrainElevator.get() : nullptr;
  const LivestockYardController* yard = LC ? LC->LYC.get() : nullptr;
  struct Source {
    Widget* series;
    const PriceHistory* history;
    // 0 when the market is missing, and not read then, since the null history is dealt with first.
    float qty;
  };
  const Source sources[kCommodities] = {
      {corn_series, elevator ? &elevator->corn_multiplier : nullptr, elevator ? elevator->corn_qty_multiplier : 0},
      {soybeans_series, elevator ? &elevator->soybeans_multiplier : nullptr,
       elevator ? elevator->soybeans_qty_multiplier : 0},
      {wheat_series, elevator ? &elevator->wheat_multiplier : nullptr, elevator ? elevator->wheat_qty_multiplier : 0},
      {barley_series, elevator ? &elevator->barley_multiplier : nullptr,
       elevator ? elevator->barley_qty_multiplier : 0},
      {milk_series, elevator ? &elevator->milk_multiplier : nullptr, elevator ? elevator->milk_qty_multiplier : 0},
      {feed_series, elevator ? &elevator->feed_multiplier : nullptr, elevator ? elevator->feed_qty_multiplier : 0},
      {beef_series, yard ? &yard->beef_multiplier : nullptr, yard ? yard->beef_qty_multiplier : 0},
      {pigs_series, yard ? &yard->pig_multiplier : nullptr, yard ? yard->pig_qty_multiplier : 0},
      {bale_series, yard ? &yard->bale_multiplier : nullptr, yard ? yard->bale_qty_multiplier : 0},
  };
  for (const Source& s : sources) {
    if (!s.series) continue;
    if (!s.history) {
      // Clearing takes away the line of an earlier update, which would otherwise stay on the chart
      // as if current.
      s.series->series.clear();
      continue;
    }
    HistoryPoints(*s.history, s.qty, points_);
    // The next series overwrites points_, so the values are copied out here.
    s.series->series.assign(points_.begin(), points_.end());
  }
}

}  // namespace game
