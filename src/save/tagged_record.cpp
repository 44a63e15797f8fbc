/*
 * Splits save bytes into records and builds new ones. ScanRecords finds record bounds from
 * markers, tags and lengths alone; ParseHeader later opens one record's body, so a record with an
 * unknown header can still be copied whole. The offsets in a RecordSpan count from the start of
 * the scanned buffer, so ParseHeader needs that same buffer. KeptRecords returns views into the
 * old bytes, which must outlive them.
 */
#include "save/tagged_record.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "platform/core/byte_reader.h"

namespace game {

namespace {

// Whether the LEB128 count at `pos` is cut off by the end of the data rather than malformed: every
// byte left carries the continuation bit and fewer than the longest encoding remain.
bool VarCutOff(std::span<const std::uint8_t> data, std::size_t pos) {
  // The min keeps the subtraction from wrapping. With nothing left the loop is skipped and the
  // result is true: a marker as the last byte is a cut record.
  const std::size_t left = data.size() - std::min(pos, data.size());
  if (left >= static_cast<std::size_t>(kMaxVarBytes)) return false;
  for (std::size_t i = pos; i < data.size(); ++i)
    if ((data[i] & 0x80) == 0) return false;
  return true;
}

}  // namespace

RecordScan ScanRecords(std::span<const std::uint8_t> data) {
  RecordScan scan;
  std::size_t pos = 0;
  // Both helpers report pos, which moves only past whole records, so stop is the start of the
  // failing record and the records before it are still returned.
  auto damage = [&](std::string problem) {
    scan.damaged = true;
    scan.stop = pos;
    scan.problem = std::move(problem);
    return scan;
  };
  auto cut = [&](std::string problem) {
    scan.cut = true;
    scan.stop = pos;
    scan.problem = std::move(problem);
    return scan;
  };
  while (pos < data.size()) {
    const std::uint8_t first = data[pos];
    if (first == record_byte::kEnd) break;
    if (first != record_byte::kMarker) return damage(fmt::format("record start holds 0x{:02X}, not 0x7E", first));
    engine::ByteReader r(data);
    r.Seek(pos + 1);
    const std::uint32_t tag_size = r.ReadVarU32(kMaxVarBytes);
    // After the marker, a lone 0x85 at the end of the data is cut off, while five bytes of 0xFF
    // are damage.
    if (r.Failed()) {
      if (VarCutOff(data, pos + 1)) return cut("its tag length is cut off");
      return damage("tag length is longer than 5 bytes or past 32 bits");
    }
    const auto tag = r.ReadBytes(tag_size);
    if (r.Failed()) return cut(fmt::format("its tag of {} bytes is cut off", tag_size));
    const std::int32_t length = r.ReadI32();
    if (r.Failed()) return cut("its length field is cut off");
    // This also turns away negative lengths, so the unsigned casts below keep the value.
    if (length < kMinRecordLength) return damage(fmt::format("record length {} is too small", length));
    RecordSpan rec;
    rec.tag.assign(reinterpret_cast<const char*>(tag.data()), tag.size());
    rec.begin = pos;
    rec.body = r.Position();
    // Comparing with the bytes left avoids adding an unchecked length to an offset.
    if (static_cast<std::uint64_t>(length) > r.Remaining()) {
      rec.cut = true;
      rec.end = data.size();
      scan.records.push_back(std::move(rec));
      return cut(fmt::format("its length {} runs past the end ({} bytes left)", length, r.Remaining()));
    }
    // A float under the tag "Hour" at offset 0 has its body at 1 + 1 + 4 + 4 = 10 and length 1 + 4
    // + 4 + 1 = 10, so it ends at 20.
    rec.end = rec.body + static_cast<std::size_t>(length);
    pos = rec.end;
    scan.records.push_back(std::move(rec));
  }
  scan.stop = pos;
  return scan;
}

std::optional<RecordHeader> ParseHeader(std::span<const std::uint8_t> data, const RecordSpan& record,
                                        std::string* problem) {
  RecordHeader header;
  // The view stops at the record's end, so a bad header cannot read into the next record; each
  // pass takes one byte, so the loop ends.
  engine::ByteReader r(data.first(record.end));
  r.Seek(record.body);
  while (true) {
    const std::uint8_t b = r.ReadU8();
    if (r.Failed()) {
      *problem = "header runs past the record";
      return std::nullopt;
    }
    if (b == record_byte::kTerminator) continue;
    if (b == record_byte::kCollection) {
      header.collection = true;
      continue;
    }
    if (b == record_byte::kCipher || b == record_byte::kCipherOld) {
      *problem = "enciphered records are not supported";
      return std::nullopt;
    }
    if (b != record_byte::kTypeMark) {
      *problem = fmt::format("header byte 0x{:02X} is not a mark of this format", b);
      return std::nullopt;
    }
    header.type_id = r.ReadU32();
    // The last byte of a whole record is the terminator's place; a cut record has none.
    header.value_end = record.cut ? record.end : record.end - 1;
    // Equality is an empty value: at the minimum length of 6 the position is body + 5, just where
    // the terminator stands. A collection mark in such a record pushes it one too far.
    if (r.Failed() || r.Position() > header.value_end) {
      *problem = "header runs past the record";
      return std::nullopt;
    }
    header.value_begin = r.Position();
    return header;
  }
}

std::size_t BeginRecord(engine::ByteWriter& out, std::string_view tag, bool collection, std::uint32_t type_id) {
  out.WriteU8(record_byte::kMarker);
  out.WriteVarU32(static_cast<std::uint32_t>(tag.size()));
  out.WriteString(tag);
  // An offset, not a pointer, so it still holds after the buffer grows.
  const std::size_t length_at = out.Size();
  out.WriteU32(0);  // patched by FinishRecord
  if (collection) out.WriteU8(record_byte::kCollection);
  out.WriteU8(record_byte::kTypeMark);
  out.WriteU32(type_id);
  return length_at;
}

bool FinishRecord(engine::ByteWriter& out, std::size_t length_at) {
  out.WriteU8(record_byte::kTerminator);
  const std::size_t length = out.Size() - (length_at + 4);
  // On false the terminator is already appended and the length is still 0, which a scan would call
  // damage, so the caller must not store the buffer.
  if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
  out.PatchU32(length_at, static_cast<std::uint32_t>(length));
  return true;
}

std::optional<std::vector<std::span<const std::uint8_t>>> KeptRecords(
    std::span<const std::uint8_t> old, const std::function<bool(std::string_view)>& written, std::string* problem,
    std::optional<std::size_t>* cut) {
  const RecordScan scan = ScanRecords(old);
  // Past the damage no record start is known, so a merge would lose data; the whole merge is
  // refused instead.
  if (scan.damaged) {
    *problem = fmt::format("{} at byte {}", scan.problem, scan.stop);
    return std::nullopt;
  }
  // A cut still gives a result, so a filled problem alone does not mean failure.
  if (scan.cut) {
    *problem = scan.problem;
    if (cut) *cut = scan.stop;
  }
  std::vector<std::span<const std::uint8_t>> kept;
  for (const auto& rec : scan.records)
    if (!rec.cut && !written(rec.tag)) kept.push_back(old.subspan(rec.begin, rec.end - rec.begin));
  return kept;
}

}  // namespace game
