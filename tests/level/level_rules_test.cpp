// The level's own per-frame rules: the autosave timer (held during a load), sleeping through the night, the player
// sent back from beyond the map's low edges and the player's light.
#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "platform/core/log.h"

namespace game::test {
namespace {

// Drives the level's per-frame rules by writing its public fields, stepping frames and reading
// back fields, log lines or the player's position. The first frame runs before there is a player
// and before `game_loaded` is set, so start-up is over when a test begins. Tests with a table of
// `Case` rows build a new fixture for each row, since sleeping and being sent home leave state
// behind.
struct RulesFixture : LevelFixture {
  engine::SceneObject* player = nullptr;

  RulesFixture() {
    Step();
    player = engine.scene().CreateObject("Player");
    level->Player = player;
    level->game_loaded = true;
  }
  void StepSeconds(int frames, float frame_time) {
    for (int i = 0; i < frames; ++i) engine.Step(frame_time);
  }
};

TEST(AutosaveTimer, FiresOnTheFirstFramePast600SecondsOfFrameTimeWhateverTheDaySpeed) {
  // Both speeds must give the same counts, which shows that the timer doesn't run on game time.
  for (const float day_speed : {1.0f, 50.0f}) {
    SCOPED_TRACE(day_speed);
    RulesFixture f;
    f.level->daySpeed = day_speed;
    f.level->autosave_timer = 0;
    engine::log::CaptureSink log;
    // 0.25 s frames add up exactly: 2400 of them make 600 s, which is not yet past the interval.
    f.StepSeconds(2400, 0.25f);
    EXPECT_FLOAT_EQ(f.level->autosave_timer, 600);
    EXPECT_EQ(log.Count("Game not saved"), 0);
    // This frame takes the timer to 600.25; it goes back to 0 rather than to the 0.25 left over.
    f.StepSeconds(1, 0.25f);
    EXPECT_EQ(f.level->autosave_timer, 0) << "the timer restarts as the save is asked for";
    EXPECT_EQ(log.Count("Game not saved: saving is not available"), 1);
    f.StepSeconds(4, 0.25f);
    EXPECT_FLOAT_EQ(f.level->autosave_timer, 1) << "and counts on from 0";
  }
}

TEST(AutosaveTimer, ASaveRefusedBeforeTheGameIsLoadedStillRestartsTheTimer) {
  RulesFixture f;
  f.level->game_loaded = false;
  f.level->autosave_timer = 599.9f;
  engine::log::CaptureSink log;
  f.StepSeconds(1, 0.25f);
  EXPECT_EQ(f.level->autosave_timer, 0);
  EXPECT_TRUE(log.Contains("Game not saved, not loaded."));
}

TEST(AutosaveTimer, StandsWhileALoadIsUnderWayAndASaveAskedForThenIsRefused) {
  RulesFixture f;
  f.level->loading_game = true;
  f.level->autosave_timer = 599.9f;
  engine::log::CaptureSink log;
  f.StepSeconds(4, 0.25f);
  EXPECT_FLOAT_EQ(f.level->autosave_timer, 599.9f);
  EXPECT_FALSE(f.level->SaveGame());
  // Exactly one line, from the direct call above: the four frames asked for no save themselves.
  EXPECT_EQ(log.Count("Game not saved, a load is under way."), 1);
  f.level->loading_game = false;
  f.StepSeconds(1, 0.25f);
  EXPECT_EQ(f.level->autosave_timer, 0) << "it fires on the first frame after the load";
  EXPECT_EQ(log.Count("Game not saved: saving is not available"), 1);
}

TEST(Sleeping, IsOfferedFromHour20To7OnFootAtTheHomeSpotOnly) {
  struct Case {
    const char* what;
    int hour;
    float x, z;
    bool driving;
    bool offered;
  };
  constexpr float kX = 296.98f, kZ = 331.27f;  // the home spot
  // Hours and edges are tried on both sides of each limit: 20 and 6 are in, 19 and 7 out; x runs
  // from 295 to 298 and z from 330 to 332, both ends included.
  const Case cases[] = {
      {"evening at the home spot", 20, kX, kZ, false, true},
      {"late evening", 23, kX, kZ, false, true},
      {"midnight", 0, kX, kZ, false, true},
      {"before dawn", 6, kX, kZ, false, true},
      {"the last hour of the evening before", 19, kX, kZ, false, false},
      {"morning", 7, kX, kZ, false, false},
      {"noon", 12, kX, kZ, false, false},
      {"the bed's west edge", 22, 295, 330, false, true},
      {"the bed's east edge", 22, 298, 332, false, true},
      {"west of the bed", 22, 294.9f, kZ, false, false},
      {"east of the bed", 22, 298.1f, kZ, false, false},
      {"south of the bed", 22, kX, 329.9f, false, false},
      {"north of the bed", 22, kX, 332.1f, false, false},
      {"in a machine at the home spot", 22, kX, kZ, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RulesFixture f;
    f.clock->hourCounter = c.hour;
    f.player->transform().SetPosition({c.x, 26, c.z});
    f.level->is_driving = c.driving;
    // No frame has run since the hour and position were set, and the offer is read before the
    // button because the button starts the sleep.
    EXPECT_EQ(f.level->SleepOffered(), c.offered);
    EXPECT_EQ(f.level->ButtonSleepNight(), c.offered);
    EXPECT_EQ(f.level->isSleeping, c.offered);
  }
}

TEST(Sleeping, RunsTheNightAt300AndRestoresTheChosenDaySpeedInTheMorning) {
  struct Case {
    const char* what;
    float day_speed;
    float kept;  // daySpeed_temp as the night begins
    float restored;
  };
  // The speed to return to replaces `daySpeed_temp` only when it is below 300: 2 takes the place
  // of the kept 1, while 400 leaves the kept 5, so the morning doesn't bring back a speed as fast
  // as sleeping.
  const Case cases[] = {
      {"a slow day speed is kept", 2, 1, 2},
      {"a day speed of 300 or more keeps the older one", 400, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RulesFixture f;
    ASSERT_TRUE(f.clock->SetTimeOfDay(21, 0));
    f.Step(2);
    f.player->transform().SetPosition(LevelController::kHomeSpot);
    f.level->daySpeed = c.day_speed;
    f.level->daySpeed_temp = c.kept;
    ASSERT_TRUE(f.level->ButtonSleepNight());
    // Short frames: at 300 a night of the fixture's clock passes in a tenth of a second.
    constexpr float kFrame = 0.001f;
    // At 300 a 0.001 s frame is 0.3 s of the 60 s day, about 7 game minutes, so the clock can't
    // jump over the hour from 7 to 8 checked below.
    f.StepSeconds(1, kFrame);
    EXPECT_EQ(f.level->daySpeed, LevelController::kSleepDaySpeed);
    f.StepSeconds(1, kFrame);
    EXPECT_EQ(f.clock->timeMultiplier, LevelController::kSleepDaySpeed) << "from the next frame the clock runs faster";
    int frames = 0;
    // Ten hours of night take some 85 frames; the cap of 2000 makes a night that never ends fail
    // at the check below instead of hanging.
    while (f.level->isSleeping && frames < 2000) {
      f.StepSeconds(1, kFrame);
      ++frames;
    }
    ASSERT_FALSE(f.level->isSleeping) << "the morning came";
    EXPECT_GT(f.clock->Hour, 7);
    EXPECT_LT(f.clock->Hour, 8);
    EXPECT_EQ(f.level->daySpeed, c.restored);
  }
}

TEST(PlayerRules, APlayerBeyondTheLowEdgesGoesHomeOnceAGameIsLoaded) {
  struct Case {
    engine::Vector3 at;
    bool loaded;
    bool sent_home;
  };
  // Either coordinate below 0 is enough by itself, x in the first row and z in the second; height
  // plays no part.
  const Case cases[] = {
      {{-1, 30, 500}, true, true},
      {{500, 30, -0.5f}, true, true},
      {{500, -3, 500}, true, false},   // under the ground is the equipment's rule, not the player's
      {{1100, 30, 500}, true, false},  // beyond the high edges too
      {{-1, 30, -1}, false, false},    // the start menu: the player may stand anywhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
    RulesFixture f;
    f.level->game_loaded = c.loaded;
    f.player->transform().SetPosition(c.at);
    f.Step();
    const engine::Vector3 now = f.player->transform().position();
    EXPECT_EQ(now == LevelController::kHomeSpot, c.sent_home);
    if (!c.sent_home) {
      EXPECT_EQ(now, c.at);
    }
  }
}

TEST(PlayerRules, TheStartMenuIsUpUntilAGameLoadsOrStartsLoading) {
  struct Case {
    bool loaded, loading;
    bool menu;
  };
  for (const Case& c : {Case{false, false, true}, Case{false, true, false}, Case{true, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "loaded " << c.loaded << ", loading " << c.loading);
    RulesFixture f;
    f.level->game_loaded = c.loaded;
    f.level->loading_game = c.loading;
    // The fixture's own frame ran before `game_loaded` was set and may have counted a menu call.
    f.ui->start_menu_frames = 0;
    f.Step(3);
    EXPECT_EQ(f.ui->start_menu_frames, c.menu ? 3 : 0);
  }
}

TEST(PlayerRules, ThePlayersLightIsOnBefore6AndAfter19) {
  RulesFixture f;
  engine::SceneObject* light = f.engine.scene().CreateObject("PlayerLight");
  f.level->PlayerLight = light;
  // Only the first element names `std::pair`; the type of the whole list is deduced from it.
  for (const auto& [hour, on] : {std::pair{5, true}, {6, false}, {13, false}, {19, false}, {20, true}}) {
    SCOPED_TRACE(hour);
    // Half past leaves room for the three frames without changing the hour, and shows that 19:30
    // is still off: the rule goes by the whole hour.
    ASSERT_TRUE(f.clock->SetTimeOfDay(hour, 30));
    f.Step(3);
    ASSERT_EQ(f.clock->hourCounter, hour);
    EXPECT_EQ(light->active_self(), on);
  }
}

}  // namespace
}  // namespace game::test
