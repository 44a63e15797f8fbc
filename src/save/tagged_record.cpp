#include "save/tagged_record.h"

#include <fmt/format.h>

#include <limits>

#include "platform/core/byte_reader.h"

namespace game {

RecordScan ScanRecords(std::span<const std::uint8_t> data) {
  RecordScan scan;
  std::size_t pos = 0;
  auto damage = [&](std::string problem) {
    scan.damaged = true;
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
    if (r.Failed()) return damage("tag length is cut off or longer than 5 bytes");
    const auto tag = r.ReadBytes(tag_size);
    if (r.Failed()) return damage(fmt::format("tag of {} bytes runs past the end", tag_size));
    const std::int32_t length = r.ReadI32();
    if (r.Failed()) return damage("length field is cut off");
    if (length < kMinRecordLength) return damage(fmt::format("record length {} is too small", length));
    if (static_cast<std::uint64_t>(length) > r.Remaining())
      return damage(fmt::format("record length {} runs past the end ({} bytes left)", length, r.Remaining()));
    RecordSpan rec;
    rec.tag.assign(reinterpret_cast<const char*>(tag.data()), tag.size());
    rec.begin = pos;
    rec.body = r.Position();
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
    // The last byte of the record is the terminator's place.
    if (r.Failed() || r.Position() >= record.end) {
      *problem = "header runs past the record";
      return std::nullopt;
    }
    header.value_begin = r.Position();
    header.value_end = record.end - 1;
    return header;
  }
}

std::size_t BeginRecord(engine::ByteWriter& out, std::string_view tag, bool collection, std::uint32_t type_id) {
  out.WriteU8(record_byte::kMarker);
  out.WriteVarU32(static_cast<std::uint32_t>(tag.size()));
  out.WriteString(tag);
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
  if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
  out.PatchU32(length_at, static_cast<std::uint32_t>(length));
  return true;
}

std::optional<std::vector<std::span<const std::uint8_t>>> KeptRecords(
    std::span<const std::uint8_t> old, const std::function<bool(std::string_view)>& written, std::string* problem) {
  const RecordScan scan = ScanRecords(old);
  if (scan.damaged) {
    *problem = fmt::format("{} at byte {}", scan.problem, scan.stop);
    return std::nullopt;
  }
  std::vector<std::span<const std::uint8_t>> kept;
  for (const auto& rec : scan.records)
    if (!written(rec.tag)) kept.push_back(old.subspan(rec.begin, rec.end - rec.begin));
  return kept;
}

}  // namespace game
