// The menu's pages through `farm run`, worked with ui-click as a player would: the field map's
// picture with the markers of a known fleet, selling and towing home, the market chart after a
// few changes between day and night, and the weather page.
#include <optional>

#include "app/run_fixture.h"
#include "platform/storage/storage.h"
#include "support/png_decode.h"

namespace app::test {
namespace {

// The last line printed by `command`, or null.
nlohmann::json Last(const std::vector<nlohmann::json>& lines, const std::string& command) {
  nlohmann::json found;
  // The loop runs to the end so that a later match replaces an earlier one. The empty default lets
  // lines with no command key, such as the state, pass by unmatched.
  for (const auto& l : lines)
    if (l.value("command", "") == command) found = l;
  return found;
}

// Picks the --state line by shape: it has money and, unlike the replies to console commands, no
// command key. If there is none the result is a null json, and the callers' state.at(...) then
// throws and fails the test.
nlohmann::json State(const std::vector<nlohmann::json>& lines) {
  for (const auto& l : lines)
    if (l.contains("money") && !l.contains("command")) return l;
  return {};
}

// The colour at world metres (x, z) of quadrant 0's picture: north up.
std::array<int, 4> MapPixel(const test_support::Decoded& d, int x, int z) {
  // Row 0 of the picture is the north edge, z = 511, and a pixel takes four bytes. For (40, 262)
  // that is row 249, pixel 249 * 512 + 40 = 127528, byte 510112. Both x and z must lie in 0 to
  // 511, as nothing here checks them.
  const std::size_t i = (static_cast<std::size_t>(511 - z) * 512 + static_cast<std::size_t>(x)) * 4;
  return {d.rows[i], d.rows[i + 1], d.rows[i + 2], d.rows[i + 3]};
}

class RunUiPanelsTest : public RunTest {};

TEST_F(RunUiPanelsTest, TheEquipmentMapOfAKnownFleet) {
  const std::string picture = (dir / "map.png").string();
  // The times set the order: the machines spawn at 0.5, the menu opens at 1, the picture is taken
  // at 1.5 and only then, at 1.6, is the drive button clicked. The picture therefore shows the
  // fleet before the player is seated, while the state shows it after.
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 2 --state"
                        " --command '@0.5 vehicle-spawn Vehicles/Tractor_Mid_2WD 40 262 0'"
                        " --command '@0.5 implement-spawn Implements/Mower_3pt 120 200 0'"
                        " --command '@0.5 vehicle-spawn Vehicles/Tractor_Mid_2WD 700 300 0'"
                        " --command '@1 ui-click MenuButton' --command '@1 ui-click MenuTabEquipment'"
                        " --command '@1.5 ui-picture " + picture + "'"
                        " --command '@1.6 ui-click MapEquipmentDriveButton'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  const auto shot = Last(lines, "ui-picture");
  ASSERT_FALSE(shot.is_null()) << r.out;
  EXPECT_EQ(shot["quadrant"], 0) << "the first machine's quadrant";
  const auto bytes = engine::storage::ReadFile(picture);
  ASSERT_TRUE(bytes);
  const test_support::Decoded d = test_support::Decode(*bytes);
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(d.width, 512);
  ASSERT_EQ(d.height, 512);
  // Vehicles are drawn white and implements orange, both fully opaque.
  const std::array<int, 4> white{255, 255, 255, 255}, orange{255, 140, 0, 255};
  EXPECT_EQ(MapPixel(d, 40, 262), white) << "the tractor";
  EXPECT_EQ(MapPixel(d, 120, 200), orange) << "the mower";
  EXPECT_NE(MapPixel(d, 60, 262), white) << "nothing between them";
  // x = 700 lies past the 512 m width of quadrant 0. A marker wrapped into the picture instead of
  // left out would land at 700 - 512 = 188, so that is the pixel to look at.
  EXPECT_NE(MapPixel(d, 700 - 512, 300), white) << "the other tractor is in quadrant 1";

  const auto state = State(lines);
  const auto& menu = state.at("menu");
  EXPECT_TRUE(menu["open"].get<bool>());
  EXPECT_EQ(menu["tab"], 1);
  EXPECT_EQ(menu["map"]["quadrant"], 0);
  // Two vehicles exist, but the marker lists hold just those in the quadrant shown.
  EXPECT_EQ(menu["map"]["vehicle_markers"].size(), 1u);
  EXPECT_EQ(menu["map"]["implement_markers"].size(), 1u);
  // The drive button seated the player in the selected machine, the first.
  EXPECT_TRUE(state["vehicles"][0]["driving"].get<bool>());
  EXPECT_FALSE(state["vehicles"][1]["driving"].get<bool>());
}

TEST_F(RunUiPanelsTest, TheFieldsTabPaintsTheOverlay) {
  const std::string picture = (dir / "fields.png").string();
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 1.5 --state"
                        " --command '@0.5 ui-click MenuButton' --command '@0.5 ui-click MenuTabFields'"
                        " --command '@0.6 ui-click MapFieldTypeMoisture'"
                        " --command '@1 ui-picture " + picture + " texture'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  const auto shot = Last(lines, "ui-picture");
  ASSERT_FALSE(shot.is_null()) << r.out;
  EXPECT_GT(shot["painted_pixels"].get<int>(), 1000) << "quadrant 0 holds farmland";
  EXPECT_LT(shot["painted_pixels"].get<int>(), 512 * 512) << "and ground that is not";
  const auto state = State(lines);
  const auto& map = state.at("menu").at("map");
  EXPECT_EQ(map["field_type"], 3);
  EXPECT_EQ(map["legend"], "CropMoistureLegend");
  // A new game's bare fields are at moisture 40: full blue.
  const auto bytes = engine::storage::ReadFile(picture);
  ASSERT_TRUE(bytes);
  const test_support::Decoded d = test_support::Decode(*bytes);
  ASSERT_TRUE(d.ok);
  int blue = 0, other = 0;
  for (std::size_t i = 0; i + 3 < d.rows.size(); i += 4) {
    // Alpha 0 marks a pixel the overlay left unpainted, so it counts as neither blue nor other.
    if (d.rows[i + 3] == 0) continue;
    (d.rows[i] == 0 && d.rows[i + 1] == 0 && d.rows[i + 2] == 255 ? blue : other)++;
  }
  // Ties the decoded file to the command's own count; with other at 0, the whole painted area is
  // blue.
  EXPECT_EQ(blue, shot["painted_pixels"].get<int>());
  EXPECT_EQ(other, 0);
}

TEST_F(RunUiPanelsTest, SellingAndTowingHomeThroughClicks) {
  // Tractor 0 pulls the mower; tractor 1 stands far off in quadrant 3.
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 3 --state"
                        " --command '@0.5 vehicle-spawn Vehicles/Tractor_Mid_2WD 11 262 0'"
                        " --command '@0.5 implement-spawn Implements/Mower_3pt 11 259.4 0'"
                        " --command '@0.5 vehicle-spawn Vehicles/Tractor_Mid_2WD 900 900 0'"
                        " --command '@1 hitch 0'"
                        " --command '@1.5 ui-click MenuButton' --command '@1.5 ui-click MenuTabEquipment'"
                        " --command '@1.6 ui-tree MapEquipmentSellPrice'"
                        " --command '@1.7 ui-click MapEquipmentSellButton'"
                        " --command '@2 ui-click MapEquipmentTowButton'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  const auto hitched = Last(lines, "hitch");
  // Without a hitch here, the last check, that the mower hangs on nothing, would pass without
  // proving anything.
  ASSERT_TRUE(hitched.value("hitched", false)) << hitched;
  const auto price_line = Last(lines, "ui-tree");
  std::string price = price_line["tree"]["text"].get<std::string>();
  ASSERT_EQ(price.front(), '$') << price;
  // std::stod stops at a comma, so "12,345" would be read as 12.
  std::erase(price, ',');
  const double paid = std::stod(price.substr(1));
  EXPECT_GT(paid, 0);

  const auto state = State(lines);
  // A sale at 10,000, for example, must leave 25000 + 10000 - 250 = 34750. The margin of 1 leaves
  // room for cents the price text may not show.
  EXPECT_NEAR(state["money"].get<double>(), 25000 + paid - 250, 1.0) << "sold, then towed for 250";
  EXPECT_EQ(state["level_vehicles"], 1);
  const auto& vehicles = state.at("vehicles");
  // Stops the test before vehicles[0] is read from a list that might be empty.
  ASSERT_EQ(vehicles.size(), 1u);
  const auto& p = vehicles[0]["position"];
  // The tractor left at 900, 900 stands on the home lot now.
  EXPECT_NEAR(p[0].get<double>(), 270, 1.0);
  EXPECT_NEAR(p[2].get<double>(), 345, 1.0);
  const auto& mower = state.at("implements").at(0);
  EXPECT_TRUE(mower["hitched_to"].is_null()) << "the sale released what hung on the tractor: " << mower;
}

TEST_F(RunUiPanelsTest, TheMarketChartAfterAFewDaysAndNights) {
  // The fixed seed makes the price walk repeatable. The three commands at 3 s open the page and
  // then read the chart.
  const Result r = Farm("run --data-dir " + dir.string() + " --seed 7 --day-speed 3000 --fps 10 --seconds 3 --state"
                        " --command '@3 ui-click MenuButton' --command '@3 ui-click MenuTabMarket'"
                        " --command '@3 ui-tree market_chart'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  const auto chart = Last(lines, "ui-tree");
  ASSERT_FALSE(chart.is_null()) << r.out;
  const auto state = State(lines);
  const auto& elevator = state.at("elevator");
  std::map<std::string, nlohmann::json> series;
  for (const auto& s : chart["tree"]["children"]) series[s["name"].get<std::string>()] = s["series"];
  // The state is taken one frame after the chart; the changes between day and night in that
  // frame moved every history on by as many entries, which `shift` allows for.
  const auto& corn_history = elevator.at("corn").at("history");
  const auto& corn_points = series.at("corn_series");
  // 72 points come from the stored history, oldest first, and the 73rd is the current price.
  ASSERT_EQ(corn_points.size(), 73u);
  int shift = 0;
  while (shift < 4 && corn_points[71].get<float>() != corn_history[1 + shift].get<float>()) ++shift;
  ASSERT_LT(shift, 4) << "the chart's last stored entry is in the history";
  // An ASSERT in this lambda leaves only the lambda, so the remaining commodities are still
  // checked.
  const auto check = [&](const char* commodity, const nlohmann::json& market, const nlohmann::json& points) {
    const auto& history = market.at("history");
    ASSERT_EQ(points.size(), 73u) << commodity;
    // The chart runs oldest to newest and the history newest to oldest. With shift 0, point 71 is
    // history[1]; with shift 1 it is history[2]. Starting at k = shift keeps the index at 72 or
    // below: with shift 1, point 0 would need history[73].
    for (int k = shift; k < 72; ++k)
      ASSERT_FLOAT_EQ(points[k].get<float>(), history[72 - k + shift].get<float>()) << commodity << " " << k;
    // After a shift, history[0] is newer than the chart, so its last point can no longer be worked
    // out from the state.
    if (shift == 0) {
      EXPECT_FLOAT_EQ(points[72].get<float>(), history[0].get<float>() * market["qty_multiplier"].get<float>())
          << commodity;
    }
  };
  int moved = 0;
  for (const char* commodity : {"corn", "soybeans", "wheat", "barley", "milk", "feed"}) {
    const auto& points = series.at(std::string(commodity) + "_series");
    check(commodity, elevator.at(commodity), points);
    // A flat history would match at shift 0 whatever the order of the points, so at least one
    // commodity must differ between its two latest stored entries.
    if (points[70] != points[71]) ++moved;
  }
  EXPECT_GT(moved, 0) << "the walk moved the recent entries";
  // These names are written out because "bales" goes with "bale_series", which the suffix rule
  // above would miss.
  for (const auto& [commodity, name] : std::map<std::string, std::string>{
           {"beef", "beef_series"}, {"pigs", "pigs_series"}, {"bales", "bale_series"}})
    check(commodity.c_str(), state.at("yard").at("markets").at(commodity), series.at(name));
}

TEST_F(RunUiPanelsTest, TheWeatherPageNamesThreeDays) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 1 --state"
                        " --command '@0.5 ui-click MenuButton' --command '@0.5 ui-click MenuTabWeather'"
                        " --command '@0.6 ui-tree WeatherPanel'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  const auto page = Last(lines, "ui-tree");
  ASSERT_FALSE(page.is_null()) << r.out;
  std::map<std::string, nlohmann::json> w;
  for (const auto& c : page["tree"]["children"]) w[c["name"].get<std::string>()] = c;
  const auto state = State(lines);
  // A new game begins on the first day of April (month 2).
  EXPECT_EQ(state["month"], 2);
  EXPECT_EQ(w.at("weather_day1_text")["text"], "Apr " + std::to_string(state["day"].get<int>()));
  // rfind with position 0 can match only at the start, so this tests for the prefix and leaves the
  // kind of weather open.
  for (const char* name : {"weather_day1_sprite1", "weather_day1_sprite2", "weather_day2_sprite1",
                           "weather_day2_sprite2", "weather_day3_sprite1", "weather_day3_sprite2"})
    EXPECT_EQ(w.at(name)["image"].get<std::string>().rfind("weather_", 0), 0u) << name;
  EXPECT_NE(w.at("moisture_condition_text")["text"].get<std::string>().find("Ground Moisture: "), std::string::npos);
}

}  // namespace
}  // namespace app::test
