/*
 * Puts the SaveRoutines component on the level's object and gives every save step the pair of
 * functions that write and read its file. AddSaveRoutines first links routines, level and world to
 * each other, then fills the steps with small lambdas that adapt each file's own signature to the
 * common one, which takes a SaveStepContext. Some loads also carry the SaveWorld pointer along,
 * and the files that guard themselves get a callback for failures. The settings step alone works
 * through SettingsBridge, which reads values from the panel, the level and the interface, and
 * passes loaded ones to the panel's handlers.
 */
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
#include "ui/settings_panel.h"
#include "world/world_tuning.h"

namespace game {
namespace {

// The settings file over the settings page: its handlers take the stored values (moving the
// page's controls with them), and the values are read where the game keeps them.
class SettingsBridge final : public engine::Component, public SettingsHost {
 public:
  // Tested before each use: with no panel the setters do nothing, so a loaded value is dropped.
  engine::Ref<SettingsPanel> panel;

  // Fills in what can be reached and leaves the rest as GameSettings starts it. With a panel but
  // no IC, for example, the day speed and the level's two values are current while steering,
  // quality and resolution keep their initial values.
  GameSettings CurrentSettings() const override {
    GameSettings s;
    const SettingsPanel* p = panel.get();
    if (!p) return s;
    // The day speed the player chose, not the level's own (raised while the player sleeps).
    s.timeSpeed = p->daySpeed;
    if (const LevelController* l = p->LC.get()) {
      s.touchSensitivity = l->touchSensitivity;
      s.EasyMud = l->easy_mud;
    }
    if (const InterfaceController* ui = p->IC.get()) {
      s.steeringMethod = ui->steeringMethod;
      s.qualityLevel = ui->qualityLevel;
      s.resolutionLevel = ui->resolutionLevel;
    }
    return s;
  }
  void SetDaySpeed(float speed) override {
    if (panel) panel->SetDaySpeed(speed);
  }
  void SetTouchSensitivity(float value) override {
    if (panel) panel->SetTouchSensitivity(value);
  }
  void SetupSteeringToggles(int method) override {
    if (panel) panel->SetupSteeringToggles(method);
  }
  void SetEasyMudToggle(bool on) override {
    if (panel) panel->SetEasyMudToggle(on);
  }
  void SetupGraphicsQuality(int quality) override {
    if (panel) panel->SetupGraphicsQuality(quality);
  }
  void SetupResolution(int resolution) override {
    if (panel) panel->SetupResolution(resolution);
  }
};

}  // namespace

SaveRoutines& AddSaveRoutines(LevelController& level, SettingsPanel& settings_panel, SaveWorld& world) {
  engine::SceneObject& object = level.object();
  auto* routines = object.AddComponent<SaveRoutines>();
  routines->LC = &level;
  routines->world = &world;
  level.saves = routines;
  auto* settings = object.AddComponent<SettingsBridge>();
  settings->panel = &settings_panel;
  // The step lambdas below hold this Ref by value and test it before use, so a bridge that is gone
  // makes the settings step return false.
  const engine::Ref<SettingsBridge> host(settings);

  // The load function takes a second argument from the tuning, so a lambda wraps it to fit the
  // step; the save function already fits as it is. The money step does the same.
  routines->SetStep(SaveStep::kPlayerPosition, SavePlayerPosition,
                    [](SaveStepContext& c) { return LoadPlayerPosition(c, tuning::kHomeSpot); });
  routines->SetStep(SaveStep::kPlayerMoney, SavePlayerMoney,
                    [](SaveStepContext& c) { return LoadPlayerMoney(c, tuning::kNewGameMoney); });
  routines->SetStep(
      SaveStep::kSettings, [host](SaveStepContext&) { return host && SaveSettings(*host.get()); },
      [host](SaveStepContext&) { return host && LoadSettings(*host.get()); });
  // The load lambdas copy this pointer and use it unchecked, so the world has to live as long as
  // the steps can run.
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
    // The callback refers to the step's context, so it must not be kept after the step returns.
    // The loading flag picks the wording, which lets one helper serve both directions.
    return [&c](std::string_view file) { c.FileFailed(file, c.loading ? "not loaded" : "not saved"); };
  };
  routines->SetStep(
      SaveStep::kBales, [failed](SaveStepContext& c) {
        SaveBales(c.level, failed(c));
        // True whatever became of the single files: their failures have already gone to the
        // context through FileFailed. The log and woods steps do the same.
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
  // The building files share one pair of signatures, so a row of plain function pointers is enough
  // to register each.
  struct Building {
    SaveStep step;
    bool (*save)(const LevelController&);
    bool (*load)(LevelController&);
  };
  // The rows live only as long as this loop, so the lambdas copy the function pointers out of b; a
  // captured reference to b would dangle by the time a step runs.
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
