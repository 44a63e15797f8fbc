// `farm run` with the dairy and the feedlot: buying them, unloading bought animals into them,
// filling their stores and mounds, and what the state shows of them after game time.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/run_fixture.h"

namespace {
using namespace app::test;

// Money from milk, both buildings bought, two dairy cows and an Angus steer and bull bought.
const std::string kBuy =
    " --command \"sell-milk 300000\" --command \"buy-building dairy\" --command \"buy-building feedlot\""
    " --command \"market-buy dairy_cow 2\" --command \"market-buy angus_steer 1\""
    " --command \"market-buy angus_bull 1\"";

TEST_F(RunTest, TheDairyAndTheFeedlotTakeAnimalsAndFeedAndTheStateShowsThem) {
  const std::string run = "run --seed 11 --seconds 20 --day-speed 300 --state --data-dir ";
  // The ids that this seed gives the purchases.
  const Result bought = Farm(run + (dir / "ids").string() + kBuy);
  ASSERT_EQ(bought.exit_code, 0) << bought.err;
  const auto bought_lines = JsonLines(bought.out);
  ASSERT_EQ(bought_lines.size(), 7u) << bought.out;
  const std::string cow1 = bought_lines[3].at("ids")[0], cow2 = bought_lines[3].at("ids")[1];
  const std::string steer = bought_lines[4].at("ids")[0], bull = bought_lines[5].at("ids")[0];

  const Result r = Farm(run + (dir / "game").string() + kBuy + " --command \"unload dairy " + cow1 + "\"" +
                        " --command \"unload dairy " + cow2 + "\" --command \"unload feedlot2 " + steer + "\"" +
                        " --command \"feed dairy silage 1000\" --command \"feed feedlot1 feed 300\"");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string feed_dairy, feed_lot;
  for (int m = 1; m <= 10; ++m) feed_dairy += " --command \"feed dairy 0.500:0.500:0.000:0.000 2000 " + std::to_string(m) + "\"";
  for (int m = 1; m <= 5; ++m) feed_lot += " --command \"feed feedlot2 0.000:0.000:0.500:0.500 3000 " + std::to_string(m) + "\"";
  const Result fed = Farm(run + (dir / "fed").string() + kBuy + " --command \"unload dairy " + cow1 + "\"" +
                          " --command \"unload dairy " + cow2 + "\" --command \"unload feedlot2 " + steer + "\"" +
                          feed_dairy + feed_lot);
  ASSERT_EQ(fed.exit_code, 0) << fed.err;

  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 6u + 5u + 1u) << r.out;
  EXPECT_TRUE(lines[1].at("bought").get<bool>());
  EXPECT_TRUE(lines[2].at("bought").get<bool>());
  EXPECT_EQ(lines[6].at("id"), cow1);
  EXPECT_EQ(lines[8].at("building"), "feedlot2");
  EXPECT_EQ(lines[9].at("delivered"), 1000);
  EXPECT_EQ(lines[10].at("level"), 300);
  const nlohmann::json& state = lines.back();
  // The bull and nothing else stays on the console's list.
  ASSERT_EQ(state.at("yard").at("bought_animals").size(), 1u);
  EXPECT_EQ(state.at("yard").at("bought_animals")[0].at("id"), bull);

  const auto fed_state = JsonLines(fed.out).back();
  for (const nlohmann::json* s : {&state, &fed_state}) {
    const nlohmann::json& dairy = s->at("dairy");
    EXPECT_TRUE(dairy.at("is_purchased").get<bool>());
    EXPECT_EQ(dairy.at("animals"), 2);
    EXPECT_EQ(dairy.at("by_kind").at("dairy_cow_cow"), 2);
    EXPECT_EQ(dairy.at("objects"), 2);
    const nlohmann::json& pen2 = s->at("feedlot").at("pens")[1];
    EXPECT_EQ(pen2.at("animals"), 1);
    EXPECT_EQ(pen2.at("by_kind").at("beef_cow_angus_steer"), 1);
    EXPECT_EQ(s->at("feedlot").at("pens")[0].at("animals"), 0);
    EXPECT_EQ(s->at("feedlot").at("objects"), 1);
  }
  // 20 s at day speed 300, about 6000 age units: unfed, the cows are hungry and give less; fed a
  // ration of hay and straw, their yield rises to 66.6 and the tank fills.
  const nlohmann::json& hungry = state.at("dairy");
  const nlohmann::json& milked = fed_state.at("dairy");
  EXPECT_EQ(hungry.at("silage"), 1000);
  EXPECT_EQ(hungry.at("mean_hunger"), 100.0);
  EXPECT_LT(hungry.at("mean_yield").get<double>(), 50);
  EXPECT_NEAR(milked.at("mean_yield").get<double>(), 66.6, 0.01);
  EXPECT_EQ(milked.at("mean_hunger"), 0.0);
  EXPECT_GT(milked.at("milk").get<double>(), 2 * hungry.at("milk").get<double>());
  EXPECT_GT(milked.at("manure_pile").get<double>(), 0);
  EXPECT_EQ(hungry.at("manure_pile").get<double>(), 0);
  EXPECT_LT(milked.at("total_feed").get<double>(), 10 * 2000);
  // The steer in lot 2 gains on feed and silage (and not without, though not yet hungry enough
  // to lose weight) and fills the pit and its pen's pile.
  const nlohmann::json& fat = fed_state.at("feedlot");
  EXPECT_GT(fat.at("pens")[1].at("mean_weight").get<double>(), 550);
  EXPECT_EQ(state.at("feedlot").at("pens")[1].at("mean_weight").get<double>(), 550);
  EXPECT_GT(fat.at("manure_pit").get<double>(), 0);
  EXPECT_NEAR(fat.at("pens")[1].at("manure_pile").get<double>(), fat.at("manure_pit").get<double>(), 1e-3);
  EXPECT_EQ(fat.at("pens")[0].at("manure_pile").get<double>(), 0);
}

// An animal or a command a building cannot take fails the command, and the animal stays on the
// console's list; a load it does not take is refused ("taken": false) and the run goes on.
TEST_F(RunTest, TheDairyAndTheFeedlotRefuseWhatTheyDoNotTake) {
  const std::string run = "run --seed 11 --seconds 1 --state --data-dir ";
  const Result bought = Farm(run + (dir / "ids").string() + kBuy);
  ASSERT_EQ(bought.exit_code, 0) << bought.err;
  const auto ids = JsonLines(bought.out);
  const std::string cow = ids[3].at("ids")[0], steer = ids[4].at("ids")[0], bull = ids[5].at("ids")[0];
  struct Case {
    const char* name;
    std::string buy;  // what is bought before the command
    std::string command;
    bool fails = true;
  };
  const std::string market = " --command \"market-buy dairy_cow 2\" --command \"market-buy angus_steer 1\""
                             " --command \"market-buy angus_bull 1\"";
  const std::vector<Case> cases = {
      {"a dairy not bought", market, "unload dairy " + cow},
      {"a steer in the dairy", kBuy, "unload dairy " + steer},
      {"a dairy cow in the feedlot", kBuy, "unload feedlot1 " + cow},
      {"a bull in the feedlot", kBuy, "unload feedlot1 " + bull},
      {"a feedlot not bought", market, "unload feedlot1 " + steer},
      {"an animal not bought", kBuy, "unload dairy 0000"},
      {"no such building", kBuy, "unload barn " + cow},
      {"hay at the dairy", "", "feed dairy hay 100", false},
      {"silage at the feedlot", "", "feed feedlot1 silage 100", false},
      {"a ration for the pastures", "", "feed pasture1 1:0:0:0 100", false},
      {"straw at a hog barn", "", "feed hogbarn1 straw 100", false},
      {"no load", "", "feed dairy water 100"},
      {"a mound at a feeder", "", "feed pasture2 hay 100 1"},
      {"a ration of three parts", "", "feed dairy 1:0:0 100"},
      {"a mound not there", "", "feed dairy 1:0:0:0 100 11"},
      {"a mound for the feed bins", "", "feed feedlot2 feed 100 1"},
      {"a building not for sale", "", "buy-building pastures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Farm(run + (dir / "refused").string() + c.buy + " --command \"" + c.command + "\"");
    const auto lines = JsonLines(r.out);
    ASSERT_FALSE(lines.empty());
    if (c.fails) {
      EXPECT_EQ(r.exit_code, 1) << r.out;
      EXPECT_NE(r.err.find("failed"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.exit_code, 0) << r.err;
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_FALSE(lines[0].at("taken").get<bool>());
    }
    const nlohmann::json& state = lines.back();
    EXPECT_EQ(state.at("dairy").at("animals"), 0);
    EXPECT_EQ(state.at("feedlot").at("animals").size(), 0u);
    if (!c.buy.empty()) { EXPECT_EQ(state.at("yard").at("bought_animals").size(), 4u) << "nothing was lost"; }
    std::filesystem::remove_all(dir / "refused");
  }
}

}  // namespace
