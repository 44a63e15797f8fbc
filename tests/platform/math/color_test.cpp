/*
 * Checks the conversion between float colours and byte colours, and the blending of float colours.
 * Going to bytes clamps to 0..1, scales by 255 and rounds to nearest, with NaN becoming 0. Going
 * back to float must lose nothing, so a byte colour survives the round trip.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/math/color.h"
#include "platform/math/color32.h"

namespace engine {
namespace {

TEST(Color32, FromColorClampsAndRoundsHalvesToEven) {
  struct Case {
    float in;
    int out;
  };
  // 0.5 x 255 = 127.5 goes to the even 128; 2.5 / 255 x 255 is 2.5 -> 2 (within float error).
  const Case cases[] = {{0, 0}, {1, 255}, {0.5f, 128}, {-0.2f, 0}, {1.7f, 255}, {0.2f, 51}, {100.0f / 255, 100},
                        {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    const Color32 b(Color(c.in, c.in, c.in, c.in));
    EXPECT_EQ(b.r, c.out) << c.in;
    EXPECT_EQ(b.a, c.out) << c.in;
  }
  const Color32 mixed(Color(1, 0, 0.25f, 0.75f));
  // 0.25 x 255 = 63.75 rounds up to 64, and 0.75 x 255 = 191.25 rounds down to 191.
  EXPECT_EQ(mixed, Color32(255, 0, 64, 191));
}

TEST(Color32, RoundTripsEveryByte) {
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    // Green runs opposite to red and alpha is fixed, so swapped channels would show.
    const Color32 c(b, static_cast<std::uint8_t>(255 - v), b, 7);
    EXPECT_EQ(Color32(c.ToColor()), c) << v;
  }
  EXPECT_EQ(static_cast<Color>(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
}

TEST(Color, LerpClamps) {
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2), Color::White());
  EXPECT_EQ(Color::Lerp(Color::Clear(), Color::White(), -1), Color::Clear());
  // Red goes 0 + 0.5 x 2 = 1, while alpha stays 1 because both ends agree.
  EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color(0.5f, 0, 0, 1), 2), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace engine
