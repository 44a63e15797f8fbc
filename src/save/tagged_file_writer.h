#pragma once
// Collects records for one save file in memory; Commit merges them with the file's old records
// (records of tags written now replace every old record of that tag, the rest stay behind the new
// ones) and replaces the file atomically, so a failed save leaves the old file whole. Nothing touches
// the file before Commit; a writer closed without it leaves the file as it was. During a save
// (SaveWriter::Current) Commit hands the merged bytes to the save's background writer instead of
// storing them itself.
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/byte_writer.h"
#include "platform/math/vector2.h"
#include "save/save_grid.h"
#include "save/saved_transform.h"
#include "save/type_id.h"

namespace game {

class TaggedFileWriter {
 public:
  TaggedFileWriter() = default;
  ~TaggedFileWriter() { Close(); }
  TaggedFileWriter(const TaggedFileWriter&) = delete;
  TaggedFileWriter& operator=(const TaggedFileWriter&) = delete;

  // Starts an empty writer for save file `name` in the data folder. False for a bad name.
  bool Open(std::string_view name);
  // The same for a file anywhere (tools).
  void OpenPath(std::filesystem::path path);
  bool IsOpen() const { return open_; }

  void Write(std::string_view tag, std::int32_t value);
  void Write(std::string_view tag, float value);
  void Write(std::string_view tag, bool value);
  void Write(std::string_view tag, std::string_view text);
  void Write(std::string_view tag, const char* text) { Write(tag, std::string_view(text)); }
  void Write(std::string_view tag, std::uint16_t value);
  void Write(std::string_view tag, engine::Vector2 value);
  // Always the four parts: position, rotation, scale and scene tag.
  void Write(std::string_view tag, const SavedTransform& value);
  void Write(std::string_view tag, std::span<const std::int32_t> values);
  void Write(std::string_view tag, std::span<const float> values);
  void Write(std::string_view tag, std::span<const std::string> values);
  void Write(std::string_view tag, const SaveGrid<std::uint16_t>& grid);
  // Every enumeration is stored as its 32-bit value under one type id.
  void WriteEnum(std::string_view tag, std::int32_t value);
  template <class E>
    requires std::is_enum_v<E>
  void Write(std::string_view tag, E value) {
    WriteEnum(tag, static_cast<std::int32_t>(value));
  }
  template <class E>
    requires std::is_enum_v<E>
  void Write(std::string_view tag, const SaveGrid<E>& grid) {
    const auto length_at = BeginGrid(tag, type_id::kEnum, grid.rows, grid.cols, grid.values.size());
    if (!length_at) return;
    WriteElements<4>(grid.values, [](E v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(v)); });
    Finish(*length_at);
  }

  // Merges and stores the records. False (logged, file unchanged) when the writer is not open, a
  // write before it failed, the old file is damaged or cannot be read, or storing fails.
  bool Commit();
  // Ends the writer; what was not committed is dropped.
  void Close();

  // The records written so far, in order (what Commit puts in front of the old records).
  std::span<const std::uint8_t> Records() const { return out_.Bytes(); }

 private:
  // Little-endian element bytes as one block, straight into the record: appending a byte at a time
  // is most of a field file's cost.
  template <std::size_t N, class Range, class ToBits>
  void WriteElements(const Range& values, ToBits to_bits) {
    using Value = std::ranges::range_value_t<Range>;
    const std::size_t size = std::size(values) * N;
    Grow(size);
    std::uint8_t* p = out_.Extend(size);
    if constexpr (std::endian::native == std::endian::little && sizeof(Value) == N &&
                  std::is_trivially_copyable_v<Value>) {
      if (size != 0) std::memcpy(p, std::data(values), size);
    } else {
      for (const auto& v : values) {
        const auto bits = to_bits(v);
        for (std::size_t k = 0; k < N; ++k) *p++ = static_cast<std::uint8_t>(bits >> (8 * k));
      }
    }
  }
  // Room for `more` bytes, growing the buffer geometrically.
  void Grow(std::size_t more);
  std::optional<std::size_t> Begin(std::string_view tag, bool collection, std::uint32_t type_id);
  std::optional<std::size_t> BeginGrid(std::string_view tag, std::uint32_t type_id, int length0, int length1,
                                       std::size_t value_count);
  void Finish(std::size_t length_at);
  void WriteText(std::string_view text);
  void Fail(std::string_view tag, std::string_view why);
  // Whether the new records followed by `kept` (spans of `old`) are `old` byte for byte.
  bool SameAsOld(std::span<const std::uint8_t> old, std::span<const std::span<const std::uint8_t>> kept) const;

  std::filesystem::path path_;
  engine::ByteWriter out_;  // its buffer comes from and goes back to the buffer pool
  std::set<std::string, std::less<>> written_;
  bool open_ = false;
  bool failed_ = false;
};

}  // namespace game
