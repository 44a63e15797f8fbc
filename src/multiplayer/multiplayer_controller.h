#pragma once
// The room and broadcast controller. For now only its gzip helpers, which the field data messages
// use; it has no room flow and no broadcasts yet.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/net/gzip.h"

namespace game {

class MultiplayerController {
 public:
  // The gzip stream of `raw`, at the default level (6).
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> raw);
  // The bytes of a gzip stream. A stream that is not gzip, is damaged, or would inflate past
  // `max_size` bytes is refused: the result carries the error and no bytes.
  static engine::gzip::Result Decompress(std::span<const std::uint8_t> gzip, std::size_t max_size);
};

}  // namespace game
