#pragma once
// What a tile's crops have come to: its cells by crop and growth stage, and the mean yield of its
// crop cells (corn, soybeans, wheat, barley and hay standing). For the console and the state; the
// cells are read without the edit lock, so a summary taken while a pass runs mixes before and after.
#include <array>

#include "fields/field_cells.h"

namespace game {

struct GrowthSummary {
  static constexpr int kStages = 5;  // 0 to 4
  std::array<std::array<int, kStages>, kCropTypeCount> cells{};  // [crop][stage]; a stage above 4 counts as 4
  long long yield_sum = 0;
  int yield_cells = 0;

  // 0 when no crop stands.
  double mean_yield() const { return yield_cells > 0 ? static_cast<double>(yield_sum) / yield_cells : 0.0; }
};

// Whether a cell with this crop counts towards the mean yield.
bool CountsForYield(CropType crop);

GrowthSummary SummarizeGrowth(const FieldCells& cells);

}  // namespace game
