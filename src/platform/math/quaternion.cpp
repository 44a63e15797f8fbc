#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;  // a tiny negative rounds up to 360 above
  return r;
}

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Sum(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Quaternion Negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Rotation whose columns are the unit axes r, u, f (a proper orthonormal basis).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  Quaternion q;
  const float trace = m00 + m11 + m22;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}
}  // namespace

Quaternion Quaternion::Normalized() const {
  const float d = Dot(*this, *this);
  // Products of unit rotations stay unit to a few ulps; dividing those again gains nothing, and
  // this is called for every transform of every chain each step.
  if (std::fabs(d - 1.0f) <= 4 * std::numeric_limits<float>::epsilon()) return *this;
  if (d < 1e-24f) return Identity();
  const float inv = 1.0f / std::sqrt(d);
  return {x * inv, y * inv, z * inv, w * inv};
}

Quaternion Quaternion::AngleAxis(float angle_deg, const Vector3& axis) {
  // A unit axis (the basis axes of the Euler angles and most turns) would be divided by exactly 1.
  const bool unit = axis.SqrMagnitude() == 1.0f;
  const Vector3 n = unit ? axis : axis.Normalized();
  if (!unit && n.SqrMagnitude() == 0) return Identity();
  const float half = angle_deg * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x_deg, float y_deg, float z_deg) {
  return AngleAxis(y_deg, Vector3::Up()) * AngleAxis(x_deg, Vector3::Right()) * AngleAxis(z_deg, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
  // With half angles a = x/2, b = y/2, c = z/2, q = qy * qx * qz expands to
  //   w + x = (cos a + sin a) cos(b - c)    y - z = (cos a + sin a) sin(b - c)
  //   w - x = (cos a - sin a) cos(b + c)    y + z = (cos a - sin a) sin(b + c)
  // For x in -90..90 both factors are >= 0, so their lengths P and M give a directly
  // (a + 45 deg = atan2(P, M)) and the two atan2 give b - c and b + c. This stays accurate up to
  // the lock, unlike asin of a matrix element.
  const Quaternion q = Normalized();
  const float p = std::hypot(q.w + q.x, q.y - q.z);
  const float m = std::hypot(q.w - q.x, q.y + q.z);
  const float ax = 2.0f * std::atan2(p, m) - std::numbers::pi_v<float> * 0.5f;
  // Gimbal lock (x = +-90): only y - z (at +90) or y + z (at -90) is defined. z is taken as 0 and
  // the whole turn about the vertical goes into y. Below this the split is noisy but the
  // rotation read back is still right to float precision.
  constexpr float kLock = 1e-6f;
  float ay, az;
  if (m < kLock) {
    ay = 2.0f * std::atan2(q.y - q.z, q.w + q.x);
    az = 0;
  } else if (p < kLock) {
    ay = 2.0f * std::atan2(q.y + q.z, q.w - q.x);
    az = 0;
  } else {
    const float diff = std::atan2(q.y - q.z, q.w + q.x);
    const float sum = std::atan2(q.y + q.z, q.w - q.x);
    ay = sum + diff;
    az = sum - diff;
  }
  return {Wrap360(ax * kRadToDeg), Wrap360(ay * kRadToDeg), Wrap360(az * kRadToDeg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const float fm = forward.Magnitude();
  if (!(fm > 1e-5f)) return Identity();
  const Vector3 f = forward / fm;
  const float um = up.Magnitude();
  const Vector3 r = um > 0 ? Vector3::Cross(up / um, f) : Vector3::Zero();
  const float rm = r.Magnitude();
  // Forward parallel to up (or no up): the shortest turn from z to forward.
  if (rm < 1e-5f) return FromToRotation(Vector3::Forward(), f);
  const Vector3 right = r / rm;
  return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0 || b.SqrMagnitude() == 0) return Identity();
  const float d = Vector3::Dot(a, b);
  if (d < -1.0f + 1e-6f) {
    // Opposite directions: half a turn about an axis across `from`; the part of up across it
    // when there is one, so a horizontal reversal turns about the vertical.
    Vector3 axis = Vector3::Up() - a * a.y;
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Right() - a * a.x;
    return AngleAxis(180.0f, axis);
  }
  // Half-way quaternion: (a x b, 1 + a.b) normalised is the rotation by the angle between them.
  const Vector3 c = Vector3::Cross(a, b);
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float d = Dot(a, b);
  Quaternion to = b;
  if (d < 0) {  // the shorter way round
    d = -d;
    to = Negated(b);
  }
  // The angle from the part of `to` across `a`: accurate for nearly equal rotations too.
  const float s = std::sqrt(std::max(0.0f, 1.0f - d * d));
  if (s < 1e-6f) return Sum(Scaled(a, 1.0f - t), Scaled(to, t)).Normalized();
  const float theta = std::atan2(s, d);
  const float wa = std::sin((1.0f - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return Sum(Scaled(a, wa), Scaled(to, wb)).Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const Quaternion to = Dot(a, b) < 0 ? Negated(b) : b;
  return Sum(Scaled(a, 1.0f - t), Scaled(to, t)).Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees) {
  const float angle = Angle(from, to);
  if (angle == 0) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, max_degrees / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The relative rotation a^-1 b turns by 2 atan2(|xyz|, |w|); atan2 keeps small angles exact.
  const Quaternion r = Inverse(a.Normalized()) * b.Normalized();
  const float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(v, std::fabs(r.w)) * kRadToDeg;
}

bool Quaternion::ApproxEqual(const Quaternion& a, const Quaternion& b, float tolerance_deg) {
  return Angle(a, b) <= tolerance_deg;
}

}  // namespace engine
