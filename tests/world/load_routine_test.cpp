// The load routine's waits in the game scene: half a second of the engine's clock behind the
// loading screen, then, in a multiplayer game, the room; the saves and the autosave held back
// meanwhile; and the offline game a room that never comes ends in.
#include <gtest/gtest.h>

#include <memory>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/net/local_hub.h"
#include "platform/net/network_client.h"
#include "platform/net/network_scene.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_tree.h"
#include "save/save_routines.h"
#include "save/tagged_save_file.h"
#include "support/build_assets.h"
#include "support/temp_data_folder.h"
#include "ui/interface_controller.h"
#include "world/game_world.h"
#include "world/templates.h"

namespace game::test {
namespace {

constexpr float kFrame = 1.0f / 30;
using LoadWait = SaveRoutines::LoadWait;

// The authored game scene after its first frame, on a device of an in-process room service that
// has not connected yet.
struct LoadGame {
  test_support::TempDataFolder data;
  engine::LocalHub hub;  // outlives the engine, whose client it serves
  engine::Engine engine;
  engine::NetworkScene* net = nullptr;
  LevelController* level = nullptr;
  SaveRoutines* saves = nullptr;
  InterfaceController* ic = nullptr;
  engine::log::CaptureSink log;

  LoadGame() {
    engine.SetDataFolder(data.Path());
    engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
    net = engine.AddSubsystem(
        std::make_unique<engine::NetworkScene>(engine, std::make_unique<engine::NetworkClient>(hub.NewClient())));
    RegisterTemplates(engine);
    WorldSettings settings;
    settings.assets_folder = test_support::BuildAssetsDir();
    engine.RegisterScene(kGameSceneName, [settings](engine::Scene& scene) { BuildGameScene(scene, settings); });
    engine.LoadScene(kGameSceneName);
    Step();
    level = engine.scene().FindWithTag(kLevelControllerTag)->GetComponent<LevelController>();
    saves = level->object().GetComponent<SaveRoutines>();
    ic = engine.scene().FindObjectOfType<InterfaceController>();
  }
  void Step(float dt = kFrame) {
    hub.Advance(dt);
    engine.Step(dt);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Step();
  }
  // Frames until the load has ended; false when it has not within `seconds`.
  bool RunUntilLoaded(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && level->loading_game; ++i) Step();
    return level->game_loaded && !level->loading_game;
  }
  bool Shown(const engine::Widget* w) { return w && engine::UiTree::Of(engine).Shown(*w); }
  bool Saved() const { return TaggedSaveFile::FileExists(kPlayerMoneyFile); }
};

TEST(LoadRoutineTest, TheLoadWaitsHalfASecondOfTheEnginesClockAtAnyFrameRate) {
  for (const float dt : {1.0f / 60, 1.0f / 30, 0.25f}) {
    SCOPED_TRACE(dt);
    LoadGame g;
    StartSavedGame(*g.level, 1, false);
    // Every frame that ends more than half a frame before the half second.
    float elapsed = 0;
    while (elapsed + dt < SaveRoutines::kLoadDelay - dt / 2) {
      g.Step(dt);
      elapsed += dt;
      ASSERT_TRUE(g.level->loading_game) << "after " << elapsed << " s";
      ASSERT_FALSE(g.level->game_loaded) << "after " << elapsed << " s";
      EXPECT_EQ(g.saves->load_wait(), LoadWait::kDelay);
      EXPECT_TRUE(g.Shown(g.ic->widgets.loading_image));
    }
    EXPECT_FALSE(g.log.Contains("Loading Game!"));
    g.Step(dt);  // the frame that reaches the half second
    EXPECT_TRUE(g.level->game_loaded);
    EXPECT_FALSE(g.level->loading_game);
    EXPECT_EQ(g.saves->load_wait(), LoadWait::kNone);
    EXPECT_EQ(g.log.Count("Loading Game!"), 1);
    EXPECT_EQ(g.level->PlayerMoney, 25000) << "a new game's money";
    EXPECT_FALSE(g.Shown(g.ic->widgets.loading_image));
  }
}

TEST(LoadRoutineTest, NothingIsSavedWhileTheFirstLoadRunsAndTheAutosaveFiresOnlyAfterIt) {
  LoadGame g;
  // One more frame of play would pass the autosave's interval.
  const float nearly = LevelController::kAutosaveInterval - 0.01f;
  g.level->autosave_timer = nearly;
  StartSavedGame(*g.level, 1, false);
  g.Run(0.3f);
  ASSERT_TRUE(g.level->loading_game);
  EXPECT_FALSE(g.level->SaveGame());
  EXPECT_EQ(g.log.Count("Game not saved, not loaded."), 1) << "only the one asked for: the autosave holds";
  EXPECT_FLOAT_EQ(g.level->autosave_timer, nearly) << "the timer stands while the game loads";
  EXPECT_FALSE(engine::Preferences::Of(g.engine).HasKey(kMoneyBackupKey)) << "not even the money backup";

  ASSERT_TRUE(g.RunUntilLoaded(1));
  EXPECT_FLOAT_EQ(g.level->autosave_timer, nearly) << "nor in the frame the load ends: it ran before the load";
  g.Run(SaveRoutines::kSaveDelay + 2 * kFrame);
  EXPECT_EQ(g.saves->saves_done(), 1) << "the first frame of the loaded game fires the autosave";
  EXPECT_LT(g.level->autosave_timer, 1);
  EXPECT_TRUE(g.Saved());
}

TEST(LoadRoutineTest, ASaveAskedForBeforeALoadIsNotWrittenIntoItAndSavingResumesAfter) {
  LoadGame g;
  StartNewGame(*g.level, 1);
  g.Step();  // the offline room is joined
  ASSERT_TRUE(g.level->game_loaded);
  // The save's files are written 0.1 s after it is asked for; the load begins meanwhile.
  ASSERT_TRUE(g.level->SaveGame());
  g.saves->StartLoadRoutine();
  g.Run(SaveRoutines::kSaveDelay + 2 * kFrame);
  ASSERT_TRUE(g.level->loading_game);
  EXPECT_EQ(g.log.Count("Game not saved, a load is under way."), 1);
  EXPECT_EQ(g.saves->saves_done(), 0);
  EXPECT_FALSE(g.Saved());
  EXPECT_FALSE(g.saves->saving()) << "the saving notice goes with the refused save";
  EXPECT_FALSE(g.level->SaveGame()) << "the game is loaded, but the load is not done";
  EXPECT_EQ(g.log.Count("Game not saved, a load is under way."), 2);
  g.saves->StartLoadRoutine();
  EXPECT_TRUE(g.log.Contains("Load not started: a load is under way"));

  ASSERT_TRUE(g.RunUntilLoaded(1));
  EXPECT_EQ(g.log.Count("Loading Game!"), 1) << "one load";
  EXPECT_TRUE(g.level->SaveGame());
  g.Run(SaveRoutines::kSaveDelay + 2 * kFrame);
  EXPECT_EQ(g.saves->saves_done(), 1);
  EXPECT_TRUE(g.Saved());
}

// In a multiplayer game the room's joined event starts the load; here the device is not in its
// room yet when the load begins.
struct RoomLoad : LoadGame {
  explicit RoomLoad(float limit) {
    saves->room_wait_limit = limit;
    level->playing_multiplayer = true;
    saves->StartLoadRoutine();
  }
};

TEST(LoadRoutineTest, ARoomThatNeverComesEndsInAnOfflineGameWithItsLogLine) {
  RoomLoad g(2);
  g.Run(SaveRoutines::kLoadDelay + 1.8f);
  ASSERT_TRUE(g.level->loading_game);
  EXPECT_FALSE(g.level->game_loaded);
  EXPECT_EQ(g.saves->load_wait(), LoadWait::kRoom);
  EXPECT_FALSE(g.log.Contains("Room not joined"));

  ASSERT_TRUE(g.RunUntilLoaded(1));
  EXPECT_EQ(g.log.Count("Room not joined within 2 s: the game goes on offline"), 1);
  EXPECT_EQ(g.saves->room_fallbacks(), 1);
  EXPECT_FALSE(g.level->playing_multiplayer);
  const engine::NetworkClient& client = g.net->client();
  EXPECT_TRUE(client.OfflineMode());
  EXPECT_TRUE(client.InRoom());
  EXPECT_EQ(client.RoomName(), kOfflineRoomName);
  EXPECT_EQ(g.level->PlayerMoney, 25000) << "the device's own game, loaded whole";
  EXPECT_FALSE(g.Shown(g.ic->widgets.chat_panel));
  EXPECT_FALSE(g.Shown(g.ic->widgets.loading_image));
}

TEST(LoadRoutineTest, ARoomJoinedLateIsWaitedForAndItsChatChannelJoined) {
  RoomLoad g(20);
  g.Run(1.5f);
  ASSERT_EQ(g.saves->load_wait(), LoadWait::kRoom);
  EXPECT_FALSE(g.Shown(g.ic->widgets.chat_panel)) << "no room to name the channel yet";

  engine::NetworkClient& client = g.net->client();
  client.ConnectUsingSettings("test");
  for (int i = 0; i < 20 && !client.IsConnected(); ++i) g.Step();
  ASSERT_TRUE(client.JoinOrCreateRoom("ROOM"));
  ASSERT_TRUE(g.RunUntilLoaded(1));
  EXPECT_TRUE(client.InRoom());
  EXPECT_TRUE(g.level->playing_multiplayer);
  EXPECT_EQ(g.saves->room_fallbacks(), 0);
  EXPECT_FALSE(g.log.Contains("Room not joined"));
  EXPECT_TRUE(g.Shown(g.ic->widgets.chat_panel));
  EXPECT_EQ(g.ic->chat_channel, "ROOM");
  EXPECT_EQ(g.level->PlayerMoney, 25000) << "the room's master loads the whole game";
}

}  // namespace
}  // namespace game::test
