#include "multiplayer/multiplayer_controller.h"

namespace game {

std::vector<std::uint8_t> MultiplayerController::Compress(std::span<const std::uint8_t> raw) {
  return engine::gzip::Compress(raw, engine::gzip::kDefaultLevel);
}

engine::gzip::Result MultiplayerController::Decompress(std::span<const std::uint8_t> gzip, std::size_t max_size) {
  return engine::gzip::Decompress(gzip, max_size);
}

}  // namespace game
