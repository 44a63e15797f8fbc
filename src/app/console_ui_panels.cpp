// The in-game menu's pages on the console: `ui-picture FILE [texture]` writes the field map as a
// PNG, north up: its overlay with the markers shown on it drawn over (vehicles white, implements
// orange, the player red), or with `texture` the overlay alone; --state's `menu` says which page
// is open and what the map shows.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "app/console.h"
#include "app/state.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/png.h"
#include "platform/render/texture2d.h"
#include "platform/storage/storage.h"
#include "platform/ui/widget.h"
#include "ui/field_map_panel.h"
#include "ui/menu_tabs.h"

namespace app {
namespace {

using game::FieldMapPanel;

// Copies the field map's texels, paints the active markers over the copy, flips the rows and
// encodes the result, so the game's own texture stays as it was. The command and the state writer
// both look the panel up in the scene at each call and only read it. The command fails without a
// panel or its texture. The state writer leaves out the whole `menu` key unless both the menu tabs
// and the map panel exist, but copes with a missing texture or marker root.
constexpr engine::Color32 kVehicleMarker(255, 255, 255, 255);
constexpr engine::Color32 kImplementMarker(255, 140, 0, 255);
constexpr engine::Color32 kPlayerMarker(255, 0, 0, 255);

// Fills the marker's square, clipped to the map; texels are (x, y) from the bottom left.
void DrawMarker(const engine::Widget& marker, engine::Color32 colour, int w, int h,
                std::vector<engine::Color32>& texels) {
  if (!marker.active) return;
  // Rounding down matters left of or below the map: -0.5 becomes -1, where a plain cast would give
  // 0 and shift the square by one texel.
  const int x0 = static_cast<int>(std::floor(marker.transform.anchored_x));
  const int y0 = static_cast<int>(std::floor(marker.transform.anchored_y));
  const int side = static_cast<int>(marker.transform.size_x);
  // The bounds keep each index inside the texels, which must hold w times h entries. On a map 100
  // wide, a marker of size 6 at x 97.6 starts at 97 and paints columns 97 to 99; at x -2.5 it
  // starts at -3 and paints columns 0 to 2.
  for (int y = std::max(0, y0); y < std::min(h, y0 + side); ++y)
    for (int x = std::max(0, x0); x < std::min(w, x0 + side); ++x)
      texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = colour;
}

// ui-picture FILE [texture]
bool UiPictureCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const FieldMapPanel* map = context.engine.scene().FindObjectOfType<FieldMapPanel>();
  if (!map || !map->map_texture) {
    engine::log::Error("ui-picture: there is no field map");
    return false;
  }
  const engine::Texture2D& texture = *map->map_texture;
  const int w = texture.width(), h = texture.height();
  std::vector<engine::Color32> texels(texture.pixels().begin(), texture.pixels().end());
  const bool markers = !args.Has("texture");
  if (markers) {
    // The drawing order decides overlaps, since a later marker overwrites the texels of an earlier
    // one: implements first, vehicles over them, and the player last, on top of both.
    for (const engine::Widget* root : {map->map_implements_root, map->map_vehicles_root})
      if (root)
        for (const auto& m : root->children)
          DrawMarker(*m, root == map->map_vehicles_root ? kVehicleMarker : kImplementMarker, w, h, texels);
    if (map->player) DrawMarker(*map->player, kPlayerMarker, w, h, texels);
  }
  // Texture row 0 is the bottom (the quadrant's south edge); the picture's first row is its top.
  std::vector<engine::Color32> rows(texels.size());
  // Counts the pixels whose alpha is not 0 in the finished picture, so the markers add to it where
  // they cover transparent texels; with `texture` it counts the overlay's own pixels alone.
  int painted = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto column = static_cast<std::size_t>(x), width = static_cast<std::size_t>(w);
      const engine::Color32 c = texels[static_cast<std::size_t>(y) * width + column];
      // Reverses the order of the rows and keeps the columns: with a height of 4, row 0 goes to
      // row 3 and row 2 to row 1.
      rows[static_cast<std::size_t>(h - 1 - y) * width + column] = c;
      if (c.a != 0) ++painted;
    }
  const std::string& file = args.Text("FILE");
  const std::vector<std::uint8_t> png = engine::EncodeRgbaPng(w, h, rows);
  // An empty encoding counts as a failure, and the check comes first so that no write is tried
  // with it.
  if (png.empty() || !engine::storage::WriteFileAtomic(file, png)) {
    engine::log::Error("ui-picture: cannot write {}", file);
    return false;
  }
  const nlohmann::json out{{"command", "ui-picture"},
                           {"file", file},
                           {"width", w},
                           {"height", h},
                           {"quadrant", map->map_quadrant},
                           {"field_type", map->map_field_type},
                           {"painted_pixels", painted},
                           {"markers", markers},
                           {"uploads", texture.apply_count()}};
  context.out << out.dump() << '\n';
  return true;
}

const bool kPicture =
    RegisterConsoleCommand({"ui-picture", {TextArg("FILE"), FlagArg("texture")}, UiPictureCommand});

// The index is the child's place under its root, with inactive children counted: if child 0 is
// hidden and child 1 is active, the list holds one entry with index 1. A null root gives an empty
// array.
nlohmann::json Markers(const engine::Widget* root) {
  nlohmann::json out = nlohmann::json::array();
  if (!root) return out;
  for (std::size_t i = 0; i < root->children.size(); ++i) {
    const engine::Widget& m = *root->children[i];
    if (m.active) out.push_back({{"index", i}, {"x", m.transform.anchored_x}, {"y", m.transform.anchored_y}});
  }
  return out;
}

const bool kMenuState = RegisterStateWriter("menu", [](const RunContext&, engine::Engine& engine,
                                                       nlohmann::json& state) {
  const game::MenuTabs* menu = engine.scene().FindObjectOfType<game::MenuTabs>();
  const FieldMapPanel* map = engine.scene().FindObjectOfType<FieldMapPanel>();
  if (!menu || !map) return;
  // Stays null when no legend is active; if several are, the last one in the list gives the name.
  nlohmann::json legend = nullptr;
  for (const engine::Widget* l : {map->CropGrowthLegend, map->CropTypeLegend, map->CropFertilizedLegend,
                                  map->CropMoistureLegend})
    if (l && l->active) legend = l->name;
  // A missing menu panel reads as not open, and a missing map texture as 0 uploads, so the keys
  // are the same in each case.
  state["menu"] = {
      {"open", menu->MenuPanel && menu->MenuPanel->active},
      {"tab", menu->open_tab},
      {"map",
       {{"quadrant", map->map_quadrant},
        {"field_type", map->map_field_type},
        {"player_quadrant", map->player_quadrant},
        {"view_type", map->MapEquipmentViewType},
        {"selected_index", map->MapEquipmentSelectedIndex},
        {"selected_quadrant", map->selected_equipment_quadrant},
        {"legend", legend},
        {"texture_uploads", map->map_texture ? map->map_texture->apply_count() : 0},
        {"vehicle_markers", Markers(map->map_vehicles_root)},
        {"implement_markers", Markers(map->map_implements_root)}}}};
});

}  // namespace
}  // namespace app
