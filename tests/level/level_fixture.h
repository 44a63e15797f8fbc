#pragma once
// A small level: a level controller, the clock with (optionally) its forecast and a stand-in for
// the interface, in an engine with a display and preferences kept in a fresh data folder. The clock's day and
// night rates are equal (a whole day takes `kDayMinutes` real minutes at day speed 1), so a test
// can count frames to a fraction of a game day.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_controller.h"
#include "level/level_interface.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/prefs/preferences.h"
#include "support/temp_data_folder.h"

namespace game::test {

inline constexpr float kDayMinutes = 1;

// Records what the level asks of the interface.
class RecordingInterface final : public engine::Component, public LevelInterface {
 public:
  int qualityLevel = -1;
  int resolutionLevel = -1;
  float touchPadSensitivity = -1;
  std::vector<std::string> messages;

  void AddMessage(std::string_view, std::string_view text, float) override { messages.emplace_back(text); }
  int start_menu_frames = 0;
  void ShowStartMenu() override { ++start_menu_frames; }
  void SetSettingsLevels(int quality_level, int resolution_level) override {
    qualityLevel = quality_level;
    resolutionLevel = resolution_level;
  }
  void SetTouchPadSensitivity(float sensitivity) override { touchPadSensitivity = sensitivity; }
};

struct LevelFixture {
  struct Options {
    engine::ScreenSize display{1920, 1080};
    bool forecast = true;
    int scene_month = 1;  // the calendar as the scene has it, before the start-up
  };

  test_support::TempDataFolder data;
  engine::Engine engine;
  engine::Preferences& prefs = StoreIn(engine, data.Path());  // the engine's, in `data`
  engine::Display* display = nullptr;
  LevelController* level = nullptr;
  NimbrelMobileWeatherSystem_C* clock = nullptr;
  NimbrelWeatherForecast* forecast = nullptr;
  RecordingInterface* ui = nullptr;
  engine::SceneObject* snow_plane = nullptr;

  LevelFixture() : LevelFixture(Options{}) {}
  explicit LevelFixture(const Options& options) {
    display = engine.AddSubsystem(std::make_unique<engine::Display>(options.display));
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* lo = scene.CreateObject("LevelController");
      lo->SetTag(kLevelControllerTag);
      level = lo->AddComponent<LevelController>();
      level->application_version = "1.52";

      engine::SceneObject* nimbrel = scene.CreateObject("Nimbrel");
      nimbrel->SetTag(kNimbrelTag);
      clock = nimbrel->AddComponent<NimbrelMobileWeatherSystem_C>();
      clock->dayLength = clock->nightLength = kDayMinutes;
      clock->dayLengthHour = 6;
      clock->nightLengthHour = 20;
      clock->startTimeHour = 8;
      clock->numberOfDaysInMonth = 2;
      clock->monthCounter = options.scene_month;
      if (options.forecast) forecast = nimbrel->AddComponent<NimbrelWeatherForecast>();
      level->weather = clock;

      ui = scene.CreateObject("InterfaceController")->AddComponent<RecordingInterface>();
      level->IC = ui;

      snow_plane = scene.CreateObject("SnowPlane");
      level->snow_plane = snow_plane;
    });
  }

  static engine::Preferences& StoreIn(engine::Engine& e, const std::filesystem::path& folder) {
    e.SetDataFolder(folder);
    return engine::Preferences::Of(e);
  }

  // Frames of 0.1 s that make `days` game days at day speed `speed` (equal day and night rates).
  static int FramesFor(float days, float speed) {
    return static_cast<int>(days * kDayMinutes * 60.0f / (0.1f * speed) + 0.5f);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(0.1f);
  }
};

}  // namespace game::test
