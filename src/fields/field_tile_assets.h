#pragma once
// The two resource assets a field tile creates its cells from: mask_name + "_height" (UInt16
// heights in centimetres) and mask_name + "_type" (Byte ground types), each a 256 × 256 grid
// indexed [x cell, z cell].
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "fields/asset_grid.h"
#include "fields/field_types.h"

namespace game {

using HeightGrid = AssetGrid<std::uint16_t>;  // centimetres
using TypeGrid = AssetGrid<std::uint8_t>;     // GroundType values

struct FieldTileAssets {
  HeightGrid height;
  TypeGrid type;
};

std::string HeightAssetName(std::string_view mask_name);
std::string TypeAssetName(std::string_view mask_name);

// Each accepts only a 256 × 256 grid of its element type; on failure logs why, returns false and
// leaves `out` untouched.
bool ReadHeightGrid(std::span<const std::uint8_t> bytes, std::string_view asset, HeightGrid& out);
bool ReadTypeGrid(std::span<const std::uint8_t> bytes, std::string_view asset, TypeGrid& out);

// Reads and checks both assets of the tile `mask_name` from `dir`. Fills `out` only when both are
// sound; a missing or damaged asset is logged and the tile is not to be created.
bool LoadFieldTileAssets(const std::filesystem::path& dir, std::string_view mask_name, FieldTileAssets& out);

}  // namespace game
