#pragma once
// Axis-aligned box by centre and half-size (extents).
//
// A default-constructed box is empty: it contains and intersects nothing, and the first
// Encapsulate makes it exactly the point or box given. (An empty box is marked by a negative
// extent; Min() is then +inf and Max() -inf on every axis, and Size() is zero.) A box of zero
// size at a point is not empty: it contains that point.
#include <limits>

#include "platform/math/vector3.h"

namespace engine {

struct Bounds {
  Vector3 center{};
  Vector3 extents{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity()};

  constexpr Bounds() = default;
  // From the centre and the full size (negative sizes give an empty box).
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {
    if (IsEmpty()) *this = Bounds();
  }
  static constexpr Bounds Empty() { return {}; }
  static constexpr Bounds FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, max - min}; }

  constexpr bool IsEmpty() const { return extents.x < 0 || extents.y < 0 || extents.z < 0; }
  constexpr Vector3 Min() const { return IsEmpty() ? Vector3::One() * kInf : center - extents; }
  constexpr Vector3 Max() const { return IsEmpty() ? Vector3::One() * -kInf : center + extents; }
  constexpr Vector3 Size() const { return IsEmpty() ? Vector3::Zero() : extents * 2.0f; }
  void SetMinMax(const Vector3& min, const Vector3& max) { *this = FromMinMax(min, max); }

  // The faces count as inside.
  bool Contains(const Vector3& p) const;
  // Boxes that touch on a face or edge intersect; an empty box intersects nothing.
  bool Intersects(const Bounds& other) const;
  // Grows to include the point or box; an empty box given changes nothing.
  void Encapsulate(const Vector3& p);
  void Encapsulate(const Bounds& other);
  // Grows the size by `amount` on every axis (half of it on each side); an empty box stays empty.
  void Expand(float amount);

  constexpr bool operator==(const Bounds& o) const = default;

 private:
  static constexpr float kInf = std::numeric_limits<float>::infinity();
};

}  // namespace engine
