#pragma once
// The cells under farm buildings, where snow never lies: rectangles of cells by the tile's mask
// name (inclusive ranges). Tiles without buildings have none.
#include <span>
#include <string_view>

namespace game {

struct CellRect {
  int x_min, x_max, z_min, z_max;  // inclusive
  constexpr bool Contains(int x, int z) const { return x >= x_min && x <= x_max && z >= z_min && z <= z_max; }
};

// The snow-free rectangles of the tile named `mask_name`; empty for any other name.
std::span<const CellRect> SnowFreeAreas(std::string_view mask_name);

// Whether [x, z] lies in one of `areas`.
bool InSnowFreeArea(std::span<const CellRect> areas, int x, int z);

}  // namespace game
