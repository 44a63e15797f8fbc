/*
 * Tallies a tile in one sweep: cells go into a crop and stage table, and the yield of standing
 * crops is summed alongside for the mean.
 */
#include "fields/growth_summary.h"

#include <algorithm>

namespace game {

bool CountsForYield(CropType c) {
  return c == CropType::corn || c == CropType::soybeans || c == CropType::wheat || c == CropType::barley ||
         c == CropType::hay;
}

GrowthSummary SummarizeGrowth(const FieldCells& cells) {
  GrowthSummary s;
  for (int x = 0; x < FieldCells::kSide; ++x)
    for (int z = 0; z < FieldCells::kSide; ++z) {
      const CropType crop = cells.foliage_type_unchecked(x, z);
      const auto v = static_cast<std::int32_t>(crop);
      // The crop value is used as an array index below, so a value outside 0 to 13 must be skipped
      // first.
      if (!IsKnownCropValue(v)) continue;
      const int stage = std::min<int>(cells.growth_data_unchecked(x, z, FieldLayer::growth_stage), GrowthSummary::kStages - 1);
      ++s.cells[static_cast<std::size_t>(v)][static_cast<std::size_t>(stage)];
      if (CountsForYield(crop)) {
        s.yield_sum += cells.growth_data_unchecked(x, z, FieldLayer::yield);
        ++s.yield_cells;
      }
    }
  return s;
}

}  // namespace game
