#pragma once
// Bounds-checked reader over a byte span: every read of outside input (save files, field assets,
// network messages) goes through it. Reads past the end set a sticky failure flag and return
// zero values; counts are checked against the bytes left before the caller allocates anything.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  bool Failed() const { return failed_; }
  bool Ok() const { return !failed_; }
  bool AtEnd() const { return pos_ == data_.size(); }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return failed_ ? 0 : data_.size() - pos_; }
  std::span<const std::uint8_t> Data() const { return data_; }

  // Marks the input damaged; later reads all fail.
  void Fail() { failed_ = true; }
  // Moves to an absolute offset; past the end fails.
  bool Seek(std::size_t pos);
  bool Skip(std::size_t n);

  std::uint8_t ReadU8();
  std::int8_t ReadI8() { return static_cast<std::int8_t>(ReadU8()); }
  bool ReadBool() { return ReadU8() != 0; }
  std::uint16_t ReadU16();
  std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
  std::uint32_t ReadU32();
  std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
  std::uint64_t ReadU64();
  std::int64_t ReadI64() { return static_cast<std::int64_t>(ReadU64()); }
  float ReadF32();
  double ReadF64();

  // Unsigned LEB128 of at most `max_bytes` bytes (5 for a 32-bit count). A longer or
  // overflowing encoding fails.
  std::uint32_t ReadVarU32(int max_bytes = 5);

  // `n` bytes as a view into the input; fails (empty span) when fewer remain.
  std::span<const std::uint8_t> ReadBytes(std::size_t n);
  // A text of `n` bytes.
  std::string ReadString(std::size_t n);

  // True when `count` items of `item_size` bytes each still fit in the input (overflow-safe).
  // Fails the reader when they do not, so a damaged count never drives a huge allocation.
  bool CheckCount(std::uint64_t count, std::uint64_t item_size);

 private:
  bool Need(std::size_t n);

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace engine
