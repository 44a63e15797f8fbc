#include "ui/field_map_paint.h"

#include <algorithm>
#include <cmath>

#include "fields/field_controller.h"
#include "fields/ground_type.h"

namespace game {
namespace {

using engine::Color32;

constexpr Color32 kClear(0, 0, 0, 0);
constexpr Color32 kRipe(168, 144, 112, 255);
constexpr Color32 kGreen(0, 255, 0, 255);
constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kBlue(0, 0, 255, 255);

std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
  const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
  return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
}

Color32 CropColor(CropType crop) {
  switch (crop) {
    case CropType::corn: return {255, 235, 4, 255};
    case CropType::soybeans: return kBlue;
    case CropType::wheat: return kRipe;
    case CropType::barley: return kRed;
    case CropType::hay: return kGreen;
    default: return kClear;
  }
}

}  // namespace

Color32 LerpColor32(Color32 a, Color32 b, float t) {
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t)};
}

bool FarmlandColor(int field_type, std::uint16_t growth_percentage, CropType crop, std::uint16_t fertilized,
                   std::uint16_t moisture, Color32& out) {
  switch (static_cast<MapFieldType>(field_type)) {
    case MapFieldType::growth:
      out = growth_percentage > 1000
                ? kRipe
                : LerpColor32(kClear, kGreen, std::min(static_cast<float>(growth_percentage) / 1000.0f, 1.0f));
      return true;
    case MapFieldType::crop_type: out = CropColor(crop); return true;
    case MapFieldType::fertilizer:
      out = LerpColor32(kClear, kRed, static_cast<float>(std::min<int>(fertilized, 10)) / 10.0f);
      return true;
    case MapFieldType::moisture:
      out = LerpColor32(kClear, kBlue, (static_cast<float>(moisture) - 15.0f) / 25.0f);
      return true;
  }
  return false;
}

bool PaintFieldMap(int quadrant, int field_type, const std::array<const FieldController*, kFieldTiles>& tiles,
                   std::span<Color32> colors) {
  if (colors.size() != kFieldMapPixels || quadrant < 0 || quadrant >= kFieldMapQuadrants) return false;
  const MapQuadrantOrigin origin = QuadrantOrigin(quadrant);
  bool legend = false;
  // Tile by tile: each 256 × 256 block of the quadrant lies on one tile.
  for (int block_x = 0; block_x < 2; ++block_x) {
    for (int block_z = 0; block_z < 2; ++block_z) {
      const int wx0 = origin.x0 + kTileCells * block_x, wz0 = origin.z0 + kTileCells * block_z;
      const FieldController* tile =
          tiles[static_cast<std::size_t>(kFieldTilesPerSide * (wx0 / kTileCells) + wz0 / kTileCells)];
      for (int r = kTileCells * block_z; r < kTileCells * (block_z + 1); ++r) {
        for (int c = kTileCells * block_x; c < kTileCells * (block_x + 1); ++c) {
          Color32& pixel = colors[static_cast<std::size_t>(r) * kFieldMapSide + static_cast<std::size_t>(c)];
          if (!tile) {
            pixel = kClear;
            continue;
          }
          const int cx = static_cast<int>(static_cast<float>(origin.x0 + c) - tile->map_offset.x);
          const int cz = static_cast<int>(static_cast<float>(origin.z0 + r) - tile->map_offset.y);
          const FieldCells& cells = tile->cells;
          if (!FieldCells::IsValid(cx, cz) ||
              cells.growth_data_unchecked(cx, cz, FieldLayer::ground_type) != static_cast<int>(GroundType::Field)) {
            pixel = kClear;
            continue;
          }
          if (FarmlandColor(field_type, cells.growth_data_unchecked(cx, cz, FieldLayer::growth_percentage),
                            cells.foliage_type_unchecked(cx, cz),
                            cells.growth_data_unchecked(cx, cz, FieldLayer::fertilized),
                            cells.growth_data_unchecked(cx, cz, FieldLayer::moisture), pixel))
            legend = true;
        }
      }
    }
  }
  return legend;
}

}  // namespace game
