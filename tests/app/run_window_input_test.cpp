// The window's devices through `farm run`, standing in for them on the console: keys work the
// interface's operations, and a left click at a button's place on the screen fires it while a
// right press there does not start the look; the controller's left bumper hands the stick from
// the cameras to the loader.
#include "app/run_fixture.h"

namespace app::test {
namespace {

// On a 1280 × 720 display the menu button (120 × 44, its centre 70 px from the right and 30 px
// from the top) is at window pixel (1210, 30).
TEST_F(RunTest, KeysAndClicksReachTheInterface) {
  const Result r = Farm("run --data-dir " + dir.string() + " --display 1280x720 --seconds 3 --state"
                        " --command 'vehicle-spawn Vehicles/Tractor_Mid_2WD 305 330 0'"
                        " --command 'implement-spawn Implements/Mower_3pt 305 327.4 0'"
                        " --command '@1 vehicle-axes 0 0 0 0 0'"
                        " --command '@1.5 input-key f down' --command '@1.6 input-key f up'"
                        " --command '@1.7 input-key r down' --command '@1.8 input-key r up'"
                        " --command '@2 input-button right 1210 30 down' --command '@2 input-button right 1210 30 up'"
                        " --command '@2.1 input-button right 640 100 down' --command '@2.2 input-button right 640 100 up'"
                        " --command '@2.5 input-button left 1210 30 down' --command '@2.6 input-button left 1210 30 up'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  std::vector<nlohmann::json> presses;
  for (const auto& line : lines)
    if (line.value("command", "") == "input-button" && line.at("down") == true) presses.push_back(line);
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_FALSE(presses[0].at("looking")) << "a right press on the menu button does not look";
  EXPECT_TRUE(presses[1].at("looking")) << "one on the view does";
  EXPECT_EQ(presses[2].at("pressed"), "MenuButton");

  const nlohmann::json& state = lines.back();
  EXPECT_EQ(state.at("implements").at(0).at("hitched_to"), 0) << "F hitched the mower";
  EXPECT_TRUE(state.at("interface").at("highrange")) << "R toggled the road range";
  EXPECT_TRUE(state.at("menu").at("open")) << "the click opened the menu";
  EXPECT_FALSE(state.at("interface").at("using_controller")) << "a left click brings the touch controls back";
}

// The controller's left bumper held while driving: the gamepad is the input, and the follow and cab
// cameras leave the right stick to the loader.
TEST_F(RunTest, TheLeftBumperTakesTheCamerasOffTheStick) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 2.5 --state"
                        " --command 'vehicle-spawn Vehicles/Tractor_Mid_2WD 305 330 0'"
                        " --command '@1 vehicle-axes 0 0 0 0 0'"
                        " --command '@1.5 input-pad left_shoulder 1'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  const nlohmann::json& state = lines.back();
  EXPECT_TRUE(state.at("interface").at("using_controller"));
  EXPECT_FALSE(state.at("view").at("follow").at("enabled"));
  EXPECT_FALSE(state.at("driving").at("cab_look"));
}

// Seated in the tractor's cab, each press of the gamepad's d-pad left swaps the cab and the follow
// views; the switcher's pair in --state says which of the two shows.
TEST_F(RunTest, TheDpadLeftSwapsTheCabAndTheFollowViews) {
  struct Case {
    int presses;
    const char* view;
  };
  for (const Case& c : {Case{0, "cab"}, Case{1, "follow"}, Case{2, "cab"}}) {
    SCOPED_TRACE(c.presses);
    std::string presses;
    for (int i = 0; i < c.presses; ++i) {
      const double at = 1.5 + 0.4 * i;
      presses += " --command '@" + std::to_string(at) + " input-pad dpad_left 1' --command '@" +
                 std::to_string(at + 0.2) + " input-pad dpad_left 0'";
    }
    const Result r = Farm("run --data-dir " + dir.string() + " --seconds 3 --state"
                          " --command 'vehicle-spawn Vehicles/Tractor_Mid_2WD 305 330 0'"
                          " --command '@1 vehicle-axes 0 0 0 0 0'" + presses);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const nlohmann::json view = JsonLines(r.out).back().at("view");
    EXPECT_EQ(view.at("camera"), c.view);
    const bool cab = std::string(c.view) == "cab";
    EXPECT_EQ(view.at("switcher").at("external").at("camera"), "ExternalCamera");
    EXPECT_EQ(view.at("switcher").at("external").at("active"), !cab);
    EXPECT_EQ(view.at("switcher").at("interior").at("active"), cab);
  }
}

}  // namespace
}  // namespace app::test
