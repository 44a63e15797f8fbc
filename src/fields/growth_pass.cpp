#include "fields/growth_pass.h"

namespace game {
namespace {

using L = FieldLayer;

GrowingCell Read(const FieldCells& cells, int x, int z) {
  GrowingCell c;
  c.crop = cells.foliage_type_unchecked(x, z);
  c.growth_time = cells.growth_data_unchecked(x, z, L::growth_time);
  c.growth_stage = cells.growth_data_unchecked(x, z, L::growth_stage);
  c.growth_percentage = cells.growth_data_unchecked(x, z, L::growth_percentage);
  c.moisture = cells.growth_data_unchecked(x, z, L::moisture);
  c.fertilized = cells.growth_data_unchecked(x, z, L::fertilized);
  c.ground_type = cells.growth_data_unchecked(x, z, L::ground_type);
  c.yield = cells.growth_data_unchecked(x, z, L::yield);
  return c;
}

// Stores what changed (most cells of a pass change one layer or none), comparing with the values
// still in the grid: the edit lock is held, so they are the ones read.
void Write(FieldCells& cells, const FieldCells::EditLock& lock, int x, int z, const GrowingCell& now) {
  if (now.crop != cells.foliage_type_unchecked(x, z)) cells.SetFoliageTypeUnchecked(lock, x, z, now.crop);
  const auto put = [&](L layer, int after) {
    const auto v = static_cast<std::uint16_t>(after);  // the rules keep every value within 16 bits
    if (v != cells.growth_data_unchecked(x, z, layer)) cells.SetGrowthDataUnchecked(lock, x, z, layer, v);
  };
  put(L::growth_time, now.growth_time);
  put(L::growth_stage, now.growth_stage);
  put(L::growth_percentage, now.growth_percentage);
  put(L::moisture, now.moisture);
  put(L::fertilized, now.fertilized);
  put(L::yield, now.yield);
}

}  // namespace

GrowthPassResult RunGrowthPass(FieldCells& cells, const SeasonInputs& season, std::span<const CellRect> snow_free,
                               std::stop_token stop) {
  GrowthPassResult result;
  // Snow-free areas only matter where snow can fall.
  const bool snowfall = season.day_step && season.month >= 10 && !snow_free.empty();
  const SeasonStep step(season);
  for (int x = 0; x < FieldCells::kSide; ++x) {
    if (stop.stop_requested()) return result;
    const FieldCells::EditLock lock = cells.LockForEdit();
    for (int z = 0; z < FieldCells::kSide; ++z) {
      // Between edges bare ground and stubble have nothing to do.
      if (!season.day_step && season_rules::EndsBeforeGrowth(cells.foliage_type_unchecked(x, z))) continue;
      GrowingCell cell = Read(cells, x, z);
      const CellGrowthResult r = GrowCell(cell, step, snowfall && InSnowFreeArea(snow_free, x, z));
      Write(cells, lock, x, z, cell);
      if (r.mark) cells.MarkMpSyncUnchecked(lock, x, z);
      if (r.full_growth_time != 0) result.full_growth_time = r.full_growth_time;
    }
  }
  result.finished = true;
  return result;
}

}  // namespace game
