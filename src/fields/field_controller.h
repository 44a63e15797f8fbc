#pragma once
// One field tile of 256 m × 256 m: its cells (see FieldCells for how they are shared between
// threads), the mapping from world positions to its cells, the creation of the cells from the
// tile's two assets, what a loaded game hands in, and the operations implements and vehicles
// apply to the ground: the field actions, the planter's row marker and the wheels' crop damage.
// Everything here runs on the main thread.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fields/asset_grid.h"
#include "fields/field_cells.h"
#include "fields/field_host.h"
#include "fields/field_tile_assets.h"
#include "fields/field_trigger.h"
#include "fields/field_types.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/color32.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace engine {
class Collider;
}

namespace game {

using LayerGrid = AssetGrid<std::uint16_t>;  // one saved cell layer, [x cell, z cell]
using CropGrid = AssetGrid<std::int32_t>;    // CropType values, [x cell, z cell]

class FieldController : public engine::Component {
 public:
  using CropType = game::CropType;
  using ActionType = FieldActionType;

  // --- Scene values ------------------------------------------------------------------------
  bool no_field = false;  // no farmland: only mowing and swathing act here, no colour buffers
  std::string mask_name;  // base name of the two assets
  engine::Vector2 map_offset;  // world x (x) and world z (y) of cell 0 on each axis
  CropType start_crop = CropType::none;  // given to every field cell at creation
  int growth_speed_time = 0;             // scaled seconds between growth passes
  float update_timer_limit = 0;          // seconds between texture passes
  bool is_purchased = false;             // owned by the player
  float purchase_price = 0;
  engine::Ref<engine::Transform> purchase_transform;  // for-sale sign; may be null
  // Parents of the boundary points, ordered: bottom and top by ascending x, left and right by
  // ascending z. May be null on a tile without a field.
  engine::Ref<engine::Transform> WaypointBottom, WaypointTop, WaypointLeft, WaypointRight;
  engine::Ref<engine::Transform> crop_dusting_points;
  std::filesystem::path asset_dir = DefaultFieldAssetDir();  // where the assets are read

  // --- Set by others -----------------------------------------------------------------------
  float foliagecreator_update_timer = 0;
  float foliage_view_distance = 0;

  // --- Run time ----------------------------------------------------------------------------
  engine::Ref<engine::SceneObject> LC;  // the object tagged "LevelController"; its FieldHost
  bool start_finished = false;          // cells created; no per-frame work before
  float grow_timer = 0;
  float update_timer = 0;
  float full_growth_time = 360;
  bool can_plant_corn = false, can_plant_soybeans = false, can_plant_wheat = false, can_plant_barley = false,
       can_plant_hay = false;
  std::vector<engine::Color32> new_colors;  // 65,536 texels; empty on a no_field tile
  std::vector<engine::Color> colors;        // [x * 256 + z]; empty on a no_field tile

  // growth_data, foliage_type and the marks.
  FieldCells cells;

  // --- Hooks -------------------------------------------------------------------------------
  // Finds the level controller, reads the assets and creates the cells.
  void Start() override;
  // Turns or hides the for-sale sign; opens the planting windows by the calendar.
  void Update() override;

  // --- Creation and loading ----------------------------------------------------------------
  // Creates the cells from the tile's assets (both 256 × 256) and sets start_finished. False
  // (logged, nothing changed) for grids of another size.
  bool CreateCells(const FieldTileAssets& assets);

  // Whether a grid read from a save may be handed to InitializeField / InitializeFoliageType:
  // 256 × 256, a layer 0 to 8, crops all known CropType values. Logs why not.
  bool CheckLoadedGrowth(const LayerGrid& loaded_growth, int layer) const;
  bool CheckLoadedCrops(const CropGrid& crop_type) const;
  // Copies a saved layer into the cells ([x, z] to [x, z]). Refused (logged, false, nothing
  // changed) when the check above fails; the load routine reports the tile's loading error.
  bool InitializeField(const LayerGrid& loaded_growth, int layer);
  // Copies a saved crop grid into the cells, then rebuilds every cell's stage and percentage
  // from its crop and growth time: growing crops by their stage table, stubble and bare ground
  // at 0, swaths at stage 2. No growth, snow or yield step is taken. Refused as above.
  bool InitializeFoliageType(const CropGrid& crop_type);

  // --- Positions ---------------------------------------------------------------------------
  // Cell of a world position on this tile, each axis rounded halves to even; may be off the grid.
  CellCoord CellAt(float world_x, float world_z) const;
  CellCoord CellAt(const engine::Vector3& world) const { return CellAt(world.x, world.z); }

  // --- Operations on the ground ------------------------------------------------------------
  // Sweeps the trigger's box in quarter-metre steps and applies `action` to every sample's cell.
  // Returns (amount, code). `output_location` is where the implement drops its swath or straw.
  engine::Vector2 FieldAction(ActionType action, CropType crop, const FieldTrigger& implement_trigger,
                              const engine::Vector3& output_location);
  // The same with no output cell: raking and swathing do nothing, a harvest leaves no straw.
  engine::Vector2 FieldAction(ActionType action, CropType crop, const FieldTrigger& implement_trigger);
  // The same for an implement's trigger collider: its world box and its object's yaw.
  engine::Vector2 FieldAction(ActionType action, CropType crop, const engine::Collider& implement_trigger,
                              const engine::Vector3& output_location);
  engine::Vector2 FieldAction(ActionType action, CropType crop, const engine::Collider& implement_trigger);
  static FieldTrigger TriggerOf(const engine::Collider& collider);
  // The planter's row marker touching the ground at `marker`.
  void Marker(const engine::Transform& marker);
  // Crop damage under a wheel at `wheel_position`; true when it stands on field ground.
  bool WheelHarvest(const engine::Vector3& wheel_position, bool narrow);
  // Ground height plus snow depth in metres at world (x, z); 0 off the tile.
  float GetSnowHeight(int x, int z) const;

  // Cell counts by crop, indexed by CropType value.
  std::array<int, kCropTypeCount> CropCounts() const { return cells.CropCounts(); }

  // The cells' invariants, and colour buffers exactly on tiles with a field once created.
  bool validate(std::string* why = nullptr) const;

 private:
  engine::Vector2 Sweep(ActionType action, CropType crop, const FieldTrigger& trigger,
                        const std::optional<CellCoord>& out);
  FieldHost* host() const;
  void UpdatePlantingWindows(int month, int day);
};

}  // namespace game
