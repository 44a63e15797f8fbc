// The support request: when it is sent and where to, how the answer is read (a strict decimal;
// junk, signs, exponents, not-a-number and huge amounts refused), and what a credit does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/support_request.h"
#include "platform/core/log.h"
#include "platform/http/http_client.h"
#include "level/level_fixture.h"

namespace game::test {
namespace {

// Answers every GET with `answer` after `polls` polls, and keeps the URLs asked for.
class FakeHttp final : public engine::HttpClient {
 public:
  // Copied into each request when `Get` is called, as is `polls`; set both before the request goes
  // out.
  engine::HttpResult answer;
  int polls = 1;
  std::vector<std::string> urls;
  int open_polls = 0;  // polls of requests not yet done, summed

  std::unique_ptr<engine::HttpRequest> Get(const std::string& url) override {
    urls.push_back(url);
    return std::make_unique<Request>(*this, answer, polls);
  }

 private:
  // Keeps a reference to the client to count in `open_polls`, so the client must outlive its
  // requests.
  class Request final : public engine::HttpRequest {
   public:
    Request(FakeHttp& owner, engine::HttpResult result, int polls) : owner_(owner), result_(std::move(result)), left_(polls) {}
    bool Poll() override {
      // With `polls` at 1 the first call counts down to 0 and already reports done; with 20,
      // nineteen calls return false first. Once at 0, further calls count nothing.
      if (left_ > 0) {
        --left_;
        ++owner_.open_polls;
      }
      return left_ == 0;
    }
    const engine::HttpResult& result() const override { return result_; }

   private:
    FakeHttp& owner_;
    engine::HttpResult result_;
    int left_;
  };
};

// Counts the saves SaveGame starts.
class CountingSaves final : public engine::Component, public LevelSaves {
 public:
  int saves = 0;
  void StartSaveRoutine() override { ++saves; }
  void StartLoadRoutine() override {}
};

// A started level with the fake client, a save counter, a host and a device id, which together let
// a request go out and its credit be saved. The raw pointers refer to objects held by the engine
// in `f`.
struct SupportRig {
  LevelFixture f;
  FakeHttp* http = nullptr;
  CountingSaves* saves = nullptr;

  explicit SupportRig(engine::HttpResult answer = {true, 200, "", ""}) {
    http = f.engine.AddSubsystem(std::make_unique<FakeHttp>());
    http->answer = std::move(answer);
    // Start-up stores a device id, so the fixed one is written after this frame and is what the
    // request sends.
    f.Step();
    saves = f.level->object().AddComponent<CountingSaves>();
    f.level->saves = saves;
    // `SaveGame` refuses before a game is loaded, and the credit's save would go uncounted.
    f.level->game_loaded = true;
    f.level->support_host = "support.example";
    f.prefs.SetString("device_id", "ab1f");
  }
  void Start() { f.level->StartRoutine(f.level->ConnectToServer()); }
  // Past the 5 s wait and every poll.
  void Finish() { f.Step(60); }
};

TEST(SupportRequestTest, TheAnswerIsReadAsAStrictDecimalAmount) {
  struct Case {
    const char* body;
    std::optional<double> amount;  // nullopt: refused
  };
  // Whitespace around the number is dropped and an empty answer reads as 0, but a point needs
  // digits on both sides and two numbers are refused. The upper limit of 10000000 is itself
  // allowed; a hundredth more is not.
  const Case cases[] = {
      {"250.5", 250.5}, {" 42\r\n", 42}, {"0", 0.0}, {"", 0.0}, {"\n", 0.0}, {"007", 7},
      {"-5", std::nullopt}, {"+5", std::nullopt}, {"1e3", std::nullopt}, {"nan", std::nullopt},
      {"inf", std::nullopt}, {"12.5.1", std::nullopt}, {".5", std::nullopt}, {"5.", std::nullopt},
      {"1,000", std::nullopt}, {"<html>Not Found</html>", std::nullopt}, {"10 20", std::nullopt},
      {"10000000", 10000000}, {"10000000.01", std::nullopt}, {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string why;
    const std::optional<double> amount = ParseSupportAmount(c.body, &why);
    EXPECT_EQ(amount, c.amount);
    EXPECT_EQ(why.empty(), c.amount.has_value());
  }
}

TEST(SupportRequestTest, APositiveCreditIsAddedToldAndSavedOnce) {
  struct Case {
    engine::HttpResult answer;
    double credit;
    const char* log;  // a line the outcome logs; null: none expected
  };
  // The HTTP 500 row carries a body of 900 to show that a failed request credits nothing even when
  // its body is a valid amount.
  const Case cases[] = {
      {{true, 200, "250.5", ""}, 250.5, "Money Added: 250.5"},
      {{true, 200, "0", ""}, 0, nullptr},
      {{true, 200, "", ""}, 0, nullptr},
      {{true, 200, "<html>oops</html>", ""}, 0, "answer was refused"},
      {{true, 200, "-300", ""}, 0, "answer was refused"},
      {{true, 200, "nan", ""}, 0, "answer was refused"},
      {{true, 200, "50000000", ""}, 0, "answer was refused"},
      {{false, 500, "900", "HTTP 500"}, 0, "No connection: HTTP 500"},
      {{false, 0, "", "Connection timed out"}, 0, "No connection: Connection timed out"},
      {{false, 0, "", "SSL certificate problem"}, 0, "No connection: SSL certificate problem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.body + "/" + c.answer.error);
    engine::log::CaptureSink sink;
    SupportRig rig(c.answer);
    const double before = rig.f.level->PlayerMoney;
    rig.Start();
    rig.Finish();
    EXPECT_EQ(rig.http->urls.size(), 1u);
    EXPECT_DOUBLE_EQ(rig.f.level->PlayerMoney, before + c.credit);
    const bool credited = c.credit > 0;
    // A credit of 0 is silent: no message and no save.
    EXPECT_EQ(rig.f.ui->messages, credited ? std::vector<std::string>{"Money Recovered"} : std::vector<std::string>{});
    EXPECT_EQ(rig.saves->saves, credited ? 1 : 0);
    if (c.log) { EXPECT_TRUE(sink.Contains(c.log)); }
  }
}

TEST(SupportRequestTest, TheRequestGoesFiveSecondsAfterTheLoadWithoutHoldingUpFrames) {
  SupportRig rig({true, 200, "10", ""});
  rig.http->polls = 20;
  rig.f.level->support_host = "support.example:8443";
  rig.Start();
  rig.f.Step(49);  // 4.9 s
  EXPECT_TRUE(rig.http->urls.empty());
  // 49 and then 51 frames bracket the 5 s wait; a floating-point sum of 0.1 s steps may reach 5 a
  // frame early or late, so frame 50 isn't checked.
  rig.f.Step(2);
  ASSERT_EQ(rig.http->urls.size(), 1u);
  EXPECT_EQ(rig.http->urls[0], "https://support.example:8443/game_requests/hvxa2_helper.php?device=AB1F&dlc=0");
  const double before = rig.f.level->PlayerMoney;
  // A snapshot, since the request may already have been polled in the frames just run.
  const int polls = rig.http->open_polls;
  rig.f.Step(5);  // frames go on while the answer is awaited, one poll each
  EXPECT_EQ(rig.http->open_polls, polls + 5);
  EXPECT_DOUBLE_EQ(rig.f.level->PlayerMoney, before);
  // The request is done at its 20th poll, so 20 more frames are enough however many it has had.
  rig.f.Step(20);
  EXPECT_DOUBLE_EQ(rig.f.level->PlayerMoney, before + 10);
  EXPECT_EQ(rig.saves->saves, 1);
}

TEST(SupportRequestTest, NothingIsAskedInARoomWithoutAnIdOrWithoutAPlainHost) {
  struct Case {
    const char* what;
    bool multiplayer, device_id;
    const char* host;
    const char* log;
  };
  // Each row breaks one condition and leaves the others good, so that condition alone stops the
  // request. A null log means that no line is checked, not that none is written.
  const Case cases[] = {
      {"in a room", true, true, "support.example", nullptr},
      {"no device id", false, false, "support.example", nullptr},
      {"no host set", false, true, "", "no support host is set"},
      {"a host with a path", false, true, "evil.example/x?device=", "no plain host name"},
      {"a host with a scheme", false, true, "http://support.example", "no plain host name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::log::CaptureSink sink;
    SupportRig rig({true, 200, "100", ""});
    rig.f.level->playing_multiplayer = c.multiplayer;
    if (!c.device_id) rig.f.prefs.DeleteKey("device_id");
    rig.f.level->support_host = c.host;
    const double before = rig.f.level->PlayerMoney;
    rig.Start();
    rig.Finish();
    EXPECT_TRUE(rig.http->urls.empty());
    EXPECT_DOUBLE_EQ(rig.f.level->PlayerMoney, before);
    // Once in 60 frames: the reason is given a single time, not on each frame.
    if (c.log) { EXPECT_EQ(sink.Count(c.log), 1); }
  }
}

TEST(SupportRequestTest, TheDeviceIdIsEncodedIntoTheQuery) {
  // The id comes out in upper case, and `&` and `=` become %26 and %3D so that they stay inside
  // the `device` value.
  EXPECT_EQ(SupportRequestUrl("h.example", "a&b=c"), "https://h.example/game_requests/hvxa2_helper.php?device=A%26B%3DC&dlc=0");
  EXPECT_EQ(SupportRequestUrl("h.example/../x", "AB12"), "");
}

}  // namespace
}  // namespace game::test
