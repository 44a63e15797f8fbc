// `farm run`: a combine with its grain platform over tile 1's wheat once it has ripened, driven
// by held inputs; the tank holds what the cut cells gave, wheat at the crop's moisture. A hay strip
// sown on the same tile, grown, then mown, tedded, raked and baled by tractors as a player would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "app/run_fixture.h"

namespace {

using app::test::JsonLines;
using app::test::Result;
using app::test::RunTest;

// The `crops` count of `crop` in a field-counts line (0 when the tile holds none).
int CropCount(const nlohmann::json& counts, const char* crop) {
  const nlohmann::json& crops = counts.at("crops");
  return crops.contains(crop) ? crops.at(crop).get<int>() : 0;
}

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

// The driver's auger button swings a combine's auger out and it stays out (only a hired worker's
// combine follows its tank and the cart it sees); the tractor beside it is no harvesting machine.
TEST_F(RunTest, ACombinesAugerButtonSwingsTheAugerOutAndItStaysOut) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 4 --state" +
                        " --command \"vehicle-spawn Vehicles/Tractor_Mid_2WD 300 300 0\"" +
                        " --command \"vehicle-spawn Vehicles/Combine 320 300 0\"" +
                        " --command \"@1 vehicle-action 1 auger\"");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_FALSE(lines.empty()) << r.out;
  const nlohmann::json& combines = lines.back().at("harvest").at("combines");
  ASSERT_EQ(combines.size(), 1u) << combines;
  EXPECT_EQ(combines[0].at("vehicle"), 1);
  EXPECT_EQ(combines[0].at("type"), "combine");
  EXPECT_EQ(combines[0].at("auger_out"), true) << "three seconds after the press";
}

// Tile 1 starts at world z 256: the strip is x 8..14, z 264..290. Each tool goes behind its own
// tractor from the strip's south end once the one before has driven on; the tedder and rake
// unfold before they start; the square baler goes behind a mid tractor too. The same script run
// twice ends alike, down to its state hash.
TEST_F(RunTest, HayIsMownTeddedRakedAndBaledThroughTheConsole) {
  {
    std::ofstream script(dir / "hay.txt");
    script << "@0.5 field-action 1 cultivate none 8 8 14 34\n"
              "@3 field-action 1 plant hay 8 8 14 34\n"
              "@8 vehicle-spawn Vehicles/Tractor_Mid_2WD 11 262 0\n"
              "@8 implement-spawn Implements/Mower_3pt 11 259.4 0\n"
              "@8.4 field-counts 1\n"
              "@8.5 hitch 0\n"
              "@8.6 implement-action 0 activate\n"
              "@8.7 vehicle-hold 0 60 0.6 0 0\n"
              "@17 vehicle-spawn Vehicles/Tractor_Mid_2WD 11 262 0\n"
              "@17 implement-spawn Implements/Tedder_Folding 11 259.4 0\n"
              "@17.5 hitch 1\n"
              "@17.6 implement-action 1 fold\n"
              "@21.4 field-counts 1\n"
              "@21.5 implement-action 1 activate\n"
              "@21.6 vehicle-hold 1 60 0.6 0 0\n"
              "@31 vehicle-spawn Vehicles/Tractor_Mid_2WD 11 262 0\n"
              "@31 implement-spawn Implements/Rake_Twin 11 259.4 0\n"
              "@31.5 hitch 2\n"
              "@31.6 implement-action 2 fold\n"
              "@35.4 field-counts 1\n"
              "@35.5 implement-action 2 activate\n"
              "@35.6 vehicle-hold 2 60 0.6 0 0\n"
              "@45 vehicle-spawn Vehicles/Tractor_Mid_2WD 11 262 0\n"
              "@45 implement-spawn Implements/Baler_Square 11 255.2 0\n"
              "@45.5 hitch 3\n"
              "@45.4 field-counts 1\n"
              "@45.6 implement-action 3 activate\n"
              "@45.7 vehicle-hold 3 60 1 0 0\n"
              "@59 field-counts 1\n";
  }
  const std::string run = "run --seconds 60 --day-speed 3000 --state --script " + (dir / "hay.txt").string();
  for (const char* folder : {"first", "second"}) MarkGiftGiven(dir / folder);
  const Result r = Farm(run + " --data-dir " + (dir / "first").string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Result again = Farm(run + " --data-dir " + (dir / "second").string());
  ASSERT_EQ(again.exit_code, 0) << again.err;
  const auto lines = JsonLines(r.out);
  std::vector<nlohmann::json> counts;
  for (const auto& line : lines) {
    if (line.value("command", "") == "field-counts") counts.push_back(line);
    if (line.value("command", "") == "hitch") { EXPECT_TRUE(line.at("hitched").get<bool>()) << line; }
  }
  ASSERT_EQ(counts.size(), 5u) << r.out;
  ASSERT_GT(lines.at(1).at("amount").get<double>(), 0) << lines.at(1) << " the strip is sown";

  // Before the mower starts the strip stands as hay, none of it cut.
  EXPECT_GT(CropCount(counts[0], "hay"), 0) << counts[0];
  EXPECT_EQ(CropCount(counts[0], "hay_mound"), 0);
  // Mown: swaths lie where the mower went, none dry yet.
  const int mown = CropCount(counts[1], "hay_mound");
  EXPECT_GT(mown, 20) << counts[1];
  EXPECT_EQ(CropCount(counts[1], "hay_mound_dry"), 0);
  // Tedded: part of the swaths turned dry.
  const int dry = CropCount(counts[2], "hay_mound_dry");
  EXPECT_GT(dry, 0) << counts[2];
  EXPECT_EQ(CropCount(counts[2], "hay_mound") + dry, mown) << "tedding neither adds nor loses swaths";
  // Raked: the dry swaths gathered into fewer cells.
  EXPECT_LT(CropCount(counts[3], "hay_mound_dry"), dry) << counts[3];
  // Baled: the windrow picked up.
  EXPECT_LT(CropCount(counts[4], "hay_mound_dry"), CropCount(counts[3], "hay_mound_dry")) << counts[4];

  const nlohmann::json& state = lines.back();
  // Everything but the machines' random ids, which only name them, is the same the second time.
  const auto again_lines = JsonLines(again.out);
  ASSERT_EQ(again_lines.size(), lines.size());
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].value("command", "") == "field-counts") {
      EXPECT_EQ(again_lines[i], lines[i]);
    }
  EXPECT_EQ(again_lines.back().at("state_hash"), state.at("state_hash"));
  EXPECT_EQ(again_lines.back().at("harvest").at("bales"), state.at("harvest").at("bales"));
  const nlohmann::json& bales = state.at("harvest").at("bales");
  ASSERT_GE(bales.at("square_hay").size(), 1u) << bales;
  EXPECT_TRUE(bales.at("round_hay").empty());
  EXPECT_TRUE(bales.at("square_straw").empty());
  for (const auto& at : bales.at("square_hay")) {
    EXPECT_NEAR(at.at(0).get<double>(), 11, 4) << "dropped behind the baler on the strip";
    EXPECT_GT(at.at(2).get<double>(), 262);
  }
  const nlohmann::json& baler = state.at("harvest").at("hay_tools").at(3);
  EXPECT_EQ(baler.at("kind"), "square_baler");
  EXPECT_EQ(baler.at("crop"), "hay_mound_dry");
  const int bales_made = baler.at("bales_made").get<int>();
  EXPECT_EQ(bales_made, static_cast<int>(bales.at("square_hay").size()));
  // A mown cell of ripe hay holds 10 units: the bales and the baler's load are at most what was mown.
  EXPECT_LE(bales_made * 250 + baler.at("storage").get<int>(), mown * 10);
}

// Four round bales bought onto the yard's lot; a large tractor backs its three-point bale spear to
// the nearest, spears it (the press is refused while nothing is in reach), drives off south with
// it and lets it go.
TEST_F(RunTest, ABaleIsSpearedCarriedAndDroppedThroughTheConsole) {
  const Result r = Farm("run --data-dir " + dir.string() + " --command \"buy-bales round_hay\""
                        " --command \"vehicle-spawn Vehicles/Tractor_Large_4WD 855 302.65 180\""
                        " --command \"implement-spawn Implements/Three_Point_Bale_Spear 855 306.1 180\""
                        " --command \"@2 hitch 0\""
                        " --command \"@3 implement-action 0 spear\" --command \"@5 vehicle-hold 0 3 0.5 0 0\""
                        " --command \"@9 implement-action 0 spear\" --seconds 10 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  EXPECT_EQ(lines[3].at("hitch_type"), "threept_3");
  EXPECT_EQ(lines[4].at("holds"), 1) << "the one bale in reach";
  EXPECT_EQ(lines[6].at("holds"), 0) << "let go";
  const nlohmann::json& harvest = lines.back().at("harvest");
  const nlohmann::json& spear = harvest.at("hay_tools").at(0);
  EXPECT_EQ(spear.at("kind"), "spear");
  EXPECT_TRUE(spear.at("holds").empty());
  int carried = 0;
  for (const nlohmann::json& bale : harvest.at("bales").at("round_hay"))
    if (bale[2].get<double>() < 302) ++carried;
  EXPECT_EQ(carried, 1) << "one bale left the lot with the tractor";

  // With no bale in its reach the spear's button is not there.
  const Result none = Farm("run --data-dir " + dir.string() +
                           " --command \"vehicle-spawn Vehicles/Tractor_Large_4WD 855 302.65 180\""
                           " --command \"implement-spawn Implements/Three_Point_Bale_Spear 855 306.1 180\""
                           " --command \"@2 hitch 0\" --command \"@3 implement-action 0 spear\" --seconds 4");
  EXPECT_EQ(none.exit_code, 1);
}

}  // namespace
