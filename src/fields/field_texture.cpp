/*
 * Paints a tile in two steps: each cell's layers and its tabled noise go through FieldTexel into
 * the working image, which is then transposed into the finished one. The moisture factor is the
 * same for the whole tile, so it is worked out once per pass.
 */
#include "fields/field_texture.h"

#include <cassert>

#include "fields/field_texel.h"

namespace game {

bool PaintFieldTexture(const FieldCells& cells, float global_moisture, std::span<engine::Color32> colors,
                       std::span<engine::Color32> new_colors, std::stop_token stop) {
  assert(colors.size() == FieldCells::kCellCount && new_colors.size() == FieldCells::kCellCount);
  using L = FieldLayer;
  const float shade = MoistureShade(global_moisture);
  const auto& noise = TexelNoiseTable();
  for (int x = 0; x < FieldCells::kSide; ++x) {
    // Asked once per x row, so a stop waits for at most 256 cells; rows already painted stay in
    // colors.
    if (stop.stop_requested()) return false;
    for (int z = 0; z < FieldCells::kSide; ++z) {
      const TexelCell cell{cells.foliage_type_unchecked(x, z), cells.growth_data_unchecked(x, z, L::growth_stage),
                           cells.growth_data_unchecked(x, z, L::growth_percentage),
                           cells.growth_data_unchecked(x, z, L::fertilized), cells.growth_data_unchecked(x, z, L::angle)};
      // The noise table has the same x * 256 + z layout, so one index serves both.
      const std::size_t i = FieldCells::CellIndex(x, z);
      colors[i] = FieldTexel(cell, noise[i], shade);
    }
  }
  ConvertArrayColors(colors, new_colors);
  return true;
}

void ConvertArrayColors(std::span<const engine::Color32> colors, std::span<engine::Color32> new_colors) {
  assert(colors.size() == FieldCells::kCellCount && new_colors.size() == FieldCells::kCellCount);
  constexpr int kSide = FieldCells::kSide;
  // The spans must not overlap, or texels would be overwritten before they are read. Cell x = 2, z
  // = 3 moves from index 515 to 770.
  for (int x = 0; x < kSide; ++x)
    for (int z = 0; z < kSide; ++z)
      new_colors[static_cast<std::size_t>(z) * kSide + x] = colors[FieldCells::CellIndex(x, z)];
}

}  // namespace game
