// A save killed at any point leaves a save that loads: every file is replaced whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/core/log.h"
#include "save/save_routines.h"
#include "world/game_fixture.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

TEST(SaveKillTest, ASaveKilledAtAnyPointLeavesALoadableSave) {
  GameFixture g;
  StartNewGame(*g.level, 1);
  auto& saves = *g.level->object().GetComponent<SaveRoutines>();
  ASSERT_TRUE(saves.SaveNow().ok());
  // The child below has only this thread: the save's writer and the frame's workers are done.
  ASSERT_TRUE(saves.FinishWrite().ok());
  g.engine.workers().WaitAll();
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(2'000, 60'000);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves over and over, each save with other money, until it is killed.
      for (int i = 0;; ++i) {
        g.level->PlayerMoney = 1000 + i;
        saves.SaveNow();
      }
    }
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    for (const std::string& file : AllSaveFiles())
      EXPECT_FALSE(SaveFileDamaged(file)) << file;
  }
  GameFixture loaded;
  for (const auto& entry : fs::directory_iterator(g.data.Path()))
    if (entry.is_regular_file() && entry.path().filename().string().find(".tmp") == std::string::npos)
      fs::copy_file(entry.path(), loaded.data.Path() / entry.path().filename(), fs::copy_options::overwrite_existing);
  const SaveRunReport report = loaded.level->object().GetComponent<SaveRoutines>()->LoadNow();
  EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.failed_files);
  EXPECT_GE(loaded.level->PlayerMoney, 1000) << "a save of the killed child, or the first, was loaded";
}

}  // namespace
}  // namespace game::test
