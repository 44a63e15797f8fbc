// The interface's console commands through `farm run`: the tree is laid out for the display size
// given, and a command on a widget that is not there fails the run.
#include "app/run_fixture.h"

namespace app::test {
namespace {

class RunUiTest : public RunTest {};

TEST_F(RunUiTest, TreeIsLaidOutForTheDisplay) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 0.1 --display 2560x1440 --state"
                        " --command ui-tree --command 'ui-touch 0 10 10 down'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  bool tree_seen = false, touch_seen = false, buttons_seen = false;
  for (const auto& line : JsonLines(r.out)) {
    if (line.value("command", "") == "ui-tree") {
      tree_seen = true;
      EXPECT_EQ(line["tree"]["rect"], nlohmann::json({0, 0, 2560, 1440}));
    }
    if (line.value("command", "") == "ui-touch") {
      touch_seen = true;
      EXPECT_EQ(line["pressed"], "");
    }
    if (line.contains("ui_buttons")) buttons_seen = true;
  }
  EXPECT_TRUE(tree_seen);
  EXPECT_TRUE(touch_seen);
  EXPECT_TRUE(buttons_seen);
}

TEST_F(RunUiTest, CommandsOnMissingWidgetsFail) {
  for (const char* command : {"ui-click Nobody", "ui-slide Nobody 1", "ui-tree Nobody"}) {
    const Result r = Farm("run --data-dir " + dir.string() + " --seconds 0.1 --command '" + command + "'");
    EXPECT_NE(r.exit_code, 0) << command;
    EXPECT_NE(r.err.find("Nobody"), std::string::npos) << command << ": " << r.err;
  }
}

}  // namespace
}  // namespace app::test
