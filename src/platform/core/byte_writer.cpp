/*
 * Appends values to one byte vector, lowest byte first on any host because shifts pick the bytes;
 * floats go through the integer writers as their bit patterns.
 */
#include "platform/core/byte_writer.h"

#include <bit>

namespace engine {

void ByteWriter::WriteU16(std::uint16_t v) {
  bytes_.push_back(static_cast<std::uint8_t>(v));
  bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::WriteU32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::WriteU64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::WriteF32(float v) { WriteU32(std::bit_cast<std::uint32_t>(v)); }
void ByteWriter::WriteF64(double v) { WriteU64(std::bit_cast<std::uint64_t>(v)); }

void ByteWriter::WriteVarU32(std::uint32_t v) {
  // The high bit marks that more bytes follow: 300 becomes AC (44 with the high bit set), then 02.
  while (v >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(v));
}

void ByteWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::WriteString(std::string_view text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ByteWriter::PatchU32(std::size_t offset, std::uint32_t v) {
  // at() throws when the four bytes do not already exist, so a patch never grows the buffer.
  for (int i = 0; i < 4; ++i) bytes_.at(offset + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace engine
