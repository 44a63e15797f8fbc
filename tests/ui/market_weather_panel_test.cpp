// The market page's charts from the markets' histories, and the weather page's three days.
#include <gtest/gtest.h>

#include "farm/grain_elevator.h"
#include "farm/livestock_yard_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "map_panel_fixture.h"

namespace game::test {
namespace {

// Checks what the market and weather pages show against the data they draw from. The pure parts,
// the history-to-points conversion and the day names, are called directly on literal input. The
// page tests build a MenuScene, fill the market or forecast state by hand, then open the tab and
// read the widgets. The order matters: the chart test shows that a page takes its data when its
// tab is clicked, so state changed later needs another click to appear.
TEST(MarketPanelTest, HistoryOldestFirstAndThePresentWithItsQuantity) {
  PriceHistory h{};
  // Each step gets its own value, so a shifted or reversed copy can't pass: h[72] = 1.72 must land
  // at point 0, and h[0] = 1 becomes 0.5 at point 72.
  for (std::size_t k = 0; k < h.size(); ++k) h[k] = 1.0f + 0.01f * static_cast<float>(k);
  std::vector<float> points;
  MarketPanel::HistoryPoints(h, 0.5f, points);
  ASSERT_EQ(points.size(), 73u);
  EXPECT_FLOAT_EQ(points[0], h[72]) << "x = 0 is the oldest step";
  EXPECT_FLOAT_EQ(points[1], h[71]);
  EXPECT_FLOAT_EQ(points[71], h[1]);
  EXPECT_FLOAT_EQ(points[72], h[0] * 0.5f) << "the present carries the quantity multiplier";
}

TEST(MarketPanelTest, TheChartsFollowTheMarketsWalk) {
  MenuScene s;
  engine::SceneObject* markets = s.engine.scene().CreateObject("Markets");
  auto* elevator = markets->AddComponent<GrainElevator>();
  auto* yard = markets->AddComponent<LivestockYardController>();
  s.level->GrainElevator = elevator;
  s.level->LYC = yard;
  // The histories have to be seeded and stepped before the tab is opened, because the series are
  // built by that click.
  elevator->SeedFreshMarket();
  // A few changes between day and night, and a sale that moves corn's quantity multiplier.
  for (int i = 0; i < 3; ++i) elevator->StepMarket();
  // Set after the steps, so these are the values in force when the page opens; the table below
  // repeats them as literals.
  elevator->corn_qty_multiplier = 0.995f;
  yard->pig_qty_multiplier = 1.01f;

  s.Open("MenuTabMarket");
  EXPECT_TRUE(s.Shown("MenuMarketPanel"));
  EXPECT_FALSE(s.Shown("map_quadrant_image"));
  // The history is held by reference and follows the market, while the quantity is a copy taken
  // when the table is built.
  struct Series {
    const char* name;
    const PriceHistory& history;
    float qty;
  };
  const Series series[] = {
      {"corn_series", elevator->corn_multiplier, 0.995f},
      {"soybeans_series", elevator->soybeans_multiplier, elevator->soybeans_qty_multiplier},
      {"wheat_series", elevator->wheat_multiplier, elevator->wheat_qty_multiplier},
      {"barley_series", elevator->barley_multiplier, elevator->barley_qty_multiplier},
      {"milk_series", elevator->milk_multiplier, elevator->milk_qty_multiplier},
      {"feed_series", elevator->feed_multiplier, elevator->feed_qty_multiplier},
      {"beef_series", yard->beef_multiplier, yard->beef_qty_multiplier},
      {"pigs_series", yard->pig_multiplier, 1.01f},
      {"bale_series", yard->bale_multiplier, yard->bale_qty_multiplier},
  };
  for (const Series& c : series) {
    const std::vector<float>& points = s.W(c.name).series;
    ASSERT_EQ(points.size(), 73u) << c.name;
    // The 72 past points are the plain history read backwards, k = 0 being history[72] and k = 71
    // history[1]. The quantity multiplier must not touch them.
    for (int k = 0; k < 72; ++k) ASSERT_FLOAT_EQ(points[static_cast<std::size_t>(k)], c.history[72 - k]) << c.name << k;
    EXPECT_FLOAT_EQ(points[72], c.history[0] * c.qty) << c.name;
  }
  // The three steps moved corn's recent values into the history the chart shows.
  EXPECT_FLOAT_EQ(s.W("corn_series").series[71], elevator->corn_multiplier[1]);
  // Points 69 and 70 are history[3] and history[2], so the walk has to have moved between those
  // two steps for the chart not to be flat there.
  EXPECT_NE(s.W("corn_series").series[69], s.W("corn_series").series[70]);

  // The charts are rebuilt when the tab is opened, not in between.
  const std::vector<float> before = s.W("corn_series").series;
  elevator->StepMarket();
  // A whole frame passes after the market moved, and the open page must still hold the old series.
  s.engine.Step(0.02f);
  EXPECT_EQ(s.W("corn_series").series, before);
  // Clicking the tab that is already open is enough to rebuild the charts.
  ASSERT_TRUE(s.tree().Click("MenuTabMarket"));
  EXPECT_FLOAT_EQ(s.W("corn_series").series[71], elevator->corn_multiplier[1]);
  EXPECT_NE(s.W("corn_series").series, before);
}

// Months count from March as 1 to February as 12 and have two days each, so month 10 day 2 is Dec
// 2 and the following days roll into January. After month 12 the names wrap round to March.
TEST(WeatherPanelTest, DayNames) {
  struct Case {
    int month, day;
    std::array<const char*, 3> names;
  };
  // Built outside any scene, only to supply its table of month names.
  const NimbrelMobileWeatherSystem_C months;
  const Case cases[] = {
      {1, 1, {"Mar 1", "Mar 2", "Apr 1"}},
      {1, 2, {"Mar 2", "Apr 1", "Apr 2"}},
      {12, 1, {"Feb 1", "Feb 2", "Mar 1"}},
      {12, 2, {"Feb 2", "Mar 1", "Mar 2"}},
      {10, 2, {"Dec 2", "Jan 1", "Jan 2"}},
  };
  for (const Case& c : cases) {
    const auto names = WeatherPanel::DayNames(c.month, c.day, months.MonthNames);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], c.names[i]) << c.month << "/" << c.day;
  }
}

TEST(WeatherPanelTest, PicturesByTypeAndMonth) {
  struct Case {
    int type, month;
    const char* picture;
  };
  // Winter is months 10 to 12, December to February. Type 2 is rain in month 9 but snow in month
  // 10, and types 3 and 12 turn from storm to blizzard. The other types listed keep their picture,
  // as type 7 in month 11 stays cloudy, and types 0 and 13 come out sunny.
  const Case cases[] = {
      {1, 5, "weather_foggy"},    {2, 9, "weather_raining"},  {2, 10, "weather_snow"},   {2, 12, "weather_snow"},
      {3, 1, "weather_storm"},    {12, 4, "weather_storm"},   {3, 11, "weather_blizzard"}, {12, 10, "weather_blizzard"},
      {4, 3, "weather_cloudy"},   {7, 11, "weather_cloudy"},  {11, 6, "weather_cloudy"}, {8, 6, "weather_sunny"},
      {0, 6, "weather_sunny"},    {13, 11, "weather_sunny"},
  };
  MenuScene s;
  for (const Case& c : cases)
    EXPECT_EQ(s.weather->GetWeatherSprite(c.type, c.month), c.picture) << c.type << " " << c.month;
}

TEST(WeatherPanelTest, TheTabShowsTheForecastsThreeDays) {
  MenuScene s;
  engine::SceneObject* nimbrel = s.engine.scene().CreateObject("Nimbrel");
  nimbrel->SetTag(kNimbrelTag);
  auto* clock = nimbrel->AddComponent<NimbrelMobileWeatherSystem_C>();
  auto* forecast = nimbrel->AddComponent<NimbrelWeatherForecast>();
  clock->UWF = forecast;
  s.level->weather = clock;
  clock->monthCounter = 9;  // November
  clock->dayCounter = 2;
  // Set by hand because Open clicks without stepping a frame. With two slots a month counted from
  // 0, day 2 of month 9 is 8 * 2 + 1 = 17.
  forecast->current_day = NimbrelWeatherForecast::SlotOf(2, 9);  // as its frame keeps it
  // Slots 17 (November 2), 18 and 19 (December 1 and 2): morning and afternoon.
  forecast->YearWeather[17] = 2;
  forecast->YearWeatherAfternoon[17] = 8;
  forecast->YearWeather[18] = 3;
  forecast->YearWeatherAfternoon[18] = 1;
  forecast->YearWeather[19] = 11;
  forecast->YearWeatherAfternoon[19] = 2;
  // The fractions check that the percentages are cut, not rounded: 49.9 has to read 49%.
  s.level->globalMoisture = 49.9f;
  s.level->globalCropMoisture = 21.2f;

  s.Open("MenuTabWeather");
  EXPECT_TRUE(s.Shown("WeatherPanel"));
  EXPECT_EQ(s.W("weather_day1_text").text, "Nov 2");
  EXPECT_EQ(s.W("weather_day2_text").text, "Dec 1");
  EXPECT_EQ(s.W("weather_day3_text").text, "Dec 2");
  // Pictures go by today's month: November is before month 10, so rain is rain.
  EXPECT_EQ(s.W("weather_day1_sprite1").image, "weather_raining");
  EXPECT_EQ(s.W("weather_day1_sprite2").image, "weather_sunny");
  EXPECT_EQ(s.W("weather_day2_sprite1").image, "weather_storm");
  EXPECT_EQ(s.W("weather_day2_sprite2").image, "weather_foggy");
  EXPECT_EQ(s.W("weather_day3_sprite1").image, "weather_cloudy");
  // Type 2 on December 2 would be snow by its own month, 10; today's month, 9, keeps it rain.
  EXPECT_EQ(s.W("weather_day3_sprite2").image, "weather_raining");
  EXPECT_EQ(s.W("moisture_condition_text").text, "Ground Moisture: 49%\nCrop Moisture: 21%");

  // The last day of the year: the forecast repeats its last slot.
  clock->monthCounter = 12;
  clock->dayCounter = 2;
  // Slot 11 * 2 + 1 = 23 is the last of the year, so days two and three have no slot of their own.
  // Their names still move on to March while their pictures come from slot 23.
  forecast->current_day = NimbrelWeatherForecast::SlotOf(2, 12);
  forecast->YearWeather[23] = 2;
  ASSERT_TRUE(s.tree().Click("MenuTabWeather"));
  EXPECT_EQ(s.W("weather_day1_text").text, "Feb 2");
  EXPECT_EQ(s.W("weather_day2_text").text, "Mar 1");
  for (const char* w : {"weather_day1_sprite1", "weather_day2_sprite1", "weather_day3_sprite1"})
    EXPECT_EQ(s.W(w).image, "weather_snow") << w;
}

}  // namespace
}  // namespace game::test
