/*
 * Runs the map page: it builds the widgets, shows one of four quadrants with the player, the field
 * overlay and the equipment markers, and lets the player select, sell, tow home or drive a
 * machine. Build must come first, since it stores the tree and the widget pointers the rest works
 * on. The shown, the player's and the selected machine's quadrant are separate values; the
 * player's marker and the selection ring appear only when theirs equals the shown one. The
 * selection is an index into the level's vehicle or implement list, picked by the view type, and a
 * sale shortens that list.
 */
#include "ui/field_map_panel.h"

#include <algorithm>
#include <optional>

#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/net/network_client.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/render/texture2d.h"
#include "platform/ui/ui_tree.h"
#include "ui/interface_controller.h"
#include "ui/number_text.h"
#include "ui/panel_widgets.h"
#include "ui/map_seat.h"
#include "vehicles/equipment_options.h"
#include "vehicles/implement_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/trailer_hauling.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"

namespace game {
namespace {

using engine::Widget;
using engine::WidgetKind;
using panel::Place;
using panel::SetActive;

// The quadrant of a point and its marker position within it: x or z past 512 moves the point
// into the quadrant beyond; on a line x or z = 512 `quadrant` is left as it was and nothing is
// taken off. The result is the point less half a marker.
engine::Vector3 QuadrantOf(float x, float z, int& quadrant) {
  // The point (600, 100) gives quadrant 1 and becomes (88, 100) before half a marker is taken off.
  // There is no outer limit: x = 1100 also gives quadrant 1, at 588, past the picture's edge.
  const float side = static_cast<float>(kFieldMapSide);
  if (z < side && x < side) {
    quadrant = 0;
  } else if (z < side && x > side) {
    quadrant = 1;
    x -= side;
  } else if (z > side && x < side) {
    quadrant = 2;
    z -= side;
  } else if (z > side && x > side) {
    quadrant = 3;
    x -= side;
    z -= side;
  }
  // Markers are placed by their bottom-left corner, so half their size is taken off to centre them
  // on the point.
  return {x - FieldMapPanel::kMarkerOffset, z - FieldMapPanel::kMarkerOffset, 0};
}

// The Part-named root object of a list entry; null when gone.
engine::SceneObject* Entry(const std::vector<engine::Ref<engine::SceneObject>>& list, int index) {
  // An index past the end is ordinary here: PlaceMarkers asks for an entry for each of its
  // markers, however short the list is.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

// A true answer also proves that the options exist, so callers may dereference them afterwards.
bool CatalogueTagUsable(const EquipmentOptions* eo) { return eo && eo->EquipmentTag.size() >= 2; }

std::string LoadPicture(const FieldMapPanel& p, int storage, CropType crop) {
  // An empty machine gets the default picture whatever crop is set on it.
  if (storage <= 0) return p.default_storage_icon;
  switch (crop) {
    case CropType::corn: return p.corn_icon;
    case CropType::soybeans: return p.soybeans_icon;
    case CropType::wheat: return p.wheat_icon;
    case CropType::barley: return p.barley_icon;
    case CropType::hay:
    case CropType::silage: return p.haysilage_icon;
    default: return p.default_storage_icon;
  }
}

// A stretched child that covers its parent.
Widget Cover(WidgetKind kind, std::string name) {
  Widget w = panel::Make(kind, std::move(name), {});
  // Anchors on the parent's corners with no size of their own keep the child as large as the
  // parent.
  w.transform.anchor_min_x = w.transform.anchor_min_y = 0;
  w.transform.anchor_max_x = w.transform.anchor_max_y = 1;
  w.transform.size_x = w.transform.size_y = 0;
  // The panels made here group the markers over the map, so their own colour must let the picture
  // show through.
  if (kind == WidgetKind::panel) w.colour = {0, 0, 0, 0};
  return w;
}

// A marker placed by its bottom-left corner from the map's bottom-left corner.
Place CornerPlace(float size) { return {0, 0, 0, 0, size, size, 0, 0}; }

}  // namespace

// The colour array gets exactly kFieldMapPixels entries, as PaintFieldMap paints nothing for any
// other size. It starts out transparent because painting with an unknown colouring leaves farmland
// pixels as they were.
FieldMapPanel::FieldMapPanel()
    : map_texture(std::make_shared<engine::Texture2D>(kFieldMapSide, kFieldMapSide, kTextureName)),
      map_colors(kFieldMapPixels, engine::Color32(0, 0, 0, 0)) {}

// The panel keeps plain pointers to the widgets added here, so they are usable only as long as the
// page keeps those children.
void FieldMapPanel::Build(engine::UiTree& tree, Widget& page) {
  tree_ = &tree;
  // Handlers hold this reference instead of `this`: a press after the panel is gone finds null and
  // does nothing.
  const engine::Ref<FieldMapPanel> self(this);
  auto bind = [&](const std::string& name, auto&& operation) {
    tree.SetHandler(name, [self, operation](Widget&) {
      if (FieldMapPanel* p = self.get()) operation(*p);
    });
  };

  // The map picture with the overlay, the markers and the quadrant arrows and names on it.
  Widget& map = page.Add(panel::Image("map_quadrant_image", quadrant_sprites[0], {0.5f, 0.5f, 0, -20, 512, 512}));
  // Starts hidden; while the picture is not shown UpdateMap returns at once and nothing is
  // painted.
  map.active = false;
  map_quadrant_image = &map;
  map_overlay = &map.Add(Cover(WidgetKind::image, kTextureName));
  // The overlay names its picture, and the constructor gave map_texture the same name; the two
  // must stay equal.
  map_overlay->image = kTextureName;
  map_vehicles_root = &map.Add(Cover(WidgetKind::panel, "map_vehicles_root"));
  map_implements_root = &map.Add(Cover(WidgetKind::panel, "map_implements_root"));
  // Marker n of a root stands for entry n of the matching level list, so the order of the children
  // matters. Machines numbered kMarkers or higher get no marker.
  for (int n = 0; n < kMarkers; ++n) {
    for (Widget* root : {map_vehicles_root, map_implements_root}) {
      Widget marker = panel::Image(std::to_string(n), root == map_vehicles_root ? "vehicle_marker" : "implement_marker",
                                   CornerPlace(2 * kMarkerOffset));
      marker.active = false;
      root->Add(std::move(marker));
    }
  }
  selected_equipment_icon = &map.Add(panel::Image("selected_equipment_icon", "selected_ring",
                                                  CornerPlace(2 * kMarkerOffset)));
  selected_equipment_icon->active = false;
  player = &map.Add(panel::Image("player", "player_marker", CornerPlace(2 * kMarkerOffset)));
  player->active = false;
  MapButtonLeft = &map.Add(panel::Button("MapButtonLeft", "<", "ButtonMapLeft", {0, 0.5f, -30, 0, 40, 60}));
  MapButtonRight = &map.Add(panel::Button("MapButtonRight", ">", "ButtonMapRight", {1, 0.5f, 30, 0, 40, 60}));
  MapButtonUp = &map.Add(panel::Button("MapButtonUp", "^", "ButtonMapUp", {0.5f, 1, 0, 24, 60, 36}));
  MapButtonDown = &map.Add(panel::Button("MapButtonDown", "v", "ButtonMapDown", {0.5f, 0, 0, -24, 60, 36}));
  // In the order of QuadrantOrigin: odd numbers lie east, 2 and 3 north.
  static constexpr const char* kQuadrantNames[kFieldMapQuadrants] = {"South West", "South East", "North West",
                                                                "North East"};
  for (int q = 0; q < kFieldMapQuadrants; ++q) {
    MapLabelQ[static_cast<std::size_t>(q)] =
        &map.Add(panel::Text("MapLabelQ" + std::to_string(q), kQuadrantNames[q], {0.5f, 1, 0, 56, 240, 28}));
  }
  bind("ButtonMapLeft", [](FieldMapPanel& p) { p.ButtonMapLeft(); });
  bind("ButtonMapRight", [](FieldMapPanel& p) { p.ButtonMapRight(); });
  bind("ButtonMapUp", [](FieldMapPanel& p) { p.ButtonMapUp(); });
  bind("ButtonMapDown", [](FieldMapPanel& p) { p.ButtonMapDown(); });

  // The fields tab: the colouring buttons and their legends.
  Widget& fields = page.Add(panel::Panel("MenuFields", {0, 0.5f, 150, -20, 240, 512}, false));
  MenuFields = &fields;
  // The position in these three arrays is the MapFieldType number: button t passes t on, and
  // legend t is the one UpdateMap shows for it.
  static constexpr const char* kFieldTypes[] = {"Growth", "Crop Type", "Fertilizer", "Moisture"};
  static constexpr const char* kFieldTypeButtons[] = {"MapFieldTypeGrowth", "MapFieldTypeCrop",
                                                      "MapFieldTypeFertilizer", "MapFieldTypeMoisture"};
  static constexpr const char* kLegends[] = {"CropGrowthLegend", "CropTypeLegend", "CropFertilizedLegend",
                                             "CropMoistureLegend"};
  std::array<Widget*, 4> legends{};
  for (int t = 0; t < 4; ++t) {
    // The handler is registered by name, so each button needs a name of its own, made from its
    // argument.
    const std::string handler = panel::WithArgument("ButtonMapFieldType", t);
    fields.Add(panel::Button(kFieldTypeButtons[t], kFieldTypes[t], handler,
                             {0.5f, 1, 0, -30 - 50 * static_cast<float>(t), 200, 40}));
    bind(handler, [t](FieldMapPanel& p) { p.ButtonMapFieldType(t); });
    legends[static_cast<std::size_t>(t)] =
        &fields.Add(panel::Image(kLegends[t], kLegends[t], {0.5f, 0, 0, 120, 200, 200}));
    legends[static_cast<std::size_t>(t)]->active = false;
  }
  CropGrowthLegend = legends[0];
  CropTypeLegend = legends[1];
  CropFertilizedLegend = legends[2];
  CropMoistureLegend = legends[3];

  // The equipment tab: the view buttons and the selection arrows.
  Widget& equipment = page.Add(panel::Panel("MenuEquipment", {0, 1, 250, -60, 440, 50}, false));
  MenuEquipment = &equipment;
  // View 0 means vehicles and 1 implements; EquipmentCount and the selection methods test for
  // these numbers.
  const auto view_button = [&](const char* name, const char* text, int view, float x) {
    const std::string handler = panel::WithArgument("ButtonMapEquipmentViewType", view);
    equipment.Add(panel::Button(name, text, handler, {0.5f, 0.5f, x, 0, 100, 40}));
    bind(handler, [view](FieldMapPanel& p) { p.ButtonMapEquipmentViewType(view); });
  };
  view_button("MapEquipmentVehicles", "Vehicles", 0, -165);
  view_button("MapEquipmentImplements", "Implements", 1, -55);
  // The step is added to the selected index, and ButtonMapEquipmentNext wraps it at both ends.
  const auto step_button = [&](const char* name, const char* text, int step, float x) {
    const std::string handler = panel::WithArgument("ButtonMapEquipmentNext", step);
    equipment.Add(panel::Button(name, text, handler, {0.5f, 0.5f, x, 0, 100, 40}));
    bind(handler, [step](FieldMapPanel& p) { p.ButtonMapEquipmentNext(step); });
  };
  step_button("MapEquipmentPrevious", "Previous", -1, 55);
  step_button("MapEquipmentNext", "Next", 1, 165);

  // The equipment panel.
  Widget& info = page.Add(panel::Panel("MapEquipmentPanel", {0, 0.5f, 250, -40, 440, 460}, false));
  MapEquipmentPanel = &info;
  MapEquipmentIcon = &info.Add(panel::Image("MapEquipmentIcon", "", {0.5f, 1, 0, -80, 200, 120}));
  MapEquipmentName = &info.Add(panel::Text("MapEquipmentName", "", {0.5f, 1, 0, -160, 400, 30}));
  const auto row = [&](const char* name, const char* caption, int n) {
    // Rows lie 32 units apart from −200 down. Row 1, the load, is at −232, the height at which its
    // icon is placed below.
    const float y = -200 - 32 * static_cast<float>(n);
    Widget* label = &info.Add(panel::Text(std::string(name) + "Label", caption, {0, 1, 100, y, 180, 28}));
    Widget* value = &info.Add(panel::Text(name, "", {0, 1, 300, y, 180, 28}));
    return std::pair{label, value};
  };
  const auto fuel = row("MapEquipmentFuel", "Fuel", 0);
  // Of the captions only this one is kept, because it is hidden while an implement is selected.
  MapEquipmentFuelLabel = fuel.first;
  MapEquipmentFuel = fuel.second;
  MapEquipmentStorage = row("MapEquipmentStorage", "Load", 1).second;
  MapEquipmentMoisture = row("MapEquipmentMoisture", "Moisture", 2).second;
  MapEquipmentHours = row("MapEquipmentHours", "Hours", 3).second;
  MapEquipmentHealth = row("MapEquipmentHealth", "Health", 4).second;
  MapEquipmentSellPrice = row("MapEquipmentSellPrice", "Sell Price", 5).second;
  MapEquipmentStorageIcon =
      &info.Add(panel::Image("MapEquipmentStorageIcon", default_storage_icon, {1, 1, -50, -232, 40, 40}));
  MapEquipmentDriveButton = &info.Add(panel::Button("MapEquipmentDriveButton", "Drive", "MapDriveVehicle",
                                                    {0.5f, 0, -140, 30, 120, 40}));
  info.Add(panel::Button("MapEquipmentSellButton", "Sell", "SellVehicleMap", {0.5f, 0, 0, 30, 120, 40}));
  // The price in this caption is plain text, while the charge is kTowCost; a change to one needs a
  // change to the other.
  info.Add(panel::Button("MapEquipmentTowButton", "Tow Home $250", "ButtonEquipmentTowHome",
                         {0.5f, 0, 140, 30, 120, 40}));
  bind("MapDriveVehicle", [](FieldMapPanel& p) { p.MapDriveVehicle(); });
  bind("SellVehicleMap", [](FieldMapPanel& p) { p.SellVehicleMap(); });
  bind("ButtonEquipmentTowHome", [](FieldMapPanel& p) { p.ButtonEquipmentTowHome(); });
}

// ---- Map.

void FieldMapPanel::UpdateMap(bool fields, bool equipment) {
  // The two flags choose whether the overlay and the equipment markers are renewed. The player's
  // marker, the quadrant picture, its name and the arrows are renewed on each call that gets past
  // this test.
  if (!tree_ || !map_quadrant_image || !tree_->Shown(*map_quadrant_image)) return;
  map_quadrant = std::clamp(map_quadrant, 0, kFieldMapQuadrants - 1);

  // Asks for the same object that PlayerQuadrant reads: the vehicle while driving, otherwise the
  // walking player. Without it player_quadrant keeps an old value, so the marker has to be hidden.
  const bool located = LC && (LC->is_driving ? LC->current_vehicle.get() != nullptr : LC->Player.get() != nullptr);
  // Must precede the comparison, since this call renews player_quadrant.
  const engine::Vector3 at = PlayerQuadrant();
  if (located && player_quadrant == map_quadrant) {
    player->active = true;
    player->transform.anchored_x = at.x + 4;
    player->transform.anchored_y = at.y + 4;
    const engine::SceneObject* body = LC->Player.get();
    // The heading comes from the player object even while driving, and is 0 when there is none.
    player->transform.rotation = body ? -body->transform().euler_angles().y : 0.0f;
  } else {
    player->active = false;
  }

  map_quadrant_image->image = quadrant_sprites[static_cast<std::size_t>(map_quadrant)];
  for (int q = 0; q < kFieldMapQuadrants; ++q) SetActive(MapLabelQ[static_cast<std::size_t>(q)], q == map_quadrant);
  // Each arrow shows just where its button method would act: quadrant 2 is west and north, so it
  // offers right and down.
  const bool east = map_quadrant % 2 == 1, north = map_quadrant / 2 == 1;
  SetActive(MapButtonLeft, east);
  SetActive(MapButtonRight, !east);
  SetActive(MapButtonDown, north);
  SetActive(MapButtonUp, !north);

  if (MenuFields && MenuFields->active && fields) {
    // Any repaint restarts the interval, so a button press also puts off the next timed one.
    map_update_timer = 0;
    for (Widget* legend : {CropGrowthLegend, CropTypeLegend, CropFertilizedLegend, CropMoistureLegend})
      SetActive(legend, false);
    // Tiles left null, as all are without a level, are painted transparent.
    std::array<const FieldController*, kFieldTiles> tiles{};
    if (LC)
      for (std::size_t n = 0; n < tiles.size(); ++n) tiles[n] = LC->FieldControllers[n].get();
    if (PaintFieldMap(map_quadrant, map_field_type, tiles, map_colors)) {
      const std::array<Widget*, 4> legends{CropGrowthLegend, CropTypeLegend, CropFertilizedLegend, CropMoistureLegend};
      if (map_field_type >= 0 && map_field_type < 4) SetActive(legends[static_cast<std::size_t>(map_field_type)], true);
    }
    // Handed over even when no farmland took a colour; otherwise the pixels of the quadrant shown
    // before would stay on the map.
    map_texture->SetPixels32(map_colors);
    map_texture->Apply();
  }

  if (MenuEquipment && MenuEquipment->active && equipment) {
    const MapQuadrantOrigin origin = QuadrantOrigin(map_quadrant);
    PlaceMarkers(map_vehicles_root, origin.x0, origin.z0, true);
    PlaceMarkers(map_implements_root, origin.x0, origin.z0, false);
  }
}

void FieldMapPanel::PlaceMarkers(Widget* root, int x0, int z0, bool vehicles) {
  if (!root || !LC) return;
  const auto& list = vehicles ? LC->Vehicles : LC->Implements;
  const float fx0 = static_cast<float>(x0), fz0 = static_cast<float>(z0), side = static_cast<float>(kFieldMapSide);
  for (std::size_t i = 0; i < root->children.size(); ++i) {
    Widget& marker = *root->children[i];
    // Hidden first, so an entry that was sold, destroyed or moved to another quadrant leaves no
    // marker behind.
    marker.active = false;
    const engine::SceneObject* o = Entry(list, static_cast<int>(i));
    if (!o) continue;
    const engine::Vector3 p = o->transform().position();
    // World x and z become the picture's x and y, one unit a metre: in quadrant 3 a machine at
    // (700, 520) lies at (188, 8) before the marker's half is taken off.
    if (fx0 < p.x && p.x < fx0 + side && fz0 < p.z && p.z < fz0 + side) {
      marker.active = true;
      marker.transform.anchored_x = p.x - fx0 - kMarkerOffset;
      marker.transform.anchored_y = p.z - fz0 - kMarkerOffset;
    }
  }
}

engine::Vector3 FieldMapPanel::PlayerQuadrant() {
  std::optional<engine::Vector3> at;
  if (LC) {
    if (LC->is_driving) {
      if (const VehicleController* vc = LC->current_vehicle.get()) at = vc->transform().position();
    } else if (const engine::SceneObject* p = LC->Player.get()) {
      at = p->transform().position();
    }
  }
  // With nobody to locate, player_quadrant is left alone; callers must not take the returned zeros
  // for a position.
  if (!at) return {};
  return QuadrantOf(at->x, at->z, player_quadrant);
}

// Counts list entries, including those whose object is gone, so a count above 0 does not promise a
// usable selection. Without a level or in any other view it is 0.
int FieldMapPanel::EquipmentCount() const {
  if (!LC) return 0;
  if (MapEquipmentViewType == 0) return static_cast<int>(LC->Vehicles.size());
  if (MapEquipmentViewType == 1) return static_cast<int>(LC->Implements.size());
  return 0;
}

engine::Vector3 FieldMapPanel::EquipmentQuadrant() {
  engine::Vector3 at;
  if (MapEquipmentViewType == 0 || MapEquipmentViewType == 1) {
    const int count = EquipmentCount();
    if (count == 0) return {};
    // The list may have shrunk since the index was chosen: index 5 in a list of 3 becomes 2.
    MapEquipmentSelectedIndex = std::clamp(MapEquipmentSelectedIndex, 0, count - 1);
    const engine::SceneObject* o =
        Entry(MapEquipmentViewType == 0 ? LC->Vehicles : LC->Implements, MapEquipmentSelectedIndex);
    if (!o) return {};  // a destroyed entry: nowhere to show
    at = o->transform().position();
  }
  return QuadrantOf(at.x, at.z, selected_equipment_quadrant);
}

void FieldMapPanel::ShowSelectedQuadrant() {
  // Called for its side effect on selected_equipment_quadrant; the position is not needed. If
  // there is nothing to locate, the map goes to the quadrant found last.
  EquipmentQuadrant();
  map_quadrant = selected_equipment_quadrant;
}

void FieldMapPanel::ButtonMapRight() {
  // Going right is possible from 0 and 2 only: adding 1 to quadrant 1 would land in 2, the far end
  // of the other row.
  if (map_quadrant != 0 && map_quadrant != 2) return;
  ++map_quadrant;
  UpdateMap(true, true);
}

void FieldMapPanel::ButtonMapLeft() {
  if (map_quadrant != 1 && map_quadrant != 3) return;
  --map_quadrant;
  UpdateMap(true, true);
}

void FieldMapPanel::ButtonMapUp() {
  if (map_quadrant != 0 && map_quadrant != 1) return;
  // A row holds two quadrants, so north is two numbers on: 1 becomes 3.
  map_quadrant += 2;
  UpdateMap(true, true);
}

void FieldMapPanel::ButtonMapDown() {
  if (map_quadrant != 2 && map_quadrant != 3) return;
  map_quadrant -= 2;
  UpdateMap(true, true);
}

void FieldMapPanel::ButtonMapFieldType(int type) {
  map_field_type = type;
  // The markers do not depend on the colouring, so only the overlay is repainted, at once and
  // without waiting for the timer.
  UpdateMap(true, false);
}

void FieldMapPanel::ButtonMapEquipmentViewType(int i) {
  MapEquipmentViewType = i;
  // The old index belonged to the other list, so the selection starts again at its first entry.
  MapEquipmentSelectedIndex = 0;
  ShowSelectedQuadrant();
}

void FieldMapPanel::ButtonMapEquipmentNext(int i) {
  MapEquipmentSelectedIndex += i;
  if (MapEquipmentViewType == 0 || MapEquipmentViewType == 1) {
    const int count = EquipmentCount();
    // With 3 entries, 2 + 1 wraps to 0 and 0 − 1 to 2. A step back in an empty list leaves −1,
    // which the readers' clamps and range tests take care of once the list fills.
    if (MapEquipmentSelectedIndex > count - 1) MapEquipmentSelectedIndex = 0;
    if (MapEquipmentSelectedIndex < 0) MapEquipmentSelectedIndex = count - 1;
  }
  ShowSelectedQuadrant();
  GenerateMapEquipmentSelection();
}

// ---- Selection.

VehicleController* FieldMapPanel::SelectedVehicle() {
  // The count is also 0 without a level, so past this line LC can be dereferenced and the upper
  // limit of the clamp is at least 0.
  if (MapEquipmentViewType != 0 || EquipmentCount() == 0) return nullptr;
  MapEquipmentSelectedIndex = std::clamp(MapEquipmentSelectedIndex, 0, EquipmentCount() - 1);
  engine::SceneObject* o = Entry(LC->Vehicles, MapEquipmentSelectedIndex);
  // Null covers both a destroyed entry and an object without the component.
  return o ? o->GetComponent<VehicleController>() : nullptr;
}

ImplementController* FieldMapPanel::SelectedImplement() {
  // The counterpart of SelectedVehicle for view 1: in any one view at most one of the two methods
  // returns a machine.
  if (MapEquipmentViewType != 1 || EquipmentCount() == 0) return nullptr;
  MapEquipmentSelectedIndex = std::clamp(MapEquipmentSelectedIndex, 0, EquipmentCount() - 1);
  engine::SceneObject* o = Entry(LC->Implements, MapEquipmentSelectedIndex);
  return o ? o->GetComponent<ImplementController>() : nullptr;
}

void FieldMapPanel::GenerateMapEquipmentSelection() {
  const int view = MapEquipmentViewType;
  // Update calls this each frame while the panel is shown, so the readout follows a machine at
  // work.
  if (view != 0 && view != 1) return;
  if (EquipmentCount() == 0) {
    // An empty implement list leaves the panel as it was.
    if (view == 1) return;
    if (MapEquipmentIcon) MapEquipmentIcon->image.clear();
    SetActive(MapEquipmentDriveButton, false);
    if (MapEquipmentName) MapEquipmentName->text = "No Vehicles";
    for (Widget* w : {MapEquipmentHours, MapEquipmentHealth, MapEquipmentSellPrice, MapEquipmentMoisture})
      if (w) w->text.clear();
    SetActive(MapEquipmentFuelLabel, false);
    if (MapEquipmentStorageIcon) MapEquipmentStorageIcon->image = default_storage_icon;
    return;
  }

  // What the readout needs of either kind.
  struct Readout {
    // Stays null for equipment without catalogue options, which then shows no name and a price of
    // 0.
    const EquipmentOptions* eo = nullptr;
    float age = 0, health = 0, moisture = 0;
    int storage = 0, max_storage = 0;
    CropType crop = CropType::none;
  } r;
  const VehicleController* vc = view == 0 ? SelectedVehicle() : nullptr;
  const ImplementController* ic = view == 1 ? SelectedImplement() : nullptr;
  if (vc) {
    r = {vc->GetComponent<EquipmentOptions>(), vc->age, vc->health, vc->moisture_level, vc->storage, vc->max_storage,
         vc->crop_type};
  } else if (ic) {
    r = {ic->EO.get(), ic->age, ic->health, ic->moisture_level, ic->storage, ic->max_storage,
         static_cast<CropType>(ic->crop_type)};
  } else {
    return;  // the entry is gone
  }

  SetActive(MapEquipmentDriveButton, vc != nullptr);
  // Drive and the fuel caption make sense for a vehicle only.
  SetActive(MapEquipmentFuelLabel, vc != nullptr);
  if (MapEquipmentName) MapEquipmentName->text = r.eo ? r.eo->EquipmentName : std::string();
  if (MapEquipmentIcon) {
    // The catalogue's picture goes by its tag.
    const bool has_picture = r.eo && !r.eo->EquipmentTag.empty();
    if (has_picture) MapEquipmentIcon->image = r.eo->EquipmentTag;
    else if (ic) MapEquipmentIcon->image.clear();
  }
  if (MapEquipmentFuel) {
    // An empty tank size has no share to show.
    MapEquipmentFuel->text = vc && vc->max_fuel_level > 0
                                 ? FormatWhole(vc->fuel_level * 100.0 / vc->max_fuel_level) + "%"
                                 : std::string();
  }
  // At 0.1 or less the text stays blank instead of reading 0%.
  if (MapEquipmentMoisture) MapEquipmentMoisture->text = r.moisture > 0.1f ? FormatWhole(r.moisture) + "%" : "";
  // Multiplying by 100.0 first moves the sum out of whole numbers: 30 of 120 gives 25%, where
  // dividing the integers would give 0.
  if (MapEquipmentStorage)
    MapEquipmentStorage->text =
        r.max_storage > 0 ? FormatWhole(r.storage * 100.0 / r.max_storage) + "%" : std::string();
  // The age counts seconds: 5400 reads as 1.5h.
  if (MapEquipmentHours) MapEquipmentHours->text = FormatOneDecimal(r.age / 3600.0) + "h";
  if (MapEquipmentHealth) MapEquipmentHealth->text = FormatWhole(r.health * 100.0) + "%";
  // SellVehicleMap pays by the same function, so the figure shown matches the payment apart from
  // display rounding.
  if (MapEquipmentSellPrice)
    MapEquipmentSellPrice->text = "$" + FormatWholeWithSeparators(r.eo ? EquipmentSellPrice(*r.eo, r.age) : 0.0f);
  if (MapEquipmentStorageIcon) MapEquipmentStorageIcon->image = LoadPicture(*this, r.storage, r.crop);

  // The machine may have moved since the last frame, so its quadrant is found again before it is
  // compared with the shown one.
  EquipmentQuadrant();
  Widget* root = view == 0 ? map_vehicles_root : map_implements_root;
  const auto index = static_cast<std::size_t>(MapEquipmentSelectedIndex);
  if (selected_equipment_icon) {
    // A machine numbered past the last marker has no position to copy, so it gets no ring.
    const bool shown = map_quadrant == selected_equipment_quadrant && root && index < root->children.size();
    selected_equipment_icon->active = shown;
    if (shown) {
      selected_equipment_icon->transform.anchored_x = root->children[index]->transform.anchored_x;
      selected_equipment_icon->transform.anchored_y = root->children[index]->transform.anchored_y;
    }
  }
}

// ---- Prices and sales.

float EquipmentSellPrice(const EquipmentOptions& eo, float age) {
  // Example: base 20000 with duals and a loader gives 20000 + 2000 + 2000 = 24000, times 0.8 is
  // 19200. An age of 180000 takes off a tenth, leaving 17280, which lies within 10000 to 20000 and
  // stands.
  const double base = eo.base_cost;
  double p = base;
  // A tenth of the base, whole: exact division first, so a half goes to the even integer.
  const double tenth = std::nearbyint(base / 10.0);
  if (eo.saved_wheels == EquipmentOptions::kDuals) p += tenth;
  if (eo.saved_loader) p += tenth;
  if (eo.saved_fuel_truck) p += 1000;
  if (eo.saved_seedfert) p += 5000;
  p *= 0.8;
  // The price falls evenly with age. Without extras 0.8 × (1 − age / 1800000) reaches the floor of
  // one half at 675000 seconds, or 187.5 hours.
  p *= 1.0 - static_cast<double>(age) / 1800000.0;
  // Clamp needs its lower limit not above the upper one, and for a negative base the half is the
  // larger number, so the two are sorted. For a positive base, extras never lift the price above
  // the base.
  const double lo = std::min(0.5 * base, base), hi = std::max(0.5 * base, base);
  return static_cast<float>(std::clamp(p, lo, hi));
}

float FieldMapPanel::VehicleSellPrice(const EquipmentOptions& eo, float age) { return EquipmentSellPrice(eo, age); }
float FieldMapPanel::ImplementSellPrice(const EquipmentOptions& eo, float age) { return EquipmentSellPrice(eo, age); }

bool FieldMapPanel::MayActAsMaster() const {
  // Callers rely on this test: after a true answer they use LC without checking it again.
  if (!LC) return false;
  if (!LC->playing_multiplayer) return true;
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  // In multiplayer the answer is no when there is no network scene to ask.
  return net && net->client().IsMasterClient();
}

bool FieldMapPanel::MayDestroy(const engine::SceneObject& equipment) const {
  // In multiplayer the master sells only what it owns; a networked object it owns it may destroy.
  if (!LC || !LC->playing_multiplayer) return true;
  // In a shared game an object without a network view is refused, just like one that belongs to
  // another player.
  const auto* view = equipment.GetComponent<engine::NetworkView>();
  return view && view->IsMine();
}

void FieldMapPanel::DestroyEquipment(engine::SceneObject& equipment) {
  engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  const auto* view = equipment.GetComponent<engine::NetworkView>();
  // The network destruction is tried last, once the room and a view number are certain. If it
  // reports failure, the object is destroyed locally below.
  if (net && net->client().InRoom() && view && view->view_id() != engine::kNoView && net->Destroy(&equipment)) return;
  // Not networked (a scene's own object): only here.
  scene().Destroy(&equipment);
}

void FieldMapPanel::RemoveFromLevel(engine::SceneObject& equipment, bool vehicle) {
  auto& list = vehicle ? LC->Vehicles : LC->Implements;
  // Matches by object and not by index. It has to run before DestroyEquipment, while the reference
  // still leads to the object; entries behind it move down by one.
  std::erase_if(list, [&](const engine::Ref<engine::SceneObject>& r) { return r.get() == &equipment; });
}

// Frees the implement from what pulls it, from what it pulls and from a trailer's deck, so that no
// joint or load still refers to it when it is destroyed or moved away.
void FieldMapPanel::UnhitchImplement(ImplementController& ic) {
  if (VehicleHitches* vehicle = ic.connected_vehicle.get()) {
    // The pulling vehicle's hired worker is dismissed before the implement is taken from it.
    if (HitchedVehicleState* state = vehicle->VC.get()) state->DismissHiredWorker();
    vehicle->DisconnectImplement(ic, true);
  }
  // A second implement hangs on the one in front of it, which holds the joint.
  if (ic.is_second_implement && LC)
    for (const engine::Ref<engine::SceneObject>& entry : LC->Implements)
      if (engine::SceneObject* o = entry.get())
        if (auto* front = o->GetComponent<ImplementController>(); front && front->connected_trailer.get() == &ic)
          front->DisconnectTrailer(true);
  // The other direction: the loop above released this implement from the one in front, and this
  // lets go of what hangs behind it.
  ic.DisconnectTrailer(true);
  // Sold or towed home off a trailer's deck: it leaves that trailer's load and joint.
  if (ImplementHost* host = ic.LC.get(); host && ic.is_attached_trailer) hauling::Untie(*host, ic.object());
}

void FieldMapPanel::SellVehicleMap() {
  // Every refusal comes before the payment, so a sale is either carried through or not begun. The
  // order after it matters too: price and unhitching need the living object, so destruction comes
  // last.
  if (!MayActAsMaster()) return;
  if (MapEquipmentViewType != 0) {
    // Null in any view but 1, so an unknown view sells nothing.
    ImplementController* ic = SelectedImplement();
    if (!ic || !MayDestroy(ic->object())) return;
    const EquipmentOptions* eo = ic->EO.get();
    if (!CatalogueTagUsable(eo)) return;
    LC->AddMoney(ImplementSellPrice(*eo, ic->age));
    UnhitchImplement(*ic);
    RemoveFromLevel(ic->object(), false);
    DestroyEquipment(ic->object());
  } else {
    VehicleController* vc = SelectedVehicle();
    if (!vc || !MayDestroy(vc->object())) return;
    // Equipment without catalogue options has no price: it is not sold.
    const auto* eo = vc->GetComponent<EquipmentOptions>();
    if (!eo) return;
    LC->AddMoney(VehicleSellPrice(*eo, vc->age));
    // If the player is sitting in the machine, the seat gets to leave it first, while the vehicle
    // still exists.
    if (LC->current_vehicle.get() == vc) {
      if (MapSeat* s = seat.get()) s->ExitVehicle();
      // Whatever the seat did, the level must not go on driving a machine that is gone.
      if (LC->current_vehicle.get() == vc) {
        vc->is_driving = false;
        LC->current_vehicle = nullptr;
        LC->is_driving = false;
      }
    }
    // The worker and the hitched machines are released before the vehicle goes, since they outlive
    // it.
    vc->DismissWorker();
    if (VehicleHitches* hitches = vc->hitching.get()) {
      hitches->DisconnectImplement(true);
      hitches->DisconnectImplement(true);
      if (hitches->is_attached_trailer) hitches->AttachDetachToTrailer();
    }
    if (vc->is_towed) {
      // Off the tow rope: the rope forgets both of its ends.
      LC->tp1 = nullptr;
      LC->tp2 = nullptr;
    }
    RemoveFromLevel(vc->object(), true);
    DestroyEquipment(vc->object());
  }
  // Renews the panel and the shown quadrant for what is left: after the last of 3 entries is sold,
  // index 2 + 1 exceeds the new last index 1 and wraps to 0.
  ButtonMapEquipmentNext(1);
}

// ---- Towing home.

void FieldMapPanel::ResetImplementHome(ImplementController& ic) {
  // Both conditions are tested before anything is unhitched, so without a space the implement
  // stays as it hangs.
  engine::Transform* space = IC ? IC->FindHomeLotSpace() : nullptr;
  if (!space || !CatalogueTagUsable(ic.EO.get())) return;
  // Comes before the move, or a joint would still tie the implement to a machine standing
  // elsewhere.
  UnhitchImplement(ic);
  InterfaceController::PlaceAtHomeLotSpace(ic.transform(), *space, ic.EO->vertical_offset);
  if (VehicleParent* vp = ic.VP.get()) {
    vp->EnableWheels();
    // Reads the implement's position again, so it must follow the placement above.
    if (vp->norm) vp->norm->SetPosition(ic.transform().position());
    vp->WheelsTeleport();
  }
}

void FieldMapPanel::ButtonEquipmentTowHome() {
  // The space is looked for before any money is taken, so a lot without one costs nothing.
  if (!MayActAsMaster() || !IC || !IC->FindHomeLotSpace()) return;
  if (MapEquipmentViewType == 0 || MapEquipmentViewType == 1) {
    if (EquipmentCount() == 0) return;
  }
  // Each of the two answers to its own view, so at most one is set, and the choice after payment
  // is clear.
  VehicleController* vc = SelectedVehicle();
  ImplementController* ic = SelectedImplement();
  if (!vc && !ic) return;
  // An implement without a usable catalogue tag stays, and is not charged for.
  if (ic && !CatalogueTagUsable(ic->EO.get())) return;
  // The last test: if the money is refused, the machine stays where it is.
  if (!LC->SubtractMoney(kTowCost)) return;
  if (ic) ResetImplementHome(*ic);
  else IC->ResetEquipmentHome(vc);
  // The machine now stands on the home lot, so the map turns to that quadrant.
  ShowSelectedQuadrant();
}

void FieldMapPanel::MapDriveVehicle() {
  if (!LC || MapEquipmentViewType != 0) return;
  const int count = static_cast<int>(LC->Vehicles.size());
  // The index is tested here and not clamped as in SelectedVehicle, so a stale one drives nothing
  // instead of some other machine.
  if (count == 0 || MapEquipmentSelectedIndex < 0 || MapEquipmentSelectedIndex >= count) return;
  if (MapSeat* s = seat.get()) s->MapDriveVehicle(MapEquipmentSelectedIndex);
  else engine::log::Warning("map: no player seat to drive vehicle {} from", MapEquipmentSelectedIndex);
}

// ---- Frame.

void FieldMapPanel::Update() {
  // The timer also runs while the map is hidden or on another tab. The fields tab, opened after
  // more than the interval, is therefore painted on the next frame.
  map_update_timer += time().delta_time();
  if (tree_ && map_quadrant_image && tree_->Shown(*map_quadrant_image) && map_update_timer > kRepaintSeconds)
    UpdateMap(true, false);
  // Markers are placed each frame because machines move; the overlay, 512 × 512 pixels, is left to
  // the timer above.
  UpdateMap(false, true);
  // Comes after UpdateMap, since the selection ring copies the marker position just set.
  if (tree_ && MapEquipmentPanel && tree_->Shown(*MapEquipmentPanel)) GenerateMapEquipmentSelection();
}

}  // namespace game
