/*
 * Encodes small images as PNG, decodes the bytes again and compares size, colour type and pixel
 * data with the input. RGBA pixels must come out as colour type 6, and indexed pixels as type 3
 * with their palette. Input the encoder refuses gives empty output and one log line.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/png.h"
#include "support/png_decode.h"

namespace engine {
namespace {

using test_support::Decode;
using test_support::Decoded;

TEST(Png, RgbaImageRoundTrips) {
  std::vector<Color32> pixels;
  for (int i = 0; i < 3 * 2; ++i)
    pixels.emplace_back(static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(255 - i), 7,
                        static_cast<std::uint8_t>(i));
  const Decoded d = Decode(EncodeRgbaPng(3, 2, pixels));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 3);
  EXPECT_EQ(d.height, 2);
  EXPECT_EQ(d.colour_type, 6);
  // Six pixels of 4 bytes make 24, so the decoded rows hold no filter bytes between them.
  ASSERT_EQ(d.rows.size(), 24u);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    EXPECT_EQ(d.rows[i * 4], pixels[i].r);
    EXPECT_EQ(d.rows[i * 4 + 1], pixels[i].g);
    EXPECT_EQ(d.rows[i * 4 + 2], pixels[i].b);
    EXPECT_EQ(d.rows[i * 4 + 3], pixels[i].a);
  }
}

TEST(Png, PaletteImageRoundTrips) {
  const std::vector<std::uint8_t> indices = {0, 1, 1, 0, 2, 2};
  const std::vector<Rgb> palette = {Rgb{0, 0, 0}, Rgb{255, 0, 0}, Rgb{1, 2, 3}};
  const Decoded d = Decode(EncodePalettePng(2, 3, indices, palette));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.colour_type, 3);
  EXPECT_EQ(d.rows, indices);
  EXPECT_EQ(d.palette, (std::vector<std::uint8_t>{0, 0, 0, 255, 0, 0, 1, 2, 3}));
}

TEST(Png, SizesThatDoNotAgreeWriteNothing) {
  log::CaptureSink sink;
  const std::vector<Color32> four(4);
  // A 3 by 2 image needs 6 pixels and gets 4. The next call is refused although zero pixels match
  // its size, and the last one for its empty palette.
  EXPECT_TRUE(EncodeRgbaPng(3, 2, four).empty());
  EXPECT_TRUE(EncodeRgbaPng(0, 0, {}).empty());
  const std::vector<std::uint8_t> indices(4, 0);
  EXPECT_TRUE(EncodePalettePng(2, 2, indices, {}).empty());
  EXPECT_EQ(sink.Lines().size(), 3u);
}

}  // namespace
}  // namespace engine
