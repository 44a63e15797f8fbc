/*
 * Registers the game's three scenes, fills each one when it is loaded, and starts a game in the
 * last. The start-up scene names the loader scene as its next, and the loader names the game
 * scene. BuildGameScene creates the level controller first and hands it to nearly every later
 * step, which hang their objects and references on it. A game then begins either from the level's
 * on_start_finished callback, when the settings ask for one, or by a call to StartNewGame or
 * StartSavedGame. Both go through EnterGame, which takes the level offline and sets the day speed.
 */
#include "world/game_world.h"

#include <string>

#include "level/download_obb_example.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "level/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/network_scene.h"
#include "platform/ui/ui_tree.h"
#include "platform/render/camera.h"
#include "ui/interface_controller.h"
#include "ui/load_screens.h"
#include "ui/settings_panel.h"
#include "world/farm_chickens.h"
#include "world/farm_equipment.h"
#include "world/farm_hog_barns.h"
#include "world/farm_dairy_feedlot.h"
#include "world/farm_loading_zones.h"
#include "world/farm_livestock.h"
#include "world/farm_loading_triggers.h"
#include "world/farm_markets.h"
#include "world/farm_planes.h"
#include "world/farm_tree_groups.h"
#include "world/farm_woods.h"
#include "world/farm_zones.h"
#include "vehicles/wheel_hit_buffer.h"
#include "world/field_tiles.h"
#include "world/interface_panels.h"
#include "world/fallen_equipment.h"
#include "world/level_prompts.h"
#include "world/level_save_world.h"
#include "world/level_vehicle_host.h"
#include "world/player_parts.h"
#include "world/save_steps.h"
#include "save/save_routines.h"
#include "world/templates.h"
#include "world/world_tuning.h"

namespace game {
namespace {

void BuildBootScene(engine::Scene& scene, const WorldSettings& settings) {
  auto* boot = scene.CreateObject("StartUp")->AddComponent<DownloadObbExample>();
  boot->assets_folder = settings.assets_folder;
  boot->main_file_name = tuning::kMainDataFile;
  boot->support_address = tuning::kSupportAddress;
  // This must be the name RegisterWorldScenes registers for the loader scene, or the chain to the
  // game scene breaks here.
  boot->next_scene = kSceneLoaderSceneName;
  boot->screen_width = settings.screen_width;
}

void BuildSceneLoaderScene(engine::Scene& scene) {
  scene.CreateObject("SceneLoader")->AddComponent<SceneLoader>()->scene_name = kGameSceneName;
}

NimbrelMobileWeatherSystem_C* BuildClock(engine::Scene& scene) {
  engine::SceneObject* nimbrel = scene.CreateObject("Nimbrel");
  nimbrel->SetTag(kNimbrelTag);
  auto* clock = nimbrel->AddComponent<NimbrelMobileWeatherSystem_C>();
  clock->dayLength = tuning::kDayLength;
  clock->nightLength = tuning::kNightLength;
  clock->dayLengthHour = tuning::kDayLengthHour;
  clock->nightLengthHour = tuning::kNightLengthHour;
  clock->startTimeHour = tuning::kStartTimeHour;
  clock->startTimeMinute = tuning::kStartTimeMinute;
  clock->calendarType = NimbrelMobileWeatherSystem_C::kCustomCalendar;
  clock->numberOfDaysInMonth = tuning::kDaysInMonth;
  clock->numberOfMonthsInYear = tuning::kMonthsInYear;
  clock->useInstantStartingWeather = true;
  // The forecast sits on the same object as the clock.
  nimbrel->AddComponent<NimbrelWeatherForecast>()->generateForecastOnStart = tuning::kGenerateForecastOnStart;
  return clock;
}

engine::Transform* BuildHomeLot(engine::Scene& scene) {
  engine::SceneObject* lot = scene.CreateObject("HomeLotSpaces");
  int n = 0;
  for (int row = 0; row < tuning::kHomeLotRows; ++row) {
    for (int column = 0; column < tuning::kHomeLotColumns; ++column) {
      // The number runs on across rows: with 4 columns, the first space of the second row is
      // HomeLotSpace_4. Columns step along x and rows along z.
      engine::SceneObject* space = scene.CreateObject("HomeLotSpace_" + std::to_string(n++), &lot->transform());
      space->transform().SetPosition(tuning::kHomeLotFirstSpace +
                                     engine::Vector3(tuning::kHomeLotSpacing * static_cast<float>(column), 0,
                                                     tuning::kHomeLotRowSpacing * static_cast<float>(row)));
    }
  }
  return &lot->transform();
}

}  // namespace

void RegisterWorldScenes(engine::Engine& engine, const WorldSettings& settings) {
  RegisterTemplates(engine);
  // The settings are captured by value because the scene is built later, when the caller's object
  // may be gone.
  engine.RegisterScene(kBootSceneName, [settings](engine::Scene& scene) { BuildBootScene(scene, settings); });
  engine.RegisterScene(kSceneLoaderSceneName, BuildSceneLoaderScene);
  engine.RegisterScene(kGameSceneName, [settings](engine::Scene& scene) { BuildGameScene(scene, settings); });
}

void BuildGameScene(engine::Scene& scene, const WorldSettings& settings) {
  // The level controller first: its start-up puts the calendar at a new game's month before the
  // forecast takes the month it starts from.
  engine::SceneObject* level_object = scene.CreateObject("LevelController");
  level_object->SetTag(kLevelControllerTag);
  auto* level = level_object->AddComponent<LevelController>();
  level->application_version = tuning::kApplicationVersion;
  level->support_host = settings.support_host;
  // The saves are used only when a day speed is set too; load_saves alone leaves the scene
  // waiting. Speed and force are copied into the callback because it runs after this function has
  // returned, when the settings reference may no longer hold.
  if (settings.new_game_day_speed && settings.load_saves) {
    level->on_start_finished = [speed = *settings.new_game_day_speed, force = settings.force_day_speed](
                                   LevelController& l) { StartSavedGame(l, speed, force); };
  } else if (settings.new_game_day_speed) {
    level->on_start_finished = [speed = *settings.new_game_day_speed](LevelController& l) { StartNewGame(l, speed); };
  }
  level->wheelHits = level_object->AddComponent<WheelHitBuffer>();

  // The field tiles read month, day and weather through this pointer, by way of their host.
  level->weather = BuildClock(scene);

  InterfaceController* interface = &AddInterfaceController(scene, *level);
  AddLevelVehicleHost(*level, *interface);
  // With no day speed in the settings the panel is given 1.
  SettingsPanel& settings_panel = AddSettingsPanel(*level, *interface, settings.new_game_day_speed.value_or(1));
  // StartSavedGame looks for SaveRoutines on the level's own object and falls back to a new game
  // when it finds none there.
  SaveRoutines& routines = AddSaveRoutines(*level, settings_panel, AddLevelSaveWorld(*level, *interface));
  routines.screens = interface;
  routines.room_wait_limit = tuning::kRoomWaitLimit;
  // The routines get the same function EnterGame calls, so both ways of going offline set the same
  // flags and use the same room.
  routines.play_offline = PlayOffline;

  level->homeLotSpaces = BuildHomeLot(scene);
  AddFarmEquipment(scene, *level);

  engine::SceneObject* hydrants = scene.CreateObject("FuelHydrants");
  for (size_t i = 0; i < tuning::kFuelHydrants.size(); ++i) {
    engine::SceneObject* hydrant = scene.CreateObject("FuelHydrant_" + std::to_string(i), &hydrants->transform());
    hydrant->transform().SetPosition(tuning::kFuelHydrants[i]);
    // Added in the order of kFuelHydrants, so an index in the level's list matches the number in
    // the object's name.
    level->fuel_hydrants.emplace_back(&hydrant->transform());
  }

  engine::SceneObject* snow = scene.CreateObject("SnowPlane");
  // Inactive from the start; the level keeps the reference through which it can be switched on.
  snow->SetActive(false);
  level->snow_plane = snow;

  AddPlayer(scene, *level, *interface);

  AddFarmWoods(scene, *level);
  AddFarmTreeGroups(scene);
  // The map is left at its default, TheFarmMap(), so the tiles and the ground come from one
  // description. The folder becomes each tile's asset_dir.
  AddFarmFields(scene, *level, settings.assets_folder / tuning::kFieldAssetsFolder);
  AddFarmZones(scene, *level);
  AddFarmPlanes(scene, *level);
  AddFarmMarkets(scene, *level);
  AddFarmLivestock(scene, *level);
  AddFarmHogBarns(scene, *level);
  AddFarmChickens(scene);
  AddFarmDairyFeedlot(scene, *level);
  AddFarmLoadingTriggers(scene, *level);
  AddFarmLoadingZones(scene, *level);
  AddInterfacePanels(scene, *level, *interface);
  AddLevelPrompts(*level);
  AddFallenEquipment(*level, *interface);
  // Over every other screen: the loading image, the saving notice and the new game's fleet choice.
  BuildLoadScreens(engine::UiTree::Of(scene.engine()), *interface);

  // Every screen is in the tree: a handler name that none of them registered is reported now.
  engine::UiTree::Of(scene.engine()).Bind();
}

namespace {

// The day speed chosen for the game: the settings page's choice (which the settings file keeps),
// and the level's, also on a player whose day speed is otherwise the master's.
void ChooseDaySpeed(LevelController& level, float day_speed) {
  // The panel goes first and the level's own value is written last, so the level ends with the
  // chosen speed whatever the panel did. Without a panel only the level's speed changes.
  if (SettingsPanel* panel = level.scene().FindObjectOfType<SettingsPanel>()) panel->SetDaySpeed(day_speed);
  level.daySpeed = day_speed;
}

// Offline play in the room "Offline" unless the engine is in a room already.
void EnterGame(LevelController& level, float day_speed) {
  // Raised before anything else. StartNewGame lowers it at its end, while StartSavedGame returns
  // with it still raised once the load routine has been started.
  level.loading_game = true;
  PlayOffline(level);
  ChooseDaySpeed(level, day_speed);
}

}  // namespace

void PlayOffline(LevelController& level) {
  // Cleared whether or not there is a network layer or a room, and so reported to the field tiles
  // through their host.
  level.playing_multiplayer = false;
  // Single player runs in an offline room, so that what it creates goes through the network layer.
  if (engine::NetworkScene* net = engine::NetworkScene::Of(level.engine()); net && !net->client().InRoom()) {
    // Offline mode goes on before the room is created, so that the room is an offline one.
    net->client().SetOfflineMode(true);
    net->client().CreateRoom(kOfflineRoomName);
  }
  if (level.weather && level.weather->UWF) level.weather->UWF->is_multiplayer = false;
}

void StartNewGame(LevelController& level, float day_speed) {
  EnterGame(level, day_speed);
  // This adds to the balance instead of setting it, so running the function twice on one level
  // would pay the starting money twice.
  level.AddMoney(tuning::kNewGameMoney);
  level.game_loaded = true;
  level.loading_game = false;  // a new game has no load to wait for
  level.ScheduleFirstFlyover();
}

void StartSavedGame(LevelController& level, float day_speed, bool force_day_speed) {
  EnterGame(level, day_speed);
  auto* routines = level.object().GetComponent<SaveRoutines>();
  if (!routines) {
    engine::log::Error("The game has no load routine: a new game starts");
    // StartNewGame also lowers loading_game, which EnterGame raised and which no load routine
    // would be there to clear.
    StartNewGame(level, day_speed);
    return;
  }
  // Set before the routine starts, so it is in place whenever the load ends. It puts the chosen
  // speed back over the loaded one: with 4 chosen and 1 in the settings file, the game goes on at
  // 4. Without force the loaded speed stands.
  if (force_day_speed) routines->on_loaded = [day_speed](LevelController& l) { ChooseDaySpeed(l, day_speed); };
  routines->StartLoadRoutine();
}

}  // namespace game
