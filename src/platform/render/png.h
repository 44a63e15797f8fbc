#pragma once
// A minimal PNG encoder: palette images (8 bits an index) and RGBA images (four bytes a pixel),
// compressed with zlib. Rows are given from the top.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/color32.h"

namespace engine {

using Rgb = std::array<std::uint8_t, 3>;

// `indices` holds width × height palette indices, row by row from the top; the palette holds 1
// to 256 colours. Empty (logged) for sizes that do not agree.
std::vector<std::uint8_t> EncodePalettePng(int width, int height, std::span<const std::uint8_t> indices,
                                           std::span<const Rgb> palette);

// `pixels` holds width × height pixels, row by row from the top. Empty (logged) for sizes that do
// not agree.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const Color32> pixels);

}  // namespace engine
