/*
 * Two-float vector whose arithmetic is inline and usable in constant expressions, except where a
 * square root is needed; Lerp and Angle are compiled separately.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }

  // Index 0 is x and any other index gives y; there is no range check.
  constexpr float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }
  constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  // Exact comparison of both components, so values that went through different roundings may
  // differ.
  constexpr bool operator==(const Vector2& o) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root, which is enough for comparing lengths: (3, 4) gives 25 where Magnitude
  // gives 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float m = Magnitude();
    // Lengths of 1e-5 or less give zero rather than a direction made mostly of rounding error, so
    // callers must expect a result that is not of unit length.
    return m > 1e-5f ? *this / m : Zero();
  }
  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);  // t clamped to [0, 1]
  static float Angle(const Vector2& from, const Vector2& to);        // degrees, 0..180
};

constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

}  // namespace engine
