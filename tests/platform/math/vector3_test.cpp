/*
 * Checks vector arithmetic against small results worked out by hand, mostly on Vector3 with a few
 * matching calls on Vector2. Near compares within a tolerance and prints both vectors on failure,
 * while EXPECT_EQ relies on the type's own ==. The tests share no state, so they can run in any
 * order. Degenerate input such as a zero vector, a zero plane normal or a start equal to its
 * target must give a definite result, not NaN.
 */
#include "platform/math/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/math/vector2.h"

namespace engine {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
  if (Vector3::ApproxEqual(a, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

TEST(Vector3, NormalizeGuardsZero) {
  EXPECT_TRUE(Near(Vector3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f}));
  EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
  // A length of 1e-7 already counts as zero: the result is the zero vector, not a unit x.
  EXPECT_EQ((Vector3{1e-7f, 0, 0}).Normalized(), Vector3::Zero());
  Vector3 v{0, -2, 0};
  v.Normalize();
  EXPECT_EQ(v, Vector3::Down());
  EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
}

TEST(Vector3, AngleAndSignedAngle) {
  struct Case {
    Vector3 from, to;
    float angle, signed_about_up;
  };
  // Where the cross product of the pair has no part along up, the sign must come out positive: the
  // opposite vectors give 180, and x to (1, 1, 0), which turns about z, gives 45.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 90, 90},      // z to x is a right turn: positive about up
      {{0, 0, 1}, {-1, 0, 0}, 90, -90},
      {{0, 0, 1}, {0, 0, -1}, 180, 180},
      {{0, 0, 1}, {0, 0, 5}, 0, 0},
      {{1, 0, 0}, {1, 1, 0}, 45, 45},      // the axis only signs the angle
      {{0, 0, 1}, {1, 0, 1}, 45, 45},
      {{0, 0, 0}, {1, 0, 0}, 0, 0},        // a zero vector gives 0
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f) << c.to.x << " " << c.to.y << " " << c.to.z;
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::Up()), c.signed_about_up, 1e-4f);
  }
  // Nearly parallel vectors still measure small angles.
  const float a = 0.01f * std::numbers::pi_v<float> / 180.0f;
  // The cosine of 0.01 degrees is about 1 - 1.5e-8, which rounds to 1 in a float, so an arc cosine
  // of the float dot product would read 0 here.
  EXPECT_NEAR(Vector3::Angle({0, 0, 1}, {std::sin(a), 0, std::cos(a)}), 0.01f, 1e-5f);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -3}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {-1, 0}), 180.0f, 1e-4f);
}

TEST(Vector3, MoveTowardsStopsAtTheTarget) {
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 1, 0}, 5), Vector3(1, 1, 0));
  EXPECT_EQ(Vector3::MoveTowards({2, 2, 2}, {2, 2, 2}, 1), Vector3(2, 2, 2));
  // The distance is 5, so a step of 2.5 ends at the midpoint.
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 3, 0}, {0, 0, 4}, 2.5f), {0, 1.5f, 2}));
}

TEST(Vector3, ProjectAndClamp) {
  // The normal need not be unit length: 10 / 25 * 5 takes exactly the 2 out of y.
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::Zero()), {1, 2, 3}));
  // The sign of the target direction cancels: -6 / 4 * -2 = 3.
  EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 0, -2}), {0, 0, 3}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 5), Vector3(0, 3, 4));
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
}

TEST(Vector3, LerpClampsAndUnclampedExtrapolates) {
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2), Vector3(2, 4, 6));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, -1), Vector3(0, 0, 0));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 2), Vector3(4, 8, 12));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 3), Vector2(2, 4));
}

}  // namespace
}  // namespace engine
