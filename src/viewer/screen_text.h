#pragma once
// Text drawn as coloured rectangles in screen pixels: a 5 × 7 pixel font of the capitals, the
// digits and the common signs (small letters are drawn as capitals, anything else as a box), each
// glyph pixel `scale` screen pixels wide, lines `scale` × 9 apart. No font files are needed.
#include <string_view>
#include <vector>

#include "platform/render/draw_list.h"

namespace game {

inline constexpr int kGlyphWidth = 5, kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = 6, kLineAdvance = 9;  // in glyph pixels

// The glyph's seven rows from the top, bit 4 the leftmost pixel.
const std::uint8_t* GlyphRows(char c);

// Appends the rectangles of `text` from its top-left corner (`x`, `y`), '\n' starting a new line.
// Returns the width and height the text took, in screen pixels.
struct TextSize {
  float width = 0, height = 0;
};
TextSize LayoutText(std::string_view text, float x, float y, float scale, const engine::Color& color,
                    std::vector<engine::ScreenRect>& out);

}  // namespace game
