// `farm run`: the headless runner's exit codes, messages and state output.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Result {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RunTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("farm_run_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  Result Farm(const std::string& args) {
    const auto out = dir / "out.txt";
    const auto err = dir / "err.txt";
    const std::string cmd = std::string(FARM_EXE) + " " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    Result r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
  }
};

TEST_F(RunTest, PrintsTheStateAsOneJsonObject) {
  const Result r = Farm("run --data-dir " + dir.string() + " --seconds 5 --state --seed 7");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json state = nlohmann::json::parse(r.out);  // throws on anything else on stdout
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state.at("frame_count").get<long long>(), 150);  // 5 s at the default 30 fps
  EXPECT_NEAR(state.at("time").get<double>(), 5.0, 1e-3);
  EXPECT_EQ(state.at("fixed_step_count").get<long long>(), 250);
  EXPECT_EQ(state.at("seed").get<unsigned long long>(), 7u);
}

TEST_F(RunTest, FrameRateAndNoStateFlag) {
  Result r = Farm("run --data-dir " + dir.string() + " --seconds 2 --fps 1 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json state = nlohmann::json::parse(r.out);
  EXPECT_EQ(state.at("frame_count").get<long long>(), 2);
  EXPECT_NEAR(state.at("time").get<double>(), 2.0, 1e-3) << "slow frames keep their full game time";

  r = Farm("run --data-dir " + dir.string() + " --seconds 1");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(RunTest, BadArgumentsExitNonZeroWithOneLine) {
  for (const char* args : {"run --seconds -1", "run --seconds nan", "run --fps 0", "run --fps abc",
                           "run --seed -3", "run --bogus", "run --seconds"}) {
    const Result r = Farm(args);
    EXPECT_NE(r.exit_code, 0) << args;
    EXPECT_EQ(r.out, "") << args;
    ASSERT_FALSE(r.err.empty()) << args;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << ": " << r.err;
  }
}

}  // namespace
