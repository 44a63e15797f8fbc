#pragma once
// One field tile of 256 m × 256 m: its cells (see FieldCells for how they are shared between
// threads), the mapping from world positions to its cells, the creation of the cells from the
// tile's two assets, what a loaded game hands in, and the operations implements and vehicles
// apply to the ground: the field actions, the planter's row marker and the wheels' crop damage;
// and the tile's two worker passes, growth (growth_pass.h) and the field texture (field_texture.h).
// Everything here runs on the main thread except the passes' bodies, which touch only the cells
// and the pass's own buffers.
//
// Threads. At most one growth pass and one texture pass of a tile run at a time: a pass is started
// only while the previous one's worker is not running (the worker's state, not `thread_done`, tells
// that). A pass takes what it reads of the level (calendar, moisture, the pending day step) when it
// is started, on the main thread. The finished texture is handed back through `thread_done`
// (release on write, acquire on read): while it is false only the worker touches `colors` and
// `new_colors`, while it is true only the main thread. The engine stops and joins the workers when
// the tile is destroyed (scene reload, quit).
#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "fields/asset_grid.h"
#include "fields/crop_season.h"
#include "fields/field_cells.h"
#include "fields/field_host.h"
#include "fields/field_tile_assets.h"
#include "fields/field_trigger.h"
#include "fields/field_types.h"
#include "fields/growth_pass.h"
#include "fields/snow_free_areas.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/color32.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture2d.h"

namespace engine {
class Collider;
}

namespace game {

using LayerGrid = AssetGrid<std::uint16_t>;  // one saved cell layer, [x cell, z cell]
using CropGrid = AssetGrid<std::int32_t>;    // CropType values, [x cell, z cell]

class FieldController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kFieldTile;
  using CropType = game::CropType;
  using ActionType = FieldActionType;

  // --- Scene values ------------------------------------------------------------------------
  bool no_field = false;  // no farmland: only mowing and swathing act here, no colour buffers
  std::string mask_name;  // base name of the two assets
  engine::Vector2 map_offset;  // world x (x) and world z (y) of cell 0 on each axis
  CropType start_crop = CropType::none;  // given to every field cell at creation
  int growth_speed_time = 0;             // scaled seconds between growth passes
  float update_timer_limit = 0;          // seconds between texture passes while kept up to date
  bool update_far_only = false;          // a texture pass only reports completion
  std::shared_ptr<engine::Texture2D> texture2;  // the field data texture, 256 × 256; may be null
  bool is_purchased = false;             // owned by the player
  float purchase_price = 0;
  engine::Ref<engine::Transform> purchase_transform;  // for-sale sign; may be null
  // Parents of the boundary points, ordered: bottom and top by ascending x, left and right by
  // ascending z. May be null on a tile without a field.
  engine::Ref<engine::Transform> WaypointBottom, WaypointTop, WaypointLeft, WaypointRight;
  engine::Ref<engine::Transform> crop_dusting_points;
  std::filesystem::path asset_dir;  // where the assets are read: the game's data folder's field assets

  // --- Set by others -----------------------------------------------------------------------
  float foliagecreator_update_timer = 0;
  float foliage_view_distance = 0;

  // --- Run time ----------------------------------------------------------------------------
  engine::Ref<engine::SceneObject> LC;  // the object tagged "LevelController"
  bool start_finished = false;          // cells created; no per-frame work before
  engine::Ref<engine::MeshRenderer> MR;      // the tile's renderer, on its object; may be null
  std::shared_ptr<engine::Material> mat;     // MR's first material, the tile's instance; may be null
  bool can_plant_corn = false, can_plant_soybeans = false, can_plant_wheat = false, can_plant_barley = false,
       can_plant_hay = false;
  // Growth.
  float grow_timer = 0;          // scaled seconds since the last growth pass was started
  float grow_update_amount = 0;  // the growth step of the last pass started
  bool update_yield = false;     // an edge passed; the next pass takes its step
  bool is_day = false;           // daytime at the last frame
  float snow_amount = 0;         // snowfall strength of the current half day: 0, 1 or 2
  float full_growth_time = 360;  // of the crop last handled by a finished pass
  engine::WorkerId GrowthThread;  // the last growth pass started
  // Texture.
  float update_timer = 0;  // seconds since the last texture pass was started
  bool update = false;     // the texture is being kept up to date
  std::atomic<bool> thread_done{false};  // new_colors holds a finished image not yet uploaded
  engine::WorkerId GTThread;            // the last texture pass started
  std::vector<engine::Color32> new_colors;  // 65,536 texels in texel order; empty on a no_field tile
  std::vector<engine::Color32> colors;      // [x * 256 + z]; empty on a no_field tile

  // growth_data, foliage_type and the marks.
  FieldCells cells;

  // --- Hooks -------------------------------------------------------------------------------
  // Finds the level controller, reads the assets and creates the cells.
  void Start() override;
  // Turns or hides the for-sale sign; once the cells exist: the texture's state machine, the day
  // and night edge, the growth timer and the planting windows.
  void Update() override;

  // --- Growth and texture passes -----------------------------------------------------------
  // One growth pass over all cells on the calling thread, with `season` (see TakeSeasonInputs).
  GrowthPassResult GrowFoliage(const SeasonInputs& season, std::stop_token stop = {});
  // What the next pass reads, taken now: the calendar and moisture, this pass's growth step, and
  // the pending day step, which it clears (an edge during the pass waits for the next one).
  SeasonInputs TakeSeasonInputs();
  // Starts a growth pass on a worker. Refused (false) while the last one still runs.
  bool StartGrowthThread();
  bool growth_pass_running() const;
  // Whether cell [x, z] lies under a farm building of this tile, where snow never lies.
  bool CheckBuildingsSnow(int x, int z) const { return InSnowFreeArea(snow_free_, x, z); }

  // Starts a texture pass on a worker, painting at the level's current moisture. Refused (false)
  // on a tile without a field and while the last pass still runs.
  bool StartThread();
  bool texture_pass_running() const;
  // One texture pass on the calling thread: clears thread_done, paints both images (unless
  // `far_only`, StartThread's copy of update_far_only), sets thread_done. Only while no other pass
  // of the tile runs.
  void GenerateTexture(float global_moisture, bool far_only, std::stop_token stop = {});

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

  // The level as the tile sees it; null without a level controller. Handed in by the wiring, else
  // taken once at start from a component of LC that implements it.
  FieldHost* host() const { return host_.get(); }
  void SetHost(engine::Ref<FieldHost> host) { host_ = std::move(host); }

  // Cell counts by crop, indexed by CropType value.
  std::array<int, kCropTypeCount> CropCounts() const { return cells.CropCounts(); }

  // The cells' invariants, and colour buffers exactly on tiles with a field once created.
  bool validate(std::string* why = nullptr) const;

 private:
  engine::Vector2 Sweep(ActionType action, CropType crop, const FieldTrigger& trigger,
                        const std::optional<CellCoord>& out);
  void UpdatePlantingWindows(int month, int day);
  void UpdateTexture();
  void UpdateGrowth(const FieldHost* h);
  // A growth pass writes the cells: it starts once every hook of the frame has read and worked
  // them, so that no machine's work of the frame races it, and the headless runner's wait at the
  // frame's end sees it done before the next frame.
  engine::Routine StartGrowthAtEndOfFrame();

  engine::Ref<FieldHost> host_;
  std::span<const CellRect> snow_free_;  // by mask_name, at Start
  // Written by the growth worker, read once it has finished.
  GrowthPassResult growth_result_;
  bool growth_result_pending_ = false;
  bool growth_start_queued_ = false;  // a pass starts at the end of this frame
};

}  // namespace game
