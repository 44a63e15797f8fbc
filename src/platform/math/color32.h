#pragma once
// Colour of four bytes, as textures and vertex colours store it.
#include <cstdint>

#include "platform/math/color.h"

namespace engine {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Each component clamped to 0..1, times 255, rounded half to even; NaN gives 0.
  explicit Color32(const Color& c);
  // Each byte / 255.
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  explicit operator Color() const { return ToColor(); }

  constexpr bool operator==(const Color32& o) const = default;
};

}  // namespace engine
