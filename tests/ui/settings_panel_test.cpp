// The settings page worked as a player would, on a small scene: the level controller on a display
// of a given size, the interface controller and the menu with the settings page only.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/ui/ui_tree.h"
#include "support/temp_data_folder.h"
#include "ui/interface_controller.h"
#include "ui/menu_tabs.h"
#include "ui/settings_panel.h"

namespace game::test {
namespace {

struct SettingsScene {
  test_support::TempDataFolder data;
  engine::Engine engine;
  engine::Display* display = nullptr;
  LevelController* level = nullptr;
  InterfaceController* ui = nullptr;
  SettingsPanel* panel = nullptr;
  MenuTabs* menu = nullptr;

  explicit SettingsScene(engine::ScreenSize screen = {1920, 1080}) {
    engine.SetDataFolder(data.Path());
    display = engine.AddSubsystem(std::make_unique<engine::Display>(screen));
    engine::SceneObject* lo = engine.scene().CreateObject("LevelController");
    lo->SetTag(kLevelControllerTag);
    level = lo->AddComponent<LevelController>();
    engine::SceneObject* uo = engine.scene().CreateObject("InterfaceController");
    ui = uo->AddComponent<InterfaceController>();
    ui->LC = level;
    level->IC = ui;
    panel = uo->AddComponent<SettingsPanel>();
    panel->LC = level;
    panel->IC = ui;
    menu = uo->AddComponent<MenuTabs>();
    menu->settings = panel;
    menu->Build(tree());
    engine.Step(0.02f);
  }

  engine::UiTree& tree() { return engine::UiTree::Of(engine); }
  engine::Widget& W(const char* name) {
    engine::Widget* w = tree().Find(name);
    if (!w) throw std::runtime_error(std::string("no widget ") + name);
    return *w;
  }
  void Open() {
    ASSERT_TRUE(tree().Click("MenuButton"));
    ASSERT_TRUE(tree().Click("MenuTabSettings"));
  }
  engine::ScreenSize resolution() const { return display->current_resolution(); }
};

TEST(SettingsPanelTest, TheMenuTabOpensThePageAndTheStartUpTookTheSliders) {
  SettingsScene s;
  EXPECT_FALSE(s.tree().Shown(s.W("settings_panel")));
  s.Open();
  EXPECT_TRUE(s.tree().Shown(s.W("settings_panel")));
  EXPECT_EQ(s.menu->open_tab, MenuTabs::kSettings);
  // The sliders' scene values reached the level at start-up; the steering toggles show the
  // interface's scheme (the slider).
  EXPECT_FLOAT_EQ(s.level->daySpeed, 1);
  EXPECT_FLOAT_EQ(s.level->cropSpeed, 1);
  EXPECT_FLOAT_EQ(s.level->animalSpeed, 1);
  EXPECT_EQ(s.panel->cropSpeed, 2);
  EXPECT_EQ(s.panel->animalSpeed, 2);
  EXPECT_TRUE(s.W("toggle_SliderSteering").on);
  EXPECT_FALSE(s.W("toggle_tiltSteering").on);
  // Another tab hides the page.
  ASSERT_TRUE(s.tree().Click("MenuTabWeather"));
  EXPECT_FALSE(s.tree().Shown(s.W("settings_panel")));
}

// A speed level is the value rounded half to even; only levels 1 to 3 have a factor, another
// level is kept but leaves the factor as it was.
TEST(SettingsPanelTest, CropAndAnimalSpeedLevels) {
  struct Case {
    float value;
    int level;
    float factor;  // after a start at level 3 (1.25)
  };
  const Case cases[] = {
      {1, 1, 0.75f}, {2, 2, 1.0f}, {3, 3, 1.25f}, {2.5f, 2, 1.0f}, {1.5f, 2, 1.0f},
      {3.5f, 4, 1.25f}, {0.4f, 0, 1.25f}, {-1, -1, 1.25f},
  };
  struct Speed {
    const char* name;
    void (SettingsPanel::*set)(float);
    int SettingsPanel::*level;
    float LevelController::*factor;
  };
  const Speed speeds[] = {
      {"crop", &SettingsPanel::SetCropSpeed, &SettingsPanel::cropSpeed, &LevelController::cropSpeed},
      {"animal", &SettingsPanel::SetAnimalSpeed, &SettingsPanel::animalSpeed, &LevelController::animalSpeed},
  };
  SettingsScene s;
  for (const Speed& sp : speeds)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sp.name) + " " + std::to_string(c.value));
      (s.panel->*sp.set)(3);
      (s.panel->*sp.set)(c.value);
      EXPECT_EQ(s.panel->*sp.level, c.level);
      EXPECT_FLOAT_EQ(s.level->*sp.factor, c.factor);
    }
  // The other speed is left alone.
  s.panel->SetCropSpeed(1);
  s.panel->SetAnimalSpeed(3);
  EXPECT_FLOAT_EQ(s.level->cropSpeed, 0.75f);
  EXPECT_FLOAT_EQ(s.level->animalSpeed, 1.25f);
}

// Each control as the player works it: what it stores and what it applies.
TEST(SettingsPanelTest, EachControlAppliesItsValue) {
  struct Case {
    const char* control;
    std::optional<float> slide;  // else a click
    std::function<void(SettingsScene&)> check;
  };
  const Case cases[] = {
      {"slider_daySpeed", 40.0f,
       [](SettingsScene& s) {
         EXPECT_FLOAT_EQ(s.panel->daySpeed, 40);
         EXPECT_FLOAT_EQ(s.level->daySpeed, 40);
       }},
      {"slider_cropSpeed", 3.0f,
       [](SettingsScene& s) {
         EXPECT_EQ(s.panel->cropSpeed, 3);
         EXPECT_FLOAT_EQ(s.level->cropSpeed, 1.25f);
       }},
      {"slider_animal_Speed", 1.0f,
       [](SettingsScene& s) {
         EXPECT_EQ(s.panel->animalSpeed, 1);
         EXPECT_FLOAT_EQ(s.level->animalSpeed, 0.75f);
       }},
      {"slider_touchSensitivity", 2.5f,
       [](SettingsScene& s) {
         EXPECT_FLOAT_EQ(s.level->touchSensitivity, 2.5f);
         s.engine.Step(0.02f);
         EXPECT_FLOAT_EQ(s.ui->playerTouchPad.sensitivityMultiplier, 2.5f);
         EXPECT_FLOAT_EQ(s.ui->vehicleTouchPad.sensitivityMultiplier, 2.5f);
       }},
      {"toggle_tiltSteering", std::nullopt,
       [](SettingsScene& s) {
         EXPECT_EQ(s.ui->steeringMethod, 1);
         EXPECT_TRUE(s.W("toggle_tiltSteering").on);
         EXPECT_FALSE(s.W("toggle_SliderSteering").on);
       }},
      {"toggle_EasyMud", std::nullopt,
       [](SettingsScene& s) {
         EXPECT_TRUE(s.level->easy_mud);
         EXPECT_TRUE(s.W("toggle_EasyMud").on);
       }},
      {"toggle_lowGFX", std::nullopt,
       [](SettingsScene& s) {
         EXPECT_EQ(s.ui->qualityLevel, 0);
         EXPECT_EQ(s.display->quality_level(), 0);
         EXPECT_FALSE(s.level->highest_quality);
       }},
      {"toggle_highGFX", std::nullopt,
       [](SettingsScene& s) {
         EXPECT_EQ(s.ui->qualityLevel, 2);
         EXPECT_EQ(s.display->quality_level(), 2);
         EXPECT_TRUE(s.level->highest_quality);
       }},
      {"toggle_mediumRES", std::nullopt,
       [](SettingsScene& s) {
         EXPECT_EQ(s.ui->resolutionLevel, 1);
         EXPECT_EQ(s.resolution(), (engine::ScreenSize{1280, 720}));
       }},
      {"toggle_lowRES", std::nullopt,
       [](SettingsScene& s) {
         EXPECT_EQ(s.ui->resolutionLevel, 0);
         EXPECT_EQ(s.resolution(), (engine::ScreenSize{960, 540}));
         EXPECT_TRUE(s.display->full_screen());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    SettingsScene s;
    s.Open();
    if (c.slide) {
      ASSERT_TRUE(s.tree().Slide(c.control, *c.slide));
    } else {
      ASSERT_TRUE(s.tree().Click(c.control));
    }
    c.check(s);
  }
}

TEST(SettingsPanelTest, TheTouchSliderFollowsOnlyAChangeOfMoreThanATenth) {
  SettingsScene s;
  const engine::Widget& slider = s.W("slider_touchSensitivity");
  s.panel->SetTouchSensitivity(1.05f);
  EXPECT_FLOAT_EQ(s.level->touchSensitivity, 1.05f);
  EXPECT_FLOAT_EQ(slider.value, 1);
  s.panel->SetTouchSensitivity(1.5f);
  EXPECT_FLOAT_EQ(slider.value, 1.5f);
  // The day speed's slider follows any change.
  s.panel->SetDaySpeed(1.05f);
  EXPECT_FLOAT_EQ(s.W("slider_daySpeed").value, 1.05f);
}

// A resolution toggle switched off (its group's new choice switches the old one off) calls the
// handler, which then changes neither the level nor the screen; it only logs the screen.
TEST(SettingsPanelTest, AResolutionToggleSwitchedOffChangesNothing) {
  SettingsScene s;
  s.Open();
  ASSERT_TRUE(s.tree().Click("toggle_mediumRES"));
  ASSERT_EQ(s.resolution(), (engine::ScreenSize{1280, 720}));
  s.engine.Step(0.2f);  // the screen logs of the start-up and the click are done
  engine::log::CaptureSink log;
  // The low and high toggles are off; 7 has none.
  for (int level : {0, 2, 7}) s.panel->SetResolution(level);
  s.engine.Step(0.2f);
  EXPECT_EQ(s.ui->resolutionLevel, 1);
  EXPECT_EQ(s.resolution(), (engine::ScreenSize{1280, 720}));
  EXPECT_EQ(log.Count("System Mem: "), 3) << "each call logs the screen";
  // Through the group: the high toggle switches medium off, whose call changes nothing, and the
  // screen goes native.
  ASSERT_TRUE(s.tree().Click("toggle_highRES"));
  EXPECT_FALSE(s.W("toggle_mediumRES").on);
  EXPECT_EQ(s.ui->resolutionLevel, 2);
  EXPECT_EQ(s.resolution(), (engine::ScreenSize{1920, 1080}));
}

TEST(SettingsPanelTest, SmallPanelsKeepTheirResolutionBelowHigh) {
  struct Case {
    engine::ScreenSize screen;
    const char* toggle;
    engine::ScreenSize expected;
  };
  const Case cases[] = {
      {{2560, 1600}, "toggle_mediumRES", {1728, 1080}}, {{2560, 1600}, "toggle_lowRES", {1152, 720}},
      {{933, 700}, "toggle_mediumRES", {699, 525}},     {{933, 700}, "toggle_lowRES", {699, 525}},
      {{640, 480}, "toggle_mediumRES", {640, 480}},     {{640, 480}, "toggle_lowRES", {640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.height) + " " + c.toggle);
    SettingsScene s(c.screen);
    s.Open();
    s.display->SetResolution(c.screen.width, c.screen.height, true);  // native before the choice
    ASSERT_TRUE(s.tree().Click(c.toggle));
    EXPECT_EQ(s.resolution(), c.expected);
  }
}

// The Setup handlers store the level and move the toggles; the engine is not touched until the
// page's Apply button runs LoadGameSettings.
TEST(SettingsPanelTest, SetupMovesTheTogglesAndApplyAppliesThem) {
  SettingsScene s;
  const int quality = s.display->quality_level();
  const engine::ScreenSize screen = s.resolution();
  engine::log::CaptureSink log;
  s.panel->SetupGraphicsQuality(0);
  s.panel->SetupResolution(0);
  EXPECT_TRUE(log.Contains("Setup Quality Called: 0"));
  EXPECT_TRUE(log.Contains("Setup Resolution Called: 0"));
  EXPECT_EQ(s.ui->qualityLevel, 0);
  EXPECT_EQ(s.ui->resolutionLevel, 0);
  EXPECT_TRUE(s.W("toggle_lowGFX").on);
  EXPECT_FALSE(s.W("toggle_mediumGFX").on);
  EXPECT_FALSE(s.W("toggle_highGFX").on);
  EXPECT_TRUE(s.W("toggle_lowRES").on);
  EXPECT_EQ(s.display->quality_level(), quality);
  EXPECT_EQ(s.resolution(), screen);

  s.Open();
  ASSERT_TRUE(s.tree().Click("button_LoadGameSettings"));
  EXPECT_EQ(s.display->quality_level(), 0);
  EXPECT_EQ(s.resolution(), (engine::ScreenSize{960, 540}));

  // A level out of range is stored but moves no toggle.
  s.panel->SetupGraphicsQuality(5);
  s.panel->SetupResolution(-1);
  EXPECT_EQ(s.ui->qualityLevel, 5);
  EXPECT_EQ(s.ui->resolutionLevel, -1);
  EXPECT_TRUE(s.W("toggle_lowGFX").on);
  EXPECT_TRUE(s.W("toggle_lowRES").on);
  // Steering: 1 and 2 move the pair, another scheme is stored and leaves them.
  s.panel->SetupSteeringToggles(1);
  EXPECT_TRUE(s.W("toggle_tiltSteering").on);
  EXPECT_FALSE(s.W("toggle_SliderSteering").on);
  s.panel->SetupSteeringToggles(0);
  EXPECT_EQ(s.ui->steeringMethod, 0);
  EXPECT_TRUE(s.W("toggle_tiltSteering").on);
  // Easy mud from the file shows on its toggle.
  s.panel->SetEasyMudToggle(true);
  EXPECT_TRUE(s.W("toggle_EasyMud").on);
  EXPECT_TRUE(s.level->easy_mud);
}

// While the player sleeps the level runs at the sleeping speed; a new choice is what the morning
// brings back.
TEST(SettingsPanelTest, ADaySpeedChosenWhileSleepingWaitsForTheMorning) {
  SettingsScene s;
  s.level->isSleeping = true;
  s.engine.Step(0.02f);
  ASSERT_FLOAT_EQ(s.level->daySpeed, LevelController::kSleepDaySpeed);
  s.Open();
  ASSERT_TRUE(s.tree().Slide("slider_daySpeed", 20));
  EXPECT_FLOAT_EQ(s.panel->daySpeed, 20);
  EXPECT_FLOAT_EQ(s.level->daySpeed_temp, 20);
  s.engine.Step(0.02f);
  EXPECT_FLOAT_EQ(s.level->daySpeed, LevelController::kSleepDaySpeed);
}

TEST(SettingsPanelTest, CloudButtonsShowBySignInOnThePageOnly) {
  struct Case {
    LevelController::BuildPlatform platform;
    bool signed_in, loaded;
    bool status, backup, restore;
  };
  using P = LevelController::BuildPlatform;
  const Case cases[] = {
      {P::Google, false, false, false, false, false}, {P::Google, true, false, true, true, false},
      {P::Apple, true, true, true, true, true},      {P::Google, false, true, false, false, false},
      {P::Amazon, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.platform) << c.signed_in << c.loaded);
    SettingsScene s;
    s.level->build_platform = c.platform;
    s.level->cloud_signedin = c.signed_in;
    s.level->cloud_loaded = c.loaded;
    s.engine.Step(0.02f);
    EXPECT_FALSE(s.W("cloud_backup_button").active) << "hidden while the page is";
    s.Open();
    s.engine.Step(0.02f);
    EXPECT_EQ(s.W("cloud_status_label").active, c.status);
    EXPECT_EQ(s.W("cloud_backup_button").active, c.backup);
    EXPECT_EQ(s.W("cloud_restore_button").active, c.restore);
  }
}

}  // namespace
}  // namespace game::test
