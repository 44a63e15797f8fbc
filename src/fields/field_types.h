#pragma once
// Small types of the field tiles: the action an implement applies, the cell layers, the tile
// size, and the names the console and the state print. The numbers are saved and sent.
#include <cstdint>
#include <optional>
#include <string_view>

#include "fields/crop_type.h"

namespace game {

inline constexpr int kTileCells = 256;  // cells along each side of a field tile, one metre each
inline constexpr int kFieldTiles = 16;
inline constexpr int kFieldTilesPerSide = 4;

// Number of the tile holding world (x, z): 4 * floor(x / 256) + floor(z / 256); -1 for a position
// off the 1024 m map (the bare formula would name a wrong tile north or south of it).
int FieldTileNumberAt(double x, double z);

// A cell of a tile, [x cell, z cell]; it may lie off the grid (see FieldCells::IsValid).
struct CellCoord {
  int x = 0;
  int z = 0;
  bool operator==(const CellCoord&) const = default;
};

enum class FieldActionType : std::int32_t {
  cultivate = 0,
  plant = 1,
  harvest_corn = 2,
  harvest_wheat = 3,
  harvest_soybeans = 4,
  harvest_barley = 5,
  harvest_wsb = 6,  // wheat, soybeans or barley: whichever the sweep meets first
  marker = 7,       // changes nothing as a field action (see FieldController::Marker)
  mow = 8,
  ted = 9,
  rake = 10,
  bale = 11,
  spray = 12,
  forage_corn = 13,
  forage_hay = 14,
  plow_snow = 15,  // changes nothing as a field action
  swather = 16,
};

// Index of a cell's layer.
enum class FieldLayer : int {
  growth_time = 0,        // scaled seconds grown, 0..50,000
  growth_stage = 1,       // 0..4; rebuilt on load
  growth_percentage = 2,  // 0..1000, 1001 ripe; rebuilt on load
  moisture = 3,           // snow level: 40 bare, +50 per metre of snow
  fertilized = 4,         // fertiliser 0..10 (+90 under a marker line); hay on a swath cell
  angle = 5,              // row or swath direction, whole degrees
  ground_type = 6,        // GroundType from the tile's asset
  height = 7,             // centimetres from the tile's asset
  yield = 8,              // 0..150
};
inline constexpr int kFieldLayers = 9;

inline constexpr int kCropTypeCount = 14;
constexpr bool IsKnownCropValue(std::int64_t v) { return v >= 0 && v < kCropTypeCount; }

std::string_view CropTypeName(CropType crop);
std::optional<CropType> ParseCropType(std::string_view name);
std::string_view FieldActionName(FieldActionType action);
std::optional<FieldActionType> ParseFieldAction(std::string_view name);
std::string_view FieldLayerName(FieldLayer layer);
std::optional<FieldLayer> ParseFieldLayer(std::string_view name);

}  // namespace game
