// The level's per-frame rules on the console and in --state: the sleep button, and what the
// context prompts offer the player this frame, the night's sleep and the autosave timer.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>

#include "app/console.h"
#include "app/farm_lookup.h"
#include "app/state.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "ui/interface_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

// sleep: the sleep button's handler, offered on foot at the home spot from hour 20 to hour 7.
bool SleepCommand(ConsoleContext& context, const ConsoleArgs&) {
  game::LevelController* level = FindLevelFor(context.engine, "sleep");
  game::InterfaceController* ic = context.engine.scene().FindObjectOfType<game::InterfaceController>();
  if (!level) return false;
  if (!ic) {
    engine::log::Error("sleep: there is no interface");
    return false;
  }
  const bool sleeping = ic->ButtonSleepNight();
  nlohmann::json out{{"command", "sleep"}, {"sleeping", sleeping}, {"daySpeed", level->daySpeed}};
  if (level->weather) out["hour"] = level->weather->Hour;
  context.out << out.dump() << '\n';
  return sleeping;
}

const bool kSleep = RegisterConsoleCommand({"sleep", {}, SleepCommand});

// A vehicle's number as --state's `vehicles` lists it; null for none.
nlohmann::json VehicleIndex(const engine::Scene& scene, const game::VehicleController* vc) {
  if (!vc) return nullptr;
  const std::vector<game::VehicleParent*> all = game::SceneVehicles(scene);
  const auto it = std::find(all.begin(), all.end(), vc->VP.get());
  return it != all.end() ? nlohmann::json(it - all.begin()) : nlohmann::json();
}

const bool kLevelRules = RegisterStateWriter("level rules", [](const RunContext&, engine::Engine& engine,
                                                               nlohmann::json& state) {
  const game::LevelController* level = FindLevel(engine);
  if (!level) return;
  const engine::SceneObject* saw = level->chainsaw.get();
  state["prompts"] = {{"nearby_vehicle", VehicleIndex(engine.scene(), level->nearby_vehicle.get())},
                      {"show_hydrants", level->show_hydrants},
                      {"hose_out", level->gardenhose && level->gardenhose->active_self()},
                      {"show_fuel", level->show_fuel},
                      {"show_fill_planter", level->show_fill_planter},
                      {"show_fill_fertilizer", level->show_fill_fertilizer},
                      {"chainsaw_carried", saw && saw->active_self()},
                      {"near_tree", level->near_tree},
                      {"use_chainsaw", level->use_chainsaw},
                      {"show_connect_rope", level->show_connect_rope},
                      {"show_disconnect_rope", level->show_disconnect_rope},
                      {"next_to_stand", level->next_to_stand},
                      {"next_to_deer", level->next_to_deer},
                      {"sleep_offered", level->SleepOffered()}};
  state["sleeping"] = {{"isSleeping", level->isSleeping}, {"daySpeed_temp", level->daySpeed_temp}};
  state["autosave_timer"] = level->autosave_timer;
});

}  // namespace
}  // namespace app
