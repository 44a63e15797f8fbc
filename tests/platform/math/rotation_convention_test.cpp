// The game's rotation convention: y up, z forward, x right (left-handed); Euler angles in degrees
// applied z, then x, then y; read back in 0..360.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace engine {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
  if (Vector3::ApproxEqual(a, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Difference of two angles in degrees, modulo 360, in [0, 180].
float AngleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol_deg = 2e-3f) {
  // Compare by the images of two axes: independent of the sign of the quaternion.
  const Vector3 fa = a * Vector3::Forward(), fb = b * Vector3::Forward();
  const Vector3 ua = a * Vector3::Up(), ub = b * Vector3::Up();
  const float gap = std::max(Vector3::Angle(fa, fb), Vector3::Angle(ua, ub));
  if (gap <= tol_deg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << gap << " degrees";
}

TEST(RotationConvention, EulerAppliedToVectors) {
  struct Case {
    Vector3 euler, in, out;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
      {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
      {{0, 45, 0}, {0, 0, 1}, {h, 0, h}},
      {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
      // z first, then x, then y: x->y (z), y->z (x), z->x (y).
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
      // 30 degrees down, then 90 to the right: the nose points right and down.
      {{30, 90, 0}, {0, 0, 1}, {0.8660254f, -0.5f, 0}},
      {{360, 450, -360}, {0, 0, 1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out));
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z) * c.in, c.out));
  }
}

TEST(RotationConvention, AngleAxisFollowsTheSameSense) {
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right()));
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Right()) * Vector3::Up(), Vector3::Forward()));
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Forward()) * Vector3::Right(), Vector3::Up()));
  // The axis need not be unit length; a zero axis is no rotation.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 5, 0}) * Vector3::Forward(), Vector3::Right()));
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Zero()), Quaternion::Identity());
}

TEST(RotationConvention, EulerReadBackIsNormalised) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{45, 180, 0}, {45, 180, 0}},
      {{-45, 0, 90}, {315, 0, 90}},
      // x beyond 90 reads back as the same rotation with x in -90..90.
      {{180, 0, 0}, {0, 180, 180}},
      {{120, 0, 0}, {60, 180, 180}},
      // Gimbal lock: z reads back as 0 and the turn about the vertical goes into y
      // (y - z at x = 90, y + z at x = -90).
      {{90, 0, 0}, {90, 0, 0}},
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{90, 0, 45}, {90, 315, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 0, 45}, {270, 45, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "euler " << c.in.x << " " << c.in.y << " " << c.in.z);
    const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      EXPECT_LE(AngleGap(e[i], c.out[i]), 2e-3f) << "axis " << i << " read " << e[i];
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.in)));
  }
}

TEST(RotationConvention, EulerRoundTrip) {
  // Angles with x in -90..90 come back as given (mod 360); all others as the same rotation.
  const float xs[] = {-90, -89.9f, -89.5f, -60, -1, 0, 0.5f, 30, 89, 89.5f, 89.9f, 89.99f, 90, 100, 179, 200, 300};
  const float ys[] = {-170, -45, 0, 12.5f, 90, 181, 359};
  const float zs[] = {-120, -30, 0, 1, 45, 179.5f};
  for (float x : xs)
    for (float y : ys)
      for (float z : zs) {
        SCOPED_TRACE(::testing::Message() << "euler " << x << " " << y << " " << z);
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 e = q.EulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
        const bool locked = std::fabs(std::fabs(x) - 90.0f) < 1e-3f;
        if (std::fabs(x) <= 90.0f && !locked) {
          EXPECT_LE(AngleGap(e.x, x), 2e-3f) << e.x;
          // Near the lock the split between y and z is ill-conditioned; the rotation is not.
          const float tol = std::fabs(std::fabs(x) - 90.0f) < 1.0f ? 0.05f : 2e-3f;
          EXPECT_LE(AngleGap(e.y, y), tol) << e.y;
          EXPECT_LE(AngleGap(e.z, z), tol) << e.z;
        }
      }
}

TEST(RotationConvention, LookRotation) {
  struct Case {
    Vector3 forward, up;
    Vector3 expect_forward, expect_up;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -5}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 1, 0}, {0, 1, 0}, {h, h, 0}, {-h, h, 0}},
      {{0, -1, 1}, {0, 1, 0}, {0, -h, h}, {0, h, h}},
      // Up not perpendicular to forward: up is the nearest perpendicular direction.
      {{0, 0, 1}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}},
      {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {0, -1, 0}, {0, 0, 1}, {0, -1, 0}},
      {{1, 0, 0}, {0, 0, 3}, {1, 0, 0}, {0, 0, 1}},
      // Forward parallel to up: the shortest turn from z to forward.
      {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}},
      {{0, -2, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
      {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}},
      {{0, 0, -1}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}},
      // A zero up behaves like an up parallel to forward.
      {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "forward " << c.forward.x << " " << c.forward.y << " " << c.forward.z
                                      << " up " << c.up.x << " " << c.up.y << " " << c.up.z);
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * Vector3::Forward(), c.expect_forward));
    EXPECT_TRUE(Near(q * Vector3::Up(), c.expect_up));
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero(), Vector3::Right()), Quaternion::Identity());
}

TEST(RotationConvention, LookRotationMatchesEuler) {
  // Facing the yaw/pitch of an Euler rotation with its own up gives that rotation back.
  const Vector3 angles[] = {{0, 0, 0}, {20, 30, 0}, {-40, 200, 0}, {10, 75, 33}, {80, -120, -60}, {0, 180, 180}};
  for (const Vector3& a : angles) {
    const Quaternion q = Quaternion::Euler(a);
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(q * Vector3::Forward(), q * Vector3::Up()), q))
        << a.x << " " << a.y << " " << a.z;
  }
}

}  // namespace
}  // namespace engine
