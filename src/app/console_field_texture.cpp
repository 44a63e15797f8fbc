// Console command field-texture: a tile's field data texture, or all 16 side by side as the map
// lies (north up), written to a PNG. By default the texture as last uploaded; with "cells", the
// cells as they stand now, painted on the spot. The alpha bytes hold the row angle, which would
// leave most of the picture transparent: it is written opaque unless "raw" is given.
#include <nlohmann/json.hpp>

#include <ostream>
#include <vector>

#include "app/console.h"
#include "app/field_lookup.h"
#include "fields/field_texture.h"
#include "platform/core/log.h"
#include "platform/render/png.h"
#include "platform/storage/storage.h"

namespace app {
namespace {

using game::FieldController;
using game::kTileCells;

// The tile's texels in texel order (index z × 256 + x); transparent on a tile without a field.
std::vector<engine::Color32> TileTexels(const FieldController& tile, bool from_cells) {
  std::vector<engine::Color32> texels(game::FieldCells::kCellCount, engine::Color32(0, 0, 0, 0));
  if (tile.no_field) return texels;
  if (from_cells) {
    // Own buffers: the tile's worker may be painting its own at the same time.
    std::vector<engine::Color32> colors(game::FieldCells::kCellCount);
    const game::FieldHost* host = tile.host();
    const float moisture = host ? host->global_moisture() : 0;
    game::PaintFieldTexture(tile.cells, moisture, colors, texels);
  } else if (tile.texture2) {
    const auto p = tile.texture2->pixels();
    texels.assign(p.begin(), p.end());
  }
  return texels;
}

// field-texture TILE|map FILE [cells] [raw]
bool FieldTextureCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const bool from_cells = args.Has("cells"), raw = args.Has("raw");
  const std::string& file = args.Text("FILE");
  const bool whole_map = args.Text("TILE") == "map";
  const int side = whole_map ? kTileCells * game::kFieldTilesPerSide : kTileCells;
  std::vector<engine::Color32> image(static_cast<std::size_t>(side) * side, engine::Color32(0, 0, 0, 0));
  // Texel (x, z) of tile n goes to image column x0 + x and row (side - 1) - (z0 + z): north up.
  const auto place = [&](const std::vector<engine::Color32>& texels, int x0, int z0) {
    for (int z = 0; z < kTileCells; ++z)
      for (int x = 0; x < kTileCells; ++x)
        image[static_cast<std::size_t>(side - 1 - (z0 + z)) * side + (x0 + x)] =
            texels[static_cast<std::size_t>(z) * kTileCells + x];
  };
  int tile = -1, drawn = 0;
  if (whole_map) {
    for (int n = 0; n < game::kFieldTiles; ++n)
      if (const FieldController* t = FindFieldTile(context.engine, n)) {
        place(TileTexels(*t, from_cells), kTileCells * (n / game::kFieldTilesPerSide),
              kTileCells * (n % game::kFieldTilesPerSide));
        ++drawn;
      }
  } else {
    tile = args.Int("TILE");
    const FieldController* t = FindFieldTile(context.engine, tile);
    if (!t) {
      engine::log::Error("field-texture: no field tile {}", tile);
      return false;
    }
    place(TileTexels(*t, from_cells), 0, 0);
    drawn = 1;
  }
  if (!raw)
    for (engine::Color32& c : image) c.a = 255;
  const std::vector<std::uint8_t> png = engine::EncodeRgbaPng(side, side, image);
  if (png.empty() || !engine::storage::WriteFileAtomic(file, png)) {
    engine::log::Error("field-texture: cannot write {}", file);
    return false;
  }
  nlohmann::json out{{"command", "field-texture"}, {"file", file}, {"size", side}, {"tiles", drawn},
                     {"source", from_cells ? "cells" : "texture"}, {"raw", raw}};
  if (!whole_map) out["tile"] = tile;
  context.out << out.dump() << '\n';
  return true;
}

const bool kRegistered = RegisterConsoleCommand(
    {"field-texture", {IntArg("TILE").Or("map"), TextArg("FILE"), FlagArg("cells"), FlagArg("raw")}, FieldTextureCommand});

}  // namespace
}  // namespace app
