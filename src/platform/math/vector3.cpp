/*
 * Out-of-line parts of Vector3: blending, stepping, projection, clamping, angles and reflection.
 * They hold no state; the more specific calls build on the general ones, as Lerp does on
 * LerpUnclamped, ProjectOnPlane on Project and SignedAngle on Angle.
 */
#include "platform/math/vector3.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float max_delta) {
  Vector3 d = target - current;
  float m = d.Magnitude();
  // Returning the target itself makes arrival exact and keeps a zero distance out of the division
  // below. From (0, 0, 0) to (10, 0, 0) a step of 3 gives (3, 0, 0); a step of 12 gives the
  // target.
  if (m <= max_delta || m == 0.0f) return target;
  return current + d / m * max_delta;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& on_normal) {
  float sq = on_normal.SqrMagnitude();
  if (sq < 1e-12f) return Zero();
  // Dividing by the squared length means on_normal need not be a unit vector: (3, 4, 0) on (2, 0,
  // 0) is 6 / 4 = 1.5 times it, or (3, 0, 0).
  return on_normal * (Dot(v, on_normal) / sq);
}

// A near-zero normal projects to zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& plane_normal) { return v - Project(v, plane_normal); }

Vector3 Vector3::ClampMagnitude(const Vector3& v, float max_length) {
  float sq = v.SqrMagnitude();
  // Comparing squares leaves the root to vectors that are too long: (3, 4, 0) capped at 2.5
  // becomes (1.5, 2, 0).
  if (sq > max_length * max_length) return v / std::sqrt(sq) * max_length;
  return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  // atan2 of |a x b| and a.b: exact near 0 and 180, where acos of the cosine loses ~0.02 deg.
  if (from.SqrMagnitude() * to.SqrMagnitude() < 1e-30f) return 0.0f;
  return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * kRadToDeg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  float s = Dot(axis, Cross(from, to));
  // Only the sign of s counts, so axis may have any length. Forward to right about up gives +90;
  // when s is 0 the angle stays positive.
  return s < 0 ? -a : a;
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
  // Needs a unit normal, since its length is not divided out: (1, -1, 0) off (0, 1, 0) gives (1,
  // 1, 0).
  return direction - normal * (2.0f * Dot(direction, normal));
}

bool Vector3::ApproxEqual(const Vector3& a, const Vector3& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace engine
