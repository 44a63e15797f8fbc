// `farm run --state`: the level's keys (money, calendar and clock, weather, seasons, messages).
#include <algorithm>

#include "app/state.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/weather_type.h"
#include "platform/core/scene.h"
#include "ui/interface_controller.h"

namespace app {
namespace {

// Finds the level controller by its tag and copies its values straight into the top level of the
// state, not under a key of their own. Without a level it writes nothing at all, not even
// `messages`. The clock and the interface are looked up separately: a missing clock leaves its
// keys out, while a missing interface still gives an empty message list.
const bool kLevelState = RegisterStateWriter("level", [](const RunContext&, engine::Engine& engine,
                                                         nlohmann::json& state) {
  engine::SceneObject* object = engine.scene().FindWithTag(game::kLevelControllerTag);
  const game::LevelController* level = object ? object->GetComponent<game::LevelController>() : nullptr;
  if (!level) return;
  state["money"] = level->PlayerMoney;
  state["daySpeed"] = level->daySpeed;
  state["globalMoisture"] = level->globalMoisture;
  state["globalCropMoisture"] = level->globalCropMoisture;
  state["is_winter"] = level->is_winter;
  state["is_dead"] = level->is_dead;
  state["shader_snow_level"] = level->shader_snow_level;
  state["shader_dead_level"] = level->shader_dead_level;
  state["screen"] = {level->screen_width, level->screen_height};
  // The level's equipment lists, counting those still in the world.
  const auto live = [](const auto& list) { return std::count_if(list.begin(), list.end(), [](const auto& r) { return bool(r); }); };
  // The lists can hold references that have become empty, so this count may be lower than the
  // list's size.
  state["level_vehicles"] = live(level->Vehicles);
  state["level_implements"] = live(level->Implements);
  if (const game::NimbrelMobileWeatherSystem_C* clock = level->weather.get()) {
    state["year"] = clock->yearCounter;
    state["month"] = clock->monthCounter;
    // Months count from 1 and the names from 0: month 1 reads MonthNames[0] and month 12 reads
    // MonthNames[11]. The range check keeps a value such as 0 or 13 from indexing outside the
    // names and gives an empty string.
    state["month_name"] = clock->monthCounter >= 1 && clock->monthCounter <= 12
                              ? clock->MonthNames[static_cast<size_t>(clock->monthCounter - 1)]
                              : std::string();
    state["day"] = clock->dayCounter;
    state["hour"] = clock->Hour;
    state["minute"] = clock->minuteCounter;
    state["weather"] = clock->weatherForecaster;
    // The name depends on the temperature as well as on the forecast number.
    state["weather_name"] = std::string(game::weather::WeatherName(clock->weatherForecaster, clock->temperature));
    state["temperature"] = clock->temperature;
  }
  nlohmann::json messages = nlohmann::json::array();
  if (const auto* ui = engine.scene().FindObjectOfType<game::InterfaceController>())
    for (const std::string& text : ui->QueuedMessages()) messages.push_back(text);
  state["messages"] = messages;
});

}  // namespace
}  // namespace app
