/*
 * Turns pixels into a PNG held in memory. Each encoder checks its input, lays out the rows with a
 * leading filter byte, and passes them to Assemble, which compresses them and writes the chunks in
 * order through PutChunk. Every refusal or failure is logged and gives an empty vector, so callers
 * test for empty.
 */
#include "platform/render/png.h"

#include <zlib.h>

#include <string_view>

#include "platform/core/log.h"

namespace engine {
namespace {

// Most significant byte first, whatever the machine's own order; the cast keeps the low 8 bits of
// each shift. 300 becomes 0, 0, 1, 44.
void PutU32BE(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Length, type, data, then the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  PutU32BE(out, static_cast<std::uint32_t>(data.size()));
  // An offset and not a pointer, because the inserts below may reallocate the buffer. Taken after
  // the length, which the CRC leaves out.
  const std::size_t crc_from = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + crc_from, static_cast<uInt>(out.size() - crc_from));
  PutU32BE(out, static_cast<std::uint32_t>(crc));
}

bool SizeAgrees(int width, int height, std::size_t count, const char* what) {
  // The signs are checked before the casts, which would turn a negative size into a huge one. The
  // product is formed in size_t, so it cannot overflow int. An image of 0 x 0 is refused even with
  // no pixels.
  if (width > 0 && height > 0 && count == static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return true;
  log::Error("PNG of {} x {} not written: {} {} given", width, height, count, what);
  return false;
}

// Signature, IHDR (8 bits a sample, `colour_type`), the chunks of `before_data`, IDAT of the rows
// (each led by filter type 0, none) and IEND. `raw` already holds the filter bytes.
std::vector<std::uint8_t> Assemble(int width, int height, std::uint8_t colour_type,
                                   std::span<const std::uint8_t> plte, const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  PutU32BE(ihdr, static_cast<std::uint32_t>(width));
  PutU32BE(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, colour_type, 0, 0, 0});  // deflate, adaptive filtering, no interlace
  PutChunk(out, "IHDR", ihdr);
  // The palette has to precede the image data; RGBA images pass none and get no chunk.
  if (!plte.empty()) PutChunk(out, "PLTE", plte);

  // Goes in as the buffer's capacity, the worst case for this input, and comes back from compress2
  // as the bytes really used; hence the resize after it.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    log::Error("PNG of {} x {} not written: the pixels cannot be compressed", width, height);
    return {};
  }
  packed.resize(packed_size);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePalettePng(int width, int height, std::span<const std::uint8_t> indices,
                                           std::span<const Rgb> palette) {
  if (!SizeAgrees(width, height, indices.size(), "indices")) return {};
  // An 8-bit index reaches 256 entries at most. Only the palette's size is checked here, so
  // callers must keep each index below it.
  if (palette.empty() || palette.size() > 256) {
    log::Error("PNG of {} x {} not written: a palette of {} colours", width, height, palette.size());
    return {};
  }
  std::vector<std::uint8_t> plte;
  for (const Rgb& c : palette) plte.insert(plte.end(), c.begin(), c.end());

  // Palette images compress best unfiltered.
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(width + 1) * height);
  for (int y = 0; y < height; ++y) {
    // The filter byte that Assemble expects before each row: a 4 x 2 palette image makes 2 x (1 +
    // 4) = 10 raw bytes.
    raw.push_back(0);
    const auto row = indices.subspan(static_cast<std::size_t>(y) * width, width);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // Colour type 3 means palette indices.
  return Assemble(width, height, 3, plte, raw);
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const Color32> pixels) {
  if (!SizeAgrees(width, height, pixels.size(), "pixels")) return {};
  std::vector<std::uint8_t> raw;
  raw.reserve((static_cast<std::size_t>(width) * 4 + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (const Color32& c : pixels.subspan(static_cast<std::size_t>(y) * width, width))
      raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
  }
  // Colour type 6 means RGB with alpha. A 4 x 2 image comes here as 2 x (1 + 16) = 34 raw bytes.
  return Assemble(width, height, 6, {}, raw);
}

}  // namespace engine
