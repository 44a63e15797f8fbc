/*
 * Loads a tile's height and type grids as a pair: both files are read before either is parsed, and
 * the caller receives them together. The tile size is fixed here, while ReadNrbfGrid checks the
 * format and logs its own rejections.
 */
#include "fields/field_tile_assets.h"

#include "fields/nrbf_grid.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace game {

std::string HeightAssetName(std::string_view mask_name) { return std::string(mask_name) + "_height"; }
std::string TypeAssetName(std::string_view mask_name) { return std::string(mask_name) + "_type"; }

bool ReadHeightGrid(std::span<const std::uint8_t> bytes, std::string_view asset, HeightGrid& out) {
  return ReadNrbfGrid(bytes, kTileCells, kTileCells, asset, out);
}

bool ReadTypeGrid(std::span<const std::uint8_t> bytes, std::string_view asset, TypeGrid& out) {
  return ReadNrbfGrid(bytes, kTileCells, kTileCells, asset, out);
}

bool LoadFieldTileAssets(const std::filesystem::path& dir, std::string_view mask_name, FieldTileAssets& out) {
  const std::string height_name = HeightAssetName(mask_name);
  const std::string type_name = TypeAssetName(mask_name);
  const auto height_bytes = engine::storage::ReadFile(dir / height_name);
  const auto type_bytes = engine::storage::ReadFile(dir / type_name);
  if (!height_bytes || !type_bytes) {
    // Names one file only: when both are missing, it is the height asset.
    engine::log::Error("Field asset \"{}\" missing in {}", height_bytes ? type_name : height_name, dir.string());
    return false;
  }
  // Parsing fills a local pair, so a good height grid followed by a bad type grid does not reach
  // the caller half done.
  FieldTileAssets staging;
  if (!ReadHeightGrid(*height_bytes, height_name, staging.height)) return false;
  if (!ReadTypeGrid(*type_bytes, type_name, staging.type)) return false;
  out = std::move(staging);
  return true;
}


}  // namespace game
