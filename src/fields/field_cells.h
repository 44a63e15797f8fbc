#pragma once
// The cells of one field tile: nine 16-bit layers per cell (`growth_data`), the crop standing on
// each cell (`foliage_type`), the per-cell "changed since last sent" marks (`mark_mp_sync_arr`)
// and the tile-wide flag that some mark may be set (`mark_mp_sync`). Indexed [x cell, z cell];
// one fixed block per grid, allocated once.
//
// Sharing between threads. The main thread (field actions, marker, wheels, snow plow, received
// field data, loading, the field-data send) and the tile's workers (the growth pass writes; the
// texture and foliage passes read) share these grids in place:
//   - Every value is a std::atomic accessed with relaxed ordering, so a reader on any thread never
//     sees a torn value and there is no data race. A reader may see a cell part-way through an
//     update (its crop already changed, its stage not yet); the readers draw or send again on
//     their next pass, so that is accepted.
//   - Every writer holds the tile's edit lock while it reads and changes cells, so two writers
//     never lose each other's change. Main-thread operations hold it for one call; the growth
//     pass takes it for one x row of 256 cells at a time and releases it between rows, so a
//     main-thread field action waits at most for one row, never for a whole pass.
//   - The writing members take the held lock as a witness (checked in debug builds).
// Hand-offs of whole results between threads (a finished texture, a foliage list) use the
// owning component's own completion flag, not these grids.
#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "fields/field_types.h"

namespace game {

class FieldCells {
 public:
  static constexpr int kSide = kTileCells;
  static constexpr int kLayers = kFieldLayers;
  static constexpr std::size_t kCellCount = static_cast<std::size_t>(kSide) * kSide;
  // Strides of a cell index (x outer, z inner) and of a layer value index (layers innermost).
  static constexpr std::size_t kCellXStride = kSide;
  static constexpr std::size_t kCellZStride = 1;
  static constexpr std::size_t kValueCellStride = kLayers;
  static constexpr std::size_t kValueCount = kCellCount * kLayers;

  using EditLock = std::unique_lock<std::mutex>;

  FieldCells();
  FieldCells(const FieldCells&) = delete;
  FieldCells& operator=(const FieldCells&) = delete;

  static constexpr bool IsValid(int x, int z) { return x >= 0 && x < kSide && z >= 0 && z < kSide; }
  static constexpr std::size_t CellIndex(int x, int z) {
    return static_cast<std::size_t>(x) * kCellXStride + static_cast<std::size_t>(z) * kCellZStride;
  }
  static constexpr std::size_t ValueIndex(int x, int z, FieldLayer layer) {
    return CellIndex(x, z) * kValueCellStride + static_cast<std::size_t>(layer);
  }

  // Taken by every writer around its change (see above).
  [[nodiscard]] EditLock LockForEdit() const { return EditLock(edit_mutex_); }

  // Checked reads for positions from outside: 0, `none` and false off the grid.
  std::uint16_t growth_data(int x, int z, FieldLayer layer) const {
    return IsValid(x, z) ? growth_data_unchecked(x, z, layer) : 0;
  }
  CropType foliage_type(int x, int z) const { return IsValid(x, z) ? foliage_type_unchecked(x, z) : CropType::none; }
  bool mark_mp_sync_arr(int x, int z) const { return IsValid(x, z) && marks_[CellIndex(x, z)].load(kRelaxed) != 0; }
  bool mark_mp_sync() const { return any_mark_.load(kRelaxed); }

  // Unchecked reads for loops over the fixed bounds.
  std::uint16_t growth_data_unchecked(int x, int z, FieldLayer layer) const {
    return layers_[ValueIndex(x, z, layer)].load(kRelaxed);
  }
  CropType foliage_type_unchecked(int x, int z) const {
    return static_cast<CropType>(crops_[CellIndex(x, z)].load(kRelaxed));
  }

  // Writes, under the edit lock. The checked forms ignore a cell off the grid.
  void SetGrowthData(const EditLock& lock, int x, int z, FieldLayer layer, std::uint16_t value) {
    if (IsValid(x, z)) SetGrowthDataUnchecked(lock, x, z, layer, value);
  }
  void SetFoliageType(const EditLock& lock, int x, int z, CropType crop) {
    if (IsValid(x, z)) SetFoliageTypeUnchecked(lock, x, z, crop);
  }
  // Marks the cell as changed for the other players.
  void MarkMpSync(const EditLock& lock, int x, int z) {
    if (IsValid(x, z)) MarkMpSyncUnchecked(lock, x, z);
  }
  void SetGrowthDataUnchecked(const EditLock& lock, int x, int z, FieldLayer layer, std::uint16_t value) {
    CheckLock(lock);
    layers_[ValueIndex(x, z, layer)].store(value, kRelaxed);
  }
  void SetFoliageTypeUnchecked(const EditLock& lock, int x, int z, CropType crop) {
    CheckLock(lock);
    crops_[CellIndex(x, z)].store(static_cast<std::int32_t>(crop), kRelaxed);
  }
  void MarkMpSyncUnchecked(const EditLock& lock, int x, int z) {
    CheckLock(lock);
    marks_[CellIndex(x, z)].store(1, kRelaxed);
    any_mark_.store(true, kRelaxed);
  }

  // Whole-grid copies in, [x * 256 + z] order; the caller has checked the sizes and values.
  void CopyLayerIn(const EditLock& lock, FieldLayer layer, std::span<const std::uint16_t> values);
  void CopyCropsIn(const EditLock& lock, std::span<const std::int32_t> values);

  // Counts of cells by crop, indexed by CropType value.
  std::array<int, kCropTypeCount> CropCounts() const;

  // Every crop is a known CropType, every stage at most 4 and percentage at most 1001, and a set
  // mark implies mark_mp_sync. On failure `why` names the first bad cell.
  bool validate(std::string* why = nullptr) const;

 private:
  static constexpr std::memory_order kRelaxed = std::memory_order_relaxed;
  // Inline: every cell write of a pass checks it, and it compiles to nothing in release builds.
  void CheckLock(const EditLock& lock) const {
    assert(lock.owns_lock() && lock.mutex() == &edit_mutex_ && "cell writes need this tile's edit lock");
    (void)lock;
  }

  std::unique_ptr<std::atomic<std::uint16_t>[]> layers_;
  std::unique_ptr<std::atomic<std::int32_t>[]> crops_;
  std::unique_ptr<std::atomic<std::uint8_t>[]> marks_;
  std::atomic<bool> any_mark_{false};
  mutable std::mutex edit_mutex_;
};

}  // namespace game
