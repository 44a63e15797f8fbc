#pragma once
// Holds a whole save file in memory and decodes records by tag. The first record with a tag wins.
// Every read decodes into a staging value and hands it over only when the whole value was read, so
// a failed read leaves the caller's variable as it was. A record of another kind than asked for is
// logged and still decoded as the kind asked for. Damage (a record start, tag, length, count, rank,
// bound or text length that does not fit the data) is logged and fails the read; it never drives an
// allocation larger than the file. A cut last record (an interrupted write) is not damage: the data
// ends there, a warning names the byte, and its value reads when its bytes are all there.
//
// Loaders ask Lookup, not HasTag: it tells a missing tag (load the default) from a damaged file (the
// tag may be behind the damage; do not take the default for saved state), which HasTag cannot.
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/byte_reader.h"
#include "platform/math/vector2.h"
#include "platform/storage/storage.h"
#include "save/save_grid.h"
#include "save/save_kind.h"
#include "save/saved_transform.h"
#include "save/tagged_record.h"

namespace game {

enum class TagState {
  kMissing,  // not in the file: the file is whole up to its end
  kPresent,  // found, with a readable header; `index` is the record
  kDamaged,  // not found before damage, found with a damaged header, or no file open (logged)
};

struct TagLookup {
  TagState state = TagState::kMissing;
  std::optional<std::size_t> index;  // the first record with the tag, when found (also with a damaged header)
  bool Present() const { return state == TagState::kPresent; }
};

class TaggedFileReader {
 public:
  // Reads save file `name` of the data folder whole. False (logged) when it is missing or unreadable.
  bool Open(std::string_view name);
  bool OpenPath(const std::filesystem::path& path);
  // Reads from bytes already in memory; `label` names them in log lines.
  void OpenBytes(std::span<const std::uint8_t> data, std::string label = "save data");
  void Close();
  bool IsOpen() const { return open_; }

  // True once any lookup met damage or any read failed (a missing tag, a damaged value).
  bool Failed() const { return failed_; }

  // Whether the first record with exactly this tag lies before the end of the readable data, and
  // whether the file is damaged where it is not.
  TagLookup Lookup(std::string_view tag);
  // Lookup(tag) is present, kept for callers that only ask yes or no: a damaged file answers false
  // (logged), like a missing tag.
  bool HasTag(std::string_view tag);

  // Decodes the first record with `tag` into `out`; `out` is unchanged when it fails. A transform is
  // applied part by part onto the value passed in.
  template <class T>
  bool Read(std::string_view tag, T& out) {
    const auto index = Find(tag, true);
    return index && ReadRecord(*index, out);
  }

  // Every record in file order, duplicates included, up to the end or the first damage.
  std::span<const RecordSpan> Records() const { return scan_.records; }
  // Where and why the data stops being readable; nothing for an undamaged file.
  std::optional<std::pair<std::size_t, std::string>> Damage() const;
  // Where the cut last record starts and how it is cut; nothing when the data is not cut.
  std::optional<std::pair<std::size_t, std::string>> Cut() const;
  // The header of record `index`; nothing (logged) when it is damaged.
  std::optional<RecordHeader> Header(std::size_t index);
  std::span<const std::uint8_t> Data() const { return data_; }

  // Decoding of record `index` as one kind (what Read does after the lookup).
  bool ReadRecord(std::size_t index, std::int32_t& out);
  bool ReadRecord(std::size_t index, float& out);
  bool ReadRecord(std::size_t index, bool& out);
  bool ReadRecord(std::size_t index, std::string& out);
  bool ReadRecord(std::size_t index, std::uint16_t& out);
  bool ReadRecord(std::size_t index, engine::Vector2& out);
  bool ReadRecord(std::size_t index, SavedTransform& out);
  bool ReadRecord(std::size_t index, std::vector<std::int32_t>& out);
  bool ReadRecord(std::size_t index, std::vector<float>& out);
  bool ReadRecord(std::size_t index, std::vector<std::string>& out);
  bool ReadRecord(std::size_t index, SaveGrid<std::uint16_t>& out);
  // Enumerations as their stored 32-bit values, for any enumeration type.
  bool ReadEnumRecord(std::size_t index, std::int32_t& out);
  bool ReadEnumGridRecord(std::size_t index, SaveGrid<std::int32_t>& out);
  template <class E>
    requires std::is_enum_v<E>
  bool ReadRecord(std::size_t index, E& out) {
    std::int32_t v = 0;
    if (!ReadEnumRecord(index, v)) return false;
    out = static_cast<E>(v);
    return true;
  }
  template <class E>
    requires std::is_enum_v<E>
  bool ReadRecord(std::size_t index, SaveGrid<E>& out) {
    return ReadGridInto<4>(index, SaveKind::EnumGrid, out,
                           [](std::uint32_t bits) { return static_cast<E>(static_cast<std::int32_t>(bits)); });
  }

  ~TaggedFileReader() { Close(); }

 private:
  // Puts `raw`, elements of N little-endian bytes, into `out`, reusing its storage. Only called once
  // the whole value has been checked, so nothing here fails and `out` is never left half-written.
  template <std::size_t N, class T, class FromBits>
  static void StoreElements(std::span<const std::uint8_t> raw, std::vector<T>& out, FromBits from_bits) {
    const std::size_t n = raw.size() / N;
    if constexpr (std::endian::native == std::endian::little && sizeof(T) == N && std::is_trivially_copyable_v<T>) {
      // assign with a constant becomes one memset; resize would fill element by element.
      if (out.size() != n) out.assign(n, T{});
      if (n != 0) std::memcpy(out.data(), raw.data(), raw.size());
    } else {
      out.resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < N; ++k) bits |= static_cast<std::uint32_t>(raw[N * i + k]) << (8 * k);
        out[i] = from_bits(bits);
      }
    }
  }
  template <std::size_t N, class T, class FromBits>
  bool ReadGridInto(std::size_t index, SaveKind kind, SaveGrid<T>& out, FromBits from_bits) {
    std::span<const std::uint8_t> raw;
    int rows = 0, cols = 0;
    if (!ReadGrid(index, kind, N, raw, rows, cols)) return false;
    out.rows = rows;
    out.cols = cols;
    StoreElements<N>(raw, out.values, from_bits);
    return true;
  }

  void Adopt(engine::storage::FileBytes data, std::string label);
  std::optional<std::size_t> Find(std::string_view tag, bool reading);
  // A reader over the value bytes of record `index`, after checking its header against `kind`.
  std::optional<engine::ByteReader> BeginValue(std::size_t index, SaveKind kind);
  // Logs and fails when `r` ran out of data or met a bad count.
  bool EndValue(std::size_t index, const engine::ByteReader& r, SaveKind kind);
  // Decodes record `index` as `kind` with `decode` (ByteReader& -> T), handing the value to `out`
  // only when it was read whole.
  template <class T, class Decode>
  bool ReadValue(std::size_t index, SaveKind kind, T& out, Decode decode);
  bool ReadFixedArray(std::size_t index, SaveKind kind, std::size_t item_size, std::span<const std::uint8_t>& raw,
                      std::int32_t& count);
  bool ReadGrid(std::size_t index, SaveKind kind, std::size_t item_size, std::span<const std::uint8_t>& raw,
                int& length0, int& length1);
  void ValueDamaged(std::size_t index, std::string_view problem);

  std::string label_;
  engine::storage::FileBytes data_;  // from and back to the buffer pool
  RecordScan scan_;
  std::map<std::string, std::size_t, std::less<>> first_;  // tag -> index of its first record
  bool open_ = false;
  bool failed_ = false;
};

}  // namespace game
