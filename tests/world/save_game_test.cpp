// The save and load routines of the game scene: a saved game loaded into a fresh game, damaged and
// missing files of each kind, the refusals of SaveGame and the autosave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "farm/grain_elevator.h"
#include "farm/livestock_yard_controller.h"
#include "fields/field_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/storage/storage.h"
#include "save/field_files.h"
#include "save/save_routines.h"
#include "save/tagged_file_reader.h"
#include "save/tagged_file_writer.h"
#include "save/tagged_save_file.h"
#include "ui/interface_controller.h"
#include "ui/settings_panel.h"
#include "world/game_fixture.h"
#include "world/game_on_folder.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using L = FieldLayer;

constexpr float kFrame = 1.0f / 30;
constexpr int kTile = 6;  // a tile with farmland

SaveRoutines& Saves(GameFixture& g) { return *g.level->object().GetComponent<SaveRoutines>(); }
FieldController& Tile(GameFixture& g, int n) { return *g.level->FieldControllers[static_cast<std::size_t>(n)]; }
InterfaceController& Ui(GameFixture& g) { return *g.engine.scene().FindObjectOfType<InterfaceController>(); }

// Every save file of `from`'s data folder into `to`'s, as a player's folder moves to a new run
// (once its last save is on disk).
void CopySaves(GameFixture& from, const GameFixture& to) {
  Saves(from).FinishWrite();
  for (const auto& entry : fs::directory_iterator(from.data.Path()))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), to.data.Path() / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// A game that differs from a fresh one in everything the level's files keep.
void PlayAGame(GameFixture& g) {
  StartNewGame(*g.level, 1);
  LevelController& l = *g.level;
  l.PlayerMoney = 123456.5;
  l.globalMoisture = 77.25f;
  l.shader_snow_level = 0.375f;
  l.touchSensitivity = 2.5f;
  l.easy_mud = true;
  g.engine.scene().FindObjectOfType<SettingsPanel>()->SetDaySpeed(12);
  Ui(g).steeringMethod = 1;
  Ui(g).qualityLevel = 2;
  Ui(g).resolutionLevel = 0;
  ASSERT_TRUE(l.weather->SetCalendar(2, 7, 3));
  l.weather->SetTimeOfDay(14, 30);
  l.weather->UWF->YearWeather[3] = 7;
  l.weather->UWF->YearWeatherAfternoon[20] = 2;
  for (int i = 0; i < 5; ++i) l.GrainElevator->StepMarket();
  l.LYC->pig_qty_multiplier = 0.993f;
  l.LYC->bale_multiplier[4] = 1.125f;
  FieldController& tile = Tile(g, kTile);
  tile.is_purchased = true;
  {
    const auto lock = tile.cells.LockForEdit();
    for (int x = 10; x < 20; ++x)
      for (int z = 30; z < 34; ++z) {
        tile.cells.SetFoliageType(lock, x, z, CropType::wheat);
        tile.cells.SetGrowthData(lock, x, z, L::growth_time, static_cast<std::uint16_t>(400 + x));
        tile.cells.SetGrowthData(lock, x, z, L::fertilized, 7);
        tile.cells.SetGrowthData(lock, x, z, L::angle, 90);
        tile.cells.SetGrowthData(lock, x, z, L::yield, 120);
      }
    tile.cells.SetGrowthData(lock, 0, 0, L::moisture, 140);
  }
  for (int i = 0; i < 3; ++i) g.engine.Step(kFrame);
}

std::vector<std::uint16_t> Layer(const FieldController& tile, L layer) {
  std::vector<std::uint16_t> out;
  for (int x = 0; x < FieldCells::kSide; ++x)
    for (int z = 0; z < FieldCells::kSide; ++z) out.push_back(tile.cells.growth_data(x, z, layer));
  return out;
}
std::vector<CropType> Crops(const FieldController& tile) {
  std::vector<CropType> out;
  for (int x = 0; x < FieldCells::kSide; ++x)
    for (int z = 0; z < FieldCells::kSide; ++z) out.push_back(tile.cells.foliage_type(x, z));
  return out;
}

TEST(SaveGameTest, ASavedGameLoadsIntoAFreshGame) {
  GameFixture a;
  PlayAGame(a);
  const SaveRunReport saved = Saves(a).SaveNow();
  EXPECT_TRUE(saved.ok()) << ::testing::PrintToString(saved.failed_steps);

  GameFixture b;
  CopySaves(a, b);
  const SaveRunReport loaded = Saves(b).LoadNow();
  EXPECT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.failed_files);
  const LevelController &la = *a.level, &lb = *b.level;
  EXPECT_TRUE(lb.game_loaded);
  EXPECT_FLOAT_EQ(lb.PlayerMoney, la.PlayerMoneyAsSaved());
  // Settings.
  EXPECT_EQ(lb.daySpeed, 12);
  EXPECT_EQ(lb.touchSensitivity, 2.5f);
  EXPECT_TRUE(lb.easy_mud);
  EXPECT_EQ(Ui(b).steeringMethod, 1);
  EXPECT_EQ(Ui(b).qualityLevel, 2);
  EXPECT_EQ(Ui(b).resolutionLevel, 0);
  // Weather, clock and calendar: the clock resumes at the saved hour and minute.
  EXPECT_EQ(lb.globalMoisture, la.globalMoisture);
  EXPECT_EQ(lb.shader_snow_level, la.shader_snow_level);
  const NimbrelMobileWeatherSystem_C &ca = *la.weather, &cb = *lb.weather;
  EXPECT_EQ(cb.dayCounter, ca.dayCounter);
  EXPECT_EQ(cb.monthCounter, ca.monthCounter);
  EXPECT_EQ(cb.yearCounter, ca.yearCounter);
  EXPECT_EQ(cb.startTimeHour, std::trunc(ca.Hour));
  EXPECT_EQ(cb.startTimeMinute, ca.minuteCounter);
  EXPECT_NEAR(cb.startTime, (std::trunc(ca.Hour) * 60 + ca.minuteCounter) / 1440.0f, 1e-6);
  EXPECT_EQ(cb.UWF->YearWeather, ca.UWF->YearWeather);
  EXPECT_EQ(cb.UWF->YearWeatherAfternoon, ca.UWF->YearWeatherAfternoon);
  EXPECT_EQ(cb.UWF->current_day, ca.dayCounter);
  // Markets after their walks.
  const GrainElevator &ga = *la.GrainElevator, &gb = *lb.GrainElevator;
  EXPECT_EQ(gb.corn_multiplier, ga.corn_multiplier);
  EXPECT_EQ(gb.milk_multiplier, ga.milk_multiplier);
  EXPECT_EQ(gb.feed_qty_multiplier, ga.feed_qty_multiplier);
  EXPECT_EQ(gb.sb_dir.x, ga.sb_dir.x);
  EXPECT_EQ(gb.update_timer, ga.update_timer);
  EXPECT_EQ(lb.LYC->bale_multiplier, la.LYC->bale_multiplier);
  EXPECT_EQ(lb.LYC->pig_qty_multiplier, 0.993f);
  EXPECT_EQ(lb.LYC->beef_dir.y, la.LYC->beef_dir.y);
  // Fields: ownership, the saved layers and the crops (stages are rebuilt by the tile), and the
  // layers built from the assets.
  for (int n = 0; n < LevelController::kFieldTileCount; ++n) {
    SCOPED_TRACE("tile " + std::to_string(n));
    const FieldController &ta = Tile(a, n), &tb = Tile(b, n);
    EXPECT_EQ(tb.is_purchased, ta.is_purchased);
    for (L layer : {L::growth_time, L::moisture, L::fertilized, L::angle, L::yield, L::ground_type, L::height})
      EXPECT_TRUE(Layer(tb, layer) == Layer(ta, layer)) << FieldLayerName(layer);
    EXPECT_TRUE(Crops(tb) == Crops(ta));
  }
  EXPECT_TRUE(Tile(b, kTile).is_purchased);
  EXPECT_EQ(Tile(b, kTile).cells.foliage_type(12, 31), CropType::wheat);
}

// Writes `file` of the data folder with its first record start broken: nothing in it is readable.
void Damage(const fs::path& file) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(0);
  f.put('\x41');
}

std::vector<std::uint8_t> Bytes(const fs::path& file) { return *engine::storage::ReadFile(file); }

// A damaged file fails its step at the load, leaves the fresh game's value, is shown to the
// player, and is moved aside whole before the next save writes the live state in its place.
TEST(SaveGameTest, ADamagedFileIsKeptAsideAndTheGameGoesOn) {
  struct Case {
    const char* file;
    const char* log_line;
  };
  const Case cases[] = {
      {"weather.txt", "Error Loading Weather"},
      {"market.txt", "Error Loading Market"},
      {"settings.txt", "Error Loading Settings"},
      {"PlayerMoney", "Error Loading Player Money!"},
      {"field_6.txt", "Field 6 Loading Error!"},
  };
  GameFixture a;
  PlayAGame(a);
  ASSERT_TRUE(Saves(a).SaveNow().ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    GameFixture b;
    CopySaves(a, b);
    Damage(b.data / c.file);
    const auto damaged = Bytes(b.data / c.file);
    engine::Preferences::Of(b.engine).SetFloat(kMoneyBackupKey, 4321);
    engine::log::CaptureSink log;
    const SaveRunReport loaded = Saves(b).LoadNow();
    EXPECT_TRUE(log.Contains(c.log_line));
    EXPECT_THAT(loaded.failed_files, ElementsAre(c.file));
    EXPECT_TRUE(b.level->game_loaded) << "the rest of the game loads";
    EXPECT_THAT(Ui(b).QueuedMessages(), ::testing::Contains(::testing::HasSubstr(c.file)));
    // The parts of the other files are there; the failed part is the fresh game's.
    const std::string file = c.file;
    EXPECT_EQ(b.level->weather->monthCounter == 7, file != "weather.txt");
    EXPECT_EQ(b.level->touchSensitivity == 2.5f, file != "settings.txt");
    EXPECT_EQ(Tile(b, kTile).is_purchased, file != "field_6.txt");
    EXPECT_FLOAT_EQ(b.level->PlayerMoney, file == "PlayerMoney" ? 4321 : a.level->PlayerMoneyAsSaved());

    const SaveRunReport saved = Saves(b).SaveNow();
    EXPECT_TRUE(saved.ok());
    EXPECT_THAT(saved.moved_aside, ElementsAre(c.file));
    EXPECT_EQ(Bytes(b.data / AsideName(c.file)), damaged) << "the damaged file is kept as it was";
    EXPECT_FALSE(SaveFileDamaged(c.file)) << "the live state is written in its place";
    EXPECT_THAT(Saves(b).load_failed_files(), IsEmpty());
  }
}

// A file damaged after the load is met by the save's commit: moved aside, the step written again.
TEST(SaveGameTest, ASaveOverAFileDamagedSinceTheLoadWritesItAgain) {
  GameFixture g;
  PlayAGame(g);
  ASSERT_TRUE(Saves(g).SaveNow().ok());
  for (const char* file : {"market.txt", "field_2.txt"}) {
    SCOPED_TRACE(file);
    Saves(g).FinishWrite();  // damaged on disk after the save has stored it
    Damage(g.data / file);
    const SaveRunReport saved = Saves(g).SaveNow();
    EXPECT_TRUE(saved.ok());
    EXPECT_THAT(saved.moved_aside, ElementsAre(file));
    EXPECT_FALSE(SaveFileDamaged(file));
    EXPECT_TRUE(SaveFileDamaged(AsideName(file)));
  }
}

TEST(SaveGameTest, MissingFilesLeaveTheFreshGame) {
  GameFixture a;
  PlayAGame(a);
  ASSERT_TRUE(Saves(a).SaveNow().ok());
  GameFixture b;
  CopySaves(a, b);
  for (const char* file : {"weather.txt", "market.txt", "settings.txt", "PlayerMoney", "field_6.txt"})
    fs::remove(b.data / file);
  engine::Preferences::Of(b.engine).DeleteKey(kMoneyBackupKey);
  const float corn = b.level->GrainElevator->corn_multiplier[0];
  engine::log::CaptureSink log;
  const SaveRunReport loaded = Saves(b).LoadNow();
  EXPECT_TRUE(loaded.ok());
  EXPECT_TRUE(log.Contains("No Weather"));
  EXPECT_TRUE(log.Contains("No Market"));
  EXPECT_TRUE(log.Contains("No Settings"));
  EXPECT_EQ(b.level->weather->UWF->current_day, 1);
  EXPECT_EQ(b.level->GrainElevator->corn_multiplier[0], corn);
  EXPECT_FLOAT_EQ(b.level->PlayerMoney, 25000) << "no money file and no backup: a new game's money";
  EXPECT_FALSE(Tile(b, kTile).is_purchased);
  EXPECT_TRUE(Tile(b, 0).is_purchased == Tile(a, 0).is_purchased) << "the other tiles load";
}

// The save's files are stored in the background: a load that follows at once in this process, by
// another game on the same folder, reads what the save stores, not the save before it.
TEST(SaveGameTest, ALoadRightAfterASaveReadsTheFilesItStores) {
  test_support::TempDataFolder folder;
  GameOnFolder a(folder.Path());
  SaveRoutines& saves = *a.level->object().GetComponent<SaveRoutines>();
  a.level->PlayerMoney = 1000;
  ASSERT_TRUE(saves.SaveNow().ok());
  ASSERT_TRUE(saves.FinishWrite().ok());
  a.level->PlayerMoney = 98765;
  FieldController& tile = *a.level->FieldControllers[kTile];
  tile.is_purchased = !tile.is_purchased;
  ASSERT_TRUE(saves.SaveNow().ok());  // not waited for

  GameOnFolder b(folder.Path());
  const SaveRunReport loaded = b.level->object().GetComponent<SaveRoutines>()->LoadNow();
  EXPECT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.failed_files);
  EXPECT_FLOAT_EQ(b.level->PlayerMoney, a.level->PlayerMoneyAsSaved());
  EXPECT_EQ(b.level->FieldControllers[kTile]->is_purchased, tile.is_purchased);
}

// A file the writer cannot store fails the save, with a log line and a message to the player; the
// other files are stored.
TEST(SaveGameTest, AFileTheWriterCannotStoreIsReportedAsAFailedSave) {
  GameFixture g;
  PlayAGame(g);
  // The weather file's path runs through a regular file: no folder can be made there.
  std::ofstream(g.data / "blocker") << "x";
  fs::create_symlink(g.data / "blocker" / "weather.txt", g.data / "weather.txt");
  engine::log::CaptureSink log;
  EXPECT_TRUE(Saves(g).SaveNow().ok()) << "every file was encoded and handed to the writer";
  const SaveRunReport saved = Saves(g).FinishWrite();
  EXPECT_FALSE(saved.ok());
  EXPECT_THAT(saved.failed_files, ElementsAre("weather.txt"));
  EXPECT_THAT(saved.failed_steps, ElementsAre("weather"));
  EXPECT_THAT(Saves(g).last_save().failed_files, ElementsAre("weather.txt"));
  EXPECT_TRUE(log.Contains("Game not saved whole: weather.txt could not be stored"));
  EXPECT_THAT(Ui(g).QueuedMessages(), ::testing::Contains(::testing::HasSubstr("weather.txt could not be written")));
  float money = 0;
  EXPECT_TRUE(TaggedSaveFile::LoadValue(kPlayerMoneyFile, money));
  EXPECT_FLOAT_EQ(money, g.level->PlayerMoneyAsSaved());
}

// A grid of the wrong size is refused before anything of its file reaches the tile.
TEST(SaveGameTest, AFieldGridOfTheWrongSizeLeavesTheTileAsItWas) {
  GameFixture g;
  StartNewGame(*g.level, 1);
  FieldController& tile = Tile(g, kTile);
  const auto before = Layer(tile, L::growth_time);
  {
    TaggedFileWriter w;
    ASSERT_TRUE(w.Open(FieldFileName(kTile)));
    w.Write("is_purchased", true);
    w.Write("growth_data_0", SaveGrid<std::uint16_t>(256, 256, 999));
    w.Write("growth_data_3", SaveGrid<std::uint16_t>(255, 256, 5));
    ASSERT_TRUE(w.Commit());
  }
  engine::log::CaptureSink log;
  std::vector<std::string> failed;
  const SaveRunReport loaded = Saves(g).LoadNow();
  EXPECT_TRUE(log.Contains("Field 6 Loading Error!"));
  EXPECT_THAT(loaded.failed_files, ElementsAre(FieldFileName(kTile)));
  EXPECT_FALSE(tile.is_purchased);
  EXPECT_TRUE(Layer(tile, L::growth_time) == before);
}

TEST(SaveGameTest, SaveGameRefusesWhereTheGameMustNotBeSaved) {
  struct Case {
    const char* name;
    bool loaded;
    float x, z;
    double money;
    const char* line;  // empty: saved
  };
  const Case cases[] = {
      {"not loaded", false, 0, 0, 1000, "Game not saved, not loaded."},
      {"main menu", true, -30, -30, 5, "Game not saved, possible issue (main menu?)"},
      {"main menu with money", true, -30, -30, 10, ""},
      {"one side only", true, -30, 0, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    g.level->game_loaded = c.loaded;
    g.level->PlayerMoney = c.money;
    engine::SceneObject* player = g.level->Player ? g.level->Player.get() : g.level->PlayerCamera.get();
    player->transform().SetPosition({c.x, 10, c.z});
    engine::log::CaptureSink log;
    const bool started = g.level->SaveGame();
    const bool saved = std::string(c.line).empty();
    EXPECT_EQ(started, saved);
    if (!saved) {
      EXPECT_TRUE(log.Contains(c.line));
    }
    EXPECT_EQ(engine::Preferences::Of(g.engine).HasKey(kMoneyBackupKey), saved) << "no backup without a save";
    for (int i = 0; i < 6; ++i) g.engine.Step(kFrame);
    EXPECT_EQ(Saves(g).saves_done(), saved ? 1 : 0);
    Saves(g).FinishWrite();
    EXPECT_EQ(fs::exists(g.data / "PlayerMoney"), saved);
  }
}

TEST(SaveGameTest, TheAutosaveSavesEveryTenMinutesOfPlay) {
  GameFixture g;
  StartNewGame(*g.level, 1);
  g.level->Autosave(LevelController::kAutosaveInterval - 1);
  for (int i = 0; i < 6; ++i) g.engine.Step(kFrame);
  EXPECT_EQ(Saves(g).saves_done(), 0);
  g.level->Autosave(2);
  for (int i = 0; i < 6; ++i) g.engine.Step(kFrame);
  EXPECT_EQ(Saves(g).saves_done(), 1);
  EXPECT_LT(g.level->autosave_timer, 1);
  Saves(g).FinishWrite();
  EXPECT_TRUE(fs::exists(g.data / "weather.txt"));
}

TEST(SaveGameTest, FallenBalesAndLogsComeBackInOneRow) {
  GameFixture g;
  std::vector<engine::SceneObject*> objects;
  auto add = [&](std::vector<engine::Ref<engine::Transform>>& list, float y) {
    engine::SceneObject* o = g.engine.scene().CreateObject("thing");
    o->transform().SetPosition({5, y, 5});
    list.emplace_back(&o->transform());
    objects.push_back(o);
  };
  add(g.level->RoundBalesHay, 10);
  add(g.level->RoundBalesHay, 10.01f);
  add(g.level->RoundBalesHay, -3);
  add(g.level->RoundBalesHay, 2);
  add(g.level->SmallLogs, 0);
  add(g.level->SmallLogs, 1);
  Saves(g).ResetFallenObjects();
  std::vector<float> xs;
  for (engine::SceneObject* o : objects) xs.push_back(o->transform().position().x);
  EXPECT_THAT(xs, ElementsAre(890, 5, 888, 886, 884, 883));
  EXPECT_EQ(objects[1]->transform().position().y, 10.01f);
  EXPECT_EQ(objects[0]->transform().position().y, 15);
}

}  // namespace
}  // namespace game::test
