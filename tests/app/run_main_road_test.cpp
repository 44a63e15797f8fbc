// `farm run` of the main road script (tools/main_road): a strip of the owned field sown with
// barley by a tractor and drill, grown to harvest, cut by a combine that unloads into a grain
// cart as it passes, the cart stood over the elevator's pit; the money rises by the elevator's
// price for what the cart delivered.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/run_fixture.h"

namespace {

using app::test::JsonLines;
using app::test::Result;
using app::test::RunTest;

int Count(const nlohmann::json& counts, const char* crop) {
  const nlohmann::json& crops = counts.at("crops");
  return crops.contains(crop) ? crops.at(crop).get<int>() : 0;
}

// The loading entry of implement `index` in a state line.
const nlohmann::json& ImplementLoad(const nlohmann::json& state, int index) {
  for (const nlohmann::json& load : state.at("loading").at("loads"))
    if (load.value("implement", -1) == index) return load;
  throw std::runtime_error("no load of implement " + std::to_string(index));
}

TEST_F(RunTest, TheMainRoadFromSowingToTheMoney) {
  const Result r = Farm("run --data-dir " + dir.string() +
                        " --day-speed 500 --seed 7 --script tools/main_road/main_road.txt");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<nlohmann::json> counts, states;
  for (const nlohmann::json& line : JsonLines(r.out)) {
    const std::string command = line.value("command", "");
    if (command == "field-counts") counts.push_back(line);
    if (command == "state") states.push_back(line);
    if (command == "hitch") {
      EXPECT_TRUE(line.at("hitched").get<bool>()) << line;
    }
  }
  ASSERT_EQ(counts.size(), 3u) << r.out;
  ASSERT_EQ(states.size(), 2u) << r.out;

  // Sown, then cut: every barley cell the drill sowed was harvested, and nothing else.
  const int sown = Count(counts[0], "barley");
  EXPECT_GT(sown, 100) << counts[0];
  EXPECT_EQ(Count(counts[1], "barley"), sown) << "still standing before the harvest";
  EXPECT_EQ(Count(counts[2], "barley"), 0) << counts[2];
  EXPECT_EQ(Count(counts[2], "wheat"), Count(counts[1], "wheat")) << "the header cut the strip only";

  // The combine emptied its tank into the cart as it passed.
  const nlohmann::json& before = states[0];
  const nlohmann::json& cart = ImplementLoad(before, 2);
  EXPECT_EQ(cart.at("crop"), "barley");
  const int delivered = cart.at("storage").get<int>();
  ASSERT_GT(delivered, sown * 2) << "at least a few units a cell";
  for (const nlohmann::json& load : before.at("loading").at("loads"))
    if (load.contains("vehicle")) {
      EXPECT_EQ(load.at("storage"), 0) << "the combine's tank went into the cart";
    }

  // Over the pit, the cart is emptied and paid for at the barley price, by its moisture.
  const nlohmann::json& after = states[1];
  EXPECT_EQ(ImplementLoad(after, 2).at("storage"), 0);
  ASSERT_EQ(before.at("elevator").at("barley").at("history").at(0), after.at("elevator").at("barley").at("history").at(0))
      << "no change between day and night during the sale";
  const double price = before.at("elevator").at("barley").at("price").get<double>();
  const double moisture = cart.at("moisture").get<double>();
  const double expected = price * (1 - (moisture - 15) / 50) * delivered;
  const double rise = after.at("money").get<double>() - before.at("money").get<double>();
  EXPECT_NEAR(rise, expected, expected * 1e-3);
  EXPECT_GT(rise, 0);
}

}  // namespace
