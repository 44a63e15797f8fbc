/*
 * Moves field tile state between the live FieldControllers and one tagged file per tile. Saving
 * copies one cell layer at a time into a scratch grid and writes it under its own tag; a tile
 * counts as saved only when Commit succeeds. Loading reads and checks the records into a
 * StagedTile first and then hands them to the tile. Both outer loops go on after a failed tile and
 * report it through the context, not through their return value.
 */
#include "save/field_files.h"

#include <array>
#include <optional>

#include <fmt/format.h>

#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "save/read_if_present.h"
#include "save/tagged_file_writer.h"
#include "save/tagged_save_file.h"

namespace game {
namespace {

using L = FieldLayer;
constexpr int kSide = FieldCells::kSide;
// The layers every tile keeps, and those only a tile with farmland keeps, in loading order.
constexpr std::array kEveryTileLayers{L::growth_time, L::moisture};
constexpr std::array kFarmlandLayers{L::fertilized, L::angle, L::yield};

// The tag holds the layer's enum value, so a layer of value 3 is stored as "growth_data_3".
// Renumbering FieldLayer would make existing files load into the wrong layers.
std::string LayerTag(L layer) { return fmt::format("growth_data_{}", static_cast<int>(layer)); }

// Cell [x, z] goes to index x * kSide + z, the order SaveGrid defines: with a side of 256, [1, 2]
// lands at 258. The unchecked reads are valid because both loops stay below kSide.
void CopyLayerOut(const FieldCells& cells, L layer, SaveGrid<std::uint16_t>& out) {
  out.rows = out.cols = kSide;
  out.values.resize(FieldCells::kCellCount);
  std::size_t i = 0;
  for (int x = 0; x < kSide; ++x)
    for (int z = 0; z < kSide; ++z) out.values[i++] = cells.growth_data_unchecked(x, z, layer);
}

// Walks the cells in the same order as CopyLayerOut, so one index means the same cell in both
// grids.
void CopyCropsOut(const FieldCells& cells, SaveGrid<CropType>& out) {
  out.rows = out.cols = kSide;
  out.values.resize(FieldCells::kCellCount);
  std::size_t i = 0;
  for (int x = 0; x < kSide; ++x)
    for (int z = 0; z < kSide; ++z) out.values[i++] = cells.foliage_type_unchecked(x, z);
}

// What a tile's file holds, read whole before any of it reaches the tile.
struct StagedTile {
  // Unset means the file has no such record, which differs from a stored false: the tile then
  // keeps its current ownership.
  std::optional<bool> purchased;
  // Holds just the layers that were found and passed their check; each grid carries its layer
  // along because missing ones leave no gap.
  std::vector<std::pair<L, LayerGrid>> layers;
  std::optional<CropGrid> crops;
};

}  // namespace

std::string FieldFileName(int tile) { return fmt::format("field_{}.txt", tile); }

// A tile without farmland gets three records (ownership and two layers); one with farmland gets
// four more, seven in all.
bool SaveFieldTile(const FieldController& tile, const std::string& file) {
  // One set of scratch grids for every tile, as the save runs on the main thread only.
  static SaveGrid<std::uint16_t> layer;
  static SaveGrid<CropType> crops;
  TaggedFileWriter w;
  if (!w.Open(file)) return false;
  w.Write("is_purchased", tile.is_purchased);
  for (L l : kEveryTileLayers) {
    CopyLayerOut(tile.cells, l, layer);
    w.Write(LayerTag(l), layer);
  }
  if (!tile.no_field) {
    CopyLayerOut(tile.cells, L::fertilized, layer);
    w.Write(LayerTag(L::fertilized), layer);
    CopyCropsOut(tile.cells, crops);
    w.Write("foliage_type", crops);
    for (L l : {L::angle, L::yield}) {
      CopyLayerOut(tile.cells, l, layer);
      w.Write(LayerTag(l), layer);
    }
  }
  return w.Commit();
}

// Each false return comes before the handover at the end, so a failed load leaves the tile
// untouched.
bool LoadFieldTile(FieldController& tile, const std::string& file, bool ownership_only) {
  TaggedFileReader r;
  if (!r.Open(file)) return false;
  StagedTile staged;
  bool purchased = false;
  switch (ReadIfPresent(r, "is_purchased", purchased)) {
    case ReadResult::kFailed: return false;
    case ReadResult::kRead: staged.purchased = purchased; break;
    case ReadResult::kMissing: break;
  }
  if (!ownership_only) {
    std::vector<L> layers(kEveryTileLayers.begin(), kEveryTileLayers.end());
    if (!tile.no_field) layers.insert(layers.end(), kFarmlandLayers.begin(), kFarmlandLayers.end());
    for (L l : layers) {
      LayerGrid grid;
      const ReadResult read = ReadIfPresent(r, LayerTag(l), grid);
      if (read == ReadResult::kFailed) return false;
      if (read == ReadResult::kMissing) continue;
      // The check runs before the grid is staged, so InitializeField gets no grid that failed it.
      if (!tile.CheckLoadedGrowth(grid, static_cast<int>(l))) return false;
      staged.layers.emplace_back(l, std::move(grid));
    }
    if (!tile.no_field) {
      // The crop grid has its own read method, so the outcomes ReadIfPresent would sort out are
      // handled here: damaged fails the tile, missing leaves the crops unset.
      const TagLookup lookup = r.Lookup("foliage_type");
      if (lookup.state == TagState::kDamaged) return false;
      if (lookup.Present()) {
        CropGrid crops;
        if (!r.ReadEnumGridRecord(*lookup.index, crops) || !tile.CheckLoadedCrops(crops)) return false;
        staged.crops = std::move(crops);
      }
    }
  }
  // The whole file is good: hand it to the tile.
  if (staged.purchased) tile.is_purchased = *staged.purchased;
  // Tests the tile's own flag, not the staged one, so a tile that is already owned hides its sign
  // even when the file has no ownership record.
  if (tile.is_purchased && tile.purchase_transform) tile.purchase_transform->object().SetActive(false);
  for (const auto& [l, grid] : staged.layers) tile.InitializeField(grid, static_cast<int>(l));
  if (staged.crops) tile.InitializeFoliageType(*staged.crops);
  return true;
}

bool SaveFields(SaveStepContext& context) {
  for (int i = 0; i < LevelController::kFieldTileCount; ++i) {
    const FieldController* tile = context.level.FieldControllers[static_cast<std::size_t>(i)].get();
    if (!tile) continue;
    const std::string file = FieldFileName(i);
    if (!tile->start_finished) {
      // Its cells are zeros, not a game: the saved tile stays as it was.
      engine::log::Warning("Field {} not saved: its cells were never created", i);
      continue;
    }
    if (!SaveFieldTile(*tile, file)) {
      engine::log::Error("Failed Saving Field {}", i);
      context.FileFailed(file, "not saved");
    }
  }
  // True even after failed tiles: a false would make RunGuarded list the file of every tile as
  // failed, not just those named to the context.
  return true;
}

bool LoadFields(SaveStepContext& context) {
  for (int i = 0; i < LevelController::kFieldTileCount; ++i) {
    FieldController* tile = context.level.FieldControllers[static_cast<std::size_t>(i)].get();
    const std::string file = FieldFileName(i);
    // A tile without a file is no failure; it keeps the state it has.
    if (!tile || !TaggedSaveFile::FileExists(file)) continue;
    if (!LoadFieldTile(*tile, file, context.level.beta_reset)) {
      engine::log::Error("Field {} Loading Error!", i);
      context.FileFailed(file, "not loaded");
    }
  }
  return true;
}

}  // namespace game
