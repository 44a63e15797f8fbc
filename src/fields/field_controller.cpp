/*
 * Keeps one field tile's cells in step with the game: creates or loads them, applies implements
 * and wheels to them, and runs background passes that grow the crops and paint the tile's texture.
 * Start leads to CreateCells, whose start_finished flag opens the per-frame work in Update and
 * lets the passes start. Both passes are started on the main thread with copies of the calendar
 * and moisture values they need; their results are collected by a later Update. Implements come in
 * through FieldAction and end in Sweep, which samples the implement's box and hands each sample to
 * FieldCellOps under one edit lock.
 */
#include "fields/field_controller.h"

#include <cmath>

#include "fields/crop_growth.h"
#include "fields/field_cell_ops.h"
#include "fields/field_texture.h"
#include "fields/ground_type.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"

namespace game {
namespace {

using L = FieldLayer;
namespace math = engine::math;

// GetSnowHeight subtracts the same 40 as a literal. The two must stay equal, or a freshly created
// tile would report a snow depth other than zero.
constexpr std::uint16_t kBareGround = 40;  // moisture of a cell without snow
constexpr std::uint16_t kFieldGround = 2;
constexpr float kSignDegreesPerSecond = 45;
constexpr float kFarTextureAge = 10;  // seconds: a tile away from the camera is repainted this often

// Quarter-metre sample q (sx = q / 4, q >= 0) to its cell: the nearest integer, halves to even.
constexpr int RoundQuarter(int q) {
  // Examples: q = 6 (1.5) has n = 1, r = 2 and goes up to 2; q = 10 (2.5) has n = 2, r = 2 and
  // stays at 2; q = 7 gives 2. Even cells above 0 therefore collect five samples per axis and odd
  // cells three.
  const int n = q / 4, r = q % 4;
  return r == 3 || (r == 2 && n % 2 == 1) ? n + 1 : n;
}

// The quarter-metre samples ceil(lo * 4) .. below ceil(hi * 4), kept to those on the tile.
struct SampleRange {
  int begin = 0, end = 0;
};
// A centre of 10 with a half width of 0.5 gives lo = 38 and hi = 42, so samples 38 to 41, all of
// which round to cell 10. The clamp comes before the cast because converting a double outside
// int's range is undefined. A box wholly off the tile ends with begin equal to end, and the sweep
// does nothing.
SampleRange Samples(double centre, double half) {
  constexpr double kLimit = FieldCells::kSide * 4;
  const double lo = std::ceil((centre - half) * 4), hi = std::ceil((centre + half) * 4);
  return {static_cast<int>(std::clamp(lo, 0.0, kLimit)), static_cast<int>(std::clamp(hi, 0.0, kLimit))};
}

// The last sample that still rounds onto the tile: 1021 gives cell 255, while 1022 and 1023 give
// 256, one past the edge.
constexpr int kNearLimit = 1021;  // q / 4 <= 255.4

// Has to run before positions are turned into cells: std::clamp passes a NaN through unchanged,
// and casting it to int is undefined.
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// A host handed in earlier through SetHost is kept; the tagged object is searched only when there
// is none. The snow-free areas are looked up before the cells are created, so they are in place
// before the first growth pass can start.
void FieldController::Start() {
  LC = scene().FindWithTag(kFieldHostTag);
  if (engine::SceneObject* lc = LC.get(); lc && !host_) host_ = FindHostOn<FieldHost>(*lc);
  if (engine::MeshRenderer* mr = GetComponent<engine::MeshRenderer>()) {
    MR = *mr;
    if (!mr->materials.empty()) mat = mr->materials.front();
  }
  snow_free_ = SnowFreeAreas(mask_name);
  // The image painted for upload has exactly 256 x 256 texels, so a texture of another size is
  // dropped here. The tile then runs on without one, and UpdateTexture skips the upload.
  if (texture2 && (texture2->width() != kTileCells || texture2->height() != kTileCells)) {
    engine::log::Error("Field tile {}: its field texture is {} x {}, not 256 x 256; it is not painted", mask_name,
                       texture2->width(), texture2->height());
    texture2.reset();
  }
  if (!host()) engine::log::Warning("Field tile {}: no level controller; the calendar reads month 1 day 1", mask_name);
  FieldTileAssets assets;
  if (!LoadFieldTileAssets(asset_dir, mask_name, assets)) {
    engine::log::Error("Field tile {} not created: its assets in {} are missing or damaged", mask_name,
                       asset_dir.string());
    // start_finished stays false, so Update goes no further than the for-sale sign and both passes
    // refuse to start.
    return;
  }
  CreateCells(assets);
}

// Both grids are checked before anything is written, so a refusal leaves the tile as it was. The
// length of values is tested as well as rows and cols, because the loop below reads all 65,536
// cells.
bool FieldController::CreateCells(const FieldTileAssets& assets) {
  const auto sound = [](const auto& g) {
    return g.rows == kTileCells && g.cols == kTileCells && g.values.size() == FieldCells::kCellCount;
  };
  if (!sound(assets.height) || !sound(assets.type)) {
    engine::log::Error("Field tile {}: assets of {} x {} and {} x {} cells, not 256 x 256", mask_name,
                       assets.height.rows, assets.height.cols, assets.type.rows, assets.type.cols);
    return false;
  }
  if (!no_field) {
    new_colors.assign(FieldCells::kCellCount, engine::Color32{});
    colors.assign(FieldCells::kCellCount, engine::Color32{});
  }
  engine::Random& random = engine().random();
  // Random starting values let tiles created in the same frame reach their limits at different
  // times. A negative update_timer puts the first texture pass off by up to a second beyond its
  // usual interval.
  grow_timer = random.Range(0.0f, 2.0f);
  update_timer = random.Range(-1.0f, 0.2f);

  const auto lock = cells.LockForEdit();
  // Clamped first because converting a float outside the range of uint16 is undefined. With the
  // default full_growth_time of 360, lawn cells start at 360 and other grass at 2200.
  const auto lawn_time = static_cast<std::uint16_t>(std::clamp(full_growth_time, 0.0f, 65535.0f));
  for (int x = 0; x < kTileCells; ++x)
    for (int z = 0; z < kTileCells; ++z) {
      const std::uint8_t t = assets.type.At(x, z);
      cells.SetGrowthDataUnchecked(lock, x, z, L::height, assets.height.At(x, z));
      cells.SetGrowthDataUnchecked(lock, x, z, L::moisture, kBareGround);
      cells.SetGrowthDataUnchecked(lock, x, z, L::ground_type, t);
      if (IsGrassGround(t)) {
        cells.SetFoliageTypeUnchecked(lock, x, z, CropType::grass);
        cells.SetGrowthDataUnchecked(lock, x, z, L::growth_time,
                                     t == static_cast<std::uint8_t>(GroundType::Lawn) ? lawn_time : 2200);
      } else if (IsFieldGround(t) && cells.growth_data_unchecked(x, z, L::growth_time) <= 4) {
        // With no start crop a field cell keeps its crop and growth time, yet still gets its yield
        // of 100 below.
        if (start_crop != CropType::none) {
          cells.SetFoliageTypeUnchecked(lock, x, z, start_crop);
          cells.SetGrowthDataUnchecked(lock, x, z, L::growth_time, 16200);
        }
        cells.SetGrowthDataUnchecked(lock, x, z, L::yield, 100);
      }
    }
  // Set last: Update, StartThread and StartGrowthThread all test it, so none of them works on
  // half-filled cells.
  start_finished = true;
  return true;
}

bool FieldController::CheckLoadedGrowth(const LayerGrid& g, int layer) const {
  // InitializeField casts this number to FieldLayer and uses it to pick the layer to overwrite, so
  // the range has to be settled here.
  if (layer < 0 || layer >= kFieldLayers) {
    engine::log::Error("Field tile {}: no cell layer {}", mask_name, layer);
    return false;
  }
  if (g.rows != kTileCells || g.cols != kTileCells || g.values.size() != FieldCells::kCellCount) {
    engine::log::Error("Field tile {}: loaded layer {} is {} x {}, not 256 x 256", mask_name, layer, g.rows, g.cols);
    return false;
  }
  return true;
}

bool FieldController::CheckLoadedCrops(const CropGrid& g) const {
  if (g.rows != kTileCells || g.cols != kTileCells || g.values.size() != FieldCells::kCellCount) {
    engine::log::Error("Field tile {}: loaded crop grid is {} x {}, not 256 x 256", mask_name, g.rows, g.cols);
    return false;
  }
  // The whole grid is examined before any of it is copied. The index splits back into a cell for
  // the log: i = 515 is [2, 3].
  for (std::size_t i = 0; i < g.values.size(); ++i)
    if (!IsKnownCropValue(g.values[i])) {
      engine::log::Error("Field tile {}: loaded crop {} at cell [{}, {}] is no crop", mask_name, g.values[i],
                         i / kTileCells, i % kTileCells);
      return false;
    }
  return true;
}

bool FieldController::InitializeField(const LayerGrid& loaded_growth, int layer) {
  if (!CheckLoadedGrowth(loaded_growth, layer)) return false;
  const auto lock = cells.LockForEdit();
  cells.CopyLayerIn(lock, static_cast<FieldLayer>(layer), loaded_growth.values);
  return true;
}

// The rebuild reads growth time and ground type from the cells, not from its argument. Those
// layers must already have been loaded through InitializeField, or the stages would be worked out
// from the values left there before.
bool FieldController::InitializeFoliageType(const CropGrid& crop_type) {
  if (!CheckLoadedCrops(crop_type)) return false;
  const auto lock = cells.LockForEdit();
  // Copied before the loop, which reads each crop back from the cells to choose how to rebuild it.
  cells.CopyCropsIn(lock, crop_type.values);
  // Stages and percentages are not saved: rebuild them from the loaded crops and growth times,
  // from scratch so that nothing of the game that ran before the load remains.
  for (int x = 0; x < kTileCells; ++x)
    for (int z = 0; z < kTileCells; ++z) {
      const CropType crop = cells.foliage_type_unchecked(x, z);
      switch (crop) {
        case CropType::none:
        case CropType::harvested:
        case CropType::harvested_corn:
          cells.SetGrowthDataUnchecked(lock, x, z, L::growth_stage, 0);
          cells.SetGrowthDataUnchecked(lock, x, z, L::growth_percentage, 0);
          break;
        case CropType::hay_mound:
        case CropType::hay_mound_dry:
        // Swaths get a fixed stage; their growth time and percentage are left as they stand.
        case CropType::straw_mound: cells.SetGrowthDataUnchecked(lock, x, z, L::growth_stage, 2); break;
        default:
          // A crop without a growth entry keeps its stage and percentage. For the others the stage
          // starts from 0, and all three values are written back from s after ApplyCropStage.
          if (GrowthOf(crop)) {
            CropStage s{cells.growth_data_unchecked(x, z, L::growth_time), 0,
                        cells.growth_data_unchecked(x, z, L::growth_percentage)};
            ApplyCropStage(crop, cells.growth_data_unchecked(x, z, L::ground_type), s);
            cells.SetGrowthDataUnchecked(lock, x, z, L::growth_time, s.growth_time);
            cells.SetGrowthDataUnchecked(lock, x, z, L::growth_stage, s.growth_stage);
            cells.SetGrowthDataUnchecked(lock, x, z, L::growth_percentage, s.growth_percentage);
          }
          break;
      }
    }
  return true;
}

CellCoord FieldController::CellAt(float world_x, float world_z) const {
  return {math::RoundToInt(world_x - map_offset.x), math::RoundToInt(world_z - map_offset.y)};
}

// The sign is handled before the start_finished test, so it also turns or disappears on a tile
// whose assets failed to load. The planting windows are refreshed last, and a sweep uses the
// values of the latest Update.
void FieldController::Update() {
  if (engine::Transform* sign = purchase_transform.get()) {
    engine::SceneObject& o = sign->object();
    if (is_purchased) {
      if (o.active_self()) o.SetActive(false);
    } else if (o.active_in_hierarchy()) {
      sign->Rotate(engine::Vector3(0, kSignDegreesPerSecond * time().delta_time(), 0), engine::Space::World);
    }
  }
  if (!start_finished) return;
  const FieldHost* h = host();
  UpdateTexture();
  UpdateGrowth(h);
  UpdatePlantingWindows(h ? h->month() : 1, h ? h->day() : 1);
}

void FieldController::UpdateTexture() {
  update_timer += time().delta_time();
  const engine::MeshRenderer* mr = MR.get();
  // Only x and z count, whatever the camera's height. The far edges are excluded, so of two tiles
  // side by side just one contains a camera standing on their shared border.
  const auto camera_over_tile = [&] {
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return false;
    const engine::Vector3 p = camera->position();
    return p.x >= map_offset.x && p.x < map_offset.x + kTileCells && p.z >= map_offset.y &&
           p.z < map_offset.y + kTileCells;
  };
  // A tile under the camera or with an old texture is kept up to date, unless it has no field. On
  // other tiles a finished pass switches update off, and its image then waits in new_colors until
  // the tile is near or old again.
  if (mr && mr->enabled() && (update_timer > kFarTextureAge || camera_over_tile())) update = !no_field;
  else if (thread_done.load(std::memory_order_acquire)) update = false;
  // While a pass runs and the tile is neither near nor old, `update` keeps its value.

  if (!update) return;
  // Whether the pass runs is read before thread_done: a pass ending between the two reads is then
  // seen with its image handed back. Read the other way round, it could be seen ended with its
  // image still unclaimed, and the next pass would paint the buffers while they are uploaded.
  const bool running = texture_pass_running();
  // The acquire pairs with the release at the end of GenerateTexture, which makes the worker's
  // pixels visible here. Uploading and starting are separate branches, so the next pass starts on
  // a later call at the earliest, when the upload is over.
  if (thread_done.load(std::memory_order_acquire)) {
    thread_done.store(false, std::memory_order_relaxed);
    if (texture2 && texture2->SetPixels32(new_colors)) texture2->Apply();
  } else if (update_timer > update_timer_limit && !running) {
    // The timer goes back to zero only if the pass was started; after a refusal the next frame
    // tries again.
    if (StartThread()) update_timer = 0;
  }
}

void FieldController::UpdateGrowth(const FieldHost* h) {
  // A finished pass hands back what it found.
  if (growth_result_pending_ && !growth_pass_running()) {
    // growth_result_ belongs to the worker until it stops running, hence the test above. A
    // full_growth_time of 0 in the result leaves the tile's previous value in force.
    growth_result_pending_ = false;
    if (growth_result_.full_growth_time != 0) full_growth_time = static_cast<float>(growth_result_.full_growth_time);
  }

  // Day and night edges, either way; the first frame in daytime counts as one.
  const bool daytime = h && h->is_daytime();
  // update_yield stays set until TakeSeasonInputs clears it. It is a flag and not a count, so two
  // edges before the next pass make a single day step. Without a host it counts as night and no
  // time is added to the growth timer.
  if (daytime != is_day) {
    update_yield = true;
    snow_amount = SnowAmountOf(h ? h->weather_type() : 0);
  }
  is_day = daytime;

  // The timer runs on while a pass is still busy: the time is not lost, the next pass grows it.
  grow_timer += time().delta_time() * (h ? h->growth_speed() : 0);
  // With a growth_speed_time of 10 and a timer at 10.4 the step is 10.4, so the overshoot is grown
  // too. The amount is stored apart because the timer is zeroed now while the pass reads its
  // inputs at the end of the frame. The queued flag covers that gap, when no worker is running
  // yet.
  if (grow_timer > static_cast<float>(growth_speed_time) && !growth_pass_running() && !growth_start_queued_) {
    grow_update_amount = grow_timer;
    grow_timer = 0;
    growth_start_queued_ = true;
    StartRoutine(StartGrowthAtEndOfFrame());
  }
}

engine::Routine FieldController::StartGrowthAtEndOfFrame() {
  co_await engine::EndOfFrame();
  // Cleared whatever StartGrowthThread answers, so a refused start cannot block later ones.
  growth_start_queued_ = false;
  StartGrowthThread();
}

SeasonInputs FieldController::TakeSeasonInputs() {
  const FieldHost* h = host();
  SeasonInputs in;
  in.month = h ? h->month() : 1;
  in.day = h ? h->day() : 1;
  in.global_moisture = h ? h->global_moisture() : 0;
  in.day_step = update_yield;
  in.snow_amount = snow_amount;
  in.grow_update_amount = grow_update_amount;
  // Taking the inputs uses up the day step: a second call before the next edge gets day_step
  // false. Call this once for each pass that is really going to run.
  update_yield = false;
  return in;
}

GrowthPassResult FieldController::GrowFoliage(const SeasonInputs& season, std::stop_token stop) {
  return RunGrowthPass(cells, season, snow_free_, std::move(stop));
}

// The refusal comes before TakeSeasonInputs, so a pending day step is not used up by a pass that
// never starts. The season is copied into the worker, which keeps later changes on the main thread
// out of the running pass.
bool FieldController::StartGrowthThread() {
  if (!start_finished || growth_pass_running()) return false;
  const SeasonInputs season = TakeSeasonInputs();
  growth_result_pending_ = true;
  GrowthThread = StartWorker("growth " + mask_name, [this, season](std::stop_token stop) {
    growth_result_ = GrowFoliage(season, std::move(stop));
  });
  return static_cast<bool>(GrowthThread);
}

bool FieldController::growth_pass_running() const { return GrowthThread && IsWorkerRunning(GrowthThread); }

bool FieldController::StartThread() {
  if (!start_finished || no_field || texture_pass_running()) return false;
  const FieldHost* h = host();
  const float moisture = h ? h->global_moisture() : 0;
  // The buffers go to the worker now; an image not yet uploaded is dropped, the pass repaints it.
  thread_done.store(false, std::memory_order_relaxed);
  // Moisture and update_far_only are captured by value, so the worker does not read members that
  // the main thread may change meanwhile.
  GTThread = StartWorker("texture " + mask_name, [this, moisture, far_only = update_far_only](std::stop_token stop) {
    GenerateTexture(moisture, far_only, std::move(stop));
  });
  return static_cast<bool>(GTThread);
}

bool FieldController::texture_pass_running() const { return GTThread && IsWorkerRunning(GTThread); }

void FieldController::GenerateTexture(float global_moisture, bool far_only, std::stop_token stop) {
  // A tile without a field has empty buffers and leaves here with thread_done untouched.
  if (colors.size() != FieldCells::kCellCount || new_colors.size() != FieldCells::kCellCount) return;
  thread_done.store(false, std::memory_order_relaxed);
  // A pass stopped part-way (the tile is being destroyed) reports nothing.
  if (!far_only && !PaintFieldTexture(cells, global_moisture, colors, new_colors, std::move(stop))) return;
  // Must come after the last write to new_colors: the release publishes those pixels to the thread
  // that reads true. With far_only set the painting is skipped but completion is still reported.
  thread_done.store(true, std::memory_order_release);
}

void FieldController::UpdatePlantingWindows(int month, int day) {
  can_plant_corn = PlantingWindowOpen(CropType::corn, month, day);
  can_plant_soybeans = PlantingWindowOpen(CropType::soybeans, month, day);
  can_plant_wheat = PlantingWindowOpen(CropType::wheat, month, day);
  can_plant_barley = PlantingWindowOpen(CropType::barley, month, day);
  can_plant_hay = PlantingWindowOpen(CropType::hay, month, day);
}

engine::Vector2 FieldController::FieldAction(ActionType action, CropType crop, const FieldTrigger& trigger,
                                             const engine::Vector3& output_location) {
  if (!Finite(output_location)) return {};
  return Sweep(action, crop, trigger, CellAt(output_location));
}

engine::Vector2 FieldController::FieldAction(ActionType action, CropType crop, const FieldTrigger& trigger) {
  return Sweep(action, crop, trigger, std::nullopt);
}

// The yaw does not turn the box. Sweep covers the bounds along the world axes and uses the yaw
// only for the row angle it writes.
FieldTrigger FieldController::TriggerOf(const engine::Collider& collider) {
  const engine::Bounds b = collider.bounds();
  return {b.center, b.extents, collider.transform().euler_angles().y};
}

engine::Vector2 FieldController::FieldAction(ActionType action, CropType crop, const engine::Collider& trigger,
                                             const engine::Vector3& output_location) {
  return FieldAction(action, crop, TriggerOf(trigger), output_location);
}

engine::Vector2 FieldController::FieldAction(ActionType action, CropType crop, const engine::Collider& trigger) {
  return FieldAction(action, crop, TriggerOf(trigger));
}

// Works by sample and not by cell, so one cell is usually handed to the same operation several
// times in a sweep: an even cell fully under the box gets up to 25 samples, an odd one 9. The
// amounts returned are sums over samples, except for mowing and swathing, which report 1 if any
// sample took effect.
engine::Vector2 FieldController::Sweep(ActionType action, CropType crop, const FieldTrigger& trigger,
                                       const std::optional<CellCoord>& out) {
  using A = FieldActionType;
  // Mowing and swathing work on any tile; everything else needs a field that the player owns.
  if (!((!no_field && is_purchased) || action == A::mow || action == A::swather)) return {};
  if (action == A::marker || action == A::plow_snow) return {};
  if (!Finite(trigger.center) || !Finite(trigger.extents) || !std::isfinite(trigger.yaw)) return {};

  // Rounded to the nearest 5 degrees, with the sign dropped for the unsigned layer: 92.6 becomes
  // 95 and -90 becomes 90.
  const auto angle = static_cast<std::uint16_t>(std::abs(math::Round(trigger.yaw / 5) * 5));
  const SampleRange xs = Samples(static_cast<double>(trigger.center.x) - map_offset.x, trigger.extents.x);
  const SampleRange zs = Samples(static_cast<double>(trigger.center.z) - map_offset.y, trigger.extents.z);

  const FieldHost* h = host();
  FieldOpContext context;
  context.month = h ? h->month() : 1;
  context.multiplayer = h && h->playing_multiplayer();
  context.can_plant_corn = can_plant_corn;
  context.can_plant_soybeans = can_plant_soybeans;
  context.can_plant_wheat = can_plant_wheat;
  context.can_plant_barley = can_plant_barley;
  context.can_plant_hay = can_plant_hay;
  context.host = host();  // non-const: the messages go to it

  // Held until the sweep returns; ops works under this same lock for every sample.
  const auto lock = cells.LockForEdit();
  FieldCellOps ops(cells, lock, context);
  // Copies, because a harvest may narrow both of them part-way through the sweep.
  A current = action;
  CropType filter = crop;
  float amount = 0;
  float bale_kind = 0;
  for (int qx = xs.begin; qx < xs.end; ++qx)
    for (int qz = zs.begin; qz < zs.end; ++qz) {
      // The operation goes to the rounded cell, the row angle to the one rounded down: sample 7
      // (1.75 m) works cell 2 and writes its angle to cell 1. Rounding down stays within 0 to 255,
      // whereas the rounded cell can be 256, hence the valid test.
      const CellCoord cell{RoundQuarter(qx), RoundQuarter(qz)};
      const CellCoord floor_cell{qx / 4, qz / 4};
      const bool near = qx <= kNearLimit && qz <= kNearLimit;
      const bool valid = FieldCells::IsValid(cell.x, cell.z);
      const auto write_angle = [&](bool mark) {
        ops.Set(floor_cell, L::angle, angle);
        if (mark) ops.Mark(floor_cell);
      };
      // Evaluated when called, so after an operation it shows the crop which that operation left
      // behind.
      const auto crop_now = [&] { return valid ? ops.CropAt(cell) : CropType::none; };
      switch (current) {
        case A::cultivate:
          ops.Cultivate(cell);
          // The row angle follows the cultivator only where the cell is now without a crop.
          if (near && valid && crop_now() == CropType::none) write_angle(context.multiplayer);
          break;
        case A::plant: {
          amount += static_cast<float>(ops.Plant(cell, filter));
          const CropType c = crop_now();
          if (near && valid && c != CropType::none && c != CropType::harvested && c != CropType::harvested_corn)
            write_angle(context.multiplayer);
          break;
        }
        case A::harvest_corn:
        case A::harvest_wheat:
        case A::harvest_soybeans:
        case A::harvest_barley:
        case A::harvest_wsb: {
          // A grain platform leaves corn standing: only a corn head takes it.
          if (current == A::harvest_wsb && crop_now() == CropType::corn) break;
          const CropTaken taken = ops.Harvest(cell, filter, out);
          // Judged on the untruncated amount, so a take of 0.6 already settles the crop though it
          // adds nothing to the total. The switch reads current, so the choice holds from the next
          // sample on.
          if (taken.amount > 0) {
            // The header keeps to the crop it first took for the rest of the sweep.
            if (taken.code <= 90) current = A::harvest_corn, filter = CropType::corn;
            else if (taken.code <= 190) current = A::harvest_wheat, filter = CropType::wheat;
            else if (taken.code <= 290) current = A::harvest_soybeans, filter = CropType::soybeans;
            else current = A::harvest_barley, filter = CropType::barley;
          }
          // Truncated for each sample and not at the end: two takes of 2.7 add 4, not 5.
          amount += std::trunc(taken.amount);
          // By now the cell holds stubble, which no longer tells which grain stood there, so the
          // filter decides whether the row angle is written.
          const CropType c = crop_now();
          if (near && valid && (c == CropType::harvested || c == CropType::harvested_corn) &&
              (filter == CropType::wheat || filter == CropType::barley))
            write_angle(false);
          break;
        }
        case A::mow:
          if (ops.Mow(cell)) amount = 1;
          if (near && valid && crop_now() == CropType::hay_mound) write_angle(false);
          break;
        case A::swather:
          if (ops.Swather(cell, out)) amount = 1;
          if (near && valid && crop_now() == CropType::hay_mound) write_angle(false);
          break;
        case A::ted:
          ops.Ted(cell);
          write_angle(false);
          break;
        case A::rake:
          ops.Rake(cell, out);
          write_angle(false);
          break;
        case A::bale: {
          const CropTaken taken = ops.Bale(cell);
          amount += std::trunc(taken.amount);
          // A zero code is ignored and a later one replaces an earlier one, so the sweep reports
          // the last kind of bale material it met.
          if (!math::Approximately(static_cast<float>(taken.code), 0)) bale_kind = static_cast<float>(taken.code);
          break;
        }
        case A::spray: amount += static_cast<float>(ops.Spray(cell)); break;
        case A::forage_corn: amount += static_cast<float>(ops.Forage(cell, CropType::corn)); break;
        case A::forage_hay: amount += static_cast<float>(ops.Forage(cell, CropType::hay)); break;
        case A::marker:
        case A::plow_snow: break;
      }
    }

  float code = 0;
  // Based on current and not on action, so a harvest_wsb that settled on soybeans returns 200.
  // Corn, and a harvest_wsb that took nothing, return 0.
  switch (current) {
    case A::harvest_wheat: code = 100; break;
    case A::harvest_soybeans: code = 200; break;
    case A::harvest_barley: code = 300; break;
    case A::bale: code = bale_kind; break;
    default: break;
  }
  return {amount, code};
}

void FieldController::Marker(const engine::Transform& marker) {
  if (no_field) return;
  // Counts steps of 15 degrees: a yaw of 92 gives r = 6, which is compared below as 90.
  const int r = math::RoundToInt(marker.euler_angles().y / 15);
  const CellCoord c = CellAt(marker.position());
  if (!FieldCells::IsValid(c.x, c.z)) return;
  const auto lock = cells.LockForEdit();
  const std::uint16_t fert = cells.growth_data_unchecked(c.x, c.z, L::fertilized);
  // The marker line goes onto a cell once: the fertiliser layer carries it (+90) until the
  // cell is planted over, and the row angle is turned with it only then, not every frame.
  if (fert > 10) return;
  // A value of 5 becomes 95, which is above 10, so the next call for this cell stops at the test
  // before this line.
  cells.SetGrowthDataUnchecked(lock, c.x, c.z, L::fertilized, static_cast<std::uint16_t>(fert + 90));
  const int a = cells.growth_data_unchecked(c.x, c.z, L::angle);
  // With r = 6 a stored angle of 85 is within 10 of 90 and stays, while 0 is turned to 90. The cap
  // keeps the sum from wrapping round in 16 bits.
  if (std::abs(a - 15 * r) > 10)
    cells.SetGrowthDataUnchecked(lock, c.x, c.z, L::angle, static_cast<std::uint16_t>(std::min(a + 90, 65535)));
}

bool FieldController::WheelHarvest(const engine::Vector3& p, bool narrow) {
  if (narrow || no_field || !Finite(p)) return false;
  const CellCoord c = CellAt(p);
  if (!FieldCells::IsValid(c.x, c.z)) return false;
  // True within a quarter metre of a whole number: 12.8 and 12.2 pass, 12.5 does not. Using floor
  // keeps this right below zero, where -0.1 has the fraction 0.9.
  const auto near_whole = [](float v) {
    const float f = v - std::floor(v);
    return f <= 0.25f || f >= 0.75f;
  };
  // Both axes must pass before the crop suffers. Elsewhere the wheel leaves it alone, but the
  // ground type is still reported.
  if (near_whole(p.x) && near_whole(p.z)) {
    const auto lock = cells.LockForEdit();
    const CropType crop = cells.foliage_type_unchecked(c.x, c.z);
    const int stage = cells.growth_data_unchecked(c.x, c.z, L::growth_stage);
    const bool grain = crop == CropType::soybeans || crop == CropType::wheat || crop == CropType::barley;
    std::optional<CropType> left;
    bool clear_fertilized = false;
    // Corn at stage 4 and grain at stage 3 turn to stubble and lose their fertiliser value. At
    // other stages above 0 the crop vanishes and the fertiliser stays, so wheat at stage 2 becomes
    // none. Stage 0 is not touched. The two stubble cases must be tested first, because the last
    // condition would match them as well.
    if (crop == CropType::corn && stage == 4) left = CropType::harvested_corn, clear_fertilized = true;
    else if (grain && stage == 3) left = CropType::harvested, clear_fertilized = true;
    else if ((crop == CropType::corn || grain) && stage != 0) left = CropType::none;
    if (left) {
      cells.SetFoliageTypeUnchecked(lock, c.x, c.z, *left);
      cells.SetGrowthDataUnchecked(lock, c.x, c.z, L::growth_time, 0);
      cells.SetGrowthDataUnchecked(lock, c.x, c.z, L::growth_stage, 0);
      cells.SetGrowthDataUnchecked(lock, c.x, c.z, L::growth_percentage, 0);
      if (clear_fertilized) cells.SetGrowthDataUnchecked(lock, c.x, c.z, L::fertilized, 0);
    }
  }
  return cells.growth_data_unchecked(c.x, c.z, L::ground_type) == kFieldGround;
}

float FieldController::GetSnowHeight(int x, int z) const {
  const CellCoord c = CellAt(static_cast<float>(x), static_cast<float>(z));
  if (!FieldCells::IsValid(c.x, c.z)) return 0;
  const float height = cells.growth_data_unchecked(c.x, c.z, L::height) / 100.0f;
  // Each unit above 40 is 2 cm of snow. A height of 150 with a moisture of 90 gives 1.5 + 50 / 200
  // * 4 = 2.5 m.
  const float snow = (static_cast<float>(cells.growth_data_unchecked(c.x, c.z, L::moisture)) - 40) / 200 * 4;
  return height + snow;
}

bool FieldController::validate(std::string* why) const {
  if (!cells.validate(why)) return false;
  // One filled buffer is enough to count as having buffers; the size test below then catches the
  // case where the other is missing. Before the cells are created both must be empty, even on a
  // tile with a field.
  const bool buffers = !new_colors.empty() || !colors.empty();
  const bool want = start_finished && !no_field;
  if (buffers != want || (want && (new_colors.size() != FieldCells::kCellCount || colors.size() != FieldCells::kCellCount))) {
    if (why) *why = no_field ? "colour buffers on a tile without a field" : "colour buffers missing or of the wrong size";
    return false;
  }
  return true;
}

}  // namespace game
