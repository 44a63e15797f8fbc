#include "platform/math/quaternion.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quaternion Quaternion::Normalized() const {
  float m = std::sqrt(Dot(*this, *this));
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float angle_deg, const Vector3& axis) {
  Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0) return Identity();
  float half = angle_deg * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x_deg, float y_deg, float z_deg) {
  return AngleAxis(y_deg, Vector3::Up()) * AngleAxis(x_deg, Vector3::Right()) * AngleAxis(z_deg, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of q = qy * qx * qz: the rotation matrix is R = Ry Rx Rz, so
  // m12 = -sin(x), m02 = cos(x) sin(y), m22 = cos(x) cos(y), m10 = cos(x) sin(z), m11 = cos(x) cos(z).
  const Quaternion q = Normalized();
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float sx = -m12;
  if (sx > 1.0f) sx = 1.0f;
  if (sx < -1.0f) sx = -1.0f;
  const float ax = std::asin(sx);
  float ay, az;
  if (std::fabs(sx) < 0.9999f) {
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Gimbal lock (x = +-90): z is taken as 0 and the whole turn about the vertical goes into y,
    // read from R = Ry Rx: m00 = cos(y), m20 = -sin(y).
    ay = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    az = 0;
  }
  return {Wrap360(ax * kRadToDeg), Wrap360(ay * kRadToDeg), Wrap360(az * kRadToDeg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-10f) {
    // Forward parallel to up: rotate from z to forward by the shortest arc.
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), f);
    r = Vector3::Cross(f, r);
  }
  r.Normalize();
  const Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  Quaternion q;
  const float trace = m00 + m11 + m22;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace engine
