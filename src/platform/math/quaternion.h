#pragma once
// Rotation quaternion. Euler angles are in degrees and applied z, then x, then y
// (q = qy * qx * qz); read back normalised to 0..360. Rotating (0, 0, 1) by 90 degrees
// about y gives (1, 0, 0).
#include "platform/math/vector3.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  constexpr Quaternion operator*(const Quaternion& r) const {
    return {w * r.x + x * r.w + y * r.z - z * r.y,
            w * r.y + y * r.w + z * r.x - x * r.z,
            w * r.z + z * r.w + x * r.y - y * r.x,
            w * r.w - x * r.x - y * r.y - z * r.z};
  }
  // Rotates a vector.
  constexpr Vector3 operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  constexpr bool operator==(const Quaternion& o) const = default;

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Conjugate; equals the inverse for a unit quaternion.
  static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  Quaternion Normalized() const;

  // Defined in quaternion.cpp.
  static Quaternion Euler(float x_deg, float y_deg, float z_deg);
  static Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }
  // Each in [0, 360), with x read in -90..90 (so 270..360 for negative pitch). At gimbal lock
  // (x = +-90) z reads 0 and the turn about the vertical goes into y.
  Vector3 EulerAngles() const;
  static Quaternion AngleAxis(float angle_deg, const Vector3& axis);
  // Rotation whose z axis points along `forward` and y axis as near `up` as it can; the identity
  // for a zero forward; a forward parallel to up (or a zero up) gives the shortest turn from z
  // to forward, FromToRotation(Forward, forward).
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
  // Shortest turn taking the direction of `from` onto that of `to`; opposite directions turn half
  // way about the vertical (about x when they are vertical); a zero vector gives the identity.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  // Interpolations take the shorter way round (b or -b) and return unit quaternions.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);  // clamped, normalised
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from `from` toward `to` by at most max_degrees, arriving exactly at `to`.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees);
  // Angle in degrees between two rotations, 0..180.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // The same rotation within tolerance_deg (q and -q are equal).
  static bool ApproxEqual(const Quaternion& a, const Quaternion& b, float tolerance_deg = 1e-3f);
};

}  // namespace engine
