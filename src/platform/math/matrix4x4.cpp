/*
 * Builds, applies and inverts 4x4 transforms. Products, inverses, transposes and determinants go
 * through glm by copying the elements over and back, while TRS and the two affine multiplies work
 * on the elements directly.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {
glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.m); }  // both column-major
Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 r;
  // A plain copy is enough because both sides hold 16 floats in the same column order.
  std::memcpy(r.m, glm::value_ptr(g), sizeof r.m);
  return r;
}
}  // namespace

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& rotation, const Vector3& s) {
  // Columns of the rotation are the images of the axes, each scaled by its own factor.
  const Quaternion q = rotation.Normalized();
  // Scaling the already rotated axis is what applies scale before rotation: with s.x = 2 and a
  // turn taking x to y, column 0 is (0, 2, 0).
  const Vector3 cx = q * Vector3::Right() * s.x;
  const Vector3 cy = q * Vector3::Up() * s.y;
  const Vector3 cz = q * Vector3::Forward() * s.z;
  Matrix4x4 r;
  const Vector3 cols[4] = {cx, cy, cz, t};
  for (int c = 0; c < 4; ++c) {
    r(0, c) = cols[c].x;
    r(1, c) = cols[c].y;
    r(2, c) = cols[c].z;
  }
  // The matrix starts as zeros and the loop fills rows 0 to 2, so this completes the bottom row
  // (0, 0, 0, 1).
  r(3, 3) = 1;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const glm::vec4 r = ToGlm(*this) * glm::vec4(p.x, p.y, p.z, 1.0f);
  const float w = r.w != 0.0f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  const Matrix4x4& a = *this;
  // Column 3 is left out, which is why translation has no effect.
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  const glm::mat4 g = ToGlm(*this);
  const float det = glm::determinant(g);
  // The test is on the float determinant, so a uniform scale of 1e-16 underflows to 0 and counts
  // as singular.
  if (det == 0.0f || !std::isfinite(det)) return Zero();
  const Matrix4x4 r = FromGlm(glm::inverse(g));
  // A tiny non-zero determinant can still overflow single elements; one such element discards the
  // whole result.
  for (float v : r.m) {
    if (!std::isfinite(v)) return Zero();
  }
  return r;
}

Matrix4x4 Matrix4x4::Transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

float Matrix4x4::Determinant() const { return glm::determinant(ToGlm(*this)); }

}  // namespace engine
