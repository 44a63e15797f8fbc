#pragma once
// Enough of a PNG reader to check what the game writes: chunk CRCs, IHDR, PLTE, and IDAT of 8-bit
// palette or RGBA rows with filter type 0 (all the encoder writes).
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_support {

struct Decoded {
  int width = 0, height = 0, colour_type = -1;
  std::vector<std::uint8_t> palette;
  std::vector<std::uint8_t> rows;  // filter bytes removed
  bool ok = false;
};

inline std::uint32_t U32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Enough of a reader to check the encoder: chunk CRCs, IHDR, PLTE, IDAT with filter type 0 rows.
inline Decoded Decode(const std::vector<std::uint8_t>& png) {
  Decoded d;
  static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || std::memcmp(png.data(), kSig, 8) != 0) return d;
  std::vector<std::uint8_t> idat;
  bool ended = false;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t len = U32(&png[at]);
    if (at + 12 + len > png.size()) return d;
    const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    const std::uint8_t* data = &png[at + 8];
    if (crc32(0, &png[at + 4], len + 4) != U32(data + len)) return d;
    if (type == "IHDR") {
      d.width = static_cast<int>(U32(data));
      d.height = static_cast<int>(U32(data + 4));
      if (data[8] != 8) return d;
      d.colour_type = data[9];
    } else if (type == "PLTE") {
      d.palette.assign(data, data + len);
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data, data + len);
    } else if (type == "IEND") {
      ended = at + 12 == png.size();
    }
    at += 12 + len;
  }
  const int bpp = d.colour_type == 6 ? 4 : 1;
  const std::size_t stride = static_cast<std::size_t>(d.width) * bpp + 1;
  std::vector<std::uint8_t> raw(stride * d.height);
  uLongf size = raw.size();
  if (!ended || uncompress(raw.data(), &size, idat.data(), idat.size()) != Z_OK || size != raw.size()) return d;
  for (int y = 0; y < d.height; ++y) {
    if (raw[y * stride] != 0) return d;
    d.rows.insert(d.rows.end(), raw.begin() + y * stride + 1, raw.begin() + (y + 1) * stride);
  }
  d.ok = true;
  return d;
}

}  // namespace test_support
