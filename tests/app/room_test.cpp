// `farm room` and `farm run --connect`: a room server and three game processes on the loopback
// address, each bounded in time (its own --seconds, and a kill at the test's deadline).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A `farm` process with its output in files; killed if still running when it goes.
class Process {
 public:
  Process(const std::filesystem::path& dir, const std::string& name, const std::string& args)
      : out_(dir / (name + ".out")), err_(dir / (name + ".err")) {
    const std::string cmd = "exec " + std::string(FARM_EXE) + " " + args + " >" + out_.string() + " 2>" + err_.string();
    const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
    if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
  }
  ~Process() { Kill(); }

  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Wait(5);
  }
  // The exit code, or -1 when it did not exit by itself within `seconds` (or was killed).
  int Wait(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      if (Clock::now() >= end) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return code_;
  }
  // Waits (up to `seconds`) for `text` in the process's stdout or stderr.
  bool WaitFor(const std::string& text, double seconds) const {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      if (Out().find(text) != std::string::npos || Err().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string Out() const { return ReadAll(out_); }
  std::string Err() const { return ReadAll(err_); }
  // The `network` part of the state, the last line of stdout.
  nlohmann::json Network() const {
    std::string out = Out();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    const std::size_t last = out.rfind('\n');
    return nlohmann::json::parse(last == std::string::npos ? out : out.substr(last + 1)).at("network");
  }

 private:
  std::filesystem::path out_, err_;
  pid_t pid_ = -1;
  int code_ = -1;
};

class RoomTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("farm_room_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A player of the room on `port`, with its own data folder.
  std::unique_ptr<Process> Player(const std::string& name, int port, double seconds, const std::string& commands) {
    std::filesystem::create_directories(dir / name);
    return std::make_unique<Process>(dir, name,
                                     "run --data-dir " + (dir / name).string() + " --connect 127.0.0.1:" +
                                         std::to_string(port) + " --room K7QZ --player " + name +
                                         " --player-ttl-ms 2000 --seconds " + std::to_string(seconds) + " --state " +
                                         commands);
  }
};

std::vector<int> Views(const nlohmann::json& network) {
  std::vector<int> v;
  for (const auto& o : network.at("objects")) v.push_back(o.at("view").get<int>());
  return v;
}

const nlohmann::json* Object(const nlohmann::json& network, int view) {
  for (const auto& o : network.at("objects"))
    if (o.at("view").get<int>() == view) return &o;
  return nullptr;
}

TEST_F(RoomTest, ThreePlayersSpawnCallAndDestroyAKilledOnesObjectsGoAndTheMasterPassesOn) {
  Process room(dir, "room", "room --port 0 --bind 127.0.0.1 --timeout-ms 4000 --seconds 120");
  ASSERT_TRUE(room.WaitFor("listening on", 30)) << room.Err();
  const std::string line = room.Out();
  const int port = std::stoi(line.substr(line.rfind(':') + 1));

  // Al, the master, plays 10 s; Bea plays 24 s and outlasts the others; Cy is killed once it has
  // spawned its player object. The times are wide apart, so that slow builds keep the order.
  // Bea starts once Al's probe is in the room: its load may well be quicker than Al's, and its
  // call to the probe must find it. The server waits 4 s for a silent player, since a sanitizer
  // build on a busy machine can spend over a second loading the scene between two polls.
  auto al = Player("Al", port, 10, "--command \"@0.2 net-spawn 1 1\"");
  ASSERT_TRUE(al->WaitFor("\"net-spawn\"", 60)) << al->Err();
  auto bea = Player("Bea", port, 24,
                    "--command \"@0.2 net-spawn 2 2 player\" --command \"@0.2 net-spawn 3 3\""
                    " --command \"@0.8 net-call 1000001 all hello\" --command \"@1.2 net-destroy 2000002\"");
  ASSERT_TRUE(bea->WaitFor("joined room K7QZ as player 2", 60)) << bea->Err();
  auto cy = Player("Cy", port, 60, "--command \"net-spawn 4 4 player\"");
  ASSERT_TRUE(cy->WaitFor("\"net-spawn\"", 60)) << cy->Err();
  cy->Kill();

  ASSERT_EQ(al->Wait(60), 0) << al->Err();
  ASSERT_EQ(bea->Wait(60), 0) << bea->Err();

  // Al saw Bea's objects come and go and heard Bea's call on its probe.
  const nlohmann::json a = al->Network();
  EXPECT_EQ(a.at("master"), 1);
  EXPECT_EQ(a.at("players").at(1), nlohmann::json::parse(R"({"actor": 2, "name": "Bea"})"));
  const std::vector<int> seen = Views(a);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 2), (std::vector<int>{1'000'001, 2'000'001}));
  EXPECT_FALSE(Object(a, 2'000'002));
  const nlohmann::json* probe = Object(a, 1'000'001);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->at("heard"), nlohmann::json::parse(R"([{"from": 2, "text": "hello"}])"));

  // At the end Bea is the master and alone: Al left, Cy's time to live ran out and its player
  // object went with it; Al's probe passed to Bea.
  const nlohmann::json b = bea->Network();
  EXPECT_EQ(b.at("master"), 2);
  EXPECT_EQ(b.at("players"), nlohmann::json::parse(R"([{"actor": 2, "name": "Bea"}])"));
  EXPECT_EQ(Views(b), (std::vector<int>{1'000'001, 2'000'001}));
  probe = Object(b, 1'000'001);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->at("owner"), 2);
  EXPECT_EQ(probe->at("heard").size(), 1u);
  EXPECT_GT(b.at("time").get<double>(), 10.0);  // the server's clock, running since before Al joined

  EXPECT_NE(room.Err().find("lost"), std::string::npos) << room.Err();  // Cy's connection
}

TEST_F(RoomTest, BadConnectArgumentsAreRefusedWithAReason) {
  struct Case {
    std::string args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"run --connect 127.0.0.1:7777", "--room"},
      {"run --connect 127.0.0.1 --room R", "HOST:PORT"},
      {"run --connect 127.0.0.1:99999 --room R", "HOST:PORT"},
      {"room", "--port"},
      {"room --port 70000", "--port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const bool run = c.args.rfind("run", 0) == 0;
    Process p(dir, "bad", c.args + (run ? " --data-dir " + dir.string() : std::string()));
    EXPECT_NE(p.Wait(10), 0);
    EXPECT_NE((p.Out() + p.Err()).find(c.says), std::string::npos) << p.Err();
  }
}

}  // namespace
