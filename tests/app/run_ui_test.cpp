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

// A tractor driven to the fuel hydrant: the refuel button shows, a click through the console
// fills the tank for the money, and the throttle slider drives the throttle axis.
TEST_F(RunUiTest, DrivingScreenButtonsWorkThroughTheConsole) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 2.5 --state"
                        " --command 'vehicle-spawn Vehicles/Tractor_Mid_2WD 305 330 0'"
                        " --command '@1 vehicle-axes 0 0 0 0 0' --command '@1 vehicle-set 0 fuel 100'"
                        " --command '@2 ui-click buttonRefillFuel' --command '@2 ui-slide ThrottleSlider 1'"
                        " --command '@2 ui-steering tilt'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  const nlohmann::json& state = lines.back();
  const nlohmann::json& tractor = state.at("vehicles").at(0);
  EXPECT_NEAR(tractor.at("fuel").get<double>(), tractor.at("fuel_capacity").get<double>(), 0.5);
  const double money = state.at("money").get<double>();
  EXPECT_LT(money, 25000 - 1990) << "200 fuel units short cost 10 each";
  EXPECT_GT(money, 25000 - 2010);
  EXPECT_EQ(state.at("input_axes").at("Throttle"), 1);
  EXPECT_EQ(state.at("interface").at("steeringMethod"), 1);
  EXPECT_EQ(state.at("interface").at("throttle_slider"), 1);
  bool refuel_listed = false;
  for (const auto& b : state.at("ui_buttons")) refuel_listed |= b.at("name") == "buttonRefillFuel";
  EXPECT_TRUE(refuel_listed) << "still at the hydrant";
  const Result away = Farm("run --data-dir " + dir.string() + " --seconds 1.5"
                           " --command 'vehicle-spawn Vehicles/Tractor_Mid_2WD 200 200 0'"
                           " --command '@1 vehicle-axes 0 0 0 0 0' --command '@1.2 ui-click buttonRefillFuel'");
  EXPECT_NE(away.exit_code, 0) << "away from the fuel the button is hidden";
  EXPECT_NE(away.err.find("buttonRefillFuel"), std::string::npos) << away.err;
}

// Tilt steering and the header through the console: the seated player steers by the device's
// tilt, the header reads the farm's money, the date and the tractor's fuel, and the guidance-line
// button shows while driving.
TEST_F(RunUiTest, TiltSteeringAndTheHeaderThroughTheConsole) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 2 --state"
                        " --command 'vehicle-spawn Vehicles/Tractor_Mid_2WD 330 300 0'"
                        " --command '@1 vehicle-axes 0 0 0 0 0' --command '@1 vehicle-set 0 fuel 150'"
                        " --command '@1 ui-steering tilt' --command '@1.5 ui-tilt -0.5'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  const nlohmann::json& state = lines.back();
  EXPECT_FLOAT_EQ(state.at("input_axes").at("Steering").get<float>(), -0.5f);
  const nlohmann::json& header = state.at("interface").at("header");
  EXPECT_EQ(header.at("header_money_text"), "$25,000");
  EXPECT_EQ(header.at("header_day_text"), "Apr 1");
  EXPECT_EQ(header.at("header_fuel_text"), "50%") << "150 of the mid tractor's 300";
  bool gps = false;
  for (const auto& b : state.at("ui_buttons")) gps |= b.at("name") == "buttonGPS";
  EXPECT_TRUE(gps);
}

// The menu's services page through the console: the tile's button hires the crop duster, and
// --state's interface tells the crop-duster mark and the dealership's money text.
TEST_F(RunUiTest, TheServicesPageThroughTheConsole) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 1.5 --state"
                        " --command '@1 ui-click MenuButton' --command '@1.1 ui-click MenuTabServices'"
                        " --command '@1.2 ui-click CropDusterTile_1'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  const nlohmann::json& state = lines.back();
  const nlohmann::json& ui = state.at("interface");
  EXPECT_TRUE(ui.at("CD_Hired").get<bool>());
  EXPECT_TRUE(state.at("planes").at("crop_duster").at("shown").get<bool>());
  EXPECT_EQ(ui.at("current_money"), ui.at("header").at("header_money_text"));
  EXPECT_LT(state.at("money").get<double>(), 25000 - 1999) << "the fee";
}

}  // namespace
}  // namespace app::test
