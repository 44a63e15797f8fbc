#include "multiplayer/multiplayer_controller.h"

#include <gtest/gtest.h>

#include <random>

namespace game {
namespace {

// The field data messages carry a crop grid (65,536 bytes) or a layer (131,072 bytes) and the
// receiver caps decompression at exactly that size.
TEST(MultiplayerControllerGzip, FieldPayloadsRoundTripAtTheirCapAndBombsAreRefused) {
  std::mt19937 rng(3);
  for (std::size_t size : {std::size_t{65536}, std::size_t{131072}}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> raw(size);
    for (std::size_t i = 0; i < size; ++i) raw[i] = static_cast<std::uint8_t>(i / 700 + (rng() % 16 == 0));
    auto packed = MultiplayerController::Compress(raw);
    auto back = MultiplayerController::Decompress(packed, size);
    ASSERT_TRUE(back.ok()) << back.message;
    EXPECT_EQ(back.bytes, raw);

    std::vector<std::uint8_t> larger(size * 50, 0);
    auto bomb = MultiplayerController::Decompress(MultiplayerController::Compress(larger), size);
    EXPECT_EQ(bomb.error, engine::gzip::Error::TooLarge);
    EXPECT_TRUE(bomb.bytes.empty());
  }
  EXPECT_EQ(MultiplayerController::Decompress(MultiplayerController::Compress({}), 65536).bytes.size(), 0u);
  EXPECT_EQ(MultiplayerController::Decompress(std::vector<std::uint8_t>{1, 2, 3}, 65536).error,
            engine::gzip::Error::NotGzip);
}

}  // namespace
}  // namespace game
