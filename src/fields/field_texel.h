#pragma once
// The field data texel of one cell: crop colour and growth in red and green, a brightness in
// blue, the row direction in alpha. The tile's ground material samples these bytes, so the
// arithmetic is fixed: single precision for the brightness and the angle, double precision for
// the red and green ramps, each byte the low 8 bits of a truncated value.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fields/crop_type.h"
#include "platform/math/color32.h"

namespace game {

// What a texel reads of its cell.
struct TexelCell {
  CropType crop = CropType::none;
  std::uint16_t growth_stage = 0;
  std::uint16_t growth_percentage = 0;
  std::uint16_t fertilized = 0;
  std::uint16_t angle = 0;  // whole degrees
};

// The brightness noise of cell [x, z] before shading: clamp((n + 1) × 0.5, 0, 1) with n the
// engine's noise in [0, 1] (engine::PerlinNoise) at (x × 0.03, z × 0.03), so 0.5 to 1.
float TexelNoise(int x, int z);

// TexelNoise of every cell of a tile, [x × 256 + z]; the same for every tile, built once on first
// use (thread-safe).
const std::array<float, 256 * 256>& TexelNoiseTable();

namespace texel_rules {

inline constexpr std::uint16_t kRipe = 1001;  // growth_percentage of a ripe crop
inline constexpr std::uint16_t kMarkerLine = 90;

// The low 8 bits of a truncated value, as the texture stores it.
inline std::uint8_t LowByte(float v) { return static_cast<std::uint8_t>(static_cast<int>(v)); }
inline std::uint8_t LowByte(double v) { return static_cast<std::uint8_t>(static_cast<int>(v)); }

struct RedGreen {
  std::uint8_t r, g;
};

inline RedGreen CropColour(const TexelCell& c) {
  switch (c.crop) {
    case CropType::none: return {0, 128};
    case CropType::harvested:
    case CropType::straw_mound:
    case CropType::harvested_corn: return {0, 0};
    case CropType::hay:
    case CropType::grass:
    case CropType::hay_mound:
    case CropType::hay_mound_dry: return c.growth_stage != 0 ? RedGreen{0, 255} : RedGreen{255, 128};
    case CropType::corn:
    case CropType::soybeans:
    case CropType::wheat:
    case CropType::barley:
    case CropType::silage:
    case CropType::feed:
      if (c.growth_percentage == kRipe) return {0, 0};
      return {LowByte(255.0 - 0.128 * c.growth_percentage), LowByte(128.0 + 0.064 * c.growth_percentage)};
  }
  return {0, 128};  // not a crop: drawn as bare ground
}

}  // namespace texel_rules

// The ground moisture's factor on the brightness, 1 + k: up to 1.25 on dry ground (0), 1 at 50,
// down to 0.75 on wet ground (100).
inline float MoistureShade(float global_moisture) {
  const float d = global_moisture / 100.0f - 0.5f;
  const float k = global_moisture < 50.0f ? std::fabs(0.5f * d) : -0.5f * d;
  return 1.0f + k;
}

// The texel of a cell with brightness noise `noise` under moisture factor `moisture_shade`. Inline:
// the texture pass runs it for every cell.
inline engine::Color32 FieldTexel(const TexelCell& cell, float noise, float moisture_shade) {
  using namespace texel_rules;
  float v = noise;
  if (cell.growth_percentage != kRipe) {
    if (cell.fertilized >= kMarkerLine) v *= 0.64f;  // the marker line shows darker
    else if (cell.fertilized > 0) v *= 0.8f;
  }
  v *= moisture_shade;
  const RedGreen rg = CropColour(cell);
  return {rg.r, rg.g, LowByte(204.0f * v), LowByte(static_cast<float>(cell.angle) * 0.017453292f * 81.0f)};
}

}  // namespace game
