/*
 * Finds a tile's building rectangles by mask name in a constant table and tests cells against
 * them; the returned spans point into static storage, so they stay valid for the whole run.
 */
#include "fields/snow_free_areas.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

struct TileAreas {
  std::string_view mask_name;
  std::span<const CellRect> areas;
};

// The numbers are x_min, x_max, z_min, z_max: the first rectangle covers x 150 to 170 and z 27 to
// 48, which is 21 by 22 cells.
constexpr CellRect kTile02[] = {{150, 170, 27, 48}, {176, 194, 66, 76}, {202, 220, 66, 76}};
constexpr CellRect kTile03[] = {{146, 160, 77, 93}};
constexpr CellRect kTile11[] = {{231, 244, 71, 94}, {43, 67, 157, 220}};
constexpr CellRect kTile23[] = {{128, 190, 118, 133}, {235, 245, 162, 180}};
constexpr CellRect kTile31[] = {{40, 77, 59, 69}};
constexpr CellRect kTile33[] = {{9, 19, 113, 150}};

constexpr std::array kTiles{
    TileAreas{"Terrain_0_2_Mask", kTile02}, TileAreas{"Terrain_0_3_Mask", kTile03},
    TileAreas{"Terrain_1_1_Mask", kTile11}, TileAreas{"Terrain_2_3_Mask", kTile23},
    TileAreas{"Terrain_3_1_Mask", kTile31}, TileAreas{"Terrain_3_3_Mask", kTile33},
};

}  // namespace

std::span<const CellRect> SnowFreeAreas(std::string_view mask_name) {
  for (const TileAreas& t : kTiles)
    if (t.mask_name == mask_name) return t.areas;
  return {};
}

bool InSnowFreeArea(std::span<const CellRect> areas, int x, int z) {
  return std::any_of(areas.begin(), areas.end(), [&](const CellRect& r) { return r.Contains(x, z); });
}

}  // namespace game
