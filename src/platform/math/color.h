/*
 * Holds a colour as four floats and does arithmetic on all of them, alpha included. The blends are
 * built from those operators, and Lerp only limits t before handing over to LerpUnclamped.
 */
#pragma once
// Linear float colour, components nominally 0..1 (not clamped: lighting maths may exceed them).
namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  // Not full green with no blue: the components are 235/255 and 4/255.
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Alpha is subtracted too, so the difference of two opaque colours has alpha 0.
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Component-wise (tinting).
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Fades alpha along with the rest: White() * 0.5f has a = 0.5.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color& o) const = default;

  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    // A NaN t fails both comparisons and reaches the result.
    return LerpUnclamped(x, y, t < 0 ? 0 : (t > 1 ? 1 : t));
  }
};

}  // namespace engine
