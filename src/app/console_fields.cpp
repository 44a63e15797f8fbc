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

FieldController* TileArg(ConsoleContext& context, const ConsoleArgs& args, int& tile) {
  if (!ParseArg(args, 1, tile)) return nullptr;
  FieldController* t = FindFieldTile(context.engine, tile);
  if (!t) engine::log::Error("{}: no field tile {}", args[0], tile);
  return t;
}

// field-action TILE ACTION CROP X0 Z0 X1 Z1 [YAW [OUT_X OUT_Z]]
bool FieldActionCommand(ConsoleContext& context, const ConsoleArgs& args) {
  int tile = 0;
  FieldController* t = TileArg(context, args, tile);
  if (!t) return false;
  const auto action = args.size() > 2 ? game::ParseFieldAction(args[2]) : std::nullopt;
  const auto crop = args.size() > 3 ? game::ParseCropType(args[3]) : std::nullopt;
  if (!action || !crop) {
    engine::log::Error("field-action: \"{}\" or \"{}\" is no action or crop", args.size() > 2 ? args[2] : "",
                       args.size() > 3 ? args[3] : "");
    return false;
  }
  float x0, z0, x1, z1, yaw = 0, out_x = 0, out_z = 0;
  if (!ParseArg(args, 4, x0) || !ParseArg(args, 5, z0) || !ParseArg(args, 6, x1) || !ParseArg(args, 7, z1)) return false;
  if (args.size() > 8 && !ParseArg(args, 8, yaw)) return false;
  const bool has_output = args.size() > 9;
  if (has_output && (!ParseArg(args, 9, out_x) || !ParseArg(args, 10, out_z))) return false;
  if (args.size() > 11) {
    engine::log::Error("field-action: too many arguments");
    return false;
  }
  const float ox = t->map_offset.x, oz = t->map_offset.y;
  const game::FieldTrigger trigger{{ox + (x0 + x1) / 2, 0, oz + (z0 + z1) / 2},
                                   {std::abs(x1 - x0) / 2, 1, std::abs(z1 - z0) / 2}, yaw};
  const engine::Vector2 r = has_output ? t->FieldAction(*action, *crop, trigger, {ox + out_x, 0, oz + out_z})
                                       : t->FieldAction(*action, *crop, trigger);
  context.out << nlohmann::json{{"command", "field-action"}, {"tile", tile}, {"action", args[2]}, {"crop", args[3]},
                                {"amount", r.x}, {"code", r.y}}
                     .dump()
              << '\n';
  return true;
}

// Layer values, "crop" (CropType values) or "marks".
std::optional<std::function<int(const FieldController&, int, int)>> CellReader(std::string_view name) {
  if (name == "crop")
    return [](const FieldController& t, int x, int z) { return static_cast<int>(t.cells.foliage_type(x, z)); };
  if (name == "marks")
    return [](const FieldController& t, int x, int z) { return t.cells.mark_mp_sync_arr(x, z) ? 1 : 0; };
  if (const auto layer = game::ParseFieldLayer(name))
    return [l = *layer](const FieldController& t, int x, int z) { return static_cast<int>(t.cells.growth_data(x, z, l)); };
  return std::nullopt;
}

// field-cells TILE LAYER X0 Z0 X1 Z1: inclusive cell ranges; rows by x, each its z values.
bool FieldCellsCommand(ConsoleContext& context, const ConsoleArgs& args) {
  int tile = 0;
  FieldController* t = TileArg(context, args, tile);
  if (!t) return false;
  const auto read = args.size() > 2 ? CellReader(args[2]) : std::nullopt;
  if (!read) {
    engine::log::Error("field-cells: \"{}\" is no layer, \"crop\" or \"marks\"", args.size() > 2 ? args[2] : "");
    return false;
  }
  int x0, z0, x1, z1;
  if (!ParseArg(args, 3, x0) || !ParseArg(args, 4, z0) || !ParseArg(args, 5, x1) || !ParseArg(args, 6, z1)) return false;
  x0 = std::clamp(x0, 0, game::kTileCells - 1), x1 = std::clamp(x1, x0, game::kTileCells - 1);
  z0 = std::clamp(z0, 0, game::kTileCells - 1), z1 = std::clamp(z1, z0, game::kTileCells - 1);
  nlohmann::json rows = nlohmann::json::array();
  for (int x = x0; x <= x1; ++x) {
    nlohmann::json row = nlohmann::json::array();
    for (int z = z0; z <= z1; ++z) row.push_back((*read)(*t, x, z));
    rows.push_back(std::move(row));
  }
  context.out << nlohmann::json{{"command", "field-cells"}, {"tile", tile}, {"layer", args[2]}, {"x0", x0},
                                {"z0", z0}, {"rows", std::move(rows)}}
                     .dump()
              << '\n';
  return true;
}

// field-counts TILE [LAYER]: cells by crop, or by value of a layer.
bool FieldCountsCommand(ConsoleContext& context, const ConsoleArgs& args) {
  int tile = 0;
  FieldController* t = TileArg(context, args, tile);
  if (!t) return false;
  nlohmann::json out{{"command", "field-counts"}, {"tile", tile}};
  if (args.size() <= 2) {
    nlohmann::json crops = nlohmann::json::object();
    const auto counts = t->CropCounts();
    for (int c = 0; c < game::kCropTypeCount; ++c)
      if (counts[c] > 0) crops[std::string(game::CropTypeName(static_cast<CropType>(c)))] = counts[c];
    out["crops"] = std::move(crops);
  } else {
    const auto read = CellReader(args[2]);
    if (!read) {
      engine::log::Error("field-counts: \"{}\" is no layer, \"crop\" or \"marks\"", args[2]);
      return false;
    }
    std::map<int, int> counts;
    for (int x = 0; x < game::kTileCells; ++x)
      for (int z = 0; z < game::kTileCells; ++z) ++counts[(*read)(*t, x, z)];
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [v, n] : counts) values[std::to_string(v)] = n;
    out["layer"] = args[2];
    out["values"] = std::move(values);
  }
  context.out << out.dump() << '\n';
  return true;
}

const bool kRegistered = RegisterConsoleCommand("field-action", "TILE ACTION CROP X0 Z0 X1 Z1 [YAW [OUT_X OUT_Z]]",
                                                FieldActionCommand) &&
                         RegisterConsoleCommand("field-cells", "TILE LAYER|crop|marks X0 Z0 X1 Z1", FieldCellsCommand) &&
                         RegisterConsoleCommand("field-counts", "TILE [LAYER|crop|marks]", FieldCountsCommand);

}  // namespace
}  // namespace app
