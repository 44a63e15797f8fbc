// The cell grids shared between the main thread and a tile's workers: a pass that writes row by
// row under the edit lock, a reader without locks, and main-thread field actions at the same time.
#include "fields/field_cells.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "field_fixture.h"

namespace game::test {
namespace {

using L = FieldLayer;

TEST(FieldCellsTest, ConcurrentWritersLoseNothingAndReadersSeeWholeValues) {
  FieldFixture f;
  FieldCells& cells = f.tile->cells;
  constexpr int kPasses = 40;
  std::atomic<bool> pass_done{false};

  // Like the growth pass: every cell, one row at a time under the lock.
  std::thread pass([&] {
    for (int p = 0; p < kPasses; ++p)
      for (int x = 0; x < FieldCells::kSide; ++x) {
        const auto lock = cells.LockForEdit();
        for (int z = 0; z < FieldCells::kSide; ++z) {
          cells.SetGrowthDataUnchecked(lock, x, z, L::moisture,
                                       static_cast<std::uint16_t>(cells.growth_data_unchecked(x, z, L::moisture) + 1));
          cells.SetGrowthDataUnchecked(lock, x, z, L::growth_time,
                                       static_cast<std::uint16_t>(cells.growth_data_unchecked(x, z, L::growth_time) + 1));
        }
      }
    pass_done.store(true, std::memory_order_release);
  });
  // Like the texture pass: reads without a lock.
  std::atomic<long> bad_reads{0};
  std::thread reader([&] {
    while (!pass_done.load(std::memory_order_acquire))
      for (int x = 0; x < FieldCells::kSide; x += 3)
        for (int z = 0; z < FieldCells::kSide; ++z) {
          const auto m = cells.growth_data_unchecked(x, z, L::moisture);
          if (m < 40 || m > 40 + kPasses) bad_reads.fetch_add(1);
          if (!IsKnownCropValue(static_cast<std::int32_t>(cells.foliage_type_unchecked(x, z)))) bad_reads.fetch_add(1);
        }
  });

  // The main thread: real field actions on x >= 128, and read-modify-writes of the growth time
  // on x < 128, all while the pass runs.
  std::vector<int> hits(128, 0);
  for (int i = 0; !pass_done.load(std::memory_order_acquire) || i < 200; ++i) {
    f.tile->FieldAction(FieldActionType::plant, CropType::corn, f.Box(130, 10, 142, 12));
    f.tile->FieldAction(FieldActionType::cultivate, CropType::none, f.Box(130, 10, 142, 12));
    const int x = i % 128;
    const auto lock = cells.LockForEdit();
    cells.SetGrowthData(lock, x, 7, L::growth_time, static_cast<std::uint16_t>(cells.growth_data(x, 7, L::growth_time) + 1));
    ++hits[x];
    if (i > 1'000'000) break;
  }
  pass.join();
  reader.join();

  EXPECT_EQ(bad_reads.load(), 0);
  for (int x = 0; x < FieldCells::kSide; ++x)
    for (int z = 0; z < FieldCells::kSide; ++z) ASSERT_EQ(cells.growth_data(x, z, L::moisture), 40 + kPasses) << x << "," << z;
  for (int x = 0; x < 128; ++x) EXPECT_EQ(cells.growth_data(x, 7, L::growth_time), kPasses + hits[x]) << x;
  EXPECT_TRUE(cells.validate());
}

TEST(FieldCellsTest, CheckedAccessorsIgnoreCellsOffTheGrid) {
  FieldCells cells;
  const auto lock = cells.LockForEdit();
  for (const auto& [x, z] : {std::pair{-1, 0}, {0, -1}, {256, 0}, {0, 256}}) {
    cells.SetGrowthData(lock, x, z, L::yield, 7);
    cells.SetFoliageType(lock, x, z, CropType::corn);
    cells.MarkMpSync(lock, x, z);
    EXPECT_EQ(cells.growth_data(x, z, L::yield), 0);
    EXPECT_EQ(cells.foliage_type(x, z), CropType::none);
  }
  EXPECT_FALSE(cells.mark_mp_sync());
  EXPECT_EQ(cells.CropCounts()[0], 65536);
}

}  // namespace
}  // namespace game::test
