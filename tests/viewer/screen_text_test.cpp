#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "viewer/screen_text.h"

namespace game {
namespace {

// The glyph pixels the rectangles cover, as (column, row) in glyph pixels from the text's corner.
std::set<std::pair<int, int>> Covered(const std::vector<engine::ScreenRect>& rects, float x0, float y0, float scale) {
  std::set<std::pair<int, int>> pixels;
  for (const engine::ScreenRect& r : rects)
    for (int px = 0; px < static_cast<int>(r.width / scale + 0.5f); ++px)
      pixels.insert({static_cast<int>((r.x - x0) / scale + 0.5f) + px, static_cast<int>((r.y - y0) / scale + 0.5f)});
  return pixels;
}

std::set<std::pair<int, int>> GlyphPixels(char c, int column, int line) {
  std::set<std::pair<int, int>> pixels;
  const std::uint8_t* rows = GlyphRows(c);
  for (int r = 0; r < kGlyphHeight; ++r)
    for (int b = 0; b < kGlyphWidth; ++b)
      if (rows[r] & (0x10 >> b)) pixels.insert({column * kGlyphAdvance + b, line * kLineAdvance + r});
  return pixels;
}

TEST(ScreenText, RectanglesCoverExactlyTheGlyphsPixels) {
  struct Case {
    std::string text;
    std::vector<std::pair<char, std::pair<int, int>>> glyphs;  // glyph at (column, line)
    float width, height;                                       // in glyph pixels
  };
  const Case cases[] = {
      {"A", {{'A', {0, 0}}}, 5, 7},
      {"a1", {{'A', {0, 0}}, {'1', {1, 0}}}, 11, 7},
      {"HI\nW", {{'H', {0, 0}}, {'I', {1, 0}}, {'W', {0, 1}}}, 11, 16},
      {"M M", {{'M', {0, 0}}, {'M', {2, 0}}}, 17, 7},
      {"\x01", {{'\x01', {0, 0}}}, 5, 7},  // an unknown sign is drawn as a box
      {"", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<engine::ScreenRect> rects;
    const float scale = 3, x0 = 10, y0 = 20;
    const TextSize size = LayoutText(c.text, x0, y0, scale, {1, 0, 0, 1}, rects);
    std::set<std::pair<int, int>> want;
    for (const auto& [glyph, at] : c.glyphs) want.merge(GlyphPixels(glyph, at.first, at.second));
    EXPECT_EQ(Covered(rects, x0, y0, scale), want);
    for (const engine::ScreenRect& r : rects) {
      EXPECT_EQ(r.color, engine::Color(1, 0, 0, 1));
      EXPECT_FLOAT_EQ(r.height, scale);
    }
    EXPECT_FLOAT_EQ(size.width, c.width * scale);
    EXPECT_FLOAT_EQ(size.height, c.height * scale);
  }
  // Small letters are drawn as capitals; the box stands only for signs without a glyph.
  EXPECT_EQ(GlyphRows('q'), GlyphRows('Q'));
  EXPECT_NE(GlyphRows('$'), GlyphRows('\x01'));
  EXPECT_NE(GlyphRows('0'), GlyphRows('O'));
}

}  // namespace
}  // namespace game
