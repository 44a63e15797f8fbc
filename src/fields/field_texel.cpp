/*
 * Computes the ground's brightness noise for one cell and keeps a whole tile of it in a table, so
 * painting needs just a lookup per cell.
 */
#include "fields/field_texel.h"

#include <algorithm>
#include <cmath>

#include "platform/math/perlin_noise.h"

namespace game {

float TexelNoise(int x, int z) {
  const float n = engine::PerlinNoise(static_cast<float>(x) * 0.03f, static_cast<float>(z) * 0.03f);
  // Maps n = 0.5 to 0.75.
  return std::clamp((n + 1.0f) * 0.5f, 0.0f, 1.0f);
}

const std::array<float, 256 * 256>& TexelNoiseTable() {
  static const auto table = [] {
    std::array<float, 256 * 256> t{};
    for (int x = 0; x < 256; ++x)
      for (int z = 0; z < 256; ++z) t[static_cast<std::size_t>(x) * 256 + z] = TexelNoise(x, z);
    return t;
  }();
  return table;
}

}  // namespace game
