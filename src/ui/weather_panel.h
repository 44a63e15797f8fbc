#pragma once
// The weather page of the in-game menu: today and the next two calendar days by name, each with a
// morning and an afternoon picture from the forecast, and the ground and crop moisture. Filled
// each time the page is opened.
#include <array>
#include <string>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class UiTree;
struct Widget;
}  // namespace engine

namespace game {

class LevelController;

class WeatherPanel : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kInterfacePanels;
  static constexpr int kDays = 3;

  engine::Ref<LevelController> LC;

  // --- Widgets, made by Build.
  engine::Widget* WeatherPanelPage = nullptr;  // the page (its widget is named "WeatherPanel")
  std::array<engine::Widget*, kDays> weather_day_text{};                     // weather_day1_text ...
  std::array<std::array<engine::Widget*, 2>, kDays> weather_day_sprite{};  // [day][0 morning, 1 afternoon]
  engine::Widget* moisture_condition_text = nullptr;

  // Picture names.
  std::string weather_sunny = "weather_sunny", weather_cloudy = "weather_cloudy", weather_foggy = "weather_foggy",
              weather_raining = "weather_raining", weather_storm = "weather_storm", weather_snow = "weather_snow",
              weather_blizzard = "weather_blizzard";

  // Makes the page (hidden) under `page`.
  void Build(engine::UiTree& tree, engine::Widget& page);

  void SetupWeatherPanel();
  // The picture of a weather type in calendar month `month` (1 March .. 12 February):
  // precipitation is snow from month 10 on.
  const std::string& GetWeatherSprite(int weather_type, int month) const;

  // The names of today and the next two calendar days for day `day` (1 or 2) of month `month`,
  // from the months' full names: three letters and the day.
  static std::array<std::string, kDays> DayNames(int month, int day, const std::array<std::string, 12>& months);
};

}  // namespace game
