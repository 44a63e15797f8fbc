/*
 * Turns one quadrant of the field tiles into overlay pixels. FarmlandColor holds the colouring
 * rules and is run once for each table entry to fill a palette, which PaintFieldMap then indexes
 * for each farmland pixel. A changed colour therefore reaches the map by itself, but a changed
 * value range also needs new table sizes. The palette is built at the first paint and shared by
 * later ones.
 */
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

// The cast to int drops the fraction: from 0 to 255 at t = 0.5 gives 127.5 and so 127.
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
  // NaN compares false with both limits and would slip through clamp; casting it to an integer
  // later is undefined, so it counts as 0.
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t)};
}

bool FarmlandColor(int field_type, std::uint16_t growth_percentage, CropType crop, std::uint16_t fertilized,
                   std::uint16_t moisture, Color32& out) {
  switch (static_cast<MapFieldType>(field_type)) {
    case MapFieldType::growth:
      // Growth 500 gives (0, 127, 0, 127), 1000 full green, and 1001 is the first ripe value.
      out = growth_percentage > 1000
                ? kRipe
                : LerpColor32(kClear, kGreen, std::min(static_cast<float>(growth_percentage) / 1000.0f, 1.0f));
      return true;
    case MapFieldType::crop_type: out = CropColor(crop); return true;
    case MapFieldType::fertilizer:
      out = LerpColor32(kClear, kRed, static_cast<float>(std::min<int>(fertilized, 10)) / 10.0f);
      return true;
    case MapFieldType::moisture:
      // Moisture 25 gives (25 − 15) / 25 = 0.4, so blue and alpha are 102. Below 15 the share is
      // negative and LerpColor32 clamps it to clear.
      out = LerpColor32(kClear, kBlue, (static_cast<float>(moisture) - 15.0f) / 25.0f);
      return true;
  }
  // `out` is untouched here, so the caller's colour stands.
  return false;
}

namespace {

// Every colour a farmland cell can take, by the one value its colouring reads: the repaint looks
// each pixel up instead of blending it.
struct Palette {
  // Index 1001 is the one ripe entry and stands for every larger value.
  std::array<Color32, 1002> growth{};    // growth percentage; above 1000 ripe
  std::array<Color32, 11> fertilized{};  // 10 and above full
  std::array<Color32, 41> moisture{};    // 40 and above full
  std::array<Color32, kCropTypeCount> crop{};
};

const Palette& ThePalette() {
  static const Palette palette = [] {
    Palette p;
    // The first argument, 0 to 3 in these loops, is the MapFieldType number; the values a
    // colouring does not read are passed as 0 or none.
    for (std::size_t v = 0; v < p.growth.size(); ++v)
      FarmlandColor(0, static_cast<std::uint16_t>(v), CropType::none, 0, 0, p.growth[v]);
    for (std::size_t v = 0; v < p.crop.size(); ++v)
      FarmlandColor(1, 0, static_cast<CropType>(v), 0, 0, p.crop[v]);
    for (std::size_t v = 0; v < p.fertilized.size(); ++v)
      FarmlandColor(2, 0, CropType::none, static_cast<std::uint16_t>(v), 0, p.fertilized[v]);
    for (std::size_t v = 0; v < p.moisture.size(); ++v)
      FarmlandColor(3, 0, CropType::none, 0, static_cast<std::uint16_t>(v), p.moisture[v]);
    return p;
  }();
  return palette;
}

// A value past the end takes the last entry, so that entry must hold the saturated colour:
// moisture 70 reads entry 40.
template <class T, std::size_t N>
Color32 Look(const std::array<T, N>& table, std::size_t value) {
  return table[std::min(value, N - 1)];
}

}  // namespace

bool PaintFieldMap(int quadrant, int field_type, const std::array<const FieldController*, kFieldTiles>& tiles,
                   std::span<Color32> colors) {
  if (colors.size() != kFieldMapPixels || quadrant < 0 || quadrant >= kFieldMapQuadrants) return false;
  const Palette& palette = ThePalette();
  // With a number outside 0 to 3 the loops still clear what is not farmland, but leave farmland
  // pixels alone.
  const bool colouring = field_type >= 0 && field_type <= static_cast<int>(MapFieldType::moisture);
  const auto type = static_cast<MapFieldType>(field_type);
  // The colour of a farmland cell under this colouring.
  const auto farmland = [&](const FieldCells& cells, int cx, int cz) -> Color32 {
    switch (type) {
      case MapFieldType::growth:
        return Look(palette.growth, cells.growth_data_unchecked(cx, cz, FieldLayer::growth_percentage));
      case MapFieldType::crop_type: {
        // A crop number outside the table turns clear; clamping it as Look does would show it as
        // the last crop.
        const auto crop = static_cast<std::size_t>(cells.foliage_type_unchecked(cx, cz));
        return crop < palette.crop.size() ? palette.crop[crop] : kClear;
      }
      case MapFieldType::fertilizer:
        return Look(palette.fertilized, cells.growth_data_unchecked(cx, cz, FieldLayer::fertilized));
      case MapFieldType::moisture:
        return Look(palette.moisture, cells.growth_data_unchecked(cx, cz, FieldLayer::moisture));
    }
    return kClear;
  };
  const MapQuadrantOrigin origin = QuadrantOrigin(quadrant);
  bool legend = false;
  // Tile by tile: each 256 × 256 block of the quadrant lies on one tile.
  for (int block_x = 0; block_x < 2; ++block_x) {
    for (int block_z = 0; block_z < 2; ++block_z) {
      // Tile numbers run along z first: in quadrant 1, block (1, 0) begins at x = 768, z = 0,
      // which is tile 4 × 3 + 0 = 12.
      const int wx0 = origin.x0 + kTileCells * block_x, wz0 = origin.z0 + kTileCells * block_z;
      const FieldController* tile =
          tiles[static_cast<std::size_t>(kFieldTilesPerSide * (wx0 / kTileCells) + wz0 / kTileCells)];
      const int c0 = kTileCells * block_x, r0 = kTileCells * block_z;
      if (!tile) {
        for (int r = r0; r < r0 + kTileCells; ++r)
          std::fill_n(colors.data() + static_cast<std::size_t>(r) * kFieldMapSide + c0, kTileCells, kClear);
        continue;
      }
      // The cell of each column and row of the block, taken once.
      std::array<int, kTileCells> cell_x{}, cell_z{};
      for (std::size_t i = 0; i < cell_x.size(); ++i) {
        const float along = static_cast<float>(i);
        // The cell is the world position less the tile's offset, whose y holds the z part. It can
        // fall outside the tile when the offset is not the block's corner, hence the IsValid test
        // below.
        cell_x[i] = static_cast<int>(static_cast<float>(origin.x0 + c0) + along - tile->map_offset.x);
        cell_z[i] = static_cast<int>(static_cast<float>(origin.z0 + r0) + along - tile->map_offset.y);
      }
      const FieldCells& cells = tile->cells;
      // Column by column: a cell's neighbour along z is next to it in the tile's storage.
      for (int i = 0; i < kTileCells; ++i) {
        const int cx = cell_x[static_cast<std::size_t>(i)];
        // Starts in the block's first row; each step of kFieldMapSide is one metre further along
        // z.
        Color32* pixel =
            colors.data() + static_cast<std::size_t>(r0) * kFieldMapSide + static_cast<std::size_t>(c0 + i);
        for (int j = 0; j < kTileCells; ++j, pixel += kFieldMapSide) {
          const int cz = cell_z[static_cast<std::size_t>(j)];
          // Validity is tested first because the ground type is read without a bounds check.
          if (!FieldCells::IsValid(cx, cz) ||
              cells.growth_data_unchecked(cx, cz, FieldLayer::ground_type) != static_cast<int>(GroundType::Field)) {
            *pixel = kClear;
            continue;
          }
          if (!colouring) continue;  // no colouring of that number: the pixel keeps its colour
          *pixel = farmland(cells, cx, cz);
          // A cell counts even if its colour is transparent, as at growth 0.
          legend = true;
        }
      }
    }
  }
  return legend;
}

}  // namespace game
