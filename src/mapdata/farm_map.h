#pragma once
// The farm's map: one description that the asset generator (tools/mapgen), the field tiles' scene
// values and the physics terrain all read, so that the ground the vehicles drive on and the cells
// the implements work agree.
//
// World x runs east and world z north, in metres; the map covers 0..1024 on both axes. Field tile
// number n = 4 * column + row covers x in [256 * column, +256) and z in [256 * row, +256); its cell
// [i, j] lies at world (256 * column + i, 256 * row + j).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fields/crop_type.h"
#include "fields/field_tile_assets.h"
#include "fields/ground_type.h"
#include "platform/math/vector2.h"

namespace game {

inline constexpr int kMapTiles = kFieldTiles;
inline constexpr int kMapTilesPerSide = kFieldTilesPerSide;
inline constexpr int kMapSize = kTileCells * kFieldTilesPerSide;  // metres along each side

// Where the player starts without a stored position; the ground lies just under it.
inline constexpr double kHomeSpotX = 296.98;
inline constexpr double kHomeSpotY = 25.981;
inline constexpr double kHomeSpotZ = 331.27;

struct MapPoint {
  double x = 0;  // world x
  double z = 0;  // world z
};

struct MapRect {
  double x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // inclusive world bounds
};

// The scene values of one field tile that the map decides.
struct MapTile {
  bool no_field = false;                // no farmland on it: pasture, yards, woods
  CropType start_crop = CropType::none; // given to every field cell of a new game
  float purchase_price = 0;             // dollars; 0 on no_field tiles, which are not for sale
  bool is_purchased = false;            // owned at the start of a new game
};

// Ground drawn over a polygon (woods, pastures, lawns, yards), in list order.
struct MapArea {
  std::string_view name;
  GroundType ground;
  std::vector<MapPoint> outline;
  bool fenced = false;  // a fence runs along the outline (the pastures)
};

// A field: farmland over a polygon that must lie inside its tile.
struct MapField {
  std::string_view name;
  int tile;
  std::vector<MapPoint> outline;
};

// A road or track along a polyline: `width` of surface with `verge` metres of grass either side.
struct MapRoad {
  std::string_view name;
  GroundType surface;  // Road or Track
  double width;
  double verge;
  std::vector<MapPoint> line;
};

struct MapBuilding {
  std::string_view name;
  MapRect footprint;
};

// A market building the scene places and the map picture labels: `at` is its main point (the
// elevator's and the yard's money sign, the dealership's door).
struct MapSite {
  std::string_view name;
  std::string_view label;  // capitals, as the picture writes it
  MapPoint at;
};

// A group of decorative trees of the scenery, standing on grass along `line`: `rows` rows
// `row_gap` metres apart on either side of it (alternate rows staggered by half a step), a tree
// every `spacing` metres along each. They are drawn only near the group and turned to face the
// camera; none can be felled and nothing collides with them.
struct MapTreeGroup {
  std::string_view name;
  std::vector<MapPoint> line;
  double spacing = 8;
  int rows = 1;
  double row_gap = 6;
};

// Ground levelled for a yard: inside `area` the height is `level` (or, when unset, the natural
// height at the area's centre), easing back to the natural ground over `falloff` metres.
struct MapPad {
  std::string_view name;
  MapRect area;
  double falloff;
  std::optional<double> level;
};

// Rolling ground: the sum of smooth noise layers and round hills over a gentle tilt.
struct MapNoiseLayer {
  double wavelength;  // metres
  double amplitude;   // metres, peak
  std::uint32_t seed;
};
struct MapHill {
  MapPoint centre;
  double radius;  // metres to where it has flattened out
  double height;  // metres at the centre; negative for a hollow
};
struct MapTerrain {
  double base_level;  // metres at the origin
  double rise_x;      // metres gained over the map's width eastward
  double rise_z;      // metres gained northward
  std::vector<MapNoiseLayer> noise;
  std::vector<MapHill> hills;
};

// Drawing order: grass, then areas in list order, fields, road verges (except over yards), road
// surfaces, buildings.
struct FarmMap {
  std::array<MapTile, kMapTiles> tiles;
  std::vector<MapArea> areas;
  std::vector<MapField> fields;
  std::vector<MapRoad> roads;
  std::vector<MapBuilding> buildings;
  std::vector<MapSite> sites;
  std::vector<MapPad> pads;
  std::vector<MapTreeGroup> tree_groups;
  MapTerrain terrain;
};

// The authored farm.
const FarmMap& TheFarmMap();

// The site named `name`; null when the map has none.
const MapSite* FindSite(const FarmMap& map, std::string_view name);
inline constexpr std::string_view kGrainElevatorSite = "grain elevator";
inline constexpr std::string_view kLivestockMarketSite = "livestock market yard";
inline constexpr std::string_view kDealershipSite = "dealership";

// "Terrain_<column>_<row>_Mask", the base name of the tile's two assets.
std::string TileMaskName(int tile);
// World x and z of the tile's cell (0, 0).
engine::Vector2 TileMapOffset(int tile);
// The tile holding world (x, z); -1 off the map.
int TileAt(double x, double z);

}  // namespace game
