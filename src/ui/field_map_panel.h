#pragma once
// The first two pages of the in-game menu: the field map, one quadrant of the world at a time, with
// its farmland coloured by growth, crop, fertiliser or moisture (the fields tab), and the
// equipment markers with the panel of one selected vehicle or implement (the equipment tab), from
// which the player drives it, sells it or has it towed back to the home lot for 250.
//
// Quadrant q covers world x from 512 × (q mod 2) and z from 512 × (q div 2), 512 m each way. The
// overlay `map_texture` is 512 × 512, one pixel a metre, row r at world z0 + r (row 0 at the
// bottom, as textures are sampled). Markers sit at (x − x0 − 6, z − z0 − 6) in the map picture.
//
// Each frame (Update, the interface frame's map step): the repaint timer runs; while the map
// picture is shown and the timer is past 2 s the fields overlay is repainted; the markers are
// placed every frame; while the equipment panel is shown its readout is refreshed.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color32.h"
#include "platform/math/vector3.h"
#include "ui/field_map_paint.h"

namespace engine {
class Texture2D;
class UiTree;
struct Widget;
}  // namespace engine

namespace game {

class EquipmentOptions;
class ImplementController;
class InterfaceController;
class LevelController;
class MapSeat;
class VehicleController;

class FieldMapPanel : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kInterfacePanels;
  static constexpr int kMarkers = 100;  // per root: vehicles and implements beyond the 100th have none
  static constexpr float kRepaintSeconds = 2.0f;
  static constexpr double kTowCost = 250;
  static constexpr float kMarkerOffset = 6;  // half a marker: markers are placed by their corner
  static constexpr char kTextureName[] = "map_texture";

  engine::Ref<LevelController> LC;
  engine::Ref<InterfaceController> IC;  // its home lot search and a machine's way home
  engine::Ref<MapSeat> seat;  // the player's seat; null: the drive button does nothing

  // --- Widgets, made by Build; they live in the engine's widget tree.
  engine::Widget* map_quadrant_image = nullptr;  // its image is quadrant_sprites[map_quadrant]
  engine::Widget* map_overlay = nullptr;         // shows map_texture over the picture
  engine::Widget* player = nullptr;
  engine::Widget* selected_equipment_icon = nullptr;
  engine::Widget* map_vehicles_root = nullptr;
  engine::Widget* map_implements_root = nullptr;
  engine::Widget* MenuFields = nullptr;
  engine::Widget* MenuEquipment = nullptr;
  engine::Widget *MapButtonLeft = nullptr, *MapButtonRight = nullptr, *MapButtonUp = nullptr, *MapButtonDown = nullptr;
  std::array<engine::Widget*, kFieldMapQuadrants> MapLabelQ{};
  engine::Widget *CropGrowthLegend = nullptr, *CropTypeLegend = nullptr, *CropFertilizedLegend = nullptr,
                 *CropMoistureLegend = nullptr;
  engine::Widget* MapEquipmentPanel = nullptr;
  engine::Widget *MapEquipmentIcon = nullptr, *MapEquipmentStorageIcon = nullptr;
  engine::Widget *MapEquipmentDriveButton = nullptr, *MapEquipmentFuelLabel = nullptr;
  engine::Widget *MapEquipmentName = nullptr, *MapEquipmentStorage = nullptr, *MapEquipmentMoisture = nullptr,
                 *MapEquipmentFuel = nullptr, *MapEquipmentHours = nullptr, *MapEquipmentHealth = nullptr,
                 *MapEquipmentSellPrice = nullptr;

  // Picture names: the quadrants' backgrounds and the loads.
  std::array<std::string, kFieldMapQuadrants> quadrant_sprites{"map_quadrant_0", "map_quadrant_1", "map_quadrant_2",
                                                          "map_quadrant_3"};
  std::string corn_icon = "corn_icon", soybeans_icon = "soybeans_icon", wheat_icon = "wheat_icon",
              barley_icon = "barley_icon", haysilage_icon = "haysilage_icon",
              default_storage_icon = "default_storage_icon";

  // --- State; kept while the game runs, not saved.
  std::shared_ptr<engine::Texture2D> map_texture;
  std::vector<engine::Color32> map_colors;  // kFieldMapPixels, made once and reused by every repaint
  int player_quadrant = 0;
  int selected_equipment_quadrant = 0;
  int map_quadrant = 0;
  int map_field_type = 0;  // MapFieldType
  float map_update_timer = 0;
  int MapEquipmentViewType = 0;  // 0 vehicles, 1 implements
  int MapEquipmentSelectedIndex = 0;

  FieldMapPanel();

  // Makes the page's widgets under `page` (the map picture, the tabs' button groups, the
  // equipment panel, 100 markers per root) and registers the handlers they name.
  void Build(engine::UiTree& tree, engine::Widget& page);

  // --- Operations.
  void UpdateMap(bool fields, bool equipment);
  // Sets player_quadrant (kept on a line x or z = 512); the player marker's position.
  engine::Vector3 PlayerQuadrant();
  // Clamps the selection, sets selected_equipment_quadrant; the selection's marker position.
  engine::Vector3 EquipmentQuadrant();
  void ButtonMapRight();
  void ButtonMapLeft();
  void ButtonMapUp();
  void ButtonMapDown();
  void ButtonMapFieldType(int type);
  void ButtonMapEquipmentViewType(int i);
  void ButtonMapEquipmentNext(int i);
  void GenerateMapEquipmentSelection();
  static float VehicleSellPrice(const EquipmentOptions& eo, float age);
  static float ImplementSellPrice(const EquipmentOptions& eo, float age);
  void SellVehicleMap();
  void ButtonEquipmentTowHome();
  void MapDriveVehicle();
  // Sends an implement to the first free home lot space, unhitched and still; nothing when none
  // is free or its catalogue tag is shorter than two characters. No money changes hands.
  void ResetImplementHome(ImplementController& ic);

  // The number of entries in the list of the current view type (0 for any other type).
  int EquipmentCount() const;

  void Update() override;

 private:
  // The selected vehicle or implement of the current view, after clamping the index; null when
  // the list is empty, the entry is gone or the view type is neither.
  VehicleController* SelectedVehicle();
  ImplementController* SelectedImplement();
  // Shows the quadrant of the selection.
  void ShowSelectedQuadrant();
  void PlaceMarkers(engine::Widget* root, int x0, int z0, bool vehicles);
  bool MayActAsMaster() const;
  void RemoveFromLevel(engine::SceneObject& equipment, bool vehicle);
  void DestroyEquipment(engine::SceneObject& equipment);
  bool MayDestroy(const engine::SceneObject& equipment) const;
  // Off its vehicle (whose hired worker is dismissed), off the implement in front of it and with
  // nothing behind it; the other devices are not told.
  void UnhitchImplement(ImplementController& ic);

  engine::UiTree* tree_ = nullptr;
};

// Sell price of equipment with catalogue options `eo` after `age` seconds of use: the base cost
// plus a tenth (rounded, halves to even) for duals and again for a loader, 1000 for a service
// box, 5000 for a seed-and-fertiliser tank; × 0.8 × (1 − age / 1,800,000); within half the base
// cost and the base cost.
float EquipmentSellPrice(const EquipmentOptions& eo, float age);

}  // namespace game
