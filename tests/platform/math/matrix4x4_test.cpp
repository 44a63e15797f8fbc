/*
 * Checks 4x4 matrices against the vector and quaternion operations they stand for. Transforms
 * built from translation, rotation and scale are applied to sample points and compared with the
 * same steps done by hand, then products, inverses and transposes are checked through the
 * identities they must satisfy. The two Near overloads give the tolerant comparison that rotated
 * values need, while results that should be exact, such as the identity and zero matrices, use
 * plain equality.
 */
#include "platform/math/matrix4x4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  // Returning an AssertionResult instead of a bool lets a failed expectation print both vectors.
  if (Vector3::ApproxEqual(a, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

::testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
  for (int i = 0; i < 16; ++i) {
    // Stops at the first element that differs and names its index in the storage array.
    if (std::fabs(a.m[i] - b.m[i]) > tol) return ::testing::AssertionFailure() << "element " << i << " " << a.m[i] << " vs " << b.m[i];
  }
  return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
  const Vector3 t{10, -2, 3};
  const Quaternion r = Quaternion::Euler(20, 75, -30);
  const Vector3 s{2, 0.5f, 3};
  const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5f, -2, 4}};
  for (const Vector3& p : points) {
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p)));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), t + r * Vector3::Scale(s, p)));
    // A vector is a direction, so it gets the scale and rotation but not the translation.
    EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p)));
  }
  // The game's convention carries into matrices: a quarter turn about y takes z to x.
  EXPECT_TRUE(Near(Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)).MultiplyVector(Vector3::Forward()), Vector3::Right()));
  EXPECT_EQ(Matrix4x4::TRS({}, Quaternion::Identity(), Vector3::One()), Matrix4x4::Identity());
  // Indexing is row, then column, and the translation sits in the last column.
  EXPECT_EQ(Matrix4x4::Translate({1, 2, 3})(0, 3), 1.0f);
  EXPECT_EQ(Matrix4x4::Translate({1, 2, 3})(2, 3), 3.0f);
}

TEST(Matrix4x4, ProductComposesLeftAfterRight) {
  const Matrix4x4 parent = Matrix4x4::TRS({5, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  const Matrix4x4 child = Matrix4x4::TRS({0, 1, 1}, Quaternion::Euler(30, 0, 0), {1, 1, 1});
  const Vector3 p{0.5f, -1, 2};
  // The right-hand matrix acts first, so parent * child takes a point from the child's space
  // through the parent's.
  EXPECT_TRUE(Near((parent * child).MultiplyPoint3x4(p), parent.MultiplyPoint3x4(child.MultiplyPoint3x4(p))));
  EXPECT_TRUE(Near(parent * Matrix4x4::Identity(), parent));
}

TEST(Matrix4x4, InverseTransposeDeterminant) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  // The determinant is the product of the scales, 2 x 3 x 4 = 24, since a rotation contributes 1
  // and a translation nothing.
  EXPECT_NEAR(m.Determinant(), 24.0f, 1e-3f);
  EXPECT_TRUE(Near(m * m.Inverse(), Matrix4x4::Identity()));
  EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({7, 8, 9})), {7, 8, 9}));
  const Matrix4x4 t = m.Transpose();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), m(c, r));
  // A rotation's inverse is its transpose.
  const Matrix4x4 rot = Matrix4x4::Rotate(Quaternion::Euler(40, -70, 15));
  EXPECT_TRUE(Near(rot.Inverse(), rot.Transpose()));
  // Singular: the zero matrix rather than infinities.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
  EXPECT_EQ(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
  Matrix4x4 m = Matrix4x4::Identity();
  // The bottom row becomes (0, 0, 1, 0), so the point (2, 4, 2) gets w = 2 and divides to (1, 2,
  // 1). MultiplyPoint3x4 ignores that row and returns the point unchanged.
  m(3, 2) = 1;  // w = z, as in a perspective projection
  m(3, 3) = 0;
  EXPECT_TRUE(Near(m.MultiplyPoint({2, 4, 2}), {1, 2, 1}));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({2, 4, 2}), {2, 4, 2}));
  EXPECT_TRUE(Near(m.MultiplyPoint({2, 4, 0}), {2, 4, 0}));  // w = 0 is left undivided
}

}  // namespace
}  // namespace engine
