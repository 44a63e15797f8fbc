/*
 * Checks that SummarizeGrowth counts cells by crop and stage and averages the yield over crop
 * cells only.
 */
#include "fields/growth_summary.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using L = FieldLayer;

TEST(GrowthSummaryTest, CellsByCropAndStageAndTheMeanYieldOfCropCells) {
  FieldCells cells;  // all bare ground, stage 0
  {
    // Each setter takes the edit lock, whose block ends before the summary reads the cells.
    const auto lock = cells.LockForEdit();
    const auto put = [&](int x, CropType crop, std::uint16_t stage, std::uint16_t yield) {
      cells.SetFoliageType(lock, x, 0, crop);
      cells.SetGrowthData(lock, x, 0, L::growth_stage, stage);
      cells.SetGrowthData(lock, x, 0, L::yield, yield);
    };
    put(0, CropType::corn, 4, 100);
    put(1, CropType::corn, 2, 80);
    put(2, CropType::wheat, 1, 30);
    put(3, CropType::hay, 2, 110);
    put(4, CropType::grass, 2, 0);        // no yield of its own
    put(5, CropType::harvested, 0, 100);  // stubble keeps an old yield
    put(6, CropType::barley, 9, 0);       // a stage past 4 counts as 4
  }
  const GrowthSummary s = SummarizeGrowth(cells);
  const auto at = [&](CropType c, int stage) { return s.cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(stage)]; };
  EXPECT_EQ(at(CropType::corn, 4), 1);
  EXPECT_EQ(at(CropType::corn, 2), 1);
  EXPECT_EQ(at(CropType::wheat, 1), 1);
  EXPECT_EQ(at(CropType::barley, 4), 1);
  // A tile has 256 x 256 = 65536 cells, seven of them set above.
  EXPECT_EQ(at(CropType::none, 0), 65536 - 7);
  EXPECT_EQ(s.yield_cells, 5);
  // Barley's 0 counts, while grass and stubble are left out: 320 / 5 = 64, where adding the
  // stubble cell would give 70.
  EXPECT_DOUBLE_EQ(s.mean_yield(), (100 + 80 + 30 + 110 + 0) / 5.0);
  // With no yield cells the mean is 0, not a division by zero.
  EXPECT_EQ(SummarizeGrowth(FieldCells()).mean_yield(), 0.0);
}

}  // namespace
}  // namespace game
