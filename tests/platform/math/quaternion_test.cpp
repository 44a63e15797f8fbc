/*
 * Tests the quaternion operations that measure, build and interpolate rotations. Since q and -q
 * are the same rotation, comparisons mostly go through ApproxEqual or through the effect on a
 * vector rather than through components. Exact equality is kept for cases where the result should
 * be handed back untouched. Much of the rest concerns places where the plain formulas break down:
 * nearly equal rotations, opposite directions, zero-length vectors and the choice of the shorter
 * way round.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
  // On failure this prints both vectors, which a bare bool would hide.
  if (Vector3::ApproxEqual(a, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Flips all four components, which gives the other quaternion for the same rotation; the tests use
// it to show that the sign doesn't matter.
Quaternion Neg(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

TEST(Quaternion, AngleAndApproxEqual) {
  const Quaternion a = Quaternion::Euler(10, 20, 30);
  EXPECT_FLOAT_EQ(Quaternion::Angle(a, a), 0.0f);
  EXPECT_FLOAT_EQ(Quaternion::Angle(a, Neg(a)), 0.0f);  // q and -q are one rotation
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-4f);
  // A turn of 270 degrees is 90 the other way, and the angle reported is the smaller one.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(180, 0, 0)), 180.0f, 1e-4f);
  // Tiny angles need care: the cosine of half of 0.01 degrees differs from 1 by about 4e-9, which
  // a float can't hold, so an arccosine of the dot product alone would give 0.
  EXPECT_NEAR(Quaternion::Angle(a, a * Quaternion::AngleAxis(0.01f, {1, 2, 3})), 0.01f, 1e-4f);
  EXPECT_TRUE(Quaternion::ApproxEqual(a, Neg(a)));
  // The tolerance is an angle in degrees, and these lines place the default between 0.0005 and
  // 0.01.
  EXPECT_TRUE(Quaternion::ApproxEqual(a, a * Quaternion::AngleAxis(0.0005f, Vector3::Up())));
  EXPECT_FALSE(Quaternion::ApproxEqual(a, a * Quaternion::AngleAxis(0.01f, Vector3::Up())));
  EXPECT_TRUE(Quaternion::ApproxEqual(a, a * Quaternion::AngleAxis(0.01f, Vector3::Up()), 0.02f));
}

TEST(Quaternion, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(33, -71, 12);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
  EXPECT_TRUE(Quaternion::ApproxEqual(q * Quaternion::Inverse(q), Quaternion::Identity()));
}

TEST(Quaternion, FromToRotationTurnsFromOntoTo) {
  struct Case {
    Vector3 from, to;
  };
  // Some pairs are exactly opposite, where the cross product is zero and gives no axis, so one has
  // to be chosen. Others have different lengths, because only the directions should count.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 2}, {0, 0, -3}},
      {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}, {{1, 1, 1}, {-1, -1, -1}}, {{0, 0, 1}, {0, 1e-4f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.x << " " << c.from.y << " " << c.from.z << " -> " << c.to.x << " "
                                      << c.to.y << " " << c.to.z);
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    // The inputs are normalised first because a rotation keeps length: (0, 0, 2) can't be turned
    // into (0, 0, -3) itself.
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
    // The shortest turn: by the angle between the two.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
  }
  EXPECT_TRUE(Near(Quaternion::FromToRotation({0, 0, 1}, {1, 0, 0}) * Vector3::Up(), Vector3::Up()));
  // A horizontal reversal turns about the vertical and keeps up.
  EXPECT_TRUE(Near(Quaternion::FromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3::Up(), Vector3::Up()));
  // A zero vector has no direction to turn from or to, so the result is no rotation.
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), {1, 0, 0}), Quaternion::Identity());
  EXPECT_EQ(Quaternion::FromToRotation({1, 0, 0}, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, SlerpFollowsTheArc) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  struct Case {
    float t, yaw;
  };
  // Slerp turns at a constant rate, so a quarter of the way to 90 degrees is 22.5. The last two
  // cases lie outside 0..1 and clamp to the ends.
  const Case cases[] = {{0, 0}, {0.25f, 22.5f}, {0.5f, 45}, {1, 90}, {-1, 0}, {2, 90}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, b, c.t), Quaternion::Euler(0, c.yaw, 0))) << c.t;
  }
  // Twice the way along a 90 degree arc continues to 180, and half a step back gives -45.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::Euler(0, -45, 0)));
  // The short way round, whichever sign the quaternions have.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
                                      Quaternion::Identity()));
  // Negating b makes the dot product negative; without flipping one side, the halfway point would
  // land on the long way round at -135 degrees instead of 45.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, Neg(b), 0.5f), Quaternion::Euler(0, 45, 0)));
  // Nearly equal rotations interpolate without blowing up.
  const Quaternion c = Quaternion::Euler(10, 20, 30);
  const Quaternion d = c * Quaternion::AngleAxis(1e-4f, Vector3::Up());
  // Slerp divides by the sine of the angle between its inputs, which is almost 0 here.
  const Quaternion m = Quaternion::Slerp(c, d, 0.5f);
  EXPECT_NEAR(Quaternion::Dot(m, m), 1.0f, 1e-5f);
  EXPECT_TRUE(Quaternion::ApproxEqual(m, c));
}

TEST(Quaternion, LerpIsNormalisedAndClamped) {
  const Quaternion a = Quaternion::Euler(0, 0, 0);
  const Quaternion b = Quaternion::Euler(0, 120, 0);
  for (float t : {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 3.0f}) {
    const Quaternion q = Quaternion::Lerp(a, b, t);
    // A plain blend cuts across the arc and comes out short: halfway through a 120 degree turn its
    // length would be cos 30, about 0.87, so it has to be rescaled.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << t;
  }
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Lerp(a, b, -1), a));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Lerp(a, b, 3), b));
  // Halfway is on the bisector for a lerp as for a slerp.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 60, 0)));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Lerp(a, Neg(b), 0.5f), Quaternion::Euler(0, 60, 0)));
  // Unclamped goes past the ends (not along the arc, but on the same side).
  const Quaternion past = Quaternion::LerpUnclamped(a, b, 1.5f);
  EXPECT_NEAR(Quaternion::Dot(past, past), 1.0f, 1e-5f);
  EXPECT_GT((past * Vector3::Forward()).x, 0.0f);
  // Blending by -0.5 and 1.5 and normalising gives a yaw of about 158 degrees, past b's 120 but
  // short of the 180 a slerp would reach. That is why only bounds are checked.
  EXPECT_GT(Quaternion::Angle(a, past), 120.0f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheLimit) {
  const Quaternion from = Quaternion::Euler(0, 0, 0);
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::RotateTowards(from, to, 90), to));
  // A limit larger than the remaining angle stops at the target instead of turning past it.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::RotateTowards(from, to, 500), to));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::RotateTowards(from, to, 0), from));
  // Equal rotations leave an angle of 0, which must not become a divisor; the target comes back
  // exactly.
  EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
  // Repeated steps arrive and stay.
  Quaternion q = Quaternion::Euler(40, 10, -20);
  const Quaternion target = Quaternion::Euler(-30, 200, 15);
  // No two rotations are more than 180 degrees apart, so 26 steps of 7 are enough to arrive, and
  // the remaining steps check that it stays there.
  for (int i = 0; i < 100; ++i) q = Quaternion::RotateTowards(q, target, 7);
  EXPECT_TRUE(Quaternion::ApproxEqual(q, target));
}

}  // namespace
}  // namespace engine
