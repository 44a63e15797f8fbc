/*
 * Translates crop, action and layer numbers to and from their printed names, and world positions
 * to tile numbers. Each name table is indexed by the enum's number and serves both directions, so
 * its entries must stay in the enum's order.
 */
#include "fields/field_types.h"

#include <array>
#include <cmath>

namespace game {
namespace {

constexpr std::array<std::string_view, kCropTypeCount> kCropNames = {
    "none", "harvested", "corn", "soybeans", "wheat", "barley", "hay",
    "grass", "hay_mound", "hay_mound_dry", "straw_mound", "silage", "feed", "harvested_corn"};

// The literal size must grow with FieldActionType: its last value, swather = 16, makes 17 names.
constexpr std::array<std::string_view, 17> kActionNames = {
    "cultivate", "plant", "harvest_corn", "harvest_wheat", "harvest_soybeans", "harvest_barley",
    "harvest_wsb", "marker", "mow", "ted", "rake", "bale", "spray", "forage_corn", "forage_hay",
    "plow_snow", "swather"};

constexpr std::array<std::string_view, kFieldLayers> kLayerNames = {
    "growth_time", "growth_stage", "growth_percentage", "moisture", "fertilized",
    "angle", "ground_type", "height", "yield"};

// Matches the exact spelling, case included, and turns the index found into the enum: "mow" sits
// at index 8, which is FieldActionType::mow.
template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, std::int64_t i) {
  // The range test comes before the cast and lookup, so a negative or too large number gives
  // "unknown" instead of reading outside the table.
  return i >= 0 && static_cast<std::size_t>(i) < N ? names[static_cast<std::size_t>(i)] : std::string_view("unknown");
}

}  // namespace

int FieldTileNumberAt(double x, double z) {
  constexpr double kMapSize = kTileCells * kFieldTilesPerSide;
  // Written as a negated range test so that NaN, which fails every comparison, also gives -1.
  if (!(x >= 0 && x < kMapSize && z >= 0 && z < kMapSize)) return -1;
  // For x = 300, z = 700 this is 4 * 1 + 2 = tile 6.
  return kFieldTilesPerSide * static_cast<int>(std::floor(x / kTileCells)) + static_cast<int>(std::floor(z / kTileCells));
}

std::string_view CropTypeName(CropType crop) { return NameOf(kCropNames, static_cast<std::int64_t>(crop)); }
std::optional<CropType> ParseCropType(std::string_view name) { return Parse<CropType>(kCropNames, name); }
std::string_view FieldActionName(FieldActionType action) {
  return NameOf(kActionNames, static_cast<std::int64_t>(action));
}
std::optional<FieldActionType> ParseFieldAction(std::string_view name) {
  return Parse<FieldActionType>(kActionNames, name);
}
std::string_view FieldLayerName(FieldLayer layer) { return NameOf(kLayerNames, static_cast<std::int64_t>(layer)); }
std::optional<FieldLayer> ParseFieldLayer(std::string_view name) { return Parse<FieldLayer>(kLayerNames, name); }

}  // namespace game
