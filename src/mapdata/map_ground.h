#pragma once
// Draws the farm map's ground into each tile's cell grids and checks the map for authoring
// mistakes.
#include <string>
#include <vector>

#include "fields/field_tile_assets.h"
#include "mapdata/farm_map.h"

namespace game {

// Whether `p` lies inside the polygon `poly` (even-odd rule; a point exactly on an edge goes
// consistently to one side). False for fewer than three points.
bool InPolygon(const std::vector<MapPoint>& poly, MapPoint p);

// The two grids of tile `tile`, as its assets hold them.
FieldTileAssets BuildTileGrids(const FarmMap& map, int tile);

// Fields outside their tile or too near its edge, fields overlapping each other, other ground or
// roads, fields on no_field tiles and field tiles without any. Empty when the map is sound.
std::vector<std::string> ValidateFarmMap(const FarmMap& map);

}  // namespace game
