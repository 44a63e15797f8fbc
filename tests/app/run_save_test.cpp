// `farm run` on a data folder: `save` writes the game, the next run loads it, and `farm save
// check` tells each save file whole, damaged or missing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/run_fixture.h"

namespace {
using namespace app::test;

// With the clock stopped, the state at the end of a run is the state that was saved.
constexpr char kKeys[][16] = {"money", "year", "month", "day", "hour", "minute", "globalMoisture", "elevator"};

// The cultivate at 0.2 s changes tile 1 before the save at 0.5 s, so the crops compared below
// include a field that differs from a new game's. The save must come after it, or the file would
// hold the untouched field.
TEST_F(RunTest, ASavedGameIsLoadedByTheNextRun) {
  const std::string data = " --data-dir " + dir.string() + " --day-speed 0 --state";
  const Result first = Farm("run" + data + " --seed 3 --seconds 1" +
                            " --command \"@0.2 field-action 1 cultivate none 10 10 30 20 90\"" +
                            " --command \"@0.5 save\"");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const auto lines = JsonLines(first.out);
  // One line each for the field-action and the save, then the --state line, so index 1 is the
  // save's answer and index 2 the state.
  ASSERT_EQ(lines.size(), 3u) << first.out;
  EXPECT_TRUE(lines[1].at("started").get<bool>());
  const nlohmann::json& saved = lines[2];
  EXPECT_EQ(saved.at("saves").at("saves_done").get<int>(), 1);
  EXPECT_TRUE(saved.at("saves").at("last_save").at("failed_steps").empty());

  // Another seed: a fresh game of it would have other markets.
  const Result second = Farm("run" + data + " --seed 99 --seconds 0");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  // This run has no commands, so the state is all of stdout and can be parsed whole; any stray
  // output would make the parse throw.
  const nlohmann::json loaded = nlohmann::json::parse(second.out);
  for (const char* key : kKeys) EXPECT_EQ(loaded.at(key), saved.at(key)) << key;
  for (int tile = 0; tile < 16; ++tile) {
    EXPECT_EQ(loaded.at("fields")[tile].at("crops"), saved.at("fields")[tile].at("crops")) << tile;
    EXPECT_EQ(loaded.at("fields")[tile].at("owned"), saved.at("fields")[tile].at("owned")) << tile;
  }
  EXPECT_TRUE(loaded.at("saves").at("last_load").at("failed_files").empty());

  const Result check = Farm("save check " + dir.string());
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  // The check's table pads the name to 24 columns and then prints the verdict after one more
  // space: `weather.txt` has 11 characters, so 13 spaces are added before " whole". A name longer
  // than 24 characters would make the unsigned subtraction wrap, so keep the names in this list
  // shorter.
  for (const char* line : {"field_15.txt", "weather.txt", "market.txt", "settings.txt", "PlayerMoney", "PlayerPosition"})
    EXPECT_NE(check.out.find(std::string(line) + std::string(24 - std::string(line).size(), ' ') + " whole"),
              std::string::npos)
        << line << "\n" << check.out;
  EXPECT_NE(check.out.find("vehicles.txt             whole"), std::string::npos) << check.out;
}

// Both commands are due at 0, while the game is still loading, and --seconds 0 leaves no play time
// after it. They have to be held until the load ends, and then run in the order given.
TEST_F(RunTest, CommandsDueBeforeTheLoadHasEndedRunOnceItHas) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 0 --state" +
                        " --command \"@0 save\" --command \"@0 state saves money\"");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_TRUE(lines[0].at("started").get<bool>()) << "a save is refused while the game loads";
  // The second line is the answer of the `state` command, which was asked for just the saves and
  // the money; the full --state output is the third.
  const nlohmann::json& saves = lines[1].at("saves");
  EXPECT_FALSE(saves.at("loading").get<bool>());
  EXPECT_TRUE(saves.at("game_loaded").get<bool>());
  EXPECT_EQ(saves.at("load_wait"), "none");
  EXPECT_EQ(lines[1].at("money"), 25000) << "a new game's money, given by the load";
}

// The index in `list` of the entry whose uid is `uid`; null when none is.
nlohmann::json IndexOfUid(const nlohmann::json& list, const nlohmann::json& uid) {
  // A linear search that stops at the first match.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].at("uid") == uid) return i;
  // Null keeps "not found" apart from index 0, which is a valid place in the list. The index comes
  // back as JSON, so it can be compared directly with the `hitched` and `hitched_to` values.
  return nullptr;
}

// Links between machines are list indexes, which a load may number differently, while uids stay
// with the machine. The test therefore takes the uids from the first run, finds the same machines
// in the second and compares the links with the indexes found there.
TEST_F(RunTest, AHitchSavedByOneRunIsOnTheMachineInTheNext) {
  // A mid tractor facing north with a cultivator at its lift, hitched, then saved.
  const std::string data = " --data-dir " + dir.string() + " --day-speed 0 --state";
  const Result first = Farm("run" + data + " --seconds 5" +
                            " --command \"vehicle-spawn Vehicles/Tractor_Mid_2WD 300 300 0\"" +
                            " --command \"implement-spawn Implements/Cultivator_3pt 300 297.2 0\"" +
                            " --command \"@3 hitch 0\" --command \"@4 save\"");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // Copied, not bound by reference: the vector that JsonLines returns is gone at the end of this
  // statement.
  const nlohmann::json saved = JsonLines(first.out).back();
  const nlohmann::json tractor_uid = saved.at("vehicles")[0].at("uid");
  const nlohmann::json cultivator_uid = saved.at("implements")[0].at("uid");
  ASSERT_EQ(saved.at("vehicles")[0].at("hitched").at("main"), 0) << saved.at("vehicles")[0];

  const Result second = Farm("run" + data + " --seconds 1");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  const nlohmann::json loaded = nlohmann::json::parse(second.out);
  const nlohmann::json tractor = IndexOfUid(loaded.at("vehicles"), tractor_uid);
  const nlohmann::json cultivator = IndexOfUid(loaded.at("implements"), cultivator_uid);
  // Stops here when either machine is missing, since reading a null as an index below would throw.
  ASSERT_FALSE(tractor.is_null() || cultivator.is_null()) << loaded.at("vehicles") << loaded.at("implements");
  // The link is checked from both ends: the tractor names the cultivator's index and the
  // cultivator names the tractor's.
  EXPECT_EQ(loaded.at("vehicles")[tractor.get<std::size_t>()].at("hitched").at("main"), cultivator);
  EXPECT_EQ(loaded.at("implements")[cultivator.get<std::size_t>()].at("hitched_to"), tractor);
  EXPECT_EQ(loaded.at("saves").at("hitches_restored"), 1);
}

TEST_F(RunTest, ADamagedSaveFileIsShownAndKeptAside) {
  const std::string data = " --data-dir " + dir.string() + " --day-speed 0";
  ASSERT_EQ(Farm("run" + data + " --seconds 1 --command \"@0.5 save\"").exit_code, 0);
  {
    // Opening for both input and output keeps the contents, where output alone would truncate the
    // file. One byte is overwritten, so the length stays the same, and the enclosing block closes
    // the stream before the next process reads the file.
    std::fstream weather(dir / "weather.txt", std::ios::in | std::ios::out | std::ios::binary);
    weather.seekp(0);
    weather.put('!');
  }
  const Result check = Farm("save check " + dir.string());
  // A damaged file gives 2, where a folder of whole files gives 0.
  EXPECT_EQ(check.exit_code, 2);
  EXPECT_NE(check.out.find("weather.txt              damaged at byte 0"), std::string::npos) << check.out;

  // The damaged file does not stop the game: the load reports it as failed, and the save at 0.5 s
  // moves it aside before a new one takes its name. Hence the same name is expected in both
  // `failed_files` and `moved_aside`.
  const Result run = Farm("run" + data + " --seconds 1 --command \"@0.5 save\" --state");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto lines = JsonLines(run.out);
  const nlohmann::json& state = lines.back();
  EXPECT_EQ(state.at("saves").at("last_load").at("failed_files"), nlohmann::json::parse(R"(["weather.txt"])"));
  EXPECT_EQ(state.at("saves").at("last_save").at("moved_aside"), nlohmann::json::parse(R"(["weather.txt"])"));
  // The wording and place of the message are left open; one that names the file is enough.
  bool shown = false;
  for (const auto& m : state.at("messages")) shown = shown || m.get<std::string>().find("weather.txt") != std::string::npos;
  EXPECT_TRUE(shown) << state.at("messages");
  EXPECT_TRUE(std::filesystem::exists(dir / "weather.txt.damaged"));
  EXPECT_EQ(Farm("save check " + dir.string()).exit_code, 0) << "the save wrote a whole weather file";
}

}  // namespace

namespace {

int Gifts(const nlohmann::json& state) {
  int n = 0;
  // The comparison is a bool, so it adds 1 for a gift machine and 0 for another.
  for (const nlohmann::json& v : state.at("vehicles")) n += v.at("template") == "Vehicles/HVXA_SSD";
  return n;
}

TEST_F(RunTest, ADeviceIsGivenItsGiftMachineOnceOnAFreeHomeLotSpace) {
  // Must come before the first run, because a device whose gift is on record gets none.
  ForgetGift();
  const std::string data = " --data-dir " + dir.string() + " --day-speed 0 --state";
  const Result first = Farm("run" + data + " --seconds 3 --command \"@0.5 save\"");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const nlohmann::json given = JsonLines(first.out).back();
  ASSERT_EQ(Gifts(given), 1) << given.at("vehicles");
  for (const nlohmann::json& v : given.at("vehicles")) {
    if (v.at("template") != "Vehicles/HVXA_SSD") continue;
    EXPECT_EQ(v.at("grounded_wheels"), v.at("wheels")) << "it stands on its wheels: " << v;
    // On a lot space, not on another machine.
    for (const nlohmann::json& other : given.at("vehicles")) {
      // Both loops walk the same array by reference, so equal addresses mean the same entry;
      // without the skip the machine would be found at distance 0 from itself.
      if (&other == &v) continue;
      const float dx = other.at("position")[0].get<float>() - v.at("position")[0].get<float>();
      const float dz = other.at("position")[2].get<float>() - v.at("position")[2].get<float>();
      // Squared distance over the ground, leaving out the height at index 1: the machines must be
      // more than 2 m apart, so the sum must be over 4.
      EXPECT_GT(dx * dx + dz * dz, 2.0f * 2.0f) << other.at("template");
    }
  }
  EXPECT_NE(ReadAll(dir / "preferences.json").find("DRGL_SPAWNED"), std::string::npos);

  // The next load brings the saved one back and gives no second one.
  const Result second = Farm("run" + data + " --seconds 0");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  const nlohmann::json loaded = nlohmann::json::parse(second.out);
  EXPECT_EQ(Gifts(loaded), 1);
  EXPECT_EQ(loaded.at("vehicles").size(), given.at("vehicles").size());

  // Nor does a new game on the same device.
  for (const char* f : {"vehicles.txt", "implements.txt"}) std::filesystem::remove(dir / f);
  // The machine files are gone but preferences.json, which holds the record of the gift, is still
  // there. That is why the count is 0 here and 1 in the second run, where the saved machine came
  // back from its file.
  const Result fresh = Farm("run" + data + " --seconds 0");
  ASSERT_EQ(fresh.exit_code, 0) << fresh.err;
  EXPECT_EQ(Gifts(nlohmann::json::parse(fresh.out)), 0);
}

}  // namespace
