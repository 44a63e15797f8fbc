/*
 * Tests the scalar helpers: rounding and conversion to int, clamping and interpolation, wrapping
 * of values and angles, tolerant comparison, and the damped spring in its float and vector forms.
 * Most tests run a table of inputs through one or two functions, with the tables weighted towards
 * ties, signed zeros, overflow and wrap points. The spring tests instead step a simulation,
 * feeding the position and velocity of one call into the next and checking each step as well as
 * the end.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/vector3.h"

namespace engine::math {
namespace {

TEST(Mathf, RoundingHalvesToEven) {
  struct Case {
    float in;
    int out;
  };
  // The large inputs catch rounding done by adding 0.5 and flooring. Floats above 2^23 have no
  // fraction bits, so 8388609 + 0.5 would itself round to 8388610 and give the wrong integer.
  const Case cases[] = {
      {10.5f, 10}, {11.5f, 12}, {-0.5f, 0}, {2.5f, 2}, {0.5f, 0}, {1.5f, 2}, {-1.5f, -2}, {-2.5f, -2},
      {-3.5f, -4}, {2.4999998f, 2}, {2.5000002f, 3}, {-0.49999997f, 0}, {-0.50000006f, -1}, {0.0f, 0},
      {-0.0f, 0}, {7.0f, 7}, {-7.0f, -7}, {8388607.5f, 8388608}, {8388609.0f, 8388609}, {1e9f, 1000000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    // Zero of either sign passes here, since -0.0f compares equal to 0.
    EXPECT_EQ(Round(c.in), static_cast<float>(c.out)) << c.in;
  }
}

TEST(Mathf, FloorCeilAndSaturation) {
  struct Case {
    float in;
    int floor, ceil;
  };
  const Case cases[] = {{1.2f, 1, 2}, {-1.2f, -2, -1}, {3.0f, 3, 3}, {-0.0f, 0, 0}, {-0.5f, -1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(CeilToInt(c.in), c.ceil) << c.in;
  }
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // Casting an out-of-range float to int is undefined in C++, so the helpers must saturate before
  // converting. NaN has no nearer end and gives 0.
  EXPECT_EQ(RoundToInt(3e9f), kMax);
  EXPECT_EQ(RoundToInt(-3e9f), kMin);
  EXPECT_EQ(FloorToInt(Infinity), kMax);
  EXPECT_EQ(CeilToInt(-Infinity), kMin);
  EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  // -2^31 is exactly representable and is a valid int, so this is the last value in range rather
  // than a saturated one.
  EXPECT_EQ(RoundToInt(-2147483648.0f), kMin);
}

TEST(Mathf, ClampLerpAndInverseLerp) {
  EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Lerp(2, 4, 0.5f), 3.0f);
  EXPECT_EQ(Lerp(2, 4, 2), 4.0f);
  EXPECT_EQ(LerpUnclamped(2, 4, 2), 6.0f);
  EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
  // The ends may be given in descending order: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
  EXPECT_EQ(InverseLerp(2, 4, 10), 1.0f);
  // Equal ends would divide 0 by 0; the result is defined as 0.
  EXPECT_EQ(InverseLerp(2, 2, 2), 0.0f);
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(-3.0f), -1.0f);
  EXPECT_EQ(MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(MoveTowards(0, -10, 3), -3.0f);
  EXPECT_EQ(MoveTowards(9, 10, 3), 10.0f);
}

TEST(Mathf, RepeatAndPingPong) {
  struct Case {
    float t, repeat3, pingpong3;
  };
  // PingPong has a period of twice the length: 5.5 is on the way back, so 6 - 5.5 = 0.5. Negative
  // input wraps upwards, so -1 repeats to 2, and as 5 in the period of 6 it comes back to 1.
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {3, 0, 3}, {4, 1, 2}, {5.5f, 2.5f, 0.5f}, {-1, 2, 1}, {7, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Repeat(c.t, 3), c.repeat3, 1e-5f) << c.t;
    EXPECT_NEAR(PingPong(c.t, 3), c.pingpong3, 1e-5f) << c.t;
  }
}

TEST(Mathf, AnglesAcross360) {
  struct Case {
    float current, target, delta;
  };
  // The difference lies above -180 and up to 180 inclusive. Half a turn is therefore 180 in either
  // direction, and 0 to 181 becomes -179.
  const Case cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}, {720, 10, 10},
                        {-90, 90, 180}, {45, 45, 0}, {0, 181, -179}, {1080, -1080, 0}};
  for (const Case& c : cases) EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " " << c.target;

  // The result is the start plus part of the shortest difference and isn't wrapped back: 350 + 20
  // x 0.5 = 360, not 0.
  EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
  EXPECT_NEAR(LerpAngle(350, 10, 2), 370.0f, 1e-4f);  // t clamped
  // 270 is 90 degrees backwards from 0, so halfway is -45.
  EXPECT_NEAR(LerpAngle(0, 270, 0.5f), -45.0f, 1e-4f);

  EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  EXPECT_NEAR(MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
  EXPECT_EQ(MoveTowardsAngle(350, 10, 30), 10.0f);  // arrives exactly at the target as given
}

TEST(Mathf, Approximately) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
  // The tolerance grows with the size of the operands, so half a unit is close at a million. Near
  // zero it shrinks to almost nothing, which is why 1e-30 is not close to 0 below.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Approximately(0.0f, 1e-30f));
  EXPECT_FALSE(Approximately(0.0f, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_GT(Epsilon, 0.0f);
  EXPECT_NEAR(90 * Deg2Rad, PI / 2, 1e-7f);
  EXPECT_NEAR(PI * Rad2Deg, 180.0f, 1e-5f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    float start, target, smooth_time, max_speed, dt, velocity;
  };
  // The table includes a smooth time of zero, a downward move, a speed cap, and a step of 1 second
  // against a smooth time of 0.2.
  const Case cases[] = {
      {0, 10, 0.3f, Infinity, 0.02f, 0}, {10, -5, 1.0f, Infinity, 1.0f / 60, 0}, {0, 100, 0.5f, 20, 0.02f, 0},
      {5, 5.001f, 0.1f, Infinity, 0.1f, 0}, {0, 1, 0.0f, Infinity, 0.02f, 0}, {0, 10, 0.2f, Infinity, 1.0f, 0},
      // Already moving fast toward the target: the spring would carry it past; it stops there.
      {0, 1, 0.5f, Infinity, 0.02f, 100}, {0, -1, 0.3f, Infinity, 0.1f, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target << " smooth " << c.smooth_time);
    float x = c.start, v = c.velocity;
    // Multiplying by the direction lets the same two assertions serve rising and falling moves.
    const float dir = Sign(c.target - c.start);
    float t = 0;
    // Stops early on exact arrival; otherwise 2000 steps is at least 33 seconds of simulated time,
    // far beyond the longest smooth time of 1 second.
    for (int i = 0; i < 2000 && x != c.target; ++i, t += c.dt) {
      const float prev = x;
      x = SmoothDamp(x, c.target, v, c.smooth_time, c.max_speed, c.dt);
      ASSERT_GE((x - prev) * dir, 0.0f) << "moved away at step " << i;
      ASSERT_GE((c.target - x) * dir, 0.0f) << "passed the target at step " << i;
      if (c.max_speed != Infinity) {
        ASSERT_LE(std::fabs(x - prev), c.max_speed * c.dt * 1.0001f);
      }
    }
    EXPECT_NEAR(x, c.target, 1e-3f);
  }
  // After about smooth_time the spring has covered most of the way (critically damped, not a crawl).
  float x = 0, v = 0;
  // 50 steps of 0.02 make 1 second, equal to the smooth time.
  for (int i = 0; i < 50; ++i) x = SmoothDamp(x, 1, v, 1.0f, Infinity, 0.02f);
  EXPECT_GT(x, 0.5f);
  EXPECT_LT(x, 0.8f);
  // No time step changes nothing, and leaves a velocity alone.
  v = 2;
  // With a zero step, deriving a velocity from distance over time would be 0 / 0, so the call must
  // return early or otherwise avoid it.
  EXPECT_EQ(SmoothDamp(3, 3, v, 0.5f, Infinity, 0), 3.0f);
  EXPECT_EQ(v, 2.0f);
  // Arriving at rest on the target stays there with a finite velocity.
  v = 0;
  EXPECT_EQ(SmoothDamp(3, 3, v, 0.5f, Infinity, 0.02f), 3.0f);
  EXPECT_EQ(v, 0.0f);
}

TEST(Mathf, SmoothDampVector3) {
  const Vector3 target{10, -4, 2};
  const Vector3 start{1, 2, 3};
  const Vector3 dir = (target - start).Normalized();
  // The starting velocity lies along the path, so the motion should stay on a straight line and
  // any sideways component is an error.
  Vector3 p = start, v = dir * 200.0f;  // moving toward the target already
  float prev_dist = Vector3::Distance(p, target);
  for (int i = 0; i < 500; ++i) {
    p = Vector3::SmoothDamp(p, target, v, 0.4f, Infinity, 0.02f);
    const float d = Vector3::Distance(p, target);
    ASSERT_LE(d, prev_dist) << i;
    // On the segment from start to target: no sideways drift, no overshoot.
    ASSERT_LT(Vector3::Cross(p - start, dir).Magnitude(), 1e-4f) << i;
    ASSERT_GE(Vector3::Dot(target - p, dir), 0.0f) << i;
    prev_dist = d;
  }
  EXPECT_TRUE(Vector3::ApproxEqual(p, target, 1e-3f));
  // The speed cap holds from rest.
  p = start;
  v = Vector3::Zero();
  for (int i = 0; i < 20; ++i) {
    const Vector3 before = p;
    p = Vector3::SmoothDamp(p, target, v, 0.4f, 5, 0.02f);
    // At a speed of 5 a step of 0.02 may cover at most 0.1; the factor 1.0001 allows for float
    // rounding.
    ASSERT_LE(Vector3::Distance(before, p), 5 * 0.02f * 1.0001f) << i;
  }
  v = {1, 1, 1};
  EXPECT_EQ(Vector3::SmoothDamp(p, target, v, 0.4f, 15, 0), p);
  EXPECT_EQ(v, Vector3(1, 1, 1));
}

}  // namespace
}  // namespace engine::math
