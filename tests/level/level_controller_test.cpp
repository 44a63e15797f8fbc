// The level controller: money, start-up (preferences, display quality, calendar), seasons and
// ground moisture.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "level/display_quality.h"
#include "level/level_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/shader_globals.h"
#include "platform/storage/storage.h"

namespace game::test {
namespace {

TEST(LevelControllerTest, SubtractMoneyTakesOnlyLessThanTheBalance) {
  struct Case {
    float money, amount;
    bool paid;
    float left;
  };
  const Case cases[] = {
      {100, 100, false, 100},   // the whole money is refused
      {100, 99.5f, true, 0.5f}, // a little less leaves a small balance
      {100, 150, false, 100},
      {100, 0, true, 100},
      {0, 0, false, 0},
      {25000, 24999.99f, true, 25000 - 24999.99f},
  };
  for (const Case& c : cases) {
    LevelController level;
    level.PlayerMoney = c.money;
    EXPECT_EQ(level.SubtractMoney(c.amount), c.paid) << c.money << " - " << c.amount;
    EXPECT_FLOAT_EQ(level.PlayerMoney, c.left) << c.money << " - " << c.amount;
  }
  LevelController level;
  level.PlayerMoney = 10;
  level.AddMoney(-25);
  EXPECT_FLOAT_EQ(level.PlayerMoney, -15) << "AddMoney takes any amount";
}

TEST(LevelControllerTest, SmallChargesCountAboveAMillionAndTheSavedMoneyIsAFloat) {
  LevelController level;
  level.PlayerMoney = 2'000'000;
  // A float balance of two million moves in steps of 0.25: a cent a frame would be lost.
  for (int frame = 0; frame < 1000; ++frame) ASSERT_TRUE(level.SubtractMoney(0.01f));
  for (int frame = 0; frame < 500; ++frame) level.AddMoney(0.01f);
  EXPECT_NEAR(level.PlayerMoney, 2'000'000 - 5, 1e-3);
  EXPECT_EQ(level.PlayerMoneyAsSaved(), 1'999'995.0f);

  level.PlayerMoney = 1e300;
  EXPECT_EQ(level.PlayerMoneyAsSaved(), std::numeric_limits<float>::max()) << "kept within the float range";
  level.PlayerMoney = -1e300;
  EXPECT_EQ(level.PlayerMoneyAsSaved(), -std::numeric_limits<float>::max());
}

TEST(LevelControllerTest, StoredVersionDecidesTheBetaReset) {
  struct Case {
    const char* what;
    std::function<void(engine::Preferences&)> store;
    bool beta_reset;
  };
  const Case cases[] = {
      {"missing", [](engine::Preferences&) {}, false},
      {"float 0.1", [](engine::Preferences& p) { p.SetFloat("Version", 0.1f); }, false},
      {"float 1.2", [](engine::Preferences& p) { p.SetFloat("Version", 1.2f); }, true},
      {"float 1.38", [](engine::Preferences& p) { p.SetFloat("Version", 1.38f); }, false},
      {"string 1.2", [](engine::Preferences& p) { p.SetString("Version", "1.2"); }, true},
      {"string 0.1", [](engine::Preferences& p) { p.SetString("Version", "0.1"); }, false},
      {"string 1.38", [](engine::Preferences& p) { p.SetString("Version", " 1.38 "); }, false},
      {"string with a decimal comma", [](engine::Preferences& p) { p.SetString("Version", "1,2"); }, false},
      {"string that is no number", [](engine::Preferences& p) { p.SetString("Version", "beta"); }, false},
      {"int 1", [](engine::Preferences& p) { p.SetInt("Version", 1); }, true},
  };
  for (const Case& c : cases) {
    LevelFixture f;
    c.store(f.prefs);
    f.Step();
    EXPECT_EQ(f.level->beta_reset, c.beta_reset) << c.what;
    // The application's version is stored as a float, and written to the file.
    engine::Preferences reread(f.prefs.File());
    EXPECT_EQ(reread.KindOf("Version"), engine::PrefKind::Float) << c.what;
    EXPECT_FLOAT_EQ(reread.GetFloat("Version"), 1.52f) << c.what;
  }

  LevelFixture f;
  f.level->application_version = "v2-rc";
  f.Step();
  EXPECT_FLOAT_EQ(f.prefs.GetFloat("Version", -1), 0) << "a version text that is no number is stored as 0";
}

TEST(LevelControllerTest, DeviceIdIsMadeOnceAsFourUpperCaseHexDigits) {
  std::string made;
  {
    LevelFixture f;
    f.Step();
    made = f.prefs.GetString("device_id");
    ASSERT_EQ(made.size(), 4u);
    for (char c : made) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << made;
  }
  LevelFixture f;
  f.prefs.SetString("device_id", "k9z2");
  f.Step();
  EXPECT_EQ(f.prefs.GetString("device_id"), "k9z2") << "an existing id is never replaced";
}

// The start-up saves the preferences: over a damaged file it keeps what the file held (the room's
// device id, the money backup), and the file itself beside it.
TEST(LevelControllerTest, StartUpSaveKeepsWhatADamagedPreferencesFileHeld) {
  const std::string damaged =
      "{\"device_id\": {\"string\": \"K9Z2\"}, \"PlayerMoneyBackup\": {\"float\": 41000}, \"Version\": 5}";
  LevelFixture f;
  ASSERT_TRUE(engine::storage::WriteFileAtomic(f.prefs.File(), damaged));
  f.prefs.SetFile(f.prefs.File());
  f.Step();
  engine::Preferences reread(f.prefs.File());
  EXPECT_FALSE(reread.LoadedDamagedFile());
  EXPECT_EQ(reread.GetString("device_id"), "K9Z2");
  EXPECT_EQ(reread.GetFloat("PlayerMoneyBackup"), 41000);
  EXPECT_FLOAT_EQ(reread.GetFloat("Version"), 1.52f);
  std::filesystem::path copy = f.prefs.File();
  copy += ".damaged";
  EXPECT_EQ(engine::storage::ReadTextFile(copy).value_or(""), damaged);
}

TEST(LevelControllerTest, DisplayQualityByPanelHeight) {
  struct Case {
    int width, height;
    DisplayQuality expected;
  };
  const Case cases[] = {
      {1920, 1199, {1729, 1080, 1, 0.1f, 175, 1, 1, false}},
      {2560, 1200, {2560, 1200, 2, 0.05f, 250, 2, 2, true}},
      {1920, 1080, {1920, 1080, 1, 0.1f, 175, 1, 1, false}},
      {1280, 800, {1728, 1080, 1, 0.1f, 175, 1, 1, false}},
      {1066, 799, {799, 599, 0, 0.3f, 100, 0, 2, false}},
      {1000, 600, {750, 450, 0, 0.3f, 100, 0, 2, false}},
      {1001, 491, {750, 368, 0, 0.3f, 100, 0, 2, false}},
      {800, 490, {800, 490, 0, 0.3f, 100, 0, 2, false}},
  };
  for (const Case& c : cases) {
    const DisplayQuality q = ChooseDisplayQuality(c.width, c.height);
    const DisplayQuality& e = c.expected;
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(q.width, e.width) << at;
    EXPECT_EQ(q.height, e.height) << at;
    EXPECT_EQ(q.quality_level, e.quality_level) << at;
    EXPECT_FLOAT_EQ(q.foliage_interval, e.foliage_interval) << at;
    EXPECT_FLOAT_EQ(q.foliage_view_distance, e.foliage_view_distance) << at;
    EXPECT_EQ(q.interface_quality_level, e.interface_quality_level) << at;
    EXPECT_EQ(q.interface_resolution_level, e.interface_resolution_level) << at;
    EXPECT_EQ(q.highest_quality, e.highest_quality) << at;
  }
}

// The settings page's resolution levels by the panel's height: the edge rows of each band.
TEST(LevelControllerTest, SettingsResolutionByLevelAndPanelHeight) {
  struct Case {
    int width, height, level;
    std::optional<PixelSize> expected;
  };
  const Case cases[] = {
      {2560, 1600, 2, PixelSize{2560, 1600}}, {2560, 1600, 1, PixelSize{1728, 1080}},
      {2560, 1600, 0, PixelSize{1152, 720}},  {1920, 1200, 1, PixelSize{1728, 1080}},
      {1920, 1199, 1, PixelSize{1152, 720}},  {1920, 1080, 1, PixelSize{1280, 720}},
      {1920, 1080, 0, PixelSize{960, 540}},   {1280, 800, 0, PixelSize{864, 540}},
      {1066, 799, 1, PixelSize{799, 599}},    {933, 700, 1, PixelSize{699, 525}},
      {933, 700, 0, PixelSize{699, 525}},     {1001, 491, 0, PixelSize{750, 368}},
      {640, 490, 1, std::nullopt},            {640, 480, 0, std::nullopt},
      {640, 480, 2, PixelSize{640, 480}},     {1920, 1080, 3, std::nullopt},
      {1920, 1080, -1, std::nullopt},         {0, 0, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height) + " level " + std::to_string(c.level);
    const std::optional<PixelSize> size = ResolutionOf(c.level, c.width, c.height);
    ASSERT_EQ(size.has_value(), c.expected.has_value()) << at;
    if (size) {
      EXPECT_EQ(size->width, c.expected->width) << at;
      EXPECT_EQ(size->height, c.expected->height) << at;
    }
  }
}

TEST(LevelControllerTest, SettingsGraphicsLevels) {
  struct Case {
    int level;
    GraphicsLevel expected;
  };
  const Case cases[] = {
      {0, {0, 0.3f, 100, false}}, {1, {1, 0.1f, 175, false}}, {2, {2, 0.05f, 250, true}},
      {5, {5, 0.05f, 250, true}}, {-1, {-1, 0.05f, 250, true}},
  };
  for (const Case& c : cases) {
    const GraphicsLevel g = GraphicsLevelOf(c.level);
    EXPECT_EQ(g.engine_level, c.expected.engine_level) << c.level;
    EXPECT_FLOAT_EQ(g.foliage_interval, c.expected.foliage_interval) << c.level;
    EXPECT_FLOAT_EQ(g.foliage_view_distance, c.expected.foliage_view_distance) << c.level;
    EXPECT_EQ(g.highest_quality, c.expected.highest_quality) << c.level;
  }
}

TEST(LevelControllerTest, StartUpAppliesTheDisplayQualityAndTheNewGameMonth) {
  engine::log::CaptureSink log;
  LevelFixture f({.display = {1000, 600}, .forecast = true, .scene_month = 7});
  f.Step();
  EXPECT_EQ(f.level->screen_width, 1000);
  EXPECT_EQ(f.level->screen_height, 600);
  EXPECT_EQ(f.display->current_resolution(), (engine::ScreenSize{750, 450}));
  EXPECT_TRUE(f.display->full_screen());
  EXPECT_EQ(f.display->quality_level(), 0);
  EXPECT_EQ(f.display->sleep_timeout(), engine::Display::kNeverSleep);
  EXPECT_EQ(f.ui->qualityLevel, 0);
  EXPECT_EQ(f.ui->resolutionLevel, 2);
  EXPECT_FALSE(f.level->highest_quality);
  EXPECT_EQ(f.clock->monthCounter, 2) << "a new game begins in month 2 whatever the scene's calendar says";
  EXPECT_FLOAT_EQ(f.level->daySpeed, 1);
  EXPECT_FLOAT_EQ(f.level->touchSensitivity, 1);
  EXPECT_FLOAT_EQ(f.ui->touchPadSensitivity, 1) << "the frame hands the setting to the look pads";

  // The two diagnostic reports come 0.1 s after start-up.
  EXPECT_EQ(log.Count("System Mem: "), 0);
  f.Step(2);
  EXPECT_EQ(log.Count("System Mem: "), 2);
  EXPECT_EQ(log.Count("Low"), 2) << "the quality level's name";
  f.level->touchSensitivity = 2.5f;
  f.Step();
  EXPECT_FLOAT_EQ(f.ui->touchPadSensitivity, 2.5f);

  float lo = 1, hi = 0;
  for (float v : f.level->distance_values) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.9f) << "distance values are spread over [0, 1]";

  LevelFixture native({.display = {2560, 1600}});
  native.Step();
  EXPECT_EQ(native.display->current_resolution(), (engine::ScreenSize{2560, 1600}));
  EXPECT_EQ(native.display->quality_level(), 2);
  EXPECT_TRUE(native.level->highest_quality);
  EXPECT_EQ(native.ui->qualityLevel, 2);
}

TEST(LevelControllerTest, ChainsawTriggerBoundsAreTakenAtStartUp) {
  LevelFixture f;
  engine::SceneObject* woods = f.engine.scene().CreateObject("Woods");
  woods->transform().SetPosition({600, 30, 700});
  auto* volume = woods->AddComponent<engine::BoxCollider>();
  volume->SetSize({80, 20, 120});
  volume->SetTrigger(true);
  f.level->chainsaw_triggers = {volume, nullptr};
  f.Step();
  ASSERT_EQ(f.level->chainsaw_triggers_bounds.size(), 2u);
  const engine::Bounds& b = f.level->chainsaw_triggers_bounds[0];
  EXPECT_NEAR(engine::Vector3::Distance(b.Min(), {560, 20, 640}), 0, 1e-3);
  EXPECT_NEAR(engine::Vector3::Distance(b.Max(), {640, 40, 760}), 0, 1e-3);
  EXPECT_TRUE(f.level->chainsaw_triggers_bounds[1].IsEmpty()) << "an absent trigger leaves an empty box";
}

TEST(LevelControllerTest, FailingDisplayQueryKeepsTheCurrentResolution) {
  engine::log::CaptureSink log;
  LevelFixture f({.display = {1280, 720}});
  f.display->SetHardwareSize({0, 0});
  f.Step();
  EXPECT_TRUE(log.Contains("Hardware query failed: "));
  EXPECT_EQ(f.level->screen_width, 1280);
  EXPECT_EQ(f.level->screen_height, 720);
  EXPECT_EQ(f.display->quality_level(), 0);
}

TEST(LevelControllerTest, ChangeSeasonByMonth) {
  struct Case {
    int month;
    LevelController::SeasonChange why;
    const char* line;  // nullptr: none
    bool winter;
    float moisture;  // from 80
  };
  using SC = LevelController::SeasonChange;
  const Case cases[] = {
      {1, SC::kNewSeason, "Changing Season To Spring!", false, 50},
      {1, SC::kRestored, "Changing Season To Spring!", false, 80},  // a load or sync keeps its moisture
      {4, SC::kNewSeason, "Changing Season To Summer!", false, 80},
      {7, SC::kNewSeason, "Changing Season To Fall!", false, 80},
      {10, SC::kNewSeason, "Changing Season To Winter!", true, 80},
      {11, SC::kRestored, "Changing Season To Winter!", true, 80},
      {12, SC::kNewSeason, "Changing Season To Winter!", true, 80},
      {2, SC::kNewSeason, nullptr, false, 80},
      {5, SC::kNewSeason, nullptr, false, 80},
  };
  for (const Case& c : cases) {
    LevelFixture f;
    f.Step();
    engine::log::CaptureSink log;
    f.clock->monthCounter = c.month;
    f.level->globalMoisture = 80;
    f.level->is_winter = !c.winter;
    f.forecast->change_season = true;
    f.level->ChangeSeason(c.why);
    EXPECT_EQ(log.Count("Changing Season To"), c.line ? 1 : 0) << c.month;
    if (c.line) {
      EXPECT_TRUE(log.Contains(c.line)) << c.month;
      EXPECT_EQ(f.level->is_winter, c.winter) << c.month;
    }
    EXPECT_FLOAT_EQ(f.level->globalMoisture, c.moisture) << c.month;
    EXPECT_FALSE(f.forecast->change_season) << c.month;
  }
}

TEST(LevelControllerTest, SeasonFlagsByCalendar) {
  struct Case {
    int month, day;
    bool dead, winter;
  };
  const Case cases[] = {
      {9, 1, true, false},  {9, 2, true, false},  {10, 1, true, true}, {11, 2, true, true},
      {12, 2, true, true},  {1, 1, true, true},   {1, 2, false, false}, {2, 1, false, false},
      {5, 2, false, false}, {8, 2, false, false},
  };
  LevelFixture f({.forecast = false});
  f.Step();
  for (const Case& c : cases) {
    f.clock->monthCounter = c.month;
    f.clock->dayCounter = c.day;
    f.level->UpdateSeasonFlags();
    EXPECT_EQ(f.level->is_dead, c.dead) << c.month << "/" << c.day;
    EXPECT_EQ(f.level->is_winter, c.winter) << c.month << "/" << c.day;
    EXPECT_EQ(f.snow_plane->active_self(), c.winter) << c.month << "/" << c.day;
  }
}

TEST(LevelControllerTest, CropMoistureFromGroundMoisture) {
  struct Case {
    float moisture, crop;
  };
  const Case cases[] = {{0, 15}, {-3, 15}, {10, 15}, {27, 15}, {50, 27.6f}, {80, 39.75f}, {100, 40}};
  for (const Case& c : cases) EXPECT_NEAR(LevelController::CropMoistureOf(c.moisture), c.crop, 1e-4) << c.moisture;
}

TEST(LevelControllerTest, MoistureAndSnowUnderRainSnowAndSun) {
  struct Case {
    const char* what;
    int weather;
    int month;  // 5 is summer, 11 winter
    float days;
    float speed;
    float moisture0, snow0;
    float moisture, snow;
  };
  const Case cases[] = {
      {"clear for a day", 8, 5, 1, 10, 50, 0, 20, 0},
      {"mostly clear never below 0", 7, 5, 1, 10, 10, 0, 0, 0},
      {"fog", 1, 5, 1, 10, 50, 0, 35, 0},
      {"light rain", 2, 5, 0.5f, 10, 50, 0, 65, 0},
      {"heavy rain", 3, 5, 0.5f, 10, 50, 0, 80, 0},
      {"heavy rain without thunder", 12, 5, 0.5f, 10, 50, 0, 80, 0},
      {"rain never above 100", 3, 5, 1, 10, 90, 0, 100, 0},
      {"not a weather type", 0, 5, 1, 10, 50, 0, 51, 0},
      {"light snow fills in half a day", 2, 11, 0.5f, 10, 50, 0, 65, 1},
      {"light snow, a quarter day", 2, 11, 0.25f, 10, 50, 0, 57.5f, 0.5f},
      {"heavy snow fills in a quarter day", 3, 11, 0.25f, 10, 50, 0, 65, 1},
      {"no melting in winter", 8, 11, 1, 10, 50, 1, 20, 1},
      {"snow melts in a day outside winter", 8, 5, 1, 10, 50, 1, 20, 0},
      {"half melted in half a day", 4, 5, 0.5f, 10, 50, 1, 42.5f, 0.5f},
      {"day speed 0 changes nothing", 3, 11, 1, 0, 50, 0.5f, 50, 0.5f},
  };
  for (const Case& c : cases) {
    LevelFixture f({.forecast = false});
    f.Step();
    f.clock->monthCounter = c.month;
    f.level->UpdateSeasonFlags();  // as the frame before would have left them
    f.clock->weatherForecaster = c.weather;
    f.level->daySpeed = c.speed;
    f.level->globalMoisture = c.moisture0;
    f.level->shader_snow_level = c.snow0;
    f.Step(c.speed > 0 ? LevelFixture::FramesFor(c.days, c.speed) : 100);
    EXPECT_NEAR(f.level->globalMoisture, c.moisture, 0.2f) << c.what;
    EXPECT_NEAR(f.level->shader_snow_level, c.snow, 0.01f) << c.what;
    // Every material sees the snow cover through the renderer's global.
    EXPECT_EQ(engine::ShaderGlobals::Of(f.engine).GetFloat(kSnowLevelProperty, -1), f.level->shader_snow_level)
        << c.what;
    EXPECT_NEAR(f.level->globalCropMoisture, LevelController::CropMoistureOf(f.level->globalMoisture), 1e-5) << c.what;
  }
}

TEST(LevelControllerTest, DeadVegetationRisesAndFallsWithTheFlag) {
  LevelFixture f({.forecast = false});
  f.Step();
  f.level->daySpeed = 10;
  f.clock->monthCounter = 9;  // dead, no winter
  f.Step(LevelFixture::FramesFor(0.5f, 10));
  EXPECT_NEAR(f.level->shader_dead_level, 0.5f, 0.02f);
  f.Step(LevelFixture::FramesFor(1, 10));
  EXPECT_FLOAT_EQ(f.level->shader_dead_level, 1) << "clamped at 1";
  f.clock->monthCounter = 5;
  f.Step(LevelFixture::FramesFor(0.25f, 10));
  EXPECT_NEAR(f.level->shader_dead_level, 0.75f, 0.02f);
  EXPECT_EQ(engine::ShaderGlobals::Of(f.engine).GetFloat(kDeadLevelProperty, -1), f.level->shader_dead_level);
}

TEST(LevelControllerTest, ForecastSeasonChangeRunsOnceInTheFrame) {
  engine::log::CaptureSink log;
  LevelFixture f;
  f.Step();
  f.level->globalMoisture = 90;
  f.clock->monthCounter = 12;
  f.Step();
  f.clock->monthCounter = 1;  // as the calendar passes into March
  f.Step(2);
  EXPECT_EQ(log.Count("Changing Season To Spring!"), 1);
  EXPECT_NEAR(f.level->globalMoisture, 50, 1) << "a new spring resets the moisture";
  EXPECT_FALSE(f.forecast->change_season);
}

}  // namespace
}  // namespace game::test
