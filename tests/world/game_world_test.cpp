// The authored game scene: what it holds, the start-up chain into it, and a whole game year.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "fields/crop_growth.h"
#include "fields/field_controller.h"
#include "fields/field_tile_assets.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/prefs/preferences.h"
#include "platform/random/random.h"
#include "support/build_assets.h"
#include "support/temp_data_folder.h"
#include "ui/interface_controller.h"
#include "mapdata/farm_map.h"
#include "world/game_world.h"
#include "world/game_fixture.h"
#include "world/world_tuning.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;

// A test here drives a real engine by hand, mostly in frames of 1/30 s, and reads the result from
// the live scene objects. Most tests take a GameFixture, which hands over the running game scene
// and its level. The two that build their own engine do so to choose the assets folder and to go
// through the boot scene. Engines are never shared between tests, so a clock or level changed in
// one does not reach the next. What a component works out in its own update is read after at least
// one more step.
TEST(GameWorldTest, TheGameSceneHoldsTheLevel) {
  GameFixture g;
  ASSERT_NE(g.level, nullptr);
  engine::SceneObject* nimbrel = g.engine.scene().FindWithTag(kNimbrelTag);
  ASSERT_NE(nimbrel, nullptr);
  auto* clock = nimbrel->GetComponent<NimbrelMobileWeatherSystem_C>();
  auto* forecast = nimbrel->GetComponent<NimbrelWeatherForecast>();
  ASSERT_NE(clock, nullptr);
  ASSERT_NE(forecast, nullptr);
  EXPECT_EQ(g.level->weather.get(), clock);
  EXPECT_EQ(clock->UWF.get(), forecast);
  auto* ui = g.engine.scene().FindObjectOfType<InterfaceController>();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(g.level->IC.get(), ui);
  EXPECT_EQ(ui->LC.get(), g.level);
  // The level chose the settings levels of a 1080-high panel and handed them to the interface.
  EXPECT_EQ(ui->qualityLevel, 1);
  EXPECT_EQ(ui->resolutionLevel, 1);
  ASSERT_TRUE(g.level->wheelHits);
  // Months count from March as 1, so 2 is April and 12 is February. The forecast holds a month of
  // its own, which has to agree with the clock's.
  EXPECT_EQ(clock->monthCounter, 2);
  EXPECT_EQ(clock->yearCounter, 1);
  EXPECT_EQ(forecast->current_month, 2);
  EXPECT_FALSE(g.level->snow_plane->active_self()) << "no snow in April";
  for (int n = 0; n < LevelController::kFieldTileCount; ++n) {
    // The slot number decides where a tile lies: two tiles swapped in the array would both be
    // non-null, yet work the wrong ground. A tile that could not read its assets also exists, with
    // start_finished still false.
    const FieldController* tile = g.level->FieldControllers[static_cast<std::size_t>(n)].get();
    ASSERT_NE(tile, nullptr) << n;
    EXPECT_EQ(tile->map_offset, TileMapOffset(n));
    EXPECT_TRUE(tile->start_finished) << n;
  }

  // The clock's day lies inside the hours it names; the rates are positive.
  EXPECT_GT(clock->dayLength, 0);
  EXPECT_GT(clock->nightLength, 0);
  EXPECT_LT(clock->dayLengthHour, clock->nightLengthHour);
  EXPECT_EQ(clock->numberOfDaysInMonth, 2);
  EXPECT_EQ(clock->numberOfMonthsInYear, 12);

  // The loop below passes on an empty list, so the list is first shown to hold something.
  ASSERT_FALSE(g.level->fuel_hydrants.empty());
  for (const auto& h : g.level->fuel_hydrants) EXPECT_TRUE(h);
}

TEST(GameWorldTest, TheStartUpStoresTheProjectsVersion) {
  GameFixture g;
  // The version is compared as a number. std::stof stops at a second dot, so "1.40.2" counts as
  // 1.40, and "1.100" would read as 1.1 and fall under the floor below.
  const float stored = engine::Preferences::Of(g.engine).GetFloat("Version");
  EXPECT_FLOAT_EQ(stored, std::stof(FARM_APPLICATION_VERSION)) << FARM_APPLICATION_VERSION;
  // Stored versions below 1.38 mark the early builds whose field and weather files a load skips:
  // a version under it would make every start after this one skip them.
  EXPECT_GE(stored, 1.38f);
  EXPECT_FALSE(g.level->beta_reset);
}

TEST(GameWorldTest, FieldTilesWorkByTheLevelsCalendarAndQueueItsMessages) {
  GameFixture g;
  auto* clock = g.engine.scene().FindWithTag(kNimbrelTag)->GetComponent<NimbrelMobileWeatherSystem_C>();
  FieldController* tile = g.level->FieldControllers[1].get();  // owned, sown with wheat
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(tile->is_purchased);
  // The first entry names std::pair so that the list has a type to deduce; the bare braces after
  // it convert to that type. Two days of one month and two further months are sampled.
  for (const auto& [month, day] : {std::pair{2, 1}, {2, 2}, {4, 2}, {7, 2}}) {
    clock->monthCounter = month;
    clock->dayCounter = day;
    // The tile refreshes its planting flags during the step. The expected values read the clock
    // again afterwards, not month and day, so they still match if the frame moves the clock on.
    g.engine.Step(1.0f / 30);
    EXPECT_EQ(tile->can_plant_corn, PlantingWindowOpen(CropType::corn, clock->monthCounter, clock->dayCounter));
    EXPECT_EQ(tile->can_plant_wheat, PlantingWindowOpen(CropType::wheat, clock->monthCounter, clock->dayCounter));
  }
  // Out of season: the interface queues the message once, however many samples ask for it.
  const FieldTrigger box{{tile->map_offset.x + 60, 0, tile->map_offset.y + 60}, {3, 1, 3}, 0};
  // The date is the one the loop ended on, month 7 (September). The box lies 60 m into the tile on
  // both axes, with map_offset.y serving as world z. Its ground is cultivated first, so that the
  // season is what stands in the way of the barley.
  tile->FieldAction(FieldActionType::cultivate, CropType::none, box);
  EXPECT_EQ(tile->FieldAction(FieldActionType::plant, CropType::barley, box).x, 0);
  EXPECT_THAT(g.engine.scene().FindObjectOfType<InterfaceController>()->QueuedMessages(),
              ::testing::Contains("-Incorrect Planting Season"));
}

TEST(GameWorldTest, HomeLotSpacesLieNearTheHomeSpotAndApart) {
  GameFixture g;
  ASSERT_TRUE(g.level->homeLotSpaces);
  const auto& spaces = g.level->homeLotSpaces->children();
  ASSERT_GE(spaces.size(), 8u);
  for (size_t i = 0; i < spaces.size(); ++i) {
    const engine::Vector3 p = spaces[i]->position();
    EXPECT_LT(engine::Vector3::Distance(p, tuning::kHomeSpot), 60.0f) << spaces[i]->name();
    // The free-space test is a 10 m by 10 m box: spaces must not reach into each other.
    for (size_t j = i + 1; j < spaces.size(); ++j) {
      const engine::Vector3 q = spaces[j]->position();
      // The boxes are aligned to the axes, so 10 m on one axis is enough: spaces 10 m apart in x
      // and level in z just touch and pass. Spaces 9 m apart in both fail, although their centres
      // are 12.7 m apart.
      EXPECT_TRUE(std::abs(p.x - q.x) >= 10 || std::abs(p.z - q.z) >= 10) << spaces[i]->name() << " " << spaces[j]->name();
    }
  }
}

TEST(GameWorldTest, StartUpChainBuildsTheGameSceneOnce) {
  test_support::TempDataFolder data;
  const std::filesystem::path assets = data.Path() / "assets";
  std::filesystem::create_directories(assets);
  // The stream is a temporary, closed at the end of this statement, so the line is on disk before
  // the engine looks for it. This one file is all the assets folder holds, and the chain still has
  // to reach the game scene.
  std::ofstream(assets / tuning::kMainDataFile) << "farm game data 1\n";

  engine::Engine engine;
  engine.SetDataFolder(data.Path());
  engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
  RegisterWorldScenes(engine, {assets, 1920});
  engine.LoadScene(kBootSceneName);
  std::vector<std::string> scenes{engine.scene().name()};
  // The run goes on long after the game scene is reached, so a further scene change would add a
  // fourth name and fail the list. A name is added when it differs from the last, so a scene
  // lasting many frames is listed once.
  for (int i = 0; i < 3000; ++i) {  // 100 s and more
    engine.Step(1.0f / 30);
    if (engine.scene().name() != scenes.back()) scenes.push_back(engine.scene().name());
  }
  EXPECT_THAT(scenes, ElementsAre(kBootSceneName, kSceneLoaderSceneName, kGameSceneName));
  EXPECT_EQ(engine.scene().FindAllWithTag(kLevelControllerTag).size(), 1u);
}

// The field tiles read the assets of the folder the game was started with, not the build tree's:
// a copy of the game's data with one tile asset cut short leaves that one tile uncreated.
TEST(GameWorldTest, FieldTilesReadTheAssetsOfTheGamesDataFolder) {
  constexpr int kDamagedTile = 5;
  // The bare file name serves twice: to find the file to damage and to look for it in the log.
  const std::string damaged_asset = HeightAssetName(TileMaskName(kDamagedTile));
  struct Case {
    const char* name;
    bool damage;
  };
  // The intact copy is the control: it shows that all tiles start from a copied folder and that
  // neither log text appears without damage.
  for (const Case c : {Case{"intact copy", false}, Case{"one asset cut short", true}}) {
    SCOPED_TRACE(c.name);
    test_support::TempDataFolder data;
    const std::filesystem::path assets = data.Path() / "installed_assets";
    std::filesystem::copy(test_support::BuildAssetsDir(), assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path fields = assets / tuning::kFieldAssetsFolder;
    // Cut to 100 bytes, the file is still there but incomplete, so the tile has to notice it while
    // reading. The cut is made in the copy; the build's own assets stay whole.
    if (c.damage) std::filesystem::resize_file(fields / damaged_asset, 100);
    // The sink is in place before the engine, so it also catches what is logged while the scenes
    // load.
    engine::log::CaptureSink log;

    engine::Engine engine;
    engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
    RegisterWorldScenes(engine, {assets, 1920});
    engine.LoadScene(kBootSceneName);
    // At most 300 frames, 10 s of game time, are allowed for the boot chain. The assert after the
    // loop tells an arrival from a timeout.
    for (int i = 0; i < 300 && engine.scene().name() != kGameSceneName; ++i) engine.Step(1.0f / 30);
    ASSERT_EQ(engine.scene().name(), kGameSceneName);
    // One more frame lets the components of the new scene finish their start-up before
    // start_finished is read.
    engine.Step(1.0f / 30);
    auto* level = engine.scene().FindWithTag(kLevelControllerTag)->GetComponent<LevelController>();
    for (int n = 0; n < LevelController::kFieldTileCount; ++n) {
      const FieldController* tile = level->FieldControllers[static_cast<std::size_t>(n)].get();
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->start_finished, !(c.damage && n == kDamagedTile)) << "tile " << n;
    }
    EXPECT_EQ(log.Contains(damaged_asset), c.damage);
    EXPECT_EQ(log.Contains("not created: its assets in " + fields.string()), c.damage);
  }
}

TEST(GameWorldTest, ANewGameStartsWithItsMoneyOffline) {
  GameFixture g;
  // Set beforehand, so that the false expected below shows the new game clearing it.
  g.level->playing_multiplayer = true;
  StartNewGame(*g.level, 40);
  EXPECT_FLOAT_EQ(g.level->PlayerMoney, tuning::kNewGameMoney);
  EXPECT_FALSE(g.level->playing_multiplayer);
  EXPECT_TRUE(g.level->game_loaded);
  // Money and flags are set by the call itself; the clock's multiplier is read after a frame has
  // carried the day speed to it.
  g.engine.Step(1.0f / 30);
  EXPECT_FLOAT_EQ(g.level->weather->timeMultiplier, 40) << "the clock runs at the day speed";
}

// A whole game year from a new game's April, at a high day speed.
TEST(GameWorldTest, AWholeYearPassesThroughItsSeasons) {
  engine::log::CaptureSink log;
  GameFixture g(3);
  StartNewGame(*g.level, 2000);
  const NimbrelMobileWeatherSystem_C& clock = *g.level->weather;

  std::vector<int> months{clock.monthCounter};
  float winter_snow = 0;
  bool winter_seen = false, snow_outside_winter_months = false;
  // The two start at opposite ends of the 0 to 100 range, so the first sample replaces both.
  float moisture_lo = 100, moisture_hi = 0;
  int frames = 0;
  // The run stops in the second year's May, one month past a full year, when the snow has to be
  // gone. The cap of 20000 frames, about 667 s, turns a stopped clock into a failure instead of an
  // endless loop.
  while (!(clock.yearCounter == 2 && clock.monthCounter == 3) && frames < 20000) {
    g.engine.Step(1.0f / 30);
    ++frames;
    // A month is noted when a frame ends in it, so at this day speed a month still has to last
    // longer than a frame to appear in the list.
    if (clock.monthCounter != months.back()) months.push_back(clock.monthCounter);
    if (g.level->is_winter) {
      winter_seen = true;
      winter_snow = std::max(winter_snow, g.level->shader_snow_level);
      EXPECT_TRUE(g.level->snow_plane->active_self());
    }
    // Snow melts within a day of spring's second day: from May to November none lies.
    if (clock.monthCounter >= 3 && clock.monthCounter <= 9 && g.level->shader_snow_level > 0) snow_outside_winter_months = true;
    moisture_lo = std::min(moisture_lo, g.level->globalMoisture);
    moisture_hi = std::max(moisture_hi, g.level->globalMoisture);
    EXPECT_GE(g.level->globalCropMoisture, 15);
    EXPECT_LE(g.level->globalCropMoisture, 40);
  }
  ASSERT_LT(frames, 20000) << "the year did not pass";
  EXPECT_THAT(months, ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3));
  EXPECT_TRUE(winter_seen);
  EXPECT_GT(winter_snow, 0.5f) << "winter comes with snow";
  EXPECT_FALSE(snow_outside_winter_months) << "and the snow goes";
  EXPECT_FLOAT_EQ(g.level->shader_snow_level, 0);
  EXPECT_FALSE(g.level->is_winter);
  EXPECT_GE(moisture_lo, 0);
  EXPECT_LE(moisture_hi, 100);
  // A moisture that never changed would pass the two range checks above, so a spread of more than
  // 10 is asked for as well.
  EXPECT_GT(moisture_hi - moisture_lo, 10) << "the weather moves the ground moisture";
  // The run begins in spring, so the one change to spring belongs to the second year.
  for (const char* season : {"Changing Season To Summer!", "Changing Season To Fall!", "Changing Season To Winter!",
                             "Changing Season To Spring!"})
    EXPECT_EQ(log.Count(season), 1) << season;
  EXPECT_EQ(log.Count("Generating Forecast"), 1) << "the new year's forecast, rolled as February ends";
  EXPECT_EQ(clock.yearCounter, 2);
}

}  // namespace
}  // namespace game::test
