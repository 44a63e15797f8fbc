// `farm run` with the planes: a flyover started from the console flies its path to the end and
// hides; a crop duster hired over an owned tile sets off on its path.
#include "run_fixture.h"

namespace app::test {
namespace {

// Follows the whole flight in one 90 s run: the flyover is due at the start, the crop duster is
// hired over tile 1 a second later, and --state tells where both ended. Stdout holds three lines
// in that order, so the indexes below depend on the order of the commands.
TEST_F(RunTest, AFlyoverStartedOnTheConsoleReachesItsLastPointAndHides) {
  const Result r = Farm("run --data-dir " + dir.string() +
                        " --seconds 90 --command flyover --command \"@1 crop-duster 1\" --state --seed 3");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;

  const nlohmann::json& started = lines[0];
  EXPECT_EQ(started.at("command"), "flyover");
  EXPECT_TRUE(started.at("started").get<bool>());
  EXPECT_TRUE(started.at("flyover").at("shown").get<bool>());
  EXPECT_EQ(started.at("flyover").at("current_point_index"), 0);
  EXPECT_EQ(started.at("flyover_timer"), 9000);
  EXPECT_FALSE(started.at("crop_duster").at("shown").get<bool>());

  const nlohmann::json& hired = lines[1];
  EXPECT_EQ(hired.at("command"), "crop-duster");
  EXPECT_TRUE(hired.at("hired").get<bool>());
  EXPECT_TRUE(hired.at("crop_duster").at("shown").get<bool>());
  EXPECT_EQ(hired.at("crop_duster").at("current_point_index"), 1);

  const nlohmann::json& planes = lines[2].at("planes");
  const nlohmann::json& flyover = planes.at("flyover");
  EXPECT_FALSE(flyover.at("shown").get<bool>()) << flyover;
  EXPECT_EQ(flyover.at("current_point_index").get<int>(), flyover.at("points").get<int>() - 1);
  // The timer counts down in game seconds from the 9000 it showed at the start: after 90 s about
  // 8910 is left, and the half second allows for the moment the flyover began.
  EXPECT_NEAR(planes.at("flyover_timer").get<double>(), 9000 - 90, 0.5);
  EXPECT_EQ(flyover.at("engine_pitch").is_number(), true);
}

TEST_F(RunTest, ACropDusterForATileOutOfRangeIsRefused) {
  // Tiles are numbered 0 to 15, so 16 is the first number past the end.
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 1 --command \"crop-duster 16\"");
  EXPECT_NE(r.exit_code, 0);
  const auto lines = JsonLines(r.out);
  // The refused command still prints its line, and without --state nothing follows it.
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_FALSE(lines[0].at("hired").get<bool>());
  EXPECT_EQ(lines[0].at("money"), 25000) << "no fee";
}

}  // namespace
}  // namespace app::test
