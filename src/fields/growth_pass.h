#pragma once
// One growth pass over every cell of a field tile (the rules of crop_season.h), x outer and z
// inner. A pass writes under the tile's edit lock, taken for one x row of 256 cells at a time, so
// a main-thread cell edit waits for at most one row and is never lost to the pass's
// read-modify-write of the same cell.
#include <span>
#include <stop_token>

#include "fields/crop_season.h"
#include "fields/field_cells.h"
#include "fields/snow_free_areas.h"

namespace game {

struct GrowthPassResult {
  bool finished = false;     // false: stopped part-way because `stop` was requested
  int full_growth_time = 0;  // of the last growing crop whose stage the pass set; 0 when none
};

// Runs on any thread. `snow_free`: the tile's snow-free areas.
GrowthPassResult RunGrowthPass(FieldCells& cells, const SeasonInputs& season, std::span<const CellRect> snow_free,
                               std::stop_token stop = {});

}  // namespace game
