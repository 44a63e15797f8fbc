#pragma once
// In-memory gzip (RFC 1952) of byte buffers. Decompression takes an output cap from the caller:
// what arrives from a peer must not be able to make this device allocate without bound.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::gzip {

inline constexpr int kDefaultLevel = 6;

enum class Error : std::uint8_t {
  None,
  NotGzip,    // no gzip header
  Corrupt,    // bad deflate data or a trailer that does not match (CRC, length)
  Truncated,  // the stream ends before its trailer
  TooLarge,   // it would inflate past the caller's cap
};

struct Result {
  std::vector<std::uint8_t> bytes;
  Error error = Error::None;
  std::string message;  // empty on success

  bool ok() const { return error == Error::None; }
};

// One gzip member holding `raw`, at `level` (0..9).
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> raw, int level = kDefaultLevel);

// The bytes of every member of `stream`, in order. Output of more than `max_output` bytes is
// refused (TooLarge) before it is allocated; so is anything but a whole, valid gzip stream.
Result Decompress(std::span<const std::uint8_t> stream, std::size_t max_output);

}  // namespace engine::gzip
