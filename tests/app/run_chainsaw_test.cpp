// `farm run` with the chainsaw: --state shows its sawdust and engine clip, "run" with sawdust
// while a tree is being cut and "idle" without once it is down.
#include "run_fixture.h"

namespace app::test {
namespace {

TEST_F(RunTest, TheStateShowsTheChainsawsSawdustAndClipDuringAndAfterACut) {
  struct Case {
    const char* seconds;
    bool cutting;
    const char* clip;
  };
  // The cut takes 2 to 4 s by the tree's size.
  const Case cases[] = {{"1.5", true, "run"}, {"7", false, "idle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const Result r = Farm("run --data-dir " + dir.string() + " --seconds " + c.seconds +
                          " --command \"@0.5 chainsaw 0\" --state --seed 3");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const nlohmann::json& saw = lines[1].at("chainsaw");
    EXPECT_EQ(saw.at("cutting").get<bool>(), c.cutting) << saw;
    EXPECT_EQ(saw.at("logs_made").get<int>(), c.cutting ? 0 : 1) << saw;
    EXPECT_EQ(saw.at("sawdust_playing").get<bool>(), c.cutting) << saw;
    EXPECT_EQ(saw.at("engine_clip"), c.clip) << saw;
    EXPECT_TRUE(saw.at("engine_sound_playing").get<bool>()) << "carried in the woods, the saw sounds";
  }
}

}  // namespace
}  // namespace app::test
