#pragma once
// Little-endian writer into a growing byte buffer; the counterpart of ByteReader.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class ByteWriter {
 public:
  ByteWriter() = default;
  // Writes into `buffer` from its start, keeping its capacity.
  explicit ByteWriter(std::vector<std::uint8_t> buffer) : bytes_(std::move(buffer)) { bytes_.clear(); }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }
  std::size_t Size() const { return bytes_.size(); }
  std::size_t Capacity() const { return bytes_.capacity(); }
  void Reserve(std::size_t n) { bytes_.reserve(n); }
  // Appends `n` bytes for the caller to fill in place; the pointer is valid until the next write.
  std::uint8_t* Extend(std::size_t n) {
    bytes_.resize(bytes_.size() + n);
    return bytes_.data() + bytes_.size() - n;
  }

  void WriteU8(std::uint8_t v) { bytes_.push_back(v); }
  void WriteI8(std::int8_t v) { WriteU8(static_cast<std::uint8_t>(v)); }
  void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
  void WriteU16(std::uint16_t v);
  void WriteI16(std::int16_t v) { WriteU16(static_cast<std::uint16_t>(v)); }
  void WriteU32(std::uint32_t v);
  void WriteI32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }
  void WriteU64(std::uint64_t v);
  void WriteI64(std::int64_t v) { WriteU64(static_cast<std::uint64_t>(v)); }
  void WriteF32(float v);
  void WriteF64(double v);
  // Unsigned LEB128: 7 bits a byte, low group first.
  void WriteVarU32(std::uint32_t v);
  void WriteBytes(std::span<const std::uint8_t> bytes);
  void WriteString(std::string_view text);
  // Overwrites 4 bytes at `offset` (for a length patched in after the body is written).
  void PatchU32(std::size_t offset, std::uint32_t v);

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
