/*
 * Builds the weather page and fills it on request from the level's clock, moisture values and
 * forecast. Build makes the page hidden and stores the widget pointers. SetupWeatherPanel then
 * writes the texts and picture names into them and skips a missing widget, so calling it before
 * Build changes nothing.
 */
#include "ui/weather_panel.h"

#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "platform/ui/ui_tree.h"
#include "ui/panel_widgets.h"

namespace game {
namespace {

using engine::Widget;

std::string ShortMonth(const std::array<std::string, 12>& months, int month) {
  // Month numbers outside the calendar (a counter written from outside) name nothing.
  if (month < 1 || month > 12) return "";
  return months[static_cast<std::size_t>(month - 1)].substr(0, 3);
}

}  // namespace

void WeatherPanel::Build(engine::UiTree& tree, Widget& page) {
  (void)tree;
  Widget& weather = page.Add(panel::Panel("WeatherPanel", {0.5f, 0.5f, 0, -20, 900, 500}, false));
  WeatherPanelPage = &weather;
  for (int d = 0; d < kDays; ++d) {
    // The days stand in columns at -300, 0 and 300, and each day's two pictures sit 60 to either
    // side of its column.
    const float x = -300 + 300 * static_cast<float>(d);
    const std::string n = std::to_string(d + 1);
    weather_day_text[static_cast<std::size_t>(d)] =
        &weather.Add(panel::Text("weather_day" + n + "_text", "", {0.5f, 1, x, -50, 240, 40}));
    for (int half = 0; half < 2; ++half)
      weather_day_sprite[static_cast<std::size_t>(d)][static_cast<std::size_t>(half)] = &weather.Add(panel::Image(
          "weather_day" + n + "_sprite" + std::to_string(half + 1), weather_sunny,
          {0.5f, 1, x - 60 + 120 * static_cast<float>(half), -160, 110, 110}));
  }
  moisture_condition_text = &weather.Add(panel::Text("moisture_condition_text", "", {0.5f, 0, 0, 100, 600, 80}));
}

// A month here has two days, so from day 1 the names are this month's 1 and 2 and the next month's
// 1. Day 2 of month 12, with the names running from March, gives Feb 2, Mar 1 and Mar 2.
std::array<std::string, WeatherPanel::kDays> WeatherPanel::DayNames(int month, int day,
                                                                   const std::array<std::string, 12>& months) {
  const int next = month >= 12 ? 1 : month + 1;
  const std::string today = ShortMonth(months, month), following = ShortMonth(months, next);
  if (day == 1) return {today + " 1", today + " 2", following + " 1"};
  return {today + " " + std::to_string(day), following + " 1", following + " 2"};
}

// Type 3 is the storm picture in month 9 and the blizzard in month 10. A type not listed shows the
// sunny picture. The result refers to a member, so it must not outlive the panel.
const std::string& WeatherPanel::GetWeatherSprite(int weather_type, int month) const {
  const bool winter = month >= 10;
  switch (weather_type) {
    case 1: return weather_foggy;
    case 2: return winter ? weather_snow : weather_raining;
    case 3:
    case 12: return winter ? weather_blizzard : weather_storm;
    case 4:
    case 7:
    case 11: return weather_cloudy;
    default: return weather_sunny;
  }
}

void WeatherPanel::SetupWeatherPanel() {
  const NimbrelMobileWeatherSystem_C* clock = LC ? LC->weather.get() : nullptr;
  if (!clock) return;
  const int month = clock->monthCounter;
  const auto names = DayNames(month, clock->dayCounter, clock->MonthNames);
  for (int d = 0; d < kDays; ++d)
    if (Widget* w = weather_day_text[static_cast<std::size_t>(d)]) w->text = names[static_cast<std::size_t>(d)];
  if (moisture_condition_text)
    moisture_condition_text->text = "Ground Moisture: " + std::to_string(static_cast<int>(LC->globalMoisture)) +
                                    "%\nCrop Moisture: " + std::to_string(static_cast<int>(LC->globalCropMoisture)) +
                                    "%";
  // Checked only after the texts are written: without a forecast the day names and moisture are
  // still refreshed, and the pictures stay as they were.
  const NimbrelWeatherForecast* forecast = clock->UWF.get();
  if (!forecast) return;
  const auto three = forecast->GetWeatherThree();
  for (int d = 0; d < kDays; ++d)
    for (int half = 0; half < 2; ++half)
      if (Widget* w = weather_day_sprite[static_cast<std::size_t>(d)][static_cast<std::size_t>(half)])
        w->image = GetWeatherSprite(three[static_cast<std::size_t>(d)][static_cast<std::size_t>(half)], month);
}

}  // namespace game
