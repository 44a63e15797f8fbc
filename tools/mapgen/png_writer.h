#pragma once
// A minimal PNG encoder for palette images (8 bits an index), enough for the map picture.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace mapgen {

using Rgb = std::array<std::uint8_t, 3>;

// `indices` holds width × height palette indices, row by row from the top.
std::vector<std::uint8_t> EncodePalettePng(int width, int height, std::span<const std::uint8_t> indices,
                                           std::span<const Rgb> palette);

}  // namespace mapgen
