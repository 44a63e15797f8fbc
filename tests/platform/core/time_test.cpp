// Fixed steps owed by uneven frame times, the time scale and the fixed-step view of time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::test {
namespace {

// Records the delta time each hook sees. FixedUpdate also checks the view of time from inside a
// fixed step, where time() must equal fixed_time() and delta_time() is the fixed step.
class StepCounter : public Component {
 public:
  int fixed = 0;
  std::vector<float> fixed_dts;
  std::vector<float> update_dts;
  void FixedUpdate() override {
    ++fixed;
    fixed_dts.push_back(time().delta_time());
    EXPECT_TRUE(time().in_fixed_step());
    EXPECT_FLOAT_EQ(time().time(), time().fixed_time());
  }
  void Update() override { update_dts.push_back(time().delta_time()); }
};

// A frame adds its time to what is left over, and each full 0.02 s is one step. With frames of
// 0.015 s the sums are 0.015, 0.030, 0.025, 0.020 and 0.015, which owe 0, 1, 1, 1 and 0 steps. A
// frame of 2 s would owe 100 steps without the cap; 16 are expected.
TEST(TimeTest, FixedStepsOwedForUnevenFrameTimes) {
  struct Case {
    const char* what;
    std::vector<float> frames;
    std::vector<int> owed;  // fixed steps run in each frame
  };
  const std::vector<Case> cases = {
      {"exact multiples lose no step to rounding", {0.02f, 0.02f, 0.02f, 0.04f}, {1, 1, 1, 2}},
      {"short frames carry their remainder", {0.015f, 0.015f, 0.015f, 0.015f, 0.015f}, {0, 1, 1, 1, 0}},
      {"30 fps", {1 / 30.f, 1 / 30.f, 1 / 30.f}, {1, 2, 2}},
      {"a long frame runs several", {0.005f, 0.1f, 0.001f}, {0, 5, 0}},
      {"a frame is capped at the maximum frame time", {2.0f}, {16}},
      {"zero and negative frames owe nothing", {0.0f, -1.0f}, {0, 0}},
  };
  for (const Case& c : cases) {
    log::CaptureSink quiet;
    // A new engine for each case, so no remainder is carried from one case into the next.
    Engine engine;
    auto* counter = engine.scene().CreateObject("C")->AddComponent<StepCounter>();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const int before = counter->fixed;
      engine.Step(c.frames[i]);
      EXPECT_EQ(counter->fixed - before, c.owed[i]) << c.what << ", frame " << i;
    }
    for (float dt : counter->fixed_dts) EXPECT_FLOAT_EQ(dt, 0.02f) << c.what;
  }
}

TEST(TimeTest, TimeScaleSlowsAndPausesGameTimeButNotRealTime) {
  Engine engine;
  auto* counter = engine.scene().CreateObject("C")->AddComponent<StepCounter>();
  // At half scale a real frame of 0.04 s is 0.02 s of game time, exactly one fixed step. Ten
  // frames give 0.2 s of game time and 0.4 s of unscaled time.
  engine.time().SetTimeScale(0.5f);
  for (int i = 0; i < 10; ++i) engine.Step(0.04f);
  EXPECT_EQ(counter->fixed, 10);
  EXPECT_NEAR(engine.time().time(), 0.2f, 1e-5);
  EXPECT_NEAR(engine.time().unscaled_time(), 0.4f, 1e-5);
  EXPECT_FLOAT_EQ(counter->update_dts.back(), 0.02f);

  engine.time().SetTimeScale(0);
  for (int i = 0; i < 10; ++i) engine.Step(0.04f);
  EXPECT_EQ(counter->fixed, 10) << "a paused game runs no fixed step (physics never gets a zero step)";
  // Update still runs while paused, with a delta of zero. Had it stopped, the last entry would
  // still be 0.02.
  EXPECT_FLOAT_EQ(counter->update_dts.back(), 0.0f);
  EXPECT_NEAR(engine.time().time(), 0.2f, 1e-5);
  // Real time and the frame count go on through the pause: 20 frames of 0.04 s make 0.8 s.
  EXPECT_NEAR(engine.time().realtime_since_startup(), 0.8f, 1e-5);
  EXPECT_EQ(engine.time().frame_count(), 20);
}

// A refused setting returns false and leaves the value as it was, here the defaults of 0.02 s and
// a scale of 1.
TEST(TimeTest, BadSettingsAreRefused) {
  log::CaptureSink capture;
  Engine engine;
  EXPECT_FALSE(engine.time().SetFixedDeltaTime(0));
  EXPECT_FALSE(engine.time().SetFixedDeltaTime(-0.02f));
  EXPECT_FLOAT_EQ(engine.time().fixed_delta_time(), 0.02f);
  EXPECT_FALSE(engine.time().SetTimeScale(-1));
  // NaN compares false with everything, so a plain test for a negative scale would let it through.
  EXPECT_FALSE(engine.time().SetTimeScale(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FLOAT_EQ(engine.time().time_scale(), 1.0f);
  EXPECT_TRUE(capture.Contains("Fixed step of 0 s refused"));
}

}  // namespace
}  // namespace engine::test
