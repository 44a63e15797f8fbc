/*
 * Allocates a tile's grids and does the whole-grid work on them: bulk copies in, a tally by crop
 * and a consistency check. The copies need the edit lock and set no marks. The tally and the check
 * take no lock, so beside a running writer they can mix old and new cells.
 */
#include "fields/field_cells.h"

#include <cassert>
#include <fmt/format.h>

namespace game {

static_assert(std::atomic<std::uint16_t>::is_always_lock_free && std::atomic<std::int32_t>::is_always_lock_free &&
              std::atomic<std::uint8_t>::is_always_lock_free);

// make_unique<T[]> value-initialises: every value starts at 0 (crop `none`, no marks).
FieldCells::FieldCells()
    : layers_(std::make_unique<std::atomic<std::uint16_t>[]>(kValueCount)),
      crops_(std::make_unique<std::atomic<std::int32_t>[]>(kCellCount)),
      marks_(std::make_unique<std::atomic<std::uint8_t>[]>(kCellCount)) {}

// The source holds one value per cell but the grid interleaves nine layers, so cell [1, 0] goes
// from values[256] to slot 2304 plus the layer.
void FieldCells::CopyLayerIn(const EditLock& lock, FieldLayer layer, std::span<const std::uint16_t> values) {
  CheckLock(lock);
  assert(values.size() == kCellCount);
  for (int x = 0; x < kSide; ++x)
    for (int z = 0; z < kSide; ++z) layers_[ValueIndex(x, z, layer)].store(values[CellIndex(x, z)], kRelaxed);
}

void FieldCells::CopyCropsIn(const EditLock& lock, std::span<const std::int32_t> values) {
  CheckLock(lock);
  assert(values.size() == kCellCount);
  for (std::size_t i = 0; i < kCellCount; ++i) crops_[i].store(values[i], kRelaxed);
}

std::array<int, kCropTypeCount> FieldCells::CropCounts() const {
  std::array<int, kCropTypeCount> counts{};
  for (std::size_t i = 0; i < kCellCount; ++i) {
    const std::int32_t v = crops_[i].load(kRelaxed);
    // Unknown values are skipped, which also keeps the index inside the array.
    if (IsKnownCropValue(v)) ++counts[static_cast<std::size_t>(v)];
  }
  return counts;
}

bool FieldCells::validate(std::string* why) const {
  const auto fail = [&](int x, int z, std::string_view what, long long value) {
    if (why) *why = fmt::format("cell [{}, {}]: {} {}", x, z, what, value);
    return false;
  };
  // Read once before the scan, so a first mark set by a writer meanwhile would be reported as a
  // failure.
  const bool any = any_mark_.load(kRelaxed);
  for (int x = 0; x < kSide; ++x)
    for (int z = 0; z < kSide; ++z) {
      const std::int32_t crop = crops_[CellIndex(x, z)].load(kRelaxed);
      if (!IsKnownCropValue(crop)) return fail(x, z, "unknown crop", crop);
      const auto stage = growth_data_unchecked(x, z, FieldLayer::growth_stage);
      if (stage > 4) return fail(x, z, "growth_stage", stage);
      const auto pct = growth_data_unchecked(x, z, FieldLayer::growth_percentage);
      if (pct > 1001) return fail(x, z, "growth_percentage", pct);
      if (!any && marks_[CellIndex(x, z)].load(kRelaxed)) return fail(x, z, "marked without mark_mp_sync", 1);
    }
  return true;
}

}  // namespace game
