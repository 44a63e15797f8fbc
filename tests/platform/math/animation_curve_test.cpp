#include "platform/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(AnimationCurve, PassesThroughItsKeysAndClampsOutside) {
  // Given out of order: the curve sorts them.
  const AnimationCurve c({{2, 5, 1, -1}, {0, 1, 0, 3}, {5, -2, 0.5f, 0}, {3.5f, 0, -2, -2}});
  ASSERT_EQ(c.length(), 4);
  EXPECT_EQ(c.keys()[0].time, 0);
  EXPECT_EQ(c.keys()[3].time, 5);
  EXPECT_EQ(c.StartTime(), 0);
  EXPECT_EQ(c.EndTime(), 5);
  for (const Keyframe& k : c.keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value) << k.time;
  EXPECT_EQ(c.Evaluate(-10), 1.0f);
  EXPECT_EQ(c.Evaluate(-std::numeric_limits<float>::infinity()), 1.0f);
  EXPECT_EQ(c.Evaluate(99), -2.0f);
  EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::infinity()), -2.0f);
  // Continuous across a key, and leaving each key at its out-tangent.
  EXPECT_NEAR(c.Evaluate(2 - 1e-3f), 5.0f, 1e-2f);
  EXPECT_NEAR(c.Evaluate(2 + 1e-3f), 5.0f, 1e-2f);
  EXPECT_NEAR((c.Evaluate(1e-3f) - c.Evaluate(0)) / 1e-3f, 3.0f, 1e-2f);
  EXPECT_NEAR((c.Evaluate(2) - c.Evaluate(2 - 1e-3f)) / 1e-3f, 1.0f, 1e-2f);
  EXPECT_NEAR((c.Evaluate(2 + 1e-3f) - c.Evaluate(2)) / 1e-3f, -1.0f, 1e-2f);
}

TEST(AnimationCurve, HermiteBetweenTwoKeys) {
  // v(s) = 2s^3 - 3s^2 + 1 for a 1 -> 0 drop over one unit with flat ends; d scales tangents.
  const AnimationCurve flat({{0, 1, 0, 0}, {2, 0, 0, 0}});
  EXPECT_FLOAT_EQ(flat.Evaluate(1), 0.5f);
  EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 2 * 0.015625f - 3 * 0.0625f + 1);
  const AnimationCurve sloped({{0, 0, 0, 1}, {2, 0, 1, 0}});
  // h10 d m0 + h11 d m1 at s = 0.5: (0.125 - 0.5 + 0.5) 2 + (0.125 - 0.25) 2 = 0.
  EXPECT_FLOAT_EQ(sloped.Evaluate(1), 0.0f);
  EXPECT_FLOAT_EQ(sloped.Evaluate(0.5f), (0.015625f - 0.125f + 0.25f) * 2 + (0.015625f - 0.0625f) * 2);
}

TEST(AnimationCurve, LinearAndEaseInOutShapes) {
  const AnimationCurve line = AnimationCurve::Linear(0, 1, 30, 0.1f);
  for (float t = 0; t <= 30; t += 1.5f) EXPECT_NEAR(line.Evaluate(t), 1 - 0.9f * t / 30, 1e-5f) << t;
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 8, 1);
  EXPECT_EQ(ease.EndTime(), 8.0f);
  EXPECT_FLOAT_EQ(ease.Evaluate(4), 0.5f);
  float prev = -1;
  for (float t = 0; t <= 8; t += 0.25f) {
    const float v = ease.Evaluate(t);
    const float s = t / 8;
    EXPECT_NEAR(v, s * s * (3 - 2 * s), 1e-5f) << t;  // smoothstep
    EXPECT_GE(v, prev);
    prev = v;
  }
  // Flat at both ends, steepest in the middle.
  EXPECT_LT(ease.Evaluate(0.1f) - ease.Evaluate(0), 0.01f);
  EXPECT_GT(ease.Evaluate(4.1f) - ease.Evaluate(4), 0.015f);
  // Degenerate ranges make a single key.
  EXPECT_EQ(AnimationCurve::Linear(2, 3, 2, 7).length(), 1);
  EXPECT_EQ(AnimationCurve::EaseInOut(2, 3, 2, 7).Evaluate(100), 3.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 10, 10);
  EXPECT_EQ(c.AddKey({5, 20, 0, 0}), 1);
  EXPECT_EQ(c.AddKey({-5, 0, 0, 0}), 0);
  EXPECT_EQ(c.AddKey({20, 0, 0, 0}), 4);
  EXPECT_EQ(c.AddKey({5, 99, 0, 0}), -1);  // a key at that time exists
  ASSERT_EQ(c.length(), 5);
  for (int i = 1; i < c.length(); ++i) EXPECT_LT(c.keys()[i - 1].time, c.keys()[i].time);
  EXPECT_EQ(c.Evaluate(5), 20.0f);
  // AddKey(time, value) follows its neighbours: on a straight line it stays straight.
  AnimationCurve line = AnimationCurve::Linear(0, 0, 10, 5);
  EXPECT_EQ(line.AddKey(4, 2), 1);
  EXPECT_FLOAT_EQ(line.keys()[1].in_tangent, 0.5f);
  EXPECT_FLOAT_EQ(line.keys()[1].out_tangent, 0.5f);
  EXPECT_NEAR(line.Evaluate(7), 3.5f, 1e-5f);
}

TEST(AnimationCurve, StepTangentsAndDuplicateTimes) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1), 5.0f);
  // Two keys at one time: a jump, with no division by zero on either side.
  const AnimationCurve jump({{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 3, 0, 0}, {2, 3, 0, 0}});
  EXPECT_TRUE(std::isfinite(jump.Evaluate(1)));
  EXPECT_FLOAT_EQ(jump.Evaluate(1), 3.0f);
  EXPECT_FLOAT_EQ(jump.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(jump.Evaluate(1.5f), 3.0f);
}

}  // namespace
}  // namespace engine
