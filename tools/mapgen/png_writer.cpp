/*
 * Encodes an 8-bit palette image as a complete PNG in memory. EncodePalettePng writes the
 * signature, then the chunks in the order the format demands: header, palette, pixels, end.
 * PutChunk frames each of them, with PutU32BE for the big-endian numbers.
 */
#include "png_writer.h"

#include <zlib.h>

#include <cassert>
#include <stdexcept>
#include <string_view>

namespace mapgen {
namespace {

void PutU32BE(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Length, type, data, then the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  PutU32BE(out, static_cast<std::uint32_t>(data.size()));
  // An offset, not a pointer, because the inserts may reallocate the buffer. It is taken after the
  // length, which the CRC must not cover.
  const std::size_t crc_from = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + crc_from, static_cast<uInt>(out.size() - crc_from));
  PutU32BE(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePalettePng(int width, int height, std::span<const std::uint8_t> indices,
                                           std::span<const Rgb> palette) {
  assert(indices.size() == static_cast<std::size_t>(width) * height);
  // An index is one byte, so it can reach no more than 256 colours.
  assert(!palette.empty() && palette.size() <= 256);
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  std::vector<std::uint8_t> ihdr;
  PutU32BE(ihdr, static_cast<std::uint32_t>(width));
  PutU32BE(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});  // 8-bit depth, palette, deflate, no filter choice, no interlace
  PutChunk(out, "IHDR", ihdr);

  std::vector<std::uint8_t> plte;
  for (const Rgb& c : palette) plte.insert(plte.end(), c.begin(), c.end());
  PutChunk(out, "PLTE", plte);

  // Each row starts with its filter type; palette images compress best unfiltered.
  std::vector<std::uint8_t> raw;
  // One extra byte a row for the filter type: a 3 × 2 picture takes 8 bytes.
  raw.reserve(static_cast<std::size_t>(width + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = indices.subspan(static_cast<std::size_t>(y) * width, width);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // Worst-case size for the buffer; compress2 replaces it with the size used, and the resize below
  // trims the rest so that it stays out of the chunk.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("cannot compress the picture");
  packed.resize(packed_size);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace mapgen
