#pragma once
// A picture of the whole farm: ground types in colour, shaded by the height, with the tile grid,
// tile numbers, the home spot and a legend. North (high z) is up.
#include <array>
#include <cstdint>
#include <vector>

#include "fields/field_tile_assets.h"
#include "mapdata/farm_map.h"

namespace mapgen {

// `tiles` are the grids of tiles 0 to 15, as written to the assets.
std::vector<std::uint8_t> DrawFarmMapPng(const game::FarmMap& map,
                                         const std::array<game::FieldTileAssets, game::kMapTiles>& tiles);

}  // namespace mapgen
