#pragma once
// 4x4 matrix for column vectors (p' = M p), stored column-major. TRS(t, r, s) scales, then
// rotates, then translates, matching Transform's local-to-parent order.
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {};  // column-major: element (row, col) is m[col * 4 + row]

  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
  }
  static Matrix4x4 TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& t) { return TRS(t, Quaternion::Identity(), Vector3::One()); }
  static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::Zero(), q, Vector3::One()); }
  static Matrix4x4 Scale(const Vector3& s) { return TRS(Vector3::Zero(), Quaternion::Identity(), s); }

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  constexpr bool operator==(const Matrix4x4& o) const = default;

  // Full projective transform: divides by the resulting w (a w of 0 leaves x, y, z undivided).
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform: the bottom row is taken as (0, 0, 0, 1). Faster; for TRS matrices.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // Upper 3x3 only: directions and offsets, no translation.
  Vector3 MultiplyVector(const Vector3& v) const;

  // The inverse; a singular matrix (or one whose inverse overflows) gives the zero matrix.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;
};

}  // namespace engine
