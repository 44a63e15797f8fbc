// Console commands on the field tiles: work a rectangle of a tile with a field action, print a
// tile's cells, count a tile's crops or a layer's values. Positions are in the tile's own metres
// (cell x, cell z).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <ostream>

#include "app/console.h"
#include "app/field_lookup.h"
#include "platform/core/log.h"

namespace app {
namespace {

using game::CropType;
using game::FieldController;
using game::FieldLayer;

// Shared first step of all three commands. A null return has already been logged under the running
// command's own name, so callers just return false without a second message.
FieldController* TileArg(ConsoleContext& context, const ConsoleArgs& args) {
  const int tile = args.Int("TILE");
  FieldController* t = FindFieldTile(context.engine, tile);
  if (!t) engine::log::Error("{}: no field tile {}", args.command(), tile);
  return t;
}

// field-action TILE ACTION CROP X0 Z0 X1 Z1 [YAW [OUT_X OUT_Z]]
bool FieldActionCommand(ConsoleContext& context, const ConsoleArgs& args) {
  FieldController* t = TileArg(context, args);
  if (!t) return false;
  // Both names are parsed before either is checked, so the one error message quotes both and
  // covers a failure of either.
  const auto action = game::ParseFieldAction(args.Text("ACTION"));
  const auto crop = game::ParseCropType(args.Text("CROP"));
  if (!action || !crop) {
    engine::log::Error("field-action: \"{}\" or \"{}\" is no action or crop", args.Text("ACTION"), args.Text("CROP"));
    return false;
  }
  const float x0 = args.Float("X0"), z0 = args.Float("Z0"), x1 = args.Float("X1"), z1 = args.Float("Z1");
  const float yaw = args.Float("YAW"), out_x = args.Float("OUT_X"), out_z = args.Float("OUT_Z");
  // OUT_X and OUT_Z are read above in any case, but they count only when this flag is set. The
  // usage line brackets the two together, so testing OUT_X stands for the pair.
  const bool has_output = args.Has("OUT_X");
  // The map offset is a 2D vector, so its y is the offset along z. Adding it turns the tile's own
  // metres into the positions that the trigger and the output point use.
  const float ox = t->map_offset.x, oz = t->map_offset.y;
  // The trigger takes a centre and half sizes, not corners. X0 = 10 and X1 = 30 give a centre of
  // ox + 20 and a half size of 10; std::abs gives the same result when the corners are swapped.
  const game::FieldTrigger trigger{{ox + (x0 + x1) / 2, 0, oz + (z0 + z1) / 2},
                                   {std::abs(x1 - x0) / 2, 1, std::abs(z1 - z0) / 2}, yaw};
  const engine::Vector2 r = has_output ? t->FieldAction(*action, *crop, trigger, {ox + out_x, 0, oz + out_z})
                                       : t->FieldAction(*action, *crop, trigger);
  // The action's outcome is only reported, as amount and code; the command itself succeeds
  // whatever they hold.
  context.out << nlohmann::json{{"command", "field-action"}, {"tile", args.Int("TILE")}, {"action", args.Text("ACTION")},
                                {"crop", args.Text("CROP")},
                                {"amount", r.x}, {"code", r.y}}
                     .dump()
              << '\n';
  return true;
}

// Layer values, "crop" (CropType values) or "marks".
std::optional<std::function<int(const FieldController&, int, int)>> CellReader(std::string_view name) {
  // The two special names are tested before the layer names, so they would win over a layer that
  // was called the same.
  if (name == "crop")
    return [](const FieldController& t, int x, int z) { return static_cast<int>(t.cells.foliage_type(x, z)); };
  if (name == "marks")
    return [](const FieldController& t, int x, int z) { return t.cells.mark_mp_sync_arr(x, z) ? 1 : 0; };
  // The layer is captured by value because the parsed optional is gone once this function returns.
  if (const auto layer = game::ParseFieldLayer(name))
    return [l = *layer](const FieldController& t, int x, int z) { return static_cast<int>(t.cells.growth_data(x, z, l)); };
  return std::nullopt;
}

// field-cells TILE LAYER X0 Z0 X1 Z1: inclusive cell ranges; rows by x, each its z values.
bool FieldCellsCommand(ConsoleContext& context, const ConsoleArgs& args) {
  FieldController* t = TileArg(context, args);
  if (!t) return false;
  const std::string& layer = args.Text("LAYER");
  const auto read = CellReader(layer);
  if (!read) {
    engine::log::Error("field-cells: \"{}\" is no layer, \"crop\" or \"marks\"", layer);
    return false;
  }
  int x0 = args.Int("X0"), z0 = args.Int("Z0"), x1 = args.Int("X1"), z1 = args.Int("Z1");
  // Order matters: x0 is clamped first and then serves as the lower bound for x1, which also keeps
  // std::clamp's bounds in order. The range is therefore never empty: X0 = 10 with X1 = 4 yields
  // the single row x = 10.
  x0 = std::clamp(x0, 0, game::kTileCells - 1), x1 = std::clamp(x1, x0, game::kTileCells - 1);
  z0 = std::clamp(z0, 0, game::kTileCells - 1), z1 = std::clamp(z1, z0, game::kTileCells - 1);
  // rows[i][j] holds cell (x0 + i, z0 + j).
  nlohmann::json rows = nlohmann::json::array();
  for (int x = x0; x <= x1; ++x) {
    nlohmann::json row = nlohmann::json::array();
    for (int z = z0; z <= z1; ++z) row.push_back((*read)(*t, x, z));
    rows.push_back(std::move(row));
  }
  // x0 and z0 are printed after clamping, so they name the cell of rows[0][0] even when the
  // request began outside the tile.
  context.out << nlohmann::json{{"command", "field-cells"}, {"tile", args.Int("TILE")}, {"layer", layer}, {"x0", x0},
                                {"z0", z0}, {"rows", std::move(rows)}}
                     .dump()
              << '\n';
  return true;
}

// field-counts TILE [LAYER]: cells by crop, or by value of a layer.
bool FieldCountsCommand(ConsoleContext& context, const ConsoleArgs& args) {
  FieldController* t = TileArg(context, args);
  if (!t) return false;
  nlohmann::json out{{"command", "field-counts"}, {"tile", args.Int("TILE")}};
  // Leaving LAYER out is not the same as passing "crop": the first keys the counts by crop name,
  // the second by the CropType number.
  if (!args.Has("LAYER")) {
    nlohmann::json crops = nlohmann::json::object();
    const auto counts = t->CropCounts();
    // The counts are indexed by CropType value; crops without a cell are left out.
    for (int c = 0; c < game::kCropTypeCount; ++c)
      if (counts[c] > 0) crops[std::string(game::CropTypeName(static_cast<CropType>(c)))] = counts[c];
    out["crops"] = std::move(crops);
  } else {
    const std::string& layer = args.Text("LAYER");
    const auto read = CellReader(layer);
    if (!read) {
      engine::log::Error("field-counts: \"{}\" is no layer, \"crop\" or \"marks\"", layer);
      return false;
    }
    std::map<int, int> counts;
    for (int x = 0; x < game::kTileCells; ++x)
      for (int z = 0; z < game::kTileCells; ++z) ++counts[(*read)(*t, x, z)];
    nlohmann::json values = nlohmann::json::object();
    // JSON object keys must be strings, so the values are converted and the object sorts them as
    // text, with "10" ahead of "2".
    for (const auto& [v, n] : counts) values[std::to_string(v)] = n;
    out["layer"] = layer;
    out["values"] = std::move(values);
  }
  context.out << out.dump() << '\n';
  return true;
}

// Must stay above kRegistered: namespace-scope objects in one source file are initialised in order
// of declaration, and the registrations below copy from this one.
const ConsoleArg kLayer = TextArg("LAYER").Or("crop").Or("marks");
// The && chain stops at the first registration that returns false, leaving the later commands
// unregistered.
const bool kRegistered =
    RegisterConsoleCommand({"field-action",
                            {IntArg("TILE"), TextArg("ACTION"), TextArg("CROP"), FloatArg("X0"), FloatArg("Z0"),
                             FloatArg("X1"), FloatArg("Z1"), FloatArg("YAW").Optional(1), FloatArg("OUT_X").Optional(2),
                             FloatArg("OUT_Z").Optional(2)},
                            FieldActionCommand}) &&
    RegisterConsoleCommand({"field-cells",
                            {IntArg("TILE"), kLayer, IntArg("X0"), IntArg("Z0"), IntArg("X1"), IntArg("Z1")},
                            FieldCellsCommand}) &&
    RegisterConsoleCommand({"field-counts", {IntArg("TILE"), kLayer.Optional(1)}, FieldCountsCommand});

}  // namespace
}  // namespace app
