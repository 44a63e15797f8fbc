/*
 * Collects tagged records in memory and merges them over the existing save file in one step. Each
 * write starts a record through Begin or BeginGrid, appends the value and closes it with Finish;
 * the disk is left alone until Commit. The tags in `written_` let Commit carry over the old
 * records that were not written anew. A failed write sets a flag that lasts until Close and makes
 * Commit refuse, so an incomplete set of records never replaces the old file. Opening again drops
 * whatever was not committed.
 */
#include "save/tagged_file_writer.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/core/log.h"
#include "platform/storage/storage.h"
#include "save/buffer_pool.h"
#include "save/save_folder.h"
#include "save/save_writer.h"
#include "save/tagged_record.h"

namespace game {
namespace {
// 2147483647, the largest count a signed 32-bit field can hold. Sizes are compared with it before
// they are narrowed.
constexpr auto kMaxSize = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}  // namespace

bool TaggedFileWriter::Open(std::string_view name) {
  Close();
  auto path = SaveFilePath(name);
  // The writer stays closed, so later writes fail and Commit returns false without touching a
  // file.
  if (!path) return false;
  OpenPath(std::move(*path));
  return true;
}

// The path comes by value because Close clears path_. The file itself is not looked at until
// Commit.
void TaggedFileWriter::OpenPath(std::filesystem::path path) {
  Close();
  path_ = std::move(path);
  out_ = engine::ByteWriter(buffer_pool::Take<std::vector<std::uint8_t>>());
  open_ = true;
}

void TaggedFileWriter::Grow(std::size_t more) {
  const std::size_t needed = out_.Size() + more + 1;  // and the terminator
  if (needed <= out_.Capacity()) return;
  // At least doubling keeps many small appends from reallocating each time. With 90 of 100 bytes
  // used, 20 more need 111 and reserve 200; 300 more need 391 and reserve exactly that.
  out_.Reserve(std::max(needed, 2 * out_.Capacity()));
}

// Clearing the tags matters as much as dropping the bytes: a leftover tag would make the next
// Commit remove that record from the old file with nothing in its place.
void TaggedFileWriter::Close() {
  buffer_pool::Give(out_.Take());
  out_ = engine::ByteWriter();
  written_.clear();
  path_.clear();
  open_ = false;
  failed_ = false;
}

void TaggedFileWriter::Fail(std::string_view tag, std::string_view why) {
  if (open_) engine::log::Error("Cannot write \"{}\" to {}: {}", tag, path_.string(), why);
  else engine::log::Error("Cannot write \"{}\": the save file writer is not open", tag);
  failed_ = true;
}

// Returns the position that Finish needs, or nothing when no record was started; the caller must
// then append nothing.
std::optional<std::size_t> TaggedFileWriter::Begin(std::string_view tag, bool collection, std::uint32_t type_id) {
  if (!open_) {
    Fail(tag, "not open");
    return std::nullopt;
  }
  if (tag.size() > kMaxSize) {
    // Only the first 32 bytes go to the log, as the tag is at least 2 GiB long here.
    Fail(tag.substr(0, 32), "tag too long");
    return std::nullopt;
  }
  written_.emplace(tag);
  return BeginRecord(out_, tag, collection, type_id);
}

std::optional<std::size_t> TaggedFileWriter::BeginGrid(std::string_view tag, std::uint32_t type_id, int length0,
                                                       int length1, std::size_t value_count) {
  // Checked before Begin, so a refused grid leaves no half-written record in the buffer.
  if (length0 < 0 || length1 < 0 ||
      value_count != static_cast<std::size_t>(length0) * static_cast<std::size_t>(length1)) {
    Fail(tag, fmt::format("a grid of {} by {} holds {} values", length0, length1, value_count));
    return std::nullopt;
  }
  auto length_at = Begin(tag, true, type_id);
  if (!length_at) return std::nullopt;
  out_.WriteI32(2);  // rank
  // A grid of 3 by 4 stores rank 2 and then 2 and 3; an empty dimension stores -1. ReadGrid adds
  // the one back.
  out_.WriteI32(length0 - 1);  // upper bounds, not lengths
  out_.WriteI32(length1 - 1);
  return length_at;
}

// The tag is not known here, so the log line shows an empty one. The oversized record stays in the
// buffer, but the flag keeps Commit from storing it.
void TaggedFileWriter::Finish(std::size_t length_at) {
  if (!FinishRecord(out_, length_at)) Fail("", "a record is larger than 2 GiB");
}

// The cast loses nothing because callers compare the size with kMaxSize first.
void TaggedFileWriter::WriteText(std::string_view text) {
  out_.WriteVarU32(static_cast<std::uint32_t>(text.size()));
  out_.WriteString(text);
}

// When Begin returns nothing it has already logged and flagged the failure, so the write simply
// ends. The other overloads rely on the same.
void TaggedFileWriter::Write(std::string_view tag, std::int32_t value) {
  if (auto at = Begin(tag, false, type_id::kInt32)) {
    out_.WriteI32(value);
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, float value) {
  if (auto at = Begin(tag, false, type_id::kSingle)) {
    out_.WriteF32(value);
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, bool value) {
  if (auto at = Begin(tag, false, type_id::kBoolean)) {
    out_.WriteBool(value);
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, std::string_view text) {
  if (text.size() > kMaxSize) return Fail(tag, "text too long");
  if (auto at = Begin(tag, false, type_id::kString)) {
    WriteText(text);
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, std::uint16_t value) {
  if (auto at = Begin(tag, false, type_id::kUInt16)) {
    out_.WriteU16(value);
    Finish(*at);
  }
}

void TaggedFileWriter::WriteEnum(std::string_view tag, std::int32_t value) {
  if (auto at = Begin(tag, false, type_id::kEnum)) {
    out_.WriteI32(value);
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, engine::Vector2 value) {
  if (auto at = Begin(tag, false, type_id::kVector2)) {
    out_.WriteF32(value.x);
    out_.WriteF32(value.y);
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, const SavedTransform& value) {
  if (value.tag.size() > kMaxSize) return Fail(tag, "scene tag too long");
  if (auto at = Begin(tag, false, type_id::kTransform)) {
    // Count and order must match the reader's SavedTransform decoder. With a tag of 5 bytes the
    // value takes 1 + 40 + 1 + 5 = 47 bytes: part count, ten floats, text length and text.
    out_.WriteU8(4);  // parts
    for (float f : {value.local_position.x, value.local_position.y, value.local_position.z, value.local_rotation.x,
                    value.local_rotation.y, value.local_rotation.z, value.local_rotation.w, value.local_scale.x,
                    value.local_scale.y, value.local_scale.z})
      out_.WriteF32(f);
    WriteText(value.tag);
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, std::span<const std::int32_t> values) {
  if (values.size() > kMaxSize) return Fail(tag, "array too long");
  // The type id is the one a single integer uses; the collection flag is what marks an array.
  if (auto at = Begin(tag, true, type_id::kInt32)) {
    out_.WriteI32(static_cast<std::int32_t>(values.size()));
    WriteElements<4>(values, [](std::int32_t v) { return static_cast<std::uint32_t>(v); });
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, std::span<const float> values) {
  if (values.size() > kMaxSize) return Fail(tag, "array too long");
  if (auto at = Begin(tag, true, type_id::kSingle)) {
    out_.WriteI32(static_cast<std::int32_t>(values.size()));
    WriteElements<4>(values, [](float v) { return std::bit_cast<std::uint32_t>(v); });
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, std::span<const std::string> values) {
  if (values.size() > kMaxSize) return Fail(tag, "array too long");
  // All texts are checked before the record starts, since stopping halfway would leave it
  // unfinished in the buffer.
  for (const auto& text : values)
    if (text.size() > kMaxSize) return Fail(tag, "text too long");
  if (auto at = Begin(tag, true, type_id::kString)) {
    out_.WriteI32(static_cast<std::int32_t>(values.size()));
    for (const auto& text : values) WriteText(text);
    Finish(*at);
  }
}

void TaggedFileWriter::Write(std::string_view tag, const SaveGrid<std::uint16_t>& grid) {
  const auto at = BeginGrid(tag, type_id::kUInt16, grid.rows, grid.cols, grid.values.size());
  if (!at) return;
  WriteElements<2>(grid.values, [](std::uint16_t v) { return v; });
  Finish(*at);
}

bool TaggedFileWriter::SameAsOld(std::span<const std::uint8_t> old,
                                 std::span<const std::span<const std::uint8_t>> kept) const {
  const auto fresh = out_.Bytes();
  std::size_t size = fresh.size();
  for (const auto& rec : kept) size += rec.size();
  // The equal sizes also keep the comparison below inside `old`. An empty old file never counts as
  // the same, so a first commit without records still creates the file.
  if (size != old.size() || old.empty()) return false;
  if (!std::equal(fresh.begin(), fresh.end(), old.begin())) return false;
  // The kept records are spans of `old`: equal when they follow the new records without a gap.
  const std::uint8_t* at = old.data() + fresh.size();
  for (const auto& rec : kept) {
    // Order counts as well as content: if a kept record sits before the new ones in the old file,
    // the file is written again with the new ones in front.
    if (rec.data() != at) return false;
    at += rec.size();
  }
  return true;
}

bool TaggedFileWriter::Commit() {
  if (!open_) {
    engine::log::Error("Cannot commit a save file writer that is not open");
    return false;
  }
  // One failed write blocks the whole save, and the file on disk stays as it was.
  if (failed_) {
    engine::log::Error("{} not saved: a write before the commit failed", path_.string());
    return false;
  }
  // Read into a pooled buffer: the old file is as large as the new one, and read at every commit.
  auto old = buffer_pool::Take<engine::storage::FileBytes>();
  // Returns the buffer on every way out. The kept records are spans into `old`, so it must not go
  // back to the pool earlier.
  struct GiveBack {
    engine::storage::FileBytes& buffer;
    ~GiveBack() { buffer_pool::Give(std::move(buffer)); }
  } give_back{old};
  // Merged over the file as last saved, also when that save is still being written.
  WaitForPendingWrite(path_);
  std::error_code ec;
  if (std::filesystem::exists(path_, ec)) {
    if (!engine::storage::ReadFileInto(path_, old)) {
      // Writing anyway would lose the old records that this save does not replace, so it gives up
      // instead.
      engine::log::Error("{} not saved: the old file cannot be read", path_.string());
      return false;
    }
  } else {
    // A file that does not exist is merged as an empty one.
    old.clear();
  }
  std::string problem;
  std::optional<std::size_t> cut;
  // Leaves out the old records whose tags were written anew. An old file with A, B, C and a new B
  // becomes B, A, C.
  const auto kept = KeptRecords(
      old, [this](std::string_view tag) { return written_.find(tag) != written_.end(); }, &problem, &cut);
  if (!kept) {
    engine::log::Error("{} not saved: it does not hold readable save data ({})", path_.string(), problem);
    return false;
  }
  if (cut)
    engine::log::Warning("{}: the cut-off last record at byte {} is dropped ({}); the records before it are kept",
                         path_.string(), *cut, problem);
  if (SameAsOld(old, *kept)) return true;  // the file holds this already: no write, no disk sync
  if (SaveWriter* writer = SaveWriter::Current()) {
    // A save in progress: the bytes go to its background writer, which stores them as below.
    std::vector<std::uint8_t> bytes = out_.Take();
    // Adds up the final size first, so the appends below need one allocation at most.
    std::size_t size = bytes.size();
    for (const auto& rec : *kept) size += rec.size();
    bytes.reserve(size);
    for (const auto& rec : *kept) bytes.insert(bytes.end(), rec.begin(), rec.end());
    writer->Write(path_, path_.filename().string(), std::move(bytes));
    // True means handed over, not yet stored. Take has emptied the buffer, so open the writer
    // again before the next save.
    return true;
  }
  // The new records, then the kept old ones, into a temporary file renamed over the old one.
  engine::storage::AtomicFile file(path_);
  bool ok = file.Write(out_.Bytes());
  // After the first failure nothing more is written and the file's own Commit is not called, so
  // the old file is not replaced.
  for (const auto& rec : *kept) ok = ok && file.Write(rec);
  return ok && file.Commit();
}

}  // namespace game
