#pragma once
// The cell operations of the field actions, applied to one tile's cells under its edit lock for
// the length of one call. Each ignores a cell off the grid and returns its neutral result.
//
// Where the rules as first written were faulty, these (and FieldController::Marker) differ:
// - Swathing hay puts the cut stand back to stage 0: left at its ripe stage, the next growth pass
//   would make the short stand ripe again and it could be swathed over and over.
// - Spraying counts a cell only when its fertiliser level changes: a cell whose level rounds to
//   its own value would otherwise count again at every sample of every sweep.
// - The row marker lays its line (+90) on a cell once and turns the row angle only then: the
//   angle would otherwise climb by 90 every frame the marker stands over the cell.
// - Planting a seed that is no crop does nothing: counting it would use seed for a cell where
//   nothing was sown.
#include <optional>
#include <string_view>

#include "fields/field_cells.h"
#include "fields/field_host.h"

namespace game {

// What the operations read of the season and the game, fixed for one call.
struct FieldOpContext {
  int month = 1;
  bool multiplayer = false;
  bool can_plant_corn = false;
  bool can_plant_soybeans = false;
  bool can_plant_wheat = false;
  bool can_plant_barley = false;
  bool can_plant_hay = false;
  FieldHost* host = nullptr;  // for the season messages; none: they are dropped
};

struct CropTaken {
  float amount = 0;
  int code = 0;  // Harvest: 0 corn, 100 wheat, 200 soybeans, 300 barley; Bale: 1 hay, -1 straw
};

class FieldCellOps {
 public:
  FieldCellOps(FieldCells& cells, const FieldCells::EditLock& lock, const FieldOpContext& context)
      : cells_(cells), lock_(lock), context_(context) {}

  void Cultivate(CellCoord c);
  int Plant(CellCoord c, CropType seed);
  // `out`: where the straw of wheat and barley goes; none leaves no straw.
  CropTaken Harvest(CellCoord c, CropType filter, const std::optional<CellCoord>& out);
  bool Mow(CellCoord c);
  bool Swather(CellCoord c, const std::optional<CellCoord>& out);
  void Ted(CellCoord c);
  void Rake(CellCoord c, const std::optional<CellCoord>& out);
  CropTaken Bale(CellCoord c);
  int Spray(CellCoord c);
  int Forage(CellCoord c, CropType crop);

  // Direct access for the sweep's angle writes and marks.
  std::uint16_t Get(CellCoord c, FieldLayer l) const { return cells_.growth_data_unchecked(c.x, c.z, l); }
  CropType CropAt(CellCoord c) const { return cells_.foliage_type_unchecked(c.x, c.z); }
  void Set(CellCoord c, FieldLayer l, std::uint16_t v) { cells_.SetGrowthDataUnchecked(lock_, c.x, c.z, l, v); }
  void Mark(CellCoord c) { cells_.MarkMpSyncUnchecked(lock_, c.x, c.z); }

 private:
  void SetCrop(CellCoord c, CropType crop) { cells_.SetFoliageTypeUnchecked(lock_, c.x, c.z, crop); }
  // Crop := `crop` with growth time, stage, percentage and fertiliser/swath amount cleared.
  void Clear(CellCoord c, CropType crop, bool clear_fertilized);
  // A swath taken up or raked away: the hay regrows from a short stand.
  void RegrowHay(CellCoord c);
  bool IsWinter() const { return context_.month >= 10; }
  // A standing hay or grass cell that the mower and the swather may cut (warns in winter).
  bool MayCut(CellCoord c) const;
  void Message(std::string_view id, std::string_view text) const;
  bool PlantingOpen(CropType seed) const;

  FieldCells& cells_;
  const FieldCells::EditLock& lock_;
  const FieldOpContext& context_;
};

}  // namespace game
