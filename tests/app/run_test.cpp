// `farm run`: the headless runner's exit codes, messages and state output.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_fixture.h"

namespace {
using namespace app::test;

// Stdout carries the state and nothing else, which lets a script pipe it straight into a JSON
// parser.
TEST_F(RunTest, PrintsTheStateAsOneJsonObject) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 5 --state --seed 7");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json state = nlohmann::json::parse(r.out);  // throws on anything else on stdout
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state.at("scene").get<std::string>(), "Game");
  // 5 s of the game after its load, which ends half a second after the frame in which its scene
  // started, at the default 30 fps; the start-up scenes before it take a little over 1.2 s.
  EXPECT_NEAR(state.at("level_time").get<double>(), 5.0 + 0.5 + 1.0 / 30, 1e-3);
  const double time = state.at("time").get<double>();
  // `time` runs from the start of the process and `level_time` from the start of the game scene,
  // so their difference is what the start-up scenes took.
  EXPECT_GT(time - state.at("level_time").get<double>(), 1.2);
  EXPECT_LT(time - state.at("level_time").get<double>(), 2.0);
  // At 30 fps a frame adds 1/30 s, so time times 30 is the frame count: 6.8 s would be 204 frames.
  // Rounding takes up the floating-point error.
  EXPECT_EQ(state.at("frame_count").get<long long>(), std::llround(time * 30));
  // Fixed steps are 0.02 s long and do not line up with the frames, so the count may be off by
  // one: 6.8 s would be about 340 steps.
  EXPECT_NEAR(state.at("fixed_step_count").get<double>(), time / 0.02, 1.0);
  EXPECT_EQ(state.at("seed").get<unsigned long long>(), 7u);
}

// At 1 fps a frame lasts a whole second, which makes the rounding up to full frames visible in the
// times.
TEST_F(RunTest, FrameRateAndNoStateFlag) {
  Result r = Farm("run --data-dir " + dir.string() + " --seconds 2 --fps 1 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json state = nlohmann::json::parse(r.out);
  // The load's half-second wait can only end on a frame, so here it costs a full second: 1 for the
  // start-up frame, 1 for the load and 2 asked for make 4.
  EXPECT_NEAR(state.at("level_time").get<double>(), 4.0, 1e-3) << "the start-up frame, the load's and 2 s";
  EXPECT_NEAR(state.at("time").get<double>(), static_cast<double>(state.at("frame_count").get<long long>()), 1e-3)
      << "slow frames keep their full game time";

  r = Farm("run --data-dir " + dir.string() + " --seconds 1");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Without --state and without commands a successful run prints nothing on stdout.
  EXPECT_EQ(r.out, "");
}

// Two runs of one new game at different day speeds: a short one that ends in June, for the values
// of a known month, and a long one that passes the turn of the year.
TEST_F(RunTest, ANewGameRunsItsClockCalendarAndWeather) {
  // 60 s at day speed 300 come to 18,000, which is about five game days, so a game day takes 3,600
  // at day speed 1.
  Result r = Farm("run --data-dir " + dir.string() + " --seconds 60 --day-speed 300 --display 2560x1600 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  nlohmann::json state = nlohmann::json::parse(r.out);
  EXPECT_EQ(state.at("money").get<double>(), 25000);
  EXPECT_EQ(state.at("daySpeed").get<double>(), 300);
  EXPECT_EQ(state.at("year").get<int>(), 1);
  EXPECT_EQ(state.at("month").get<int>(), 4) << "five game days on from April";
  EXPECT_EQ(state.at("month_name").get<std::string>(), "June");
  const int day = state.at("day").get<int>();
  // The time the load takes moves the end of the run a little, so either day is accepted.
  EXPECT_TRUE(day == 1 || day == 2);
  const double hour = state.at("hour").get<double>();
  EXPECT_GE(hour, 0);
  EXPECT_LT(hour, 24);
  // The weather comes from a rolled forecast, so the test accepts a set of codes here and ranges
  // for the moistures below instead of exact values.
  const int weather = state.at("weather").get<int>();
  EXPECT_TRUE(weather == 1 || weather == 2 || weather == 3 || weather == 4 || weather == 7 || weather == 8 ||
              weather == 11)
      << weather;
  EXPECT_EQ(state.at("temperature").get<int>(), 70) << "June's temperature";
  const double moisture = state.at("globalMoisture").get<double>();
  EXPECT_GE(moisture, 0);
  EXPECT_LE(moisture, 100);
  const double crop = state.at("globalCropMoisture").get<double>();
  EXPECT_GE(crop, 15);
  EXPECT_LE(crop, 40);
  EXPECT_FALSE(state.at("is_winter").get<bool>());
  EXPECT_EQ(state.at("shader_snow_level").get<double>(), 0);
  // The renderer's globals carry the level's snow and dead-vegetation levels.
  EXPECT_EQ(state.at("shader_globals").at("_SnowLevel"), state.at("shader_snow_level"));
  // Compared with the state's own value, not a number, so this holds whatever the season makes of
  // it.
  EXPECT_EQ(state.at("shader_globals").at("_DeadLevel"), state.at("shader_dead_level"));
  EXPECT_TRUE(state.at("messages").is_array());
  EXPECT_EQ(state.at("screen"), nlohmann::json::array({2560, 1600}));
  // The game's log goes to stderr, which is why the season change is looked for there and stdout
  // can still be parsed as JSON.
  EXPECT_NE(r.err.find("Changing Season To Summer!"), std::string::npos);

  // Past the end of February the year turns over and the new year's forecast is rolled.
  r = Farm("run --data-dir " + dir.string() + " --seconds 30 --day-speed 3000 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  state = nlohmann::json::parse(r.out);
  EXPECT_EQ(state.at("year").get<int>(), 2);
  EXPECT_NE(r.err.find("Generating Forecast"), std::string::npos);
}

// The day speed holds from the game scene's first frame: at 0 neither the clock nor the ground
// moisture ever moves from a new game's 8:00 and 0.
TEST_F(RunTest, DaySpeedZeroStopsTheClockFromTheFirstFrame) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 2 --day-speed 0 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json state = nlohmann::json::parse(r.out);
  EXPECT_EQ(state.at("daySpeed").get<double>(), 0);
  // Exact equality is right here: a stopped clock adds nothing, so no rounding error can build up.
  EXPECT_EQ(state.at("hour").get<double>(), 8);
  EXPECT_EQ(state.at("globalMoisture").get<double>(), 0);
}

// Three runs, each a step further than the last: no folder, a folder without main.assets, then a
// folder that has it. The first two must stop with the path at fault on stderr and exit code 1.
TEST_F(RunTest, MissingGameDataStopsWithItsPath) {
  const auto assets = dir / "assets";
  Result r = Farm("run --data-dir " + dir.string() + " --assets-dir " + assets.string() + " --seconds 5 --state");
  EXPECT_EQ(r.exit_code, 1);
  // Even with --state asked for, a run that could not start prints no state.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("farm: Game data folder is not available: " + assets.string()), std::string::npos) << r.err;

  std::filesystem::create_directories(assets);
  r = Farm("run --data-dir " + dir.string() + " --assets-dir " + assets.string() + " --seconds 5 --state");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find((assets / "main.assets").string() + " NOT AVAILABLE"), std::string::npos) << r.err;

  // The unnamed stream closes at the end of the statement, so the line is on disk before the next
  // process looks for the file.
  std::ofstream(assets / "main.assets") << "farm game data 1\n";
  r = Farm("run --data-dir " + dir.string() + " --assets-dir " + assets.string() + " --seconds 1 --state");
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

// Covers values that do not parse, that parse but lie out of range, an option without its value
// and an unknown option.
TEST_F(RunTest, BadArgumentsExitNonZeroWithOneLine) {
  for (const char* args : {"run --seconds -1", "run --seconds nan", "run --fps 0", "run --fps abc",
                           "run --seed -3", "run --bogus", "run --seconds", "run --display 1920",
                           "run --display 0x1080", "run --display 1920x-5", "run --display axb",
                           "run --day-speed -1", "run --day-speed inf", "run --day-speed 1e9"}) {
    const Result r = Farm(args);
    EXPECT_NE(r.exit_code, 0) << args;
    EXPECT_EQ(r.out, "") << args;
    // Needed before the line count below: on an empty string find returns npos and size() - 1
    // wraps round to the same value, so the comparison would pass.
    ASSERT_FALSE(r.err.empty()) << args;
    // The first newline must also be the last character, which means one line, properly ended.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << ": " << r.err;
  }
}

// Commands come from both a script file and the command line in one run, and are carried out by
// their times. Stdout then holds four lines from the script, the count at 0.7 s and the state, in
// that order.
TEST_F(RunTest, ConsoleWorksAFieldAndTheStateCountsItsCrops) {
  {
    std::ofstream script(dir / "work.txt");
    // A `#` starts a comment, on a line of its own or after a command. Such lines print nothing,
    // so they do not count among the six lines below.
    script << "# tile 1 is owned and sown with wheat\n"
              "field-counts 1\n"
              "@0.5 field-action 1 cultivate none 10 10 30 20 90\n"
              "@0.5 field-cells 1 angle 10 10 10 11\n"
              "@0.6 field-action 4 cultivate none 10 10 30 20   # not owned: refused\n";
  }
  const Result r = Farm("run --data-dir " + dir.string() + " --script " + (dir / "work.txt").string() +
                        " --command \"@0.7 field-counts 1\" --state");
  // The action on tile 4, which is not owned, is refused without failing the run: exit code 0
  // covers commands that were carried out and answered no.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  const int wheat_before = lines[0].at("crops").at("wheat").get<int>();
  EXPECT_EQ(lines[1].at("amount").get<double>(), 0);
  // Bounds are inclusive, so 10 10 10 11 covers two cells. Both read back the 90 given as the last
  // argument of the cultivate action.
  EXPECT_EQ(lines[2].at("rows"), nlohmann::json::parse("[[90, 90]]"));
  const int wheat_after = lines[4].at("crops").at("wheat").get<int>();
  // Both ends count on each side: 30 - 10 + 1 = 21 and 20 - 10 + 1 = 11, so 231 wheat cells must
  // be gone.
  EXPECT_EQ(wheat_before - wheat_after, 21 * 11);  // cells 10..30 by 10..20, all wheat
  const nlohmann::json& fields = lines[5].at("fields");
  ASSERT_EQ(fields.size(), 16u);
  EXPECT_TRUE(fields[1].at("owned").get<bool>());
  EXPECT_FALSE(fields[4].at("owned").get<bool>());
  // Nothing changes the field after 0.7 s, so the state must give the same count as the last
  // command.
  EXPECT_EQ(fields[1].at("crops").at("wheat").get<int>(), wheat_after);
  EXPECT_GT(lines[5].at("time").get<double>(), 0.69);
}

// A fast year's first months: the crops' stages and yields in the state, and the field textures
// as pictures.
TEST_F(RunTest, TheStateShowsTheCropsGrowingAndTheTexturesArePictures) {
  const auto tile_png = dir / "tile1.png", map_png = dir / "map.png";
  // The pictures are taken at 9 s into a 10 s run, one of a single tile from its cells and one of
  // the whole map, and the state follows as the third line.
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 10 --day-speed 1000 --state --command \"@9 field-texture 1 " +
                        tile_png.string() + " cells\" --command \"@9 field-texture map " + map_png.string() + " raw\"");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].at("size").get<int>(), 256);
  EXPECT_EQ(lines[0].at("source").get<std::string>(), "cells");
  EXPECT_EQ(lines[1].at("size").get<int>(), 1024);
  // The sizes agree with each other: sixteen tiles of 256 laid out four by four make a map 1024
  // wide.
  EXPECT_EQ(lines[1].at("tiles").get<int>(), 16);
  for (const auto& png : {tile_png, map_png}) {
    const std::string bytes = ReadAll(png);
    // A PNG file opens with an eight-byte signature, so anything this short holds no picture; the
    // check also keeps substr from throwing on an empty file.
    ASSERT_GT(bytes.size(), 8u) << png;
    // The first byte of the signature is not a letter; the three after it spell PNG.
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << png;
  }
  // Tile 1 starts sown with wheat at 16,200 of growth (stage 1) and grows on to stage 2 by July.
  const nlohmann::json& tile = lines[2].at("fields").at(1);
  // `stages` maps a stage, as a string key, to the number of cells in it. The loop adds them up,
  // and the total has to match the crop count, so a cell missing from the stages would show.
  const nlohmann::json& wheat = tile.at("stages").at("wheat");
  int wheat_cells = 0;
  for (const auto& [stage, n] : wheat.items()) {
    EXPECT_TRUE(stage == "1" || stage == "2") << stage;
    wheat_cells += n.get<int>();
  }
  EXPECT_EQ(wheat_cells, tile.at("crops").at("wheat").get<int>());
  EXPECT_TRUE(wheat.contains("2")) << wheat;
  const double mean_yield = tile.at("mean_yield").get<double>();
  EXPECT_GE(mean_yield, 0);
  EXPECT_LE(mean_yield, 150);
  // The mean is null, not 0, where there is nothing to average, so a reader can tell a bare tile
  // from a poor crop.
  EXPECT_TRUE(lines[2].at("fields").at(5).at("mean_yield").is_null()) << "the farmyard has no crops";
}

// Two kinds of failure with their own exit codes: 2 when the command line is refused and the game
// does not start, 1 when a command fails while the game runs.
TEST_F(RunTest, MalformedConsoleCommandsAreRefused) {
  // Unknown names and bad times stop the run before it starts; bad arguments fail the run.
  for (const char* command : {"no-such-command 1", "@x field-counts 1", "@-1 field-counts 1", "@2"}) {
    const Result r = Farm(std::string("run --seconds 1 --command \"") + command + "\"");
    EXPECT_EQ(r.exit_code, 2) << command;
    EXPECT_EQ(r.out, "") << command;
  }
  // Each command gets a process of its own with no machine spawned, so those that name vehicle 0
  // have nothing to act on. The spawn positions run from far outside the ground to half a unit
  // past an edge, such as 1024.5 and -0.5.
  for (const char* command : {"field-counts 99", "field-action 1 dig none 0 0 1 1", "field-action 1 cultivate none 0 0 x 1",
                              "field-cells 1 colour 0 0 1 1", "field-action 1 plant corn 0 0 1 1 0 5",
                              "vehicle-spawn Vehicles/Rocket 0 0", "vehicle-spawn Bale 0 0", "vehicle-hold 0 5 1 0 0",
                              "vehicle-spawn Vehicles/Truck 10", "vehicle-hold x 5 1 0 0",
                              "vehicle-spawn Vehicles/Truck -5000 100", "vehicle-spawn Vehicles/Truck 100 1e30",
                              "vehicle-spawn Vehicles/Truck 1024.5 500", "vehicle-spawn Vehicles/Truck 500 -0.5",
                              "field-texture 1", "field-texture 99 x.png", "field-texture 1 x.png paint",
                              "vehicle-axes 0 1 1 0 0", "vehicle-set 0 fuel 5", "vehicle-set 0 oil 1",
                              "vehicle-axes 0 -1 1 0 0"}) {
    const Result r = Farm(std::string("run --data-dir ") + dir.string() + " --command \"" + command + "\"");
    EXPECT_EQ(r.exit_code, 1) << command;
    EXPECT_NE(r.err.find("failed"), std::string::npos) << command << ": " << r.err;
  }
  // A picture that cannot be written (its folder is a file) fails too.
  std::ofstream(dir / "blocker") << "x";
  // A path below a regular file cannot be created whatever the user's rights, so this write fails
  // even for root, where a read-only folder might not stop it.
  const Result r = Farm("run --data-dir " + dir.string() + " --command \"field-texture map " +
                        (dir / "blocker" / "x.png").string() + "\"");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// Works a machine through vehicle-hold, whose arguments are the machine, the seconds, then
// accelerator, brake, steering and emergency brake, and last an optional range. The first hold
// tests the limits of the inputs, and the second does the driving.
TEST_F(RunTest, ConsoleSpawnsAMachineAndDrivesItByHeldInputs) {
  // The large tractor near the home spot, driven east in the road range, then let roll.
  const Result r = Farm("run --data-dir " + dir.string() +
                        " --command \"@0.5 vehicle-spawn Vehicles/Tractor_Large_4WD 296 331 90\"" +
                        " --command \"@1 vehicle-hold 0 0.5 4 -3 -9 7\"" +
                        " --command \"@2 vehicle-hold 0 15 1 0 0 0 road\" --seconds 16.5 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[0].at("index").get<int>(), 0);
  // Pedals and steering beyond their travel are echoed as the machine takes them.
  EXPECT_EQ(lines[1].at("accel"), 1.0);
  // The command gave 4, -3, -9 and 7: values past the travel are cut to the nearer end of -1 to 1,
  // so -3 comes back as -1.
  EXPECT_EQ(lines[1].at("brake"), -1.0);
  EXPECT_EQ(lines[1].at("steer"), -1.0);
  EXPECT_EQ(lines[1].at("ebrake"), 1.0);
  const nlohmann::json& vehicles = lines[3].at("vehicles");
  ASSERT_EQ(vehicles.size(), 1u);
  EXPECT_EQ(lines[3].at("level_vehicles").get<int>(), 1) << "in the level's list of vehicles";
  EXPECT_EQ(lines[3].at("level_implements").get<int>(), 0);
  const nlohmann::json& v = vehicles[0];
  EXPECT_EQ(v.at("template"), "Vehicles/Tractor_Large_4WD");
  EXPECT_GT(v.at("speed_kmh").get<double>(), 30);
  EXPECT_LT(v.at("speed_kmh").get<double>(), 45);
  // East is the direction in which x grows, so heading 90 must show as a larger first coordinate;
  // the spawn was at 296.
  EXPECT_GT(v.at("position")[0].get<double>(), 296 + 50) << "driven east";
  EXPECT_NEAR(v.at("heading").get<double>(), 90, 5);
  EXPECT_GT(v.at("engine_rpm").get<double>(), 1000) << "half a second after the pedal let go, the wheels turn it";
  EXPECT_EQ(v.at("grounded_wheels").get<int>(), 4);
  EXPECT_EQ(v.at("range"), "road");
}

}  // namespace

namespace {
using namespace app::test;

// Two machines spawned at the same moment get their indexes in the order of the commands: the
// truck is 0 and stays parked, the combine is 1 and is driven. The truck takes the vehicle-set
// values and the combine the axes.
TEST_F(RunTest, ConsoleDrivesAMachineThroughTheAxesAndSetsItsFuelDirtAndLoad) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 8 --state" +
                        " --command \"@0.5 vehicle-spawn Vehicles/Truck 296 331 90\"" +
                        " --command \"@0.5 vehicle-spawn Vehicles/Combine 296 360 90\"" +
                        " --command \"@1 vehicle-set 0 storage 99999\" --command \"@1 vehicle-set 0 dirt 2\"" +
                        " --command \"@1 vehicle-set 0 fuel 0.25\" --command \"@1 vehicle-axes 1 5 2 -1 0\"");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 7u) << r.out;
  // The 99999 asked for is cut to what the truck holds, and the echo gives the value that was set.
  // Dirt works the same way: 2 becomes 1.
  EXPECT_EQ(lines[2].at("value"), 8000) << "the truck's capacity";
  EXPECT_EQ(lines[3].at("value"), 1.0);
  EXPECT_EQ(lines[4].at("value"), 0.25);
  EXPECT_EQ(lines[5].at("throttle"), 1.0) << "the axes' travel";
  // Throttle and brake run from 0 to 1 on the axes, so the 2 asked for becomes 1 and the -1
  // becomes 0; vehicle-hold, by contrast, takes a brake down to -1.
  EXPECT_EQ(lines[5].at("brake"), 0.0);
  const nlohmann::json& state = lines[6];
  const nlohmann::json& truck = state.at("vehicles").at(0);
  const nlohmann::json& combine = state.at("vehicles").at(1);
  EXPECT_EQ(truck.at("type"), "truck");
  EXPECT_EQ(truck.at("storage"), 8000);
  EXPECT_EQ(truck.at("dirt"), 1.0);
  EXPECT_EQ(truck.at("fuel"), 0.25) << "parked, it burns nothing";
  EXPECT_EQ(truck.at("driving"), false);
  EXPECT_EQ(truck.at("crop"), "none");
  EXPECT_EQ(combine.at("type"), "combine");
  // The axes were let go at 6 s, 1 s plus the 5 s asked for, and the run goes on to 8 s, so this
  // is checked with the inputs already back at rest.
  EXPECT_EQ(combine.at("driving"), true) << "the player stays seated";
  // The truck's fuel stayed as it was set; the driven machine must have burnt some.
  EXPECT_LT(combine.at("fuel").get<double>(), combine.at("fuel_capacity").get<double>());
  EXPECT_GT(combine.at("dirt").get<double>(), 0);
  EXPECT_GT(combine.at("position")[0].get<double>(), 296 + 10) << "driven east";
  EXPECT_EQ(combine.at("lights_on"), false) << "it is morning";
  for (const nlohmann::json* v : {&truck, &combine}) {
    const std::string uid = v->at("uid");
    EXPECT_EQ(uid.size(), 8u);
    // find_first_not_of gives npos when every character is in the set, so a uid is eight
    // upper-case hexadecimal digits.
    EXPECT_EQ(uid.find_first_not_of("0123456789ABCDEF"), std::string::npos) << uid;
  }
  EXPECT_NE(truck.at("uid"), combine.at("uid"));
  EXPECT_EQ(state.at("input_axes").at("Throttle"), 0.0) << "let go after 5 s";
}

// The commands without a time run in the order given, so the money in one answer is the starting
// point of the next. The second half repeats the purchase in a new folder to show that a seed
// fixes the ids.
TEST_F(RunTest, ConsoleSellsAndBuysAtTheMarketsAndTheStateShowsThem) {
  const std::string run = "run --data-dir " + dir.string() + " --seed 9 --seconds 2 --state";
  const Result r = Farm(run +
                        " --command \"sell-grain corn 128000 25\" --command \"sell-grain hay 100 15\""
                        " --command \"buy-feed 20\" --command \"market-buy angus_steer 2\""
                        " --command \"@1 buy-bales square_hay\"");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  const nlohmann::json& state = lines.back();

  const nlohmann::json& corn = lines[0];
  EXPECT_TRUE(corn.at("bought").get<bool>());
  // Moisture above 15 % costs a fiftieth of the price a point: 1 - (25 - 15) / 50 = 0.8. Dividing
  // by it gives back the full price.
  const double full = corn.at("paid").get<double>() / 0.8;  // 25 % moisture earns 0.8 of the price
  EXPECT_GT(full, 0);
  // An elevator that does not take the goods answers false and leaves the exit code at 0; this is
  // an answer, not a failed command.
  EXPECT_FALSE(lines[1].at("bought").get<bool>()) << "the elevator buys no hay";
  EXPECT_EQ(lines[1].at("paid").get<double>(), 0);
  EXPECT_EQ(lines[1].at("money"), corn.at("money")) << "and pays nothing for it";
  EXPECT_TRUE(lines[2].at("bought").get<bool>());
  // The corn's money can serve as the starting point because the hay sale between the two commands
  // changed nothing.
  EXPECT_NEAR(lines[2].at("money").get<double>(), corn.at("money").get<double>() - lines[2].at("cost").get<double>(), 1e-6);
  EXPECT_EQ(lines[3].at("bought").get<int>(), 2);
  EXPECT_TRUE(lines[4].at("bought").get<bool>());

  const nlohmann::json& elevator = state.at("elevator");
  for (const char* commodity : {"corn", "soybeans", "wheat", "barley", "feed", "milk"}) {
    const nlohmann::json& c = elevator.at(commodity);
    EXPECT_EQ(c.at("history").size(), 73u) << commodity;
    // The price shown is the product of its three factors. They are compared within 1e-4 because
    // the printed numbers carry rounding.
    EXPECT_NEAR(c.at("price").get<double>(),
                c.at("base_price").get<double>() * c.at("multiplier").get<double>() * c.at("qty_multiplier").get<double>(),
                1e-4)
        << commodity;
    EXPECT_TRUE(c.at("direction") == "up" || c.at("direction") == "down" || c.at("direction") == "steady");
  }
  EXPECT_NEAR(elevator.at("corn").at("qty_multiplier").get<double>(), 0.99, 0.026) << "lowered by the sale";
  const nlohmann::json& yard = state.at("yard");
  EXPECT_EQ(yard.at("animals").size(), 8u);
  ASSERT_EQ(yard.at("bought_animals").size(), 2u);
  // The ids in the command's answer and in the yard's list come in the same order, so the first of
  // one is the first of the other.
  EXPECT_EQ(yard.at("bought_animals")[0].at("id"), lines[3].at("ids")[0]);
  EXPECT_EQ(yard.at("markets").at("bales").at("history").size(), 73u);
  EXPECT_EQ(state.at("bales").at("SquareBalesHay").get<int>(), 4);
  EXPECT_EQ(state.at("dealership").at("free_lot_space"), "DealershipLotSpace_0");

  // The same seed in a fresh data folder gives the same ids: a script can sell what it bought.
  const std::string id = lines[3].at("ids")[1].get<std::string>();
  // Uses a subfolder as its data folder so that nothing the first run left behind can affect the
  // market. The id was taken from the first run and is only valid here because the seed and the
  // purchase are the same.
  const Result sold = Farm("run --data-dir " + (dir / "again").string() + " --seed 9 --seconds 2 --state" + " --command \"market-buy angus_steer 2\" --command \"@1 market-sell " + id + "\"");
  ASSERT_EQ(sold.exit_code, 0) << sold.err;
  const auto sold_lines = JsonLines(sold.out);
  ASSERT_EQ(sold_lines.size(), 3u);
  EXPECT_EQ(sold_lines[1].at("id"), id);
  // It pays something, less than the yard asked for that animal, and the money takes it in.
  const nlohmann::json& bought_again = sold_lines[0];
  // Stays at -1 unless the first run's yard lists the id, and the assertion after the loop stops
  // the test in that case before the price is used.
  double buy_price = -1;
  for (const auto& a : yard.at("bought_animals"))
    if (a.at("id") == id) buy_price = a.at("buy_price").get<double>();
  ASSERT_GT(buy_price, 0) << "the first run bought " << id << " too";
  const double paid = sold_lines[1].at("paid").get<double>();
  EXPECT_GT(paid, 0);
  EXPECT_LT(paid, buy_price);
  // Only the sale lies between the two answers, so the money must differ by exactly what was paid.
  EXPECT_NEAR(sold_lines[1].at("money").get<double>(), bought_again.at("money").get<double>() + paid, 1e-6);
  EXPECT_EQ(sold_lines[2].at("money"), sold_lines[1].at("money"));
  // Two were bought and one sold, so one is left in the yard's list.
  EXPECT_EQ(sold_lines[2].at("yard").at("bought_animals").size(), 1u);
}

TEST_F(RunTest, MalformedMarketCommandsFailTheRun) {
  // `rice` fails the run because it is no known commodity, while `hay` in the test above is known
  // and merely not bought. The rest lack an argument, or give a number or a name that cannot be
  // used.
  for (const char* command : {"sell-grain corn -5 15", "sell-grain rice 5 15", "sell-grain corn 5", "buy-feed x",
                              "buy-feed 0", "market-buy goat 1", "market-buy pig 0", "market-sell ZZZZ",
                              "buy-bales hay", "sell-milk"}) {
    const Result r = Farm(std::string("run --data-dir ") + dir.string() + " --command \"" + command + "\"");
    EXPECT_EQ(r.exit_code, 1) << command;
    EXPECT_NE(r.err.find("failed"), std::string::npos) << command << ": " << r.err;
  }
}

// A scripted game of three minutes at a fixed seed, run by two processes in data folders of their
// own: the same command lines and the same state, down to the state hash.
TEST_F(RunTest, AScriptedGameOfOneSeedEndsInTheSameStateInEveryProcess) {
  // Takes in a driven machine and field work as well as the clock, so that physics, field cells
  // and random rolls all feed the output being compared.
  const std::string game =
      " --seconds 180 --fps 20 --day-speed 200 --seed 5 --state"
      " --command \"@1 vehicle-spawn Vehicles/Tractor_Mid_2WD 307 331 30\""
      " --command \"@2 vehicle-hold 0 40 0.8 0 0.3\""
      " --command \"@5 field-action 1 cultivate none 120 120 130 122\""
      " --command \"@8 field-action 1 plant corn 120 120 130 122\"";
  std::vector<Result> runs;
  for (const char* folder : {"first", "second"}) {
    // The data folders are new subfolders, so each needs its own record that the gift was given.
    // Without it a gift machine could join the game, and the count of one vehicle below would not
    // hold.
    MarkGiftGiven(dir / folder);
    runs.push_back(Farm("run --data-dir " + (dir / folder).string() + game));
    ASSERT_EQ(runs.back().exit_code, 0) << runs.back().err;
  }
  // Compares all of stdout, the commands' answers included, as text: a difference in one digit
  // fails the test.
  EXPECT_EQ(runs[0].out, runs[1].out);
  const auto lines = JsonLines(runs[0].out);
  ASSERT_EQ(lines.size(), 5u) << runs[0].out;
  EXPECT_EQ(lines[4].at("state_hash").get<std::string>().size(), 16u);
  EXPECT_EQ(lines[4].at("vehicles").size(), 1u);
}

}  // namespace

namespace {

// Runs the same scene twice with only the camera's target changed, so a difference in detail
// level, hiding or loaded meshes comes from the view alone.
TEST_F(RunTest, TheCameraDecidesAMachinesLevelOfDetailAndWhetherItIsHidden) {
  // The truck and a cultivator beside the home spot; the camera moved 20 m south of them, looking
  // at the truck or away.
  // Past the 3 s a hidden machine keeps its meshes, nothing holds them, and freeing the unused
  // assets empties the resources; a shown machine's detailed body and wheels stay.
  struct Case {
    // The point the camera looks at. It stands at z 325, so z 345 is the truck ahead of it and z
    // 200 lies behind it.
    const char* look;
    // 0 is the most detailed level and -1 means that no level is shown.
    int lod_level;
    bool occluded;
    int meshes_left;
  } cases[] = {{"300 27 345", 0, false, 3}, {"300 27 200", -1, true, 0}};  // truck body, wheels; cultivator body
  for (const Case& c : cases) {
    // The order of the times matters: the camera turns at 0.6 s, so a hidden machine's 3 s are
    // over at about 3.6 s, before the unload at 4.5 s. An earlier unload would find the meshes
    // still held.
    const Result r = Farm("run --data-dir " + dir.string() + " --seconds 5 --state" +
                          " --command \"@0.5 vehicle-spawn Vehicles/Truck 300 345\"" +
                          " --command \"@0.5 implement-spawn Implements/Cultivator_3pt 306 345\"" +
                          " --command \"@0.6 camera-move 300 30 325 " + c.look + "\"" +
                          " --command \"@4.5 unload-unused-assets\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[2].at("command"), "camera-move");
    // The camera rides on the walking player: its place is worked out from the character's.
    const std::vector<double> moved_to = lines[2].at("position").get<std::vector<double>>();
    const std::vector<double> asked = {300, 30, 325};
    // The tolerance is for the trip through the character's position and back, which does not
    // return the exact numbers.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(moved_to[i], asked[i], 1e-4) << i;
    EXPECT_EQ(lines[3].at("meshes_loaded").get<int>(), c.meshes_left) << c.look;
    const nlohmann::json& state = lines[4];
    // Nothing moves the camera after the command, so here the two positions must be equal, not
    // merely near.
    EXPECT_EQ(state.at("camera").at("position"), lines[2].at("position"));
    EXPECT_EQ(state.at("meshes_loaded").get<int>(), c.meshes_left) << c.look;
    const nlohmann::json& truck = state.at("vehicles").at(0);
    EXPECT_EQ(truck.at("lod_level").get<int>(), c.lod_level) << c.look;
    EXPECT_EQ(truck.at("occluded").get<bool>(), c.occluded) << c.look;
    // The first entry stands for the detailed meshes, which are loaded exactly when level 0 is the
    // one shown.
    EXPECT_EQ(truck.at("lod_meshes_loaded").at(0).get<bool>(), c.lod_level == 0) << c.look;
    const nlohmann::json& cultivator = state.at("implements").at(0);
    EXPECT_EQ(cultivator.at("lod_level").get<int>(), c.lod_level) << c.look;
    EXPECT_EQ(cultivator.at("occluded").get<bool>(), c.occluded) << c.look;
  }
  const Result r = Farm("run --data-dir " + dir.string() + " --command \"camera-move 1 2\"");
  EXPECT_EQ(r.exit_code, 1) << "a camera-move without its Z fails";
}

// The state lists the scenery's tree groups, each shown while the camera is inside its volume.
TEST_F(RunTest, TheStateListsTheTreeGroupsShownFromTheCamera) {
  struct Case {
    const char* command;  // where the camera is put
    // What is expected of the two groups named in the loop: one near the home spot and one far to
    // the east.
    bool home_shown, far_shown;
  } cases[] = {{"", true, false}, {" --command \"@0.5 camera-move 900 60 600\"", false, true}};
  // An empty command leaves the camera where a new game puts it, at home; the other case moves it
  // far enough to swap which group is shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Result r = Farm("run --data-dir " + dir.string() + " --seconds 1 --state" + c.command);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Copied because the parsed lines are a temporary that ends with this statement.
    const nlohmann::json groups = JsonLines(r.out).back().at("tree_groups");
    ASSERT_EQ(groups.size(), 5u) << groups.dump();
    for (const nlohmann::json& g : groups) {
      const std::string name = g.at("name").get<std::string>();
      EXPECT_GT(g.at("trees").get<int>(), 0) << name;
      const auto lo = g.at("volume").at("min").get<std::vector<double>>();
      const auto hi = g.at("volume").at("max").get<std::vector<double>>();
      // A volume must have some extent on all three axes, or no camera position could lie inside
      // it.
      for (int i = 0; i < 3; ++i) EXPECT_LT(lo[i], hi[i]) << name;
      if (name == "garden east belt") {
        EXPECT_EQ(g.at("active").get<bool>(), c.home_shown);
      }
      if (name == "valley road belt far east") {
        EXPECT_EQ(g.at("active").get<bool>(), c.far_shown);
      }
    }
  }
}

// The state shows the zone culling: the camera's zone, the groups shown from it and the builders
// run there.
TEST_F(RunTest, TheStateShowsTheZonesOfTheCamera) {
  // The cases are the start position, a move to another zone, and the start position with show-all
  // on. The third keeps zone 1, 1 and the same running foliage entry but shows both groups, so
  // show-all acts on the scenery groups and leaves the foliage's culling alone.
  struct Case {
    const char* command;
    std::vector<int> zone;
    bool home_barn, sawmill;
    int running;  // a foliage entry running there; entry 12 runs in neither
  } cases[] = {{"", {1, 1}, true, false, 6},
               {" --command \"@0.5 camera-move 790 40 905\"", {3, 3}, false, true, 15},
               {" --command \"@0.5 zones-show-all on\"", {1, 1}, true, true, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Result r = Farm("run --data-dir " + dir.string() + " --seconds 1 --state" + c.command);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const nlohmann::json zones = JsonLines(r.out).back().at("zones");
    EXPECT_EQ(zones.at("camera_zone").get<std::vector<int>>(), c.zone);
    EXPECT_EQ(zones.at("field_meshes").size(), 16u);
    // Counts the groups that were recognised, since a renamed or missing one would otherwise skip
    // its check without a sound.
    int groups = 0;
    for (const nlohmann::json& g : zones.at("groups")) {
      const std::string name = g.at("name").get<std::string>();
      EXPECT_FALSE(g.at("boxes").empty()) << name;
      if (name == "Scenery_home barn") {
        EXPECT_EQ(g.at("shown").get<bool>(), c.home_barn);
        ++groups;
      }
      if (name == "Scenery_sawmill") {
        EXPECT_EQ(g.at("shown").get<bool>(), c.sawmill);
        ++groups;
      }
    }
    EXPECT_EQ(groups, 2);
    const nlohmann::json& foliage = zones.at("foliage");
    ASSERT_EQ(foliage.size(), 16u);
    EXPECT_FALSE(foliage.at(c.running).at("stop_update").get<bool>());
    EXPECT_TRUE(foliage.at(12).at("stop_update").get<bool>());
    EXPECT_GE(zones.at("unload_timer").get<double>(), 0);
    // Only the show-all case expects both groups at once, so the two flags together tell whether
    // the switch should be on.
    EXPECT_EQ(zones.at("show_all").get<bool>(), c.sawmill && c.home_barn);
  }
  // The switch takes a fixed set of words, and another one fails the run.
  EXPECT_EQ(Farm("run --data-dir " + dir.string() + " --command \"zones-show-all maybe\"").exit_code, 1);
}

// Pigs bought at the yard go into the hog barns once they are bought, and eat the feed put in.
TEST_F(RunTest, ConsoleKeepsPigsInTheHogBarns) {
  // The three runs share this text, and with it the seed and the purchase, so the pigs get the
  // same ids in each. That lets the ids read from the first run be written into the command lines
  // of the others.
  const std::string run = " --seed 9 --seconds 3 --day-speed 100 --state --command \"market-buy pig 2\"";
  const Result first = Farm("run --data-dir " + (dir / "first").string() + run);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const nlohmann::json bought = JsonLines(first.out).at(0);
  ASSERT_EQ(bought.at("bought").get<int>(), 2) << first.out;
  const std::string pig1 = bought.at("ids")[0].get<std::string>(), pig2 = bought.at("ids")[1].get<std::string>();

  // The pigs are there but the barns were not bought, so the unload must fail for the building's
  // sake, which the message confirms.
  const Result unbought = Farm("run --data-dir " + (dir / "unbought").string() + run + " --command \"unload hogbarn1 " + pig1 + "\"");
  EXPECT_EQ(unbought.exit_code, 1);
  EXPECT_NE(unbought.err.find("not bought"), std::string::npos) << unbought.err;

  // The order matters, as the commands run one after another: the pigs are bought by the shared
  // text, then the barns, and only then can the pigs be unloaded. Seven commands and the state
  // give the eight lines checked below.
  const Result r = Farm("run --data-dir " + (dir / "bought").string() + run +
                        " --command \"buy-building hog_barns\" --command \"buy-building hog_barns\""
                        " --command \"unload hogbarn1 " + pig1 + "\" --command \"unload hogbarn2 " + pig2 + "\""
                        " --command \"feed hogbarn1 feed 5000\" --command \"feed hogbarn2 hay 500\"");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  EXPECT_TRUE(lines[1].at("bought").get<bool>());
  EXPECT_NEAR(lines[1].at("money").get<double>(), lines[0].at("money").get<double>() - lines[1].at("cost").get<double>(), 1e-6);
  EXPECT_GT(lines[1].at("cost").get<double>(), 0);
  EXPECT_FALSE(lines[2].at("bought").get<bool>()) << "bought once only";
  // The second purchase is turned down without failing the run, and the money shows that it was
  // not charged for.
  EXPECT_EQ(lines[2].at("money"), lines[1].at("money"));
  EXPECT_EQ(lines[3].at("id"), pig1);
  EXPECT_TRUE(lines[5].at("taken").get<bool>());
  EXPECT_EQ(lines[5].at("level").get<double>(), 5000);
  EXPECT_FALSE(lines[6].at("taken").get<bool>()) << "a hog barn's feeder takes no hay";
  // Refused feed leaves the feeder at 0, so nothing was put in and then reported as refused.
  EXPECT_EQ(lines[6].at("level").get<double>(), 0);

  const nlohmann::json& barns = lines.back().at("hog_barns");
  EXPECT_TRUE(barns.at("is_purchased").get<bool>());
  ASSERT_EQ(barns.at("hogs").size(), 2u);
  EXPECT_EQ(barns.at("barns")[0].at("animals").get<int>(), 1);
  EXPECT_EQ(barns.at("barns")[1].at("animals").get<int>(), 1);
  EXPECT_GT(barns.at("hogs")[0].at("age").get<double>(), 100) << "three seconds at day speed 100";
  // Unloading moves an animal out of the yard's list and into the barn, so it is not counted in
  // both places.
  EXPECT_EQ(lines.back().at("yard").at("bought_animals").size(), 0u);
}

// Steers put into the three pastures walk inside them on the farm's ground, and the chickens peck
// between their spots.
TEST_F(RunTest, CattleWanderThePasturesAndChickensPeck) {
  const std::string buy = " --seed 4 --command \"market-buy angus_steer 3\"";
  // A short run just to learn the ids; the same seed and purchase in the second run give the same
  // animals.
  const Result first = Farm("run --data-dir " + (dir / "first").string() + buy + " --seconds 1");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const nlohmann::json ids = JsonLines(first.out).at(0).at("ids");
  ASSERT_EQ(ids.size(), 3u);
  std::string unload;
  // The command names the pastures from 1 while the state numbers the pens from 0, so pen 0 gets
  // its steer through `pasture1`.
  for (int pen = 0; pen < 3; ++pen)
    unload += " --command \"unload pasture" + std::to_string(pen + 1) + " " + ids[static_cast<std::size_t>(pen)].get<std::string>() + "\"";
  // The purchase has to come before the unloads on the command line, since they name animals that
  // it creates.
  const Result r = Farm("run --data-dir " + (dir / "game").string() + buy + unload + " --seconds 40 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json state = JsonLines(r.out).back();
  const nlohmann::json& wandering = state.at("wandering");
  const nlohmann::json& cattle = wandering.at("cattle");
  ASSERT_EQ(cattle.size(), 3u);
  // An animal is either walking or standing, so the two counts must add up to the herd of three.
  EXPECT_EQ(wandering.at("walking").get<int>() + wandering.at("standing").get<int>(), 3);
  struct Pen {
    double x0, x1, z0, z1;  // the pen's areas as one bounding rectangle, with 2 m for the turns
  };
  const Pen pens[] = {{10, 171, 490, 594}, {432, 501, 393, 492}, {288, 502, 233, 352}};
  for (const nlohmann::json& c : cattle) {
    EXPECT_EQ(c.at("building"), "pastures");
    const int pen = c.at("pen").get<int>();
    // Checked before the number is used as an index into `pens`.
    ASSERT_TRUE(pen >= 0 && pen < 3) << c;
    const double x = c.at("position")[0].get<double>(), y = c.at("position")[1].get<double>(),
                 z = c.at("position")[2].get<double>();
    const Pen& p = pens[pen];
    EXPECT_TRUE(x >= p.x0 && x <= p.x1 && z >= p.z0 && z <= p.z1) << c;
    // The bounds on the height bracket the farm's ground, so an animal that fell through it or was
    // left in the air is caught.
    EXPECT_GT(y, 15) << c;
    EXPECT_LT(y, 35) << c;
  }
  const nlohmann::json& chickens = wandering.at("chickens");
  EXPECT_EQ(chickens.size(), 12u);
  for (const nlohmann::json& c : chickens) {
    EXPECT_TRUE(c.at("clip") == "Walk" || c.at("clip") == "Eat") << c;
    EXPECT_TRUE(c.at("spot").is_string()) << c;
  }
}

}  // namespace

namespace {

// Presses the implement's buttons through one whole cycle, with time between them for the lift to
// move. Seven commands and the state make eight lines, and the answers to the buttons start at
// index 4.
TEST_F(RunTest, ConsoleHitchesRaisesWorksAndReleasesImplements) {
  // A mid tractor at (300, 300) facing north, a cultivator behind it with its hitch point within
  // reach of the lift's, a grain cart far from any hitch.
  const Result r = Farm("run --data-dir " + dir.string() +
                        " --command \"vehicle-spawn Vehicles/Tractor_Mid_2WD 300 300 0\""
                        " --command \"implement-spawn Implements/Cultivator_3pt 300 297.2 0\""
                        " --command \"implement-spawn Implements/Grain_Cart 340 300 0\""
                        " --command \"@3 hitch 0\" --command \"@4 implement-action 0 raise\""
                        " --command \"@8 implement-action 0 raise\" --command \"@12 implement-action 0 activate\""
                        " --seconds 14 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  EXPECT_EQ(lines[3].at("implement"), 0);
  EXPECT_EQ(lines[3].at("hitch_type"), "threept_2");
  EXPECT_EQ(lines[4].at("raise"), true);
  // `raise` is a toggle: the same command sent again turns it back, so the implement is down when
  // it is activated at 12 s.
  EXPECT_EQ(lines[5].at("raise"), false);
  EXPECT_EQ(lines[6].at("active"), true);
  const nlohmann::json& state = lines.back();
  EXPECT_EQ(state.at("level_implements").get<int>(), 2);
  const nlohmann::json& implements = state.at("implements");
  ASSERT_EQ(implements.size(), 2u);
  EXPECT_EQ(implements[0].at("template"), "Implements/Cultivator_3pt");
  EXPECT_EQ(implements[0].at("hitched_to"), 0);
  EXPECT_EQ(implements[0].at("active"), true);
  EXPECT_EQ(implements[0].at("raised"), false);
  // Activated at 12 s of a 14 s run, so the work steps come from the last two seconds.
  EXPECT_GT(implements[0].at("work_steps").get<int>(), 5);
  EXPECT_EQ(implements[0].at("uid").get<std::string>().size(), 8u);
  // The cart stands 40 m to the side and must stay loose, although the hitch command names only
  // the vehicle and not what to take.
  EXPECT_TRUE(implements[1].at("hitched_to").is_null());
  EXPECT_EQ(implements[1].at("max_storage"), 15000);
  const nlohmann::json& tractor = state.at("vehicles").at(0);
  // The tractor names the implement's index here and the implement named the vehicle's above; both
  // happen to be 0.
  EXPECT_EQ(tractor.at("hitched").at("main"), 0);
  ASSERT_EQ(tractor.at("hitches").size(), 3u);
  EXPECT_EQ(tractor.at("hitches")[1].at("type"), "tongue");
  EXPECT_EQ(tractor.at("hitches")[2].at("type"), "tractor_loader") << "the front loader's, listed fitted or not";
  EXPECT_EQ(state.at("vehicles").size(), 1u) << "the cart's wheels make it no vehicle";
}

TEST_F(RunTest, ConsoleHitchesALowboyDeckBehindItsGooseneckAndTowsIt) {
  // On the home lot beside the player (whose nearness keeps the parked deck's wheels awake): a
  // truck facing north, the gooseneck with its hitch at the truck's gooseneck ball, the deck with
  // its hitch at the gooseneck's rear hitch.
  const Result r = Farm("run --data-dir " + dir.string() +
                        " --command \"vehicle-spawn Vehicles/Truck 302 342 0\""
                        " --command \"implement-spawn Implements/Lowboy_Gooseneck_RGN 302 338.5 0\""
                        " --command \"implement-spawn Implements/Lowboy_Deck 302 330.5 0\""
                        " --command \"@3 hitch 0\" --command \"@5 trailer-action 0 second-hitch\""
                        " --command \"@7 trailer-action 1 fold\" --command \"@8 vehicle-hold 0 6 0.6 0 0\""
                        " --seconds 15 --state");
  // The steps build on each other: the truck takes the gooseneck at 3 s, the gooseneck takes the
  // deck at 5 s, the deck's outriggers move at 7 s and the truck pulls from 8 s to 14 s.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  EXPECT_EQ(lines[3].at("hitch_type"), "semi");
  EXPECT_EQ(lines[4].at("action"), "second-hitch");
  EXPECT_EQ(lines[5].at("extension_status"), false) << "the outriggers went wide";
  const nlohmann::json& state = lines.back();
  const nlohmann::json& trailers = state.at("trailers");
  ASSERT_EQ(trailers.size(), 2u);
  // Implement 1 is the deck, so the link is given on the gooseneck and the deck is marked as the
  // second of the pair.
  EXPECT_EQ(trailers[0].at("second_implement"), 1);
  EXPECT_EQ(trailers[1].at("is_second_implement"), true);
  EXPECT_EQ(trailers[1].at("outriggers"), "wide");
  const nlohmann::json& deck = state.at("implements")[1];
  // A kinematic body is not moved by forces, so the deck could not be towed while it was one.
  EXPECT_EQ(deck.at("kinematic"), false) << "let go once locked on";
  // The deck started at z 330.5, so it has come at least 9.5 m north; the check on x that follows
  // shows that it tracked straight behind the truck.
  EXPECT_GT(deck.at("position")[2].get<double>(), 340) << "the truck pulled the deck north";
  EXPECT_NEAR(deck.at("position")[0].get<double>(), 302, 1.5);
}

TEST_F(RunTest, ImplementCommandsThatCannotBeCarriedOutFailTheRun) {
  // No vehicle is spawned, so the hitch and action commands have no machine to work on. The spawns
  // fail for a template that is no implement, a name that does not exist and a place off the
  // ground.
  for (const char* command :
       {"implement-spawn Vehicles/Truck 300 300", "implement-spawn Implements/Plough 300 300",
        "implement-spawn Implements/Grain_Cart 2000 300", "hitch 0", "unhitch 0", "implement-action 0 raise",
        "implement-action 0 dig"}) {
    const Result r = Farm(std::string("run --data-dir ") + dir.string() + " --command \"" + command + "\"");
    EXPECT_EQ(r.exit_code, 1) << command;
    EXPECT_NE(r.err.find("failed"), std::string::npos) << command << ": " << r.err;
  }
  // A vehicle with nothing in reach, or nothing hitched to press a button of.
  for (const char* command : {"@1 hitch 0", "@1 implement-action 0 fold"}) {
    // Now vehicle 0 exists, so the failure must come from the hitch or the implement and not from
    // a missing machine. The command waits until 1 s, and the run lasts long enough to reach it.
    const Result r = Farm(std::string("run --data-dir ") + dir.string() +
                          " --command \"vehicle-spawn Vehicles/Truck 300 300\" --command \"" + command + "\"" +
                          " --seconds 2");
    EXPECT_EQ(r.exit_code, 1) << command;
  }
}

}  // namespace

namespace {

// Works on a field-counts answer as well as on a tile of the state, since both hold a `crops`
// object.
int CropCount(const nlohmann::json& counts, const char* crop) {
  const nlohmann::json& crops = counts.at("crops");
  // A crop with no cells may be left out of the object, where at() would throw, so a missing name
  // counts as 0.
  return crops.contains(crop) ? crops.at(crop).get<int>() : 0;
}

TEST_F(RunTest, ACultivatedStripIsPlantedAndGrowsThroughTheSeason) {
  // From the home lot a tractor pulls a cultivator west onto the owned field tile 1 (wheat
  // stubble in April), its lift first up for the road and then down into work; a second tractor
  // follows with a 12-row planter filled with corn. At day speed 200 the corn window is open by
  // then and the crop grows until June.
  const Result r = Farm("run --data-dir " + dir.string() + " --day-speed 200"
                        " --command \"field-counts 1\""
                        " --command \"vehicle-spawn Vehicles/Tractor_Mid_2WD 300 330 270\""
                        " --command \"implement-spawn Implements/Cultivator_6m 302.8 330 270\""
                        " --command \"@3 hitch 0\" --command \"@3.5 implement-action 0 raise\""
                        " --command \"@4 vehicle-axes 0 26 0.8 0 0\" --command \"@10 implement-action 0 raise\""
                        " --command \"@31 field-counts 1\""
                        " --command \"@31 vehicle-spawn Vehicles/Tractor_Mid_2WD 300 330 270\""
                        " --command \"@31 implement-spawn Implements/Planter_12Row 305.8 330 270\""
                        " --command \"@34 hitch 1\" --command \"@34 implement-set 1 seed 24000\""
                        " --command \"@38 implement-action 1 raise\" --command \"@40 implement-action 1 activate\""
                        " --command \"@40 vehicle-axes 1 20 0.8 0 0\""
                        " --seconds 150 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  // Fifteen commands and the state. The indexes follow the times, so 0 and 7 are the two counts
  // that enclose the cultivator's pass, and 4 and 6 are its two lift commands.
  ASSERT_EQ(lines.size(), 16u) << r.out;
  const nlohmann::json& before = lines[0];
  const nlohmann::json& cultivated = lines[7];
  ASSERT_EQ(cultivated.at("command"), "field-counts");
  // The flag's sense is not the same for all implements: the first press gives false here, while
  // for Cultivator_3pt in the test above it gives true.
  EXPECT_EQ(lines[4].at("raise"), false) << "lifted for the road";
  EXPECT_EQ(lines[6].at("raise"), true) << "down into work";
  // The key `none` counts the bare cells, so its rise is the number of cells the cultivator
  // cleared. The wheat must fall by the same number: if 250 cells turn bare, 250 wheat cells are
  // gone.
  const int turned = CropCount(cultivated, "none") - CropCount(before, "none");
  EXPECT_GT(turned, 200) << "a strip of the field is cultivated";
  EXPECT_EQ(CropCount(before, "wheat") - CropCount(cultivated, "wheat"), turned) << "out of the stubble";

  const nlohmann::json& state = lines.back();
  const nlohmann::json& fields = state.at("fields").at(1);
  const int corn = CropCount(fields, "corn");
  EXPECT_GT(corn, 100) << "the planter sowed the cultivated strip";
  const nlohmann::json& work = state.at("field_work");
  ASSERT_EQ(work.size(), 2u);
  EXPECT_EQ(work[0].at("kind"), "plow");
  EXPECT_EQ(work[1].at("kind"), "planter");
  EXPECT_EQ(work[1].at("crop"), "corn");
  // The planter was filled with 24000, so what is missing from its tank is what it sowed; with
  // 23,700 left, 300 corn cells would be expected.
  EXPECT_EQ(24000 - work[1].at("tank").at("storage").get<int>(), corn) << "one seed a cell";
  int grown = 0;
  // The stage keys are strings and have to be turned into numbers to compare. Stage 0 is sown but
  // not yet up, so just the cells at stage 1 or later are added.
  for (const auto& [stage, n] : fields.at("stages").at("corn").items()) grown += std::stoi(stage) >= 1 ? n.get<int>() : 0;
  EXPECT_EQ(grown, corn) << "every sown cell has come up by June";
  // Month 4 is June, so this makes sure the season really went on long enough for the growth
  // checked above.
  EXPECT_GT(state.at("month").get<int>(), 3);
}

}  // namespace
