/*
 * Writes and reads a two-dimensional grid as a .NET binary formatter stream that holds one
 * rectangular array of primitives: a header, the array record, the raw elements and a closing
 * byte. Writer and reader must keep the same field order, and both take the element's type code
 * from Element<T>. The reader takes the fields in small groups, tests each group before relying on
 * it, and stops at the first mismatch with one logged reason.
 */
#include "fields/nrbf_grid.h"

#include <string>

#include "platform/core/byte_reader.h"
#include "platform/core/byte_writer.h"
#include "platform/core/log.h"

namespace game {
namespace {

// Record and enumeration values of the subset we read and write.
constexpr std::uint8_t kSerializationHeader = 0x00;
constexpr std::uint8_t kBinaryArray = 0x07;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::uint8_t kRectangular = 0x02;
constexpr std::uint8_t kPrimitive = 0x00;
// The writer uses this id in both the header and the array record; the reader does not insist on
// it.
constexpr std::int32_t kRootId = 1;  // the array is the stream's only object
constexpr std::int32_t kHeaderId = -1;

// Has no general definition, so a grid of another element type fails to compile instead of being
// written under a wrong type code.
template <class T>
struct Element;
template <>
struct Element<std::uint16_t> {
  static constexpr std::uint8_t kType = 0x0E;
  static constexpr std::string_view kName = "UInt16";
};
template <>
struct Element<std::uint8_t> {
  static constexpr std::uint8_t kType = 0x02;
  static constexpr std::string_view kName = "Byte";
};

// Serves the rejection message only, so a name listed here does not mean that the reader accepts
// the type.
std::string_view PrimitiveName(std::uint8_t type) {
  switch (type) {
    case 0x01: return "Boolean";
    case 0x02: return "Byte";
    case 0x03: return "Char";
    case 0x05: return "Decimal";
    case 0x06: return "Double";
    case 0x07: return "Int16";
    case 0x08: return "Int32";
    case 0x09: return "Int64";
    case 0x0A: return "SByte";
    case 0x0B: return "Single";
    case 0x0E: return "UInt16";
    case 0x0F: return "UInt32";
    case 0x10: return "UInt64";
    default: return "unknown";
  }
}

// What a first record other than BinaryArray tells about the file.
std::string_view RecordName(std::uint8_t type) {
  // Each text opens a parenthesis that the caller closes after the code, as in "holds a
  // one-dimensional array (ArraySinglePrimitive 0x0F)".
  switch (type) {
    case 0x0F: return "a one-dimensional array (ArraySinglePrimitive";
    case 0x0C: return "an object of a library class (BinaryLibrary";
    case 0x05: return "an object (ClassWithMembersAndTypes";
    case 0x04: return "an object (SystemClassWithMembersAndTypes";
    default: return "an unexpected record (type";
  }
}

// Rectangular, 0x02, has no case because the reader asks for a name only after ruling that type
// out.
std::string_view ArrayTypeName(std::uint8_t type) {
  switch (type) {
    case 0x00: return "single";
    case 0x01: return "jagged";
    case 0x03: return "single with offset";
    case 0x04: return "jagged with offset";
    case 0x05: return "rectangular with offset";
    default: return "unknown";
  }
}

}  // namespace

template <class T>
std::vector<std::uint8_t> WriteNrbfGrid(const AssetGrid<T>& grid) {
  // The stream carries the lengths but no separate element count, so a values vector of another
  // size would give a stream that the reader rejects.
  assert(grid.values.size() == static_cast<std::size_t>(grid.rows) * grid.cols);
  engine::ByteWriter w;
  // The 37 bytes are 17 of header (one byte and four 32-bit numbers) and 20 of array record; the
  // last 1 is MessageEnd. A 256 × 256 UInt16 grid comes to 37 + 131,072 + 1 = 131,110 bytes.
  w.Reserve(37 + grid.values.size() * sizeof(T) + 1);
  w.WriteU8(kSerializationHeader);
  w.WriteI32(kRootId);
  w.WriteI32(kHeaderId);
  w.WriteI32(1);  // major version
  w.WriteI32(0);  // minor version
  w.WriteU8(kBinaryArray);
  w.WriteI32(kRootId);
  w.WriteU8(kRectangular);
  w.WriteI32(2);  // rank
  w.WriteI32(grid.rows);
  w.WriteI32(grid.cols);
  w.WriteU8(kPrimitive);
  w.WriteU8(Element<T>::kType);
  for (T v : grid.values) {
    if constexpr (sizeof(T) == 2) w.WriteU16(v); else w.WriteU8(v);
  }
  w.WriteU8(kMessageEnd);
  return w.Take();
}

template <class T>
bool ReadNrbfGrid(std::span<const std::uint8_t> bytes, int rows, int cols, std::string_view asset,
                  AssetGrid<T>& out) {
  // Returns false so that a failed check can log and leave in one statement.
  auto reject = [&](std::string_view why) {
    engine::log::Error("Field asset \"{}\" rejected: {}", asset, why);
    return false;
  };
  engine::ByteReader r(bytes);

  const std::uint8_t header = r.ReadU8();
  const std::int32_t root_id = r.ReadI32();
  const std::int32_t header_id = r.ReadI32();
  const std::int32_t major = r.ReadI32();
  const std::int32_t minor = r.ReadI32();
  // One test covers all five reads above, and it comes before their values are judged, so a short
  // file is reported as truncated and not as a wrong version.
  if (r.Failed()) return reject(fmt::format("truncated header ({} bytes)", bytes.size()));
  if (header != kSerializationHeader)
    return reject(fmt::format("first byte 0x{:02X} is not a serialization header", header));
  if (major != 1 || minor != 0) return reject(fmt::format("format version {}.{}, expected 1.0", major, minor));
  if (header_id != kHeaderId) return reject(fmt::format("header id {}, expected -1", header_id));

  const std::uint8_t record = r.ReadU8();
  if (r.Failed()) return reject("truncated before the array record");
  if (record != kBinaryArray)
    return reject(fmt::format("holds {} 0x{:02X}), not a two-dimensional array (0x07)", RecordName(record), record));
  const std::int32_t object_id = r.ReadI32();
  const std::uint8_t array_type = r.ReadU8();
  const std::int32_t rank = r.ReadI32();
  if (r.Failed()) return reject("truncated array record");
  // Any positive id will do as long as the header's root id names the same one.
  if (object_id <= 0) return reject(fmt::format("array object id {} is not positive", object_id));
  if (root_id != object_id) return reject(fmt::format("root id {} does not name the array (id {})", root_id, object_id));
  if (array_type != kRectangular)
    return reject(fmt::format("array is {} (type 0x{:02X}), expected rectangular (0x02)", ArrayTypeName(array_type),
                              array_type));
  if (rank != 2) return reject(fmt::format("array rank {}, expected 2", rank));
  const std::int32_t len0 = r.ReadI32();
  const std::int32_t len1 = r.ReadI32();
  const std::uint8_t item_kind = r.ReadU8();
  const std::uint8_t primitive = r.ReadU8();
  if (r.Failed()) return reject("truncated array record");
  // The file's lengths must equal the caller's before anything is allocated, so a damaged length
  // cannot decide how much memory is taken.
  if (len0 != rows || len1 != cols)
    return reject(fmt::format("array is {} x {}, expected {} x {}", len0, len1, rows, cols));
  if (item_kind != kPrimitive) return reject(fmt::format("items of kind 0x{:02X}, expected primitive (0x00)", item_kind));
  if (primitive != Element<T>::kType)
    return reject(fmt::format("elements are {} (0x{:02X}), expected {} (0x{:02X})", PrimitiveName(primitive), primitive,
                              Element<T>::kName, Element<T>::kType));

  // Both factors are widened first, so the product is formed in 64 bits and not in int.
  const std::uint64_t count = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
  // Noted before the check, so the message gives the bytes that were left when the data began.
  const std::size_t left = r.Remaining();
  if (!r.CheckCount(count, sizeof(T)))
    return reject(fmt::format("truncated data: {} elements need {} bytes, {} left", count, count * sizeof(T), left));
  AssetGrid<T> staging;
  staging.rows = rows;
  staging.cols = cols;
  staging.values.resize(count);
  const auto data = r.ReadBytes(count * sizeof(T));
  for (std::size_t k = 0; k < count; ++k) {
    // Two-byte elements are put together low byte first, whatever the host's byte order: 0x2C 0x01
    // becomes 0x012C, or 300.
    if constexpr (sizeof(T) == 2)
      staging.values[k] = static_cast<std::uint16_t>(data[2 * k] | (data[2 * k + 1] << 8));
    else
      staging.values[k] = data[k];
  }
  // The closing byte and the end test below catch a file with more data than its lengths declare,
  // which the count check lets through.
  const std::uint8_t end = r.ReadU8();
  if (r.Failed()) return reject("MessageEnd missing after the data");
  if (end != kMessageEnd) return reject(fmt::format("byte 0x{:02X} after the data, expected MessageEnd (0x0B)", end));
  if (!r.AtEnd()) return reject(fmt::format("trailing data after MessageEnd ({} bytes)", r.Remaining()));

  // Reached only once the whole stream has passed, so a rejected file leaves the caller's grid as
  // it was.
  out = std::move(staging);
  return true;
}

// The template bodies live in this source file, so other sources can link only to the
// instantiations listed here. A further element type needs an Element specialization and its own
// pair of lines, and the copy loops handle elements of one or two bytes only.
template std::vector<std::uint8_t> WriteNrbfGrid(const AssetGrid<std::uint16_t>&);
template std::vector<std::uint8_t> WriteNrbfGrid(const AssetGrid<std::uint8_t>&);
template bool ReadNrbfGrid(std::span<const std::uint8_t>, int, int, std::string_view, AssetGrid<std::uint16_t>&);
template bool ReadNrbfGrid(std::span<const std::uint8_t>, int, int, std::string_view, AssetGrid<std::uint8_t>&);

}  // namespace game
