// `farm run`: a combine with its grain platform over tile 1's wheat once it has ripened, driven
// by held inputs; the tank holds what the cut cells gave, wheat at the crop's moisture.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "app/run_fixture.h"

namespace {

using app::test::JsonLines;
using app::test::Result;
using app::test::RunTest;

TEST_F(RunTest, ACombineHarvestsRipeWheatIntoItsTank) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 16 --day-speed 3000 --state" +
                        " --command \"@11 vehicle-spawn Vehicles/Combine 128 380 0\"" +
                        " --command \"@11.5 implement-spawn Implements/Header_Grain_9m 128 384 0\"" +
                        " --command \"@12 hitch 0\" --command \"@12.5 vehicle-action 0 raise\"" +
                        " --command \"@12.5 field-counts 1\" --command \"@12.5 implement-action 0 activate\"" +
                        " --command \"@12.6 vehicle-hold 0 3 0.5 0 0\" --command \"@15.8 field-counts 1\"");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 9u) << r.out;
  EXPECT_EQ(lines[3].at("feeder_target").get<double>(), -9) << "lowered from raised";
  const int wheat_before = lines[4].at("crops").at("wheat").get<int>();
  const int wheat_after = lines[7].at("crops").at("wheat").get<int>();
  const int cut = wheat_before - wheat_after;
  ASSERT_GT(cut, 0) << "the header cut a strip";
  const nlohmann::json& state = lines[8];
  const nlohmann::json& combine = state.at("harvest").at("combines").at(0);
  EXPECT_EQ(combine.at("crop"), "wheat");
  EXPECT_EQ(combine.at("header").at("corn_header"), false);
  // A ripe wheat cell gives 5 units at yield 100 and at most 7 (yield 150): the tank holds the cut
  // cells' grain and nothing else.
  const int storage = combine.at("storage").get<int>();
  EXPECT_GE(storage, cut * 5 * state.at("fields").at(1).at("mean_yield").get<double>() / 100 * 0.8);
  EXPECT_LE(storage, cut * 7);
  // Taken at the standing crop's moisture, which stays within 15 to 40 percent.
  const double moisture = combine.at("moisture").get<double>();
  EXPECT_GE(moisture, 15);
  EXPECT_LE(moisture, 40);
  EXPECT_EQ(state.at("vehicles").at(0).at("storage").get<int>(), storage) << "the combine's own tank";
}

}  // namespace
