#include "platform/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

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

// The value between keys is the Hermite form of the header, evaluated in that order: machines'
// runs depend on their curves to the last bit, so a faster form must give the same bits.
float HermiteOfKeys(const std::vector<Keyframe>& keys, float t) {
  std::size_t i = 1;
  while (!(t < keys[i].time)) ++i;
  const Keyframe& k0 = keys[i - 1];
  const Keyframe& k1 = keys[i];
  const float d = k1.time - k0.time;
  const float s = (t - k0.time) / d;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * d * k0.out_tangent + h01 * k1.value + h11 * d * k1.in_tangent;
}

TEST(AnimationCurve, MatchesTheHermiteFormToTheBit) {
  std::vector<Keyframe> many;  // more keys than a scan looks through
  for (int i = 0; i < 20; ++i) many.push_back({i * 0.37f, std::sin(i * 1.3f), std::cos(i * 0.7f), -std::sin(i * 0.4f)});
  const std::vector<std::vector<Keyframe>> cases = {
      {{0, 0, 30, 30}, {0.05f, 1, 0, 0}, {0.4f, 0.85f, -0.2f, -0.2f}, {2, 0.75f, 0, 0}},  // a tyre's grip
      {{0, 0, 1, 1}, {1, 1, 1, 1}},
      {{-3, 2, 0.5f, -4}, {0.25f, -1, 7, 2}, {9, 3, -1, 0}},
      {many.begin(), many.begin() + 7},  // more than fit in the curve, few enough to scan
      many,
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const AnimationCurve curve(cases[c]);
    const float t0 = curve.StartTime(), t1 = curve.EndTime();
    for (int i = 1; i < 997; ++i) {
      const float t = t0 + (t1 - t0) * (i / 997.0f);
      if (!(t > t0) || !(t < t1)) continue;
      ASSERT_EQ(curve.Evaluate(t), HermiteOfKeys(cases[c], t)) << "case " << c << " at " << t;
    }
  }
  // Changed keys are read from then on: a key added, and tangents smoothed.
  AnimationCurve curve(cases[0]);
  std::vector<Keyframe> keys = cases[0];
  curve.AddKey({1, 0.5f, 0.3f, -0.3f});
  keys.insert(keys.begin() + 3, {1, 0.5f, 0.3f, -0.3f});
  curve.SmoothTangents(1);
  keys[1].in_tangent = keys[1].out_tangent = (keys[2].value - keys[0].value) / (keys[2].time - keys[0].time);
  for (float t = 0.01f; t < 2; t += 0.013f) ASSERT_EQ(curve.Evaluate(t), HermiteOfKeys(keys, t)) << t;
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

// Copies share their keys until one changes: a change to either leaves the other as it was.
TEST(AnimationCurve, ACopyIsIndependentOfTheCurveItCameFrom) {
  struct Change {
    const char* name;
    void (*apply)(AnimationCurve&);
  };
  const Change changes[] = {
      {"key added", [](AnimationCurve& c) { c.AddKey({5, 20, 0, 0}); }},
      {"smoothed key added", [](AnimationCurve& c) { c.AddKey(2, 9); }},
      {"tangents smoothed", [](AnimationCurve& c) { c.SmoothTangents(0); }},
      {"keys replaced", [](AnimationCurve& c) { c = AnimationCurve::EaseInOut(0, 3, 1, 4); }},
  };
  const AnimationCurve pristine({{0, 0, 0, 0}, {10, 10, 0, 0}});  // flat ends: smoothing changes it
  for (const Change& change : changes) {
    for (const bool change_the_copy : {true, false}) {
      SCOPED_TRACE(std::string(change.name) + (change_the_copy ? ", on the copy" : ", on the original"));
      AnimationCurve original = pristine;
      AnimationCurve copy = original;
      AnimationCurve& changed = change_the_copy ? copy : original;
      const AnimationCurve& kept = change_the_copy ? original : copy;
      change.apply(changed);
      ASSERT_EQ(kept.length(), 2);
      for (const float t : {-1.0f, 2.0f, 5.0f, 7.5f, 11.0f}) EXPECT_EQ(kept.Evaluate(t), pristine.Evaluate(t)) << t;
      EXPECT_EQ(kept.keys()[0].out_tangent, 0.0f);
      bool differs = changed.length() != 2;
      for (const float t : {-1.0f, 2.0f, 5.0f, 7.5f, 11.0f}) differs = differs || changed.Evaluate(t) != pristine.Evaluate(t);
      EXPECT_TRUE(differs) << "the change took";
    }
  }
  // A curve without keys reads 0 and has no keys; a key added to it is its own.
  AnimationCurve none;
  AnimationCurve also = none;
  also.AddKey({1, 2, 0, 0});
  EXPECT_EQ(none.length(), 0);
  EXPECT_TRUE(none.keys().empty());
  EXPECT_EQ(none.Evaluate(1), 0.0f);
  EXPECT_EQ(also.Evaluate(1), 2.0f);
}

}  // namespace
}  // namespace engine
