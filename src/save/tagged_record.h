#pragma once
// The record layer of tagged save files, shared by the reader, the writer's merge and the tools.
// A file is records back to back:
//   0x7E, tag (LEB128 byte count + UTF-8), int32 length of the rest including the terminator,
//   [0x51 for an array], 0xFF, uint32 type id, value bytes, 0x7B.
// A zero byte where a record should start ends the data, and so does a last record that is cut off
// (an interrupted write): its tag is still found and its value read as far as the bytes go, since the
// terminator is not needed for reading. Everything here treats the bytes as outside input: a record
// start other than 0x7E, a tag or length that cannot be one, or a header that does not fit is
// reported as damage, never read past.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/byte_writer.h"

namespace game {

namespace record_byte {
inline constexpr std::uint8_t kMarker = 0x7E;
inline constexpr std::uint8_t kEnd = 0x00;  // where a record would start: the data ends
inline constexpr std::uint8_t kCollection = 0x51;
inline constexpr std::uint8_t kTypeMark = 0xFF;
inline constexpr std::uint8_t kTerminator = 0x7B;
inline constexpr std::uint8_t kCipher = 0x7F;
inline constexpr std::uint8_t kCipherOld = 0x79;
}  // namespace record_byte

// Type mark, type id and terminator: the least a length can hold.
inline constexpr std::int32_t kMinRecordLength = 6;
// A LEB128 count of a tag or text is at most this long.
inline constexpr int kMaxVarBytes = 5;

struct RecordSpan {
  std::string tag;
  std::size_t begin = 0;  // the marker
  std::size_t body = 0;   // just after the length field
  std::size_t end = 0;    // one past the terminator: body + length; the data's end when cut
  bool cut = false;       // the length runs past the end of the data
};

struct RecordScan {
  std::vector<RecordSpan> records;  // in file order, every one up to the end or the damage
  bool damaged = false;
  std::size_t stop = 0;  // where the scan ended: the end, a zero byte or the damaged record start
  std::string problem;   // what is wrong at `stop` when damaged, or how the last record is cut
  // The last record runs past the end of the data; `stop` is where it starts. Not damage: the data
  // ends there. When its tag was whole it is the last of `records`, marked `cut`.
  bool cut = false;
};

// Walks the record starts of `data`.
RecordScan ScanRecords(std::span<const std::uint8_t> data);

struct RecordHeader {
  bool collection = false;
  std::uint32_t type_id = 0;
  std::size_t value_begin = 0;  // first value byte
  std::size_t value_end = 0;    // the terminator's place: values never run into it
};

// Reads the header bytes of `record`. Nothing on damage, with the reason in `problem`.
std::optional<RecordHeader> ParseHeader(std::span<const std::uint8_t> data, const RecordSpan& record,
                                        std::string* problem);

// Starts a record of `tag` in `out` up to its type id and returns where its length field is;
// FinishRecord adds the terminator and patches the length once the value is written.
std::size_t BeginRecord(engine::ByteWriter& out, std::string_view tag, bool collection, std::uint32_t type_id);
// False when the record grew past what a 32-bit length can say.
bool FinishRecord(engine::ByteWriter& out, std::size_t length_at);

// The old records a commit keeps behind the records written now: every record of `old` whose tag
// `written` does not hold, whole and in the old order. A cut last record is never kept. Nothing when
// `old` is damaged.
// `cut`, when given, is set to where a cut last record started (the bytes dropped from there on).
std::optional<std::vector<std::span<const std::uint8_t>>> KeptRecords(
    std::span<const std::uint8_t> old, const std::function<bool(std::string_view)>& written, std::string* problem,
    std::optional<std::size_t>* cut = nullptr);

}  // namespace game
