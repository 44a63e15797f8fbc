// The settings page through `farm run` as a player works it: opened from the menu's tab, its
// controls moved with ui-slide and ui-click, the result in --state's `settings`, saved with `save`
// and shown again by the next run in the same data folder.
#include <map>
#include <string>
#include <vector>

#include "app/run_fixture.h"

namespace app::test {
namespace {

nlohmann::json State(const std::vector<nlohmann::json>& lines) {
  for (const auto& l : lines)
    if (l.contains("settings") && !l.contains("command")) return l;
  return {};
}

// What a run with the settings page open printed: the widget asked for (null when none) and the
// state at its end.
struct PageRun {
  nlohmann::json widget, state;
};

// The widgets under `tree` by name.
void ByName(const nlohmann::json& tree, std::map<std::string, nlohmann::json>& out) {
  out[tree.at("name").get<std::string>()] = tree;
  if (tree.contains("children"))
    for (const auto& c : tree["children"]) ByName(c, out);
}

class RunSettingsTest : public RunTest {
 protected:
  // A second of the game in the test's data folder with the settings page opened at 0.5 s and
  // `widget` printed with ui-tree at 0.6 s.
  PageRun OpenPage(const std::string& options, const std::string& widget) {
    const Result r = Farm("run --data-dir " + dir.string() + " " + options + " --seconds 1 --state"
                          " --command '@0.5 ui-click MenuButton' --command '@0.5 ui-click MenuTabSettings'"
                          " --command '@0.6 ui-tree " + widget + "'");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    PageRun run;
    const auto lines = JsonLines(r.out);
    for (const auto& l : lines)
      if (l.value("command", "") == "ui-tree") run.widget = l["tree"];
    run.state = State(lines);
    return run;
  }
};

TEST_F(RunSettingsTest, ChosenSavedAndShownAgain) {
  const Result r = Farm("run --data-dir " + dir.string() + " --display 2560x1600 --seconds 1.5 --state"
                        " --command '@0.5 ui-click MenuButton' --command '@0.5 ui-click MenuTabSettings'"
                        " --command '@0.6 ui-slide slider_daySpeed 30' --command '@0.6 ui-slide slider_cropSpeed 1'"
                        " --command '@0.6 ui-slide slider_animal_Speed 3'"
                        " --command '@0.6 ui-slide slider_touchSensitivity 0.5'"
                        " --command '@0.6 ui-click toggle_tiltSteering' --command '@0.6 ui-click toggle_EasyMud'"
                        " --command '@0.6 ui-click toggle_mediumGFX' --command '@0.6 ui-click toggle_lowRES'"
                        " --command '@1 save'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto state = State(JsonLines(r.out));
  ASSERT_FALSE(state.is_null()) << r.out;
  const auto& s = state.at("settings");
  EXPECT_EQ(s["daySpeed"], 30);
  EXPECT_EQ(s["level_daySpeed"], 30);
  EXPECT_EQ(s["cropSpeed"], 1);
  EXPECT_EQ(s["cropSpeed_factor"], 0.75);
  EXPECT_EQ(s["animalSpeed"], 3);
  EXPECT_EQ(s["animalSpeed_factor"], 1.25);
  EXPECT_EQ(s["touchSensitivity"], 0.5);
  EXPECT_EQ(s["touch_pads"], nlohmann::json::parse("[0.5, 0.5]"));
  EXPECT_EQ(s["steeringMethod"], 1);
  EXPECT_TRUE(s["easy_mud"].get<bool>());
  EXPECT_EQ(s["qualityLevel"], 1);
  EXPECT_EQ(s["resolutionLevel"], 0);
  EXPECT_FALSE(s["highest_quality"].get<bool>());
  EXPECT_EQ(s["display"]["quality_level"], 1);
  EXPECT_EQ(s["display"]["resolution"], nlohmann::json::parse("[1152, 720]"));
  EXPECT_NEAR(s["foliage"]["update_time"].get<double>(), 0.1, 1e-6);
  EXPECT_EQ(s["foliage"]["view_distance"], 175);

  // The next run loads the file: the page shows what was saved; the speeds not kept start again.
  const PageRun again = OpenPage("--display 2560x1600", "settings_panel");
  const nlohmann::json& tree = again.widget;
  ASSERT_FALSE(tree.is_null());
  EXPECT_TRUE(tree["active"].get<bool>());
  std::map<std::string, nlohmann::json> w;
  ByName(tree, w);
  EXPECT_EQ(w.at("slider_daySpeed")["value"], 30);
  EXPECT_EQ(w.at("slider_cropSpeed")["value"], 2);
  EXPECT_EQ(w.at("slider_touchSensitivity")["value"], 0.5);
  EXPECT_TRUE(w.at("toggle_tiltSteering")["on"].get<bool>());
  EXPECT_FALSE(w.at("toggle_SliderSteering")["on"].get<bool>());
  EXPECT_TRUE(w.at("toggle_EasyMud")["on"].get<bool>());
  EXPECT_TRUE(w.at("toggle_mediumGFX")["on"].get<bool>());
  EXPECT_FALSE(w.at("toggle_highGFX")["on"].get<bool>());
  EXPECT_TRUE(w.at("toggle_lowRES")["on"].get<bool>());
  EXPECT_FALSE(w.at("toggle_highRES")["on"].get<bool>());
  const nlohmann::json& loaded = again.state.at("settings");
  EXPECT_EQ(loaded["daySpeed"], 30);
  EXPECT_EQ(loaded["cropSpeed_factor"], 1);
  EXPECT_EQ(loaded["qualityLevel"], 1);
  // Shown, not applied: the panel keeps the start-up's native size and quality.
  EXPECT_EQ(loaded["display"]["resolution"], nlohmann::json::parse("[2560, 1600]"));
  EXPECT_EQ(loaded["display"]["quality_level"], 2);
}

TEST_F(RunSettingsTest, TheDaySpeedGivenOnTheCommandLineWins) {
  const Result first = Farm("run --data-dir " + dir.string() + " --seconds 1 --day-speed 20 --command '@0.5 save'");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const PageRun forced = OpenPage("--day-speed 7", "slider_daySpeed");
  EXPECT_EQ(forced.widget.value("value", -1.0), 7);
  EXPECT_EQ(forced.state.at("settings")["daySpeed"], 7);
  EXPECT_EQ(forced.state.at("settings")["level_daySpeed"], 7);
  // Without it the saved day speed is the game's.
  const PageRun saved = OpenPage("", "slider_daySpeed");
  EXPECT_EQ(saved.widget.value("value", -1.0), 20);
  EXPECT_EQ(saved.state.at("settings")["daySpeed"], 20);
}

TEST_F(RunSettingsTest, TheSteeringCommandMovesThePagesToggles) {
  const PageRun run = OpenPage("--command '@0.2 ui-steering tilt'", "toggle_tiltSteering");
  EXPECT_TRUE(run.widget.value("on", false));
  EXPECT_EQ(run.state.at("settings")["steeringMethod"], 1);
}

}  // namespace
}  // namespace app::test
