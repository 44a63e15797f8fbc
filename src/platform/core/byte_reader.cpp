/*
 * Decodes little-endian values from a byte span by moving one cursor over it. Reads claim their
 * bytes through Need, and the first shortfall sets a flag that makes later reads return zero or
 * empty, so a caller can decode a whole record and test Ok once at the end. Nothing here clears
 * the flag.
 */
#include "platform/core/byte_reader.h"

#include <bit>
#include <cstring>

namespace engine {

// The subtraction cannot wrap because pos_ never passes the size; testing pos_ + n instead could
// overflow for a huge n.
bool ByteReader::Need(std::size_t n) {
  if (failed_ || data_.size() - pos_ < n) {
    failed_ = true;
    return false;
  }
  return true;
}

bool ByteReader::Seek(std::size_t pos) {
  if (failed_ || pos > data_.size()) {
    failed_ = true;
    return false;
  }
  pos_ = pos;
  return true;
}

bool ByteReader::Skip(std::size_t n) {
  if (!Need(n)) return false;
  pos_ += n;
  return true;
}

std::uint8_t ByteReader::ReadU8() {
  if (!Need(1)) return 0;
  return data_[pos_++];
}

std::uint16_t ByteReader::ReadU16() {
  if (!Need(2)) return 0;
  std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

std::uint32_t ByteReader::ReadU32() {
  if (!Need(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
  pos_ += 4;
  return v;
}

std::uint64_t ByteReader::ReadU64() {
  if (!Need(8)) return 0;
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
  pos_ += 8;
  return v;
}

float ByteReader::ReadF32() { return std::bit_cast<float>(ReadU32()); }
double ByteReader::ReadF64() { return std::bit_cast<double>(ReadU64()); }

// The 64-bit sum keeps a fifth byte's excess bits, so a value over 32 bits fails instead of being
// cut. Bytes AC 02 give 44 + (2 << 7) = 300.
std::uint32_t ByteReader::ReadVarU32(int max_bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < max_bytes; ++i) {
    if (!Need(1)) return 0;
    std::uint8_t b = data_[pos_++];
    value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) {
      if (value > 0xFFFFFFFFu) break;
      return static_cast<std::uint32_t>(value);
    }
  }
  failed_ = true;
  return 0;
}

std::span<const std::uint8_t> ByteReader::ReadBytes(std::size_t n) {
  if (!Need(n)) return {};
  auto out = data_.subspan(pos_, n);
  pos_ += n;
  return out;
}

std::string ByteReader::ReadString(std::size_t n) {
  auto bytes = ReadBytes(n);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool ByteReader::CheckCount(std::uint64_t count, std::uint64_t item_size) {
  if (failed_) return false;
  const std::uint64_t left = data_.size() - pos_;
  // Dividing avoids overflow in count * item_size: with 10 bytes left and 4-byte items, 10 / 4 =
  // 2, so a count of 3 fails.
  if (item_size != 0 && count > left / item_size) {
    failed_ = true;
    return false;
  }
  return true;
}

}  // namespace engine
