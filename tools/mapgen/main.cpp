// mapgen: writes the farm map's 32 field tile assets and a picture of the map.
//   mapgen --out <asset dir> [--picture <file.png>] [--summary]
#include <CLI/CLI.hpp>

#include <array>
#include <cstdio>

#include "fields/field_tile_assets.h"
#include "fields/nrbf_grid.h"
#include "map_picture.h"
#include "mapdata/map_ground.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"

// Exits 0 on success and 1 if the map is invalid or a write fails; CLI11_PARSE returns by itself
// on --help or bad arguments. The outputs are independent: with no options, the map is still
// validated and its grids built.
int main(int argc, char** argv) {
  CLI::App app{"mapgen: the farm map's field tile assets and picture"};
  std::string out_dir, picture;
  bool summary = false;
  app.add_option("--out", out_dir, "folder for the tiles' height and type assets");
  app.add_option("--picture", picture, "PNG picture of the whole map");
  app.add_flag("--summary", summary, "print each tile's farmland");
  CLI11_PARSE(app, argc, argv);

  const game::FarmMap& map = game::TheFarmMap();
  const auto problems = game::ValidateFarmMap(map);
  // Logs each problem before giving up, so one run shows them all and nothing is written from a
  // bad map.
  for (const auto& p : problems) engine::log::Error("farm map: {}", p);
  if (!problems.empty()) return 1;

  std::array<game::FieldTileAssets, game::kMapTiles> tiles;
  for (int t = 0; t < game::kMapTiles; ++t) tiles[t] = game::BuildTileGrids(map, t);

  if (!out_dir.empty()) {
    for (int t = 0; t < game::kMapTiles; ++t) {
      const std::string mask = game::TileMaskName(t);
      const std::filesystem::path dir(out_dir);
      // Stops at the first failed write; tiles written before it stay on disk.
      if (!engine::storage::WriteFileAtomic(dir / game::HeightAssetName(mask), game::WriteNrbfGrid(tiles[t].height)) ||
          !engine::storage::WriteFileAtomic(dir / game::TypeAssetName(mask), game::WriteNrbfGrid(tiles[t].type)))
        return 1;
    }
  }
  if (summary) {
    for (int t = 0; t < game::kMapTiles; ++t) {
      int field_cells = 0;
      for (auto v : tiles[t].type.values) field_cells += game::IsFieldGround(v);
      // A cell is one square metre, so 12500 field cells print as 1.25 ha.
      std::printf("tile %2d %-18s %5.2f ha of farmland\n", t, game::TileMaskName(t).c_str(), field_cells / 10000.0);
    }
  }
  // The && keeps the picture from being drawn when no path was given.
  if (!picture.empty() &&
      !engine::storage::WriteFileAtomic(picture, mapgen::DrawFarmMapPng(map, tiles)))
    return 1;
  return 0;
}
