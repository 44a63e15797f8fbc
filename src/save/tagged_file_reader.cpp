/*
 * Loads a save file into one pooled buffer, indexes its records by tag and decodes single values
 * on demand. Opening ends in Adopt, which scans the records and builds the index but decodes no
 * value. A read goes from Find to a record index, from BeginValue to a byte reader fenced to that
 * record, then through a decoder to a check that the reader did not run short. Record indices and
 * raw spans hold only until the next open or Close. The failure flag stays up until Close, so a
 * caller can do many reads and ask once at the end.
 */
#include "save/tagged_file_reader.h"

#include <bit>
#include <limits>

#include "platform/core/log.h"
#include "platform/storage/storage.h"
#include "save/buffer_pool.h"
#include "save/save_folder.h"
#include "save/save_writer.h"

namespace game {
namespace {

// A text: LEB128 byte count, then the bytes. Fails `r` when either does not fit.
std::string ReadText(engine::ByteReader& r) {
  const std::uint32_t size = r.ReadVarU32(kMaxVarBytes);
  return r.ReadString(size);
}

}  // namespace

bool TaggedFileReader::Open(std::string_view name) {
  Close();
  auto path = SaveFilePath(name);
  if (!path) {
    // Set after Close, which clears the flag, so Failed() still reports an opening that got no
    // path.
    failed_ = true;
    return false;
  }
  return OpenPath(*path);
}

// True means only that the bytes were loaded. A file with damaged records opens too, and the
// damage shows in Damage() and in later lookups.
bool TaggedFileReader::OpenPath(const std::filesystem::path& path) {
  WaitForPendingWrite(path);  // a file being saved is read as saved
  Close();
  auto bytes = buffer_pool::Take<engine::storage::FileBytes>();
  if (!engine::storage::ReadFileInto(path, bytes)) {
    buffer_pool::Give(std::move(bytes));
    engine::log::Error("Cannot open save file {}: it does not exist or cannot be read", path.string());
    failed_ = true;
    return false;
  }
  Adopt(std::move(bytes), path.string());
  return true;
}

// The bytes are copied, so the caller's memory may go away afterwards. `data` must not be this
// reader's own Data(), because Close hands that buffer to the pool before the copy is made.
void TaggedFileReader::OpenBytes(std::span<const std::uint8_t> data, std::string label) {
  Close();
  auto bytes = buffer_pool::Take<engine::storage::FileBytes>();
  bytes.assign(data.begin(), data.end());
  Adopt(std::move(bytes), std::move(label));
}

void TaggedFileReader::Adopt(engine::storage::FileBytes data, std::string label) {
  label_ = std::move(label);
  data_ = std::move(data);
  scan_ = ScanRecords(data_);
  // try_emplace leaves an existing entry alone, which is what makes the first record win: tags A,
  // B, A give A -> 0 and B -> 1. It also means the map must be empty here, so each caller runs
  // Close first.
  for (std::size_t i = 0; i < scan_.records.size(); ++i) first_.try_emplace(scan_.records[i].tag, i);
  open_ = true;
  if (scan_.cut)
    engine::log::Warning("{}: the last record, at byte {}, is cut off ({}); the data ends there", label_, scan_.stop,
                         scan_.problem);
}

// Also run by the destructor and before each opening, so it has to work on a reader that holds
// nothing. The index goes with the buffer, since its positions mean nothing for other data.
void TaggedFileReader::Close() {
  label_.clear();
  buffer_pool::Give(std::move(data_));
  data_ = {};
  scan_ = RecordScan();
  first_.clear();
  open_ = false;
  failed_ = false;
}

// The position and reason are shared with Cut(); the flag tells which of the two they describe.
std::optional<std::pair<std::size_t, std::string>> TaggedFileReader::Damage() const {
  if (!scan_.damaged) return std::nullopt;
  return std::pair{scan_.stop, scan_.problem};
}

std::optional<std::pair<std::size_t, std::string>> TaggedFileReader::Cut() const {
  if (!scan_.cut) return std::nullopt;
  return std::pair{scan_.stop, scan_.problem};
}

// `reading` decides whether an absent tag is an error. Read passes true and gets it logged and
// flagged; Lookup and HasTag pass false, so an optional value can be absent quietly. A closed
// reader fails either way.
std::optional<std::size_t> TaggedFileReader::Find(std::string_view tag, bool reading) {
  if (!open_) {
    engine::log::Error("Cannot look up \"{}\": the save file reader is not open", tag);
    failed_ = true;
    return std::nullopt;
  }
  // The index is asked before the damage flag, so records ahead of the damage stay readable.
  if (auto it = first_.find(tag); it != first_.end()) return it->second;
  if (scan_.damaged) {
    engine::log::Error("{} does not hold readable save data ({} at byte {})", label_, scan_.problem, scan_.stop);
    failed_ = true;
  } else if (reading) {
    engine::log::Error("{}: the data \"{}\" does not exist", label_, tag);
    failed_ = true;
  }
  return std::nullopt;
}

TagLookup TaggedFileReader::Lookup(std::string_view tag) {
  const auto index = Find(tag, false);
  if (index) return {Header(*index) ? TagState::kPresent : TagState::kDamaged, *index};
  // Find has already logged a closed reader or damage. Only an open file scanned without damage
  // can prove a tag missing.
  return {scan_.damaged || !open_ ? TagState::kDamaged : TagState::kMissing, std::nullopt};
}

bool TaggedFileReader::HasTag(std::string_view tag) { return Find(tag, false).has_value(); }

// Indexes the records unchecked, so `index` must have been through the range check in Header.
void TaggedFileReader::ValueDamaged(std::size_t index, std::string_view problem) {
  const auto& rec = scan_.records[index];
  engine::log::Error("{}: record \"{}\" at byte {} is damaged ({})", label_, rec.tag, rec.begin, problem);
  failed_ = true;
}

// Parses afresh at each call, so a damaged header is logged and flagged each time it is met. An
// index past the records gives nothing, without a log line or the flag.
std::optional<RecordHeader> TaggedFileReader::Header(std::size_t index) {
  if (index >= scan_.records.size()) return std::nullopt;
  std::string problem;
  auto header = ParseHeader(data_, scan_.records[index], &problem);
  if (!header) ValueDamaged(index, problem);
  return header;
}

std::optional<engine::ByteReader> TaggedFileReader::BeginValue(std::size_t index, SaveKind kind) {
  const auto header = Header(index);
  if (!header) return std::nullopt;
  const SaveKindInfo& want = InfoOf(kind);
  // A mismatch neither sets failed_ nor stops the read. A float record holding 1.0 that is read as
  // an integer gives 1065353216, the same four bytes seen as a number.
  if (header->collection != want.collection || header->type_id != want.type_id) {
    const auto found = KindFromHeader(header->collection, header->type_id);
    engine::log::Error("{}: record \"{}\" holds {} but is read as {}", label_, scan_.records[index].tag,
                       found ? InfoOf(*found).name : fmt::format("type id {:08X}", header->type_id), want.name);
  }
  // The view is cut at the end of the value but still starts at the first byte of the file, so
  // value_begin can be used as it is. A decoder that wants more fails here instead of running into
  // the next record.
  engine::ByteReader r{std::span<const std::uint8_t>(data_).first(header->value_end)};
  r.Seek(header->value_begin);
  return r;
}

// Decoders do not test each read; the reader's state is asked once, here. Bytes left over in the
// record are not reported.
bool TaggedFileReader::EndValue(std::size_t index, const engine::ByteReader& r, SaveKind kind) {
  if (r.Ok()) return true;
  ValueDamaged(index, fmt::format("its {} value runs past the record", InfoOf(kind).name));
  return false;
}

template <class T, class Decode>
bool TaggedFileReader::ReadValue(std::size_t index, SaveKind kind, T& out, Decode decode) {
  auto r = BeginValue(index, kind);
  if (!r) return false;
  T v = decode(*r);
  if (!EndValue(index, *r, kind)) return false;
  out = std::move(v);
  return true;
}

bool TaggedFileReader::ReadRecord(std::size_t index, std::int32_t& out) {
  return ReadValue(index, SaveKind::Int32, out, [](engine::ByteReader& r) { return r.ReadI32(); });
}

bool TaggedFileReader::ReadRecord(std::size_t index, float& out) {
  return ReadValue(index, SaveKind::Float, out, [](engine::ByteReader& r) { return r.ReadF32(); });
}

// Any byte other than 0 counts as true.
bool TaggedFileReader::ReadRecord(std::size_t index, bool& out) {
  return ReadValue(index, SaveKind::Bool, out, [](engine::ByteReader& r) { return r.ReadU8() != 0; });
}

bool TaggedFileReader::ReadRecord(std::size_t index, std::string& out) {
  return ReadValue(index, SaveKind::Text, out, ReadText);
}

bool TaggedFileReader::ReadRecord(std::size_t index, std::uint16_t& out) {
  return ReadValue(index, SaveKind::UInt16, out, [](engine::ByteReader& r) { return r.ReadU16(); });
}

// The stored number is not checked against the enumeration, so a caller that casts it must allow
// for values without a name.
bool TaggedFileReader::ReadEnumRecord(std::size_t index, std::int32_t& out) {
  return ReadValue(index, SaveKind::Enum, out, [](engine::ByteReader& r) { return r.ReadI32(); });
}

bool TaggedFileReader::ReadRecord(std::size_t index, engine::Vector2& out) {
  return ReadValue(index, SaveKind::Vector2, out, [](engine::ByteReader& r) {
    engine::Vector2 v;
    v.x = r.ReadF32();
    v.y = r.ReadF32();
    return v;
  });
}

bool TaggedFileReader::ReadRecord(std::size_t index, SavedTransform& out) {
  // Starts from the caller's value because a record may hold fewer parts: a count of 2 replaces
  // position and rotation and leaves scale and tag as passed in.
  return ReadValue(index, SaveKind::Transform, out, [&out](engine::ByteReader& r) {
    SavedTransform v = out;
    const int parts = r.ReadU8();
    // Parts in their fixed order; a count past four stops after the fourth.
    if (parts >= 1) v.local_position = {r.ReadF32(), r.ReadF32(), r.ReadF32()};
    // Items in braces are evaluated from left to right, so the floats are taken in stored order.
    // Arguments in parentheses would not guarantee that.
    if (parts >= 2) v.local_rotation = {r.ReadF32(), r.ReadF32(), r.ReadF32(), r.ReadF32()};
    if (parts >= 3) v.local_scale = {r.ReadF32(), r.ReadF32(), r.ReadF32()};
    if (parts >= 4) v.tag = ReadText(r);
    return v;
  });
}

bool TaggedFileReader::ReadFixedArray(std::size_t index, SaveKind kind, std::size_t item_size,
                                      std::span<const std::uint8_t>& raw, std::int32_t& count) {
  auto r = BeginValue(index, kind);
  if (!r) return false;
  const std::int32_t n = r->ReadI32();
  // Has to come before the cast below, which would turn -1 into 2^64 - 1.
  if (r->Ok() && n < 0) {
    ValueDamaged(index, fmt::format("negative element count {}", n));
    return false;
  }
  // The count must fit the bytes left before anything is taken: 3 elements of 4 bytes need 12.
  // `raw` then points into data_.
  if (r->CheckCount(static_cast<std::uint64_t>(n), item_size)) raw = r->ReadBytes(static_cast<std::size_t>(n) * item_size);
  if (!r->Ok()) {
    ValueDamaged(index, fmt::format("{} elements run past the record", n));
    return false;
  }
  count = n;
  return true;
}

bool TaggedFileReader::ReadGrid(std::size_t index, SaveKind kind, std::size_t item_size,
                                std::span<const std::uint8_t>& raw, int& length0, int& length1) {
  auto r = BeginValue(index, kind);
  if (!r) return false;
  const std::int32_t rank = r->ReadI32();
  // Another rank is logged but not refused; the next two numbers are still taken as the upper
  // bounds.
  if (r->Ok() && rank != 2) {
    engine::log::Error("{}: record \"{}\" holds an array of rank {}, read as a grid", label_,
                       scan_.records[index].tag, rank);
  }
  const std::int32_t upper0 = r->ReadI32();
  const std::int32_t upper1 = r->ReadI32();
  if (!r->Ok()) return EndValue(index, *r, kind);
  // An upper bound of -1 is an empty dimension; the largest one would make a length past 32 bits.
  constexpr std::int32_t kMaxUpper = std::numeric_limits<std::int32_t>::max() - 1;
  if (upper0 < -1 || upper1 < -1 || upper0 > kMaxUpper || upper1 > kMaxUpper) {
    ValueDamaged(index, fmt::format("upper bounds {} and {} are out of range", upper0, upper1));
    return false;
  }
  // Worked out in 64 bits: bounds 2 and 3 give 3 x 4 = 12 cells, a bound of -1 gives 0, and the
  // largest allowed pair stays below 2^62.
  const std::uint64_t count = static_cast<std::uint64_t>(upper0 + 1LL) * static_cast<std::uint64_t>(upper1 + 1LL);
  if (r->CheckCount(count, item_size)) raw = r->ReadBytes(static_cast<std::size_t>(count) * item_size);
  if (!r->Ok()) {
    ValueDamaged(index, fmt::format("a grid of {} by {} runs past the record", upper0 + 1LL, upper1 + 1LL));
    return false;
  }
  length0 = upper0 + 1;
  length1 = upper1 + 1;
  return true;
}

bool TaggedFileReader::ReadRecord(std::size_t index, std::vector<std::int32_t>& out) {
  std::span<const std::uint8_t> raw;
  std::int32_t n = 0;
  if (!ReadFixedArray(index, SaveKind::Int32Array, 4, raw, n)) return false;
  // Reached only after the length check. The lambda runs only where the bytes cannot be copied as
  // they are, such as on a big-endian machine.
  StoreElements<4>(raw, out, [](std::uint32_t bits) { return static_cast<std::int32_t>(bits); });
  return true;
}

bool TaggedFileReader::ReadRecord(std::size_t index, std::vector<float>& out) {
  std::span<const std::uint8_t> raw;
  std::int32_t n = 0;
  if (!ReadFixedArray(index, SaveKind::FloatArray, 4, raw, n)) return false;
  StoreElements<4>(raw, out, [](std::uint32_t bits) { return std::bit_cast<float>(bits); });
  return true;
}

bool TaggedFileReader::ReadRecord(std::size_t index, std::vector<std::string>& out) {
  auto r = BeginValue(index, SaveKind::TextArray);
  if (!r) return false;
  const std::int32_t n = r->ReadI32();
  if (r->Ok() && n < 0) {
    ValueDamaged(index, fmt::format("negative element count {}", n));
    return false;
  }
  // Each text takes at least its one-byte count.
  std::vector<std::string> v;
  if (r->CheckCount(static_cast<std::uint64_t>(n), 1)) {
    v.reserve(static_cast<std::size_t>(n));
    // Stops at the first text that does not fit; the partly filled `v` is then dropped by the
    // EndValue check.
    for (std::int32_t i = 0; i < n && r->Ok(); ++i) v.push_back(ReadText(*r));
  }
  if (!EndValue(index, *r, SaveKind::TextArray)) return false;
  out = std::move(v);
  return true;
}

bool TaggedFileReader::ReadRecord(std::size_t index, SaveGrid<std::uint16_t>& out) {
  return ReadGridInto<2>(index, SaveKind::UInt16Grid, out,
                         [](std::uint32_t bits) { return static_cast<std::uint16_t>(bits); });
}

bool TaggedFileReader::ReadEnumGridRecord(std::size_t index, SaveGrid<std::int32_t>& out) {
  return ReadGridInto<4>(index, SaveKind::EnumGrid, out, [](std::uint32_t bits) { return static_cast<std::int32_t>(bits); });
}

}  // namespace game
