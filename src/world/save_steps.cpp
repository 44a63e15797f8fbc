#include "world/save_steps.h"

#include "level/level_controller.h"
#include "platform/core/scene_object.h"
#include "save/bale_log_files.h"
#include "save/building_files.h"
#include "save/equipment_files.h"
#include "save/field_files.h"
#include "save/player_files.h"
#include "save/save_routines.h"
#include "save/settings_file.h"
#include "save/weather_market_files.h"
#include "ui/interface_controller.h"
#include "world/world_tuning.h"

namespace game {
namespace {

// The settings file's setters: the chosen day speed, touch sensitivity and easy mud of the level,
// the steering method and the settings levels of the interface.
class SettingsBridge final : public engine::Component, public SettingsHost {
 public:
  engine::Ref<LevelController> level;
  engine::Ref<InterfaceController> interface;

  GameSettings CurrentSettings() const override {
    GameSettings s;
    if (const LevelController* l = level.get()) {
      // While the player sleeps the level runs faster; the speed chosen is the one kept.
      s.timeSpeed = l->isSleeping ? l->daySpeed_temp : l->daySpeed;
      s.touchSensitivity = l->touchSensitivity;
      s.EasyMud = l->easy_mud;
    }
    if (const InterfaceController* ui = interface.get()) {
      s.steeringMethod = ui->steeringMethod;
      s.qualityLevel = ui->qualityLevel;
      s.resolutionLevel = ui->resolutionLevel;
    }
    return s;
  }
  void SetDaySpeed(float speed) override {
    LevelController* l = level.get();
    if (!l || l->IsMultiplayerClient()) return;  // the master's day speed rules
    (l->isSleeping ? l->daySpeed_temp : l->daySpeed) = speed;
  }
  void SetTouchSensitivity(float value) override {
    if (level) level->touchSensitivity = value;
  }
  void SetupSteeringToggles(int method) override {
    if (interface) interface->steeringMethod = method;
  }
  void SetEasyMudToggle(bool on) override {
    if (level) level->easy_mud = on;
  }
  void SetupGraphicsQuality(int quality) override {
    if (interface) interface->qualityLevel = quality;
  }
  void SetupResolution(int resolution) override {
    if (interface) interface->resolutionLevel = resolution;
  }
};

}  // namespace

SaveRoutines& AddSaveRoutines(LevelController& level, InterfaceController& interface, SaveWorld& world) {
  engine::SceneObject& object = level.object();
  auto* routines = object.AddComponent<SaveRoutines>();
  routines->LC = &level;
  routines->world = &world;
  level.saves = routines;
  auto* settings = object.AddComponent<SettingsBridge>();
  settings->level = &level;
  settings->interface = &interface;
  const engine::Ref<SettingsBridge> host(settings);

  routines->SetStep(SaveStep::kPlayerPosition, SavePlayerPosition,
                    [](SaveStepContext& c) { return LoadPlayerPosition(c, tuning::kHomeSpot); });
  routines->SetStep(SaveStep::kPlayerMoney, SavePlayerMoney,
                    [](SaveStepContext& c) { return LoadPlayerMoney(c, tuning::kNewGameMoney); });
  routines->SetStep(
      SaveStep::kSettings, [host](SaveStepContext&) { return host && SaveSettings(*host.get()); },
      [host](SaveStepContext&) { return host && LoadSettings(*host.get()); });
  SaveWorld* w = &world;  // a component of the level's object, as the routines are
  routines->SetStep(
      SaveStep::kVehicles, [](SaveStepContext& c) { return SaveVehicles(c.level); },
      [w](SaveStepContext& c) { return LoadVehicles(c.level, *w); });
  routines->SetStep(
      SaveStep::kImplements, [](SaveStepContext& c) { return SaveImplements(c.level); },
      [w](SaveStepContext& c) { return LoadImplements(c.level, *w); });
  routines->SetStep(SaveStep::kFields, SaveFields, LoadFields);
  // The bale, log and woods files guard each file by itself and name the one that failed.
  const auto failed = [](SaveStepContext& c) {
    return [&c](std::string_view file) { c.FileFailed(file, c.loading ? "not loaded" : "not saved"); };
  };
  routines->SetStep(
      SaveStep::kBales, [failed](SaveStepContext& c) {
        SaveBales(c.level, failed(c));
        return true;
      },
      [w, failed](SaveStepContext& c) {
        LoadBales(c.level, *w, failed(c));
        return true;
      });
  routines->SetStep(
      SaveStep::kLogs, [failed](SaveStepContext& c) {
        SaveLogs(c.level, failed(c));
        return true;
      },
      [w, failed](SaveStepContext& c) {
        LoadLogs(c.level, *w, failed(c));
        return true;
      });
  routines->SetStep(
      SaveStep::kWoods, [failed](SaveStepContext& c) {
        SaveWoods(c.level, failed(c));
        return true;
      },
      [failed](SaveStepContext& c) {
        LoadWoods(c.level, failed(c));
        return true;
      });
  routines->SetStep(
      SaveStep::kWeather, [](SaveStepContext& c) { return SaveWeather(c.level); },
      [](SaveStepContext& c) { return LoadWeather(c.level); });
  routines->SetStep(
      SaveStep::kMarket, [](SaveStepContext& c) { return SaveMarket(c.level); },
      [](SaveStepContext& c) { return LoadMarket(c.level); });
  struct Building {
    SaveStep step;
    bool (*save)(const LevelController&);
    bool (*load)(LevelController&);
  };
  for (const Building& b : {Building{SaveStep::kGrainPlatform, SaveGrainPlatform, LoadGrainPlatform},
                            Building{SaveStep::kFeedlot, SaveFeedLot, LoadFeedlot},
                            Building{SaveStep::kDairyFarm, SaveDairyFarm, LoadDairyFarm},
                            Building{SaveStep::kHogBarns, SaveHogBarns, LoadHogBarns},
                            Building{SaveStep::kPastures, SavePastures, LoadPastures}})
    routines->SetStep(
        b.step, [save = b.save](SaveStepContext& c) { return save(c.level); },
        [load = b.load](SaveStepContext& c) { return load(c.level); });
  return *routines;
}

}  // namespace game
