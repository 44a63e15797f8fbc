#include "platform/net/gzip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A field layer as the game sends it: 256 x 256 little-endian 16-bit cells in runs of equal values.
Bytes FieldLayer() {
  Bytes b(131072);
  std::mt19937 rng(7);
  for (std::size_t i = 0; i < b.size(); i += 2) {
    std::uint16_t v = static_cast<std::uint16_t>((i / 512) % 40 * 25 + (rng() % 8 == 0 ? rng() % 1000 : 0));
    b[i] = static_cast<std::uint8_t>(v);
    b[i + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  return b;
}

TEST(Gzip, RoundTripsWhatItCompresses) {
  std::mt19937 rng(1);
  Bytes noise(300000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", {}},
      {"one byte", {42}},
      {"text", Text("SendFieldDataGrowth")},
      {"field layer", FieldLayer()},
      {"incompressible, larger than any chunk", noise},
      {"four megabytes of one value", Bytes(4 << 20, 0xAB)},
  };
  for (const auto& [name, raw] : cases) {
    SCOPED_TRACE(name);
    Bytes packed = gzip::Compress(raw);
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
    gzip::Result r = gzip::Decompress(packed, raw.size());
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.bytes, raw);
  }
}

TEST(Gzip, ReadsStreamsOfTheSystemTool) {
  // `printf 'hello farm, hello field\n' | gzip -c -9 -n`
  const Bytes plain = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xcb, 0x48, 0xcd, 0xc9,
                       0xc9, 0x57, 0x48, 0x4b, 0x2c, 0xca, 0xd5, 0x51, 0xc8, 0x80, 0xb0, 0x33, 0x53, 0x73,
                       0x52, 0xb8, 0x00, 0x81, 0x66, 0xfc, 0x42, 0x18, 0x00, 0x00, 0x00};
  // `gzip -c row.txt`: the header carries a file name and a time stamp.
  const Bytes named = {0x1f, 0x8b, 0x08, 0x08, 0xbc, 0x87, 0x33, 0x6b, 0x00, 0x03, 0x72, 0x6f, 0x77, 0x2e, 0x74,
                       0x78, 0x74, 0x00, 0x4b, 0xcb, 0x4c, 0xcd, 0x49, 0x51, 0x30, 0x57, 0x28, 0xca, 0x2f, 0x57,
                       0x30, 0x34, 0xe2, 0x02, 0x00, 0xd8, 0x5e, 0xf7, 0xf6, 0x0f, 0x00, 0x00, 0x00};
  // Two members one after the other (`gzip -c -n` of two inputs, concatenated).
  const Bytes two = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x2b, 0x48, 0x2c, 0x2a, 0x51,
                     0xc8, 0xcf, 0x4b, 0xe5, 0x02, 0x00, 0x0c, 0xa1, 0x3d, 0xf9, 0x09, 0x00, 0x00, 0x00, 0x1f,
                     0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x2b, 0x48, 0x2c, 0x2a, 0x51, 0x28,
                     0x29, 0xcf, 0xe7, 0x02, 0x00, 0xe7, 0x01, 0x3d, 0x97, 0x09, 0x00, 0x00, 0x00};
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {plain, "hello farm, hello field\n"}, {named, "field 7 row 12\n"}, {two, "part one\npart two\n"}};
  for (const auto& [stream, text] : cases) {
    gzip::Result r = gzip::Decompress(stream, 65536);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), text);
  }
}

TEST(Gzip, RefusesAStreamThatInflatesPastTheCap) {
  // 64 MiB of zeros pack into about 64 KiB: a bomb against a 128 KiB cap.
  const Bytes bomb = gzip::Compress(Bytes(64u << 20, 0));
  ASSERT_LT(bomb.size(), 131072u);
  gzip::Result r = gzip::Decompress(bomb, 131072);
  EXPECT_EQ(r.error, gzip::Error::TooLarge);
  EXPECT_TRUE(r.bytes.empty());
  EXPECT_FALSE(r.message.empty());

  // The cap itself is allowed; one byte under it is not.
  const Bytes exact = gzip::Compress(Bytes(65536, 3));
  EXPECT_TRUE(gzip::Decompress(exact, 65536).ok());
  EXPECT_EQ(gzip::Decompress(exact, 65535).error, gzip::Error::TooLarge);
  // A lying length in the trailer only steers the first allocation.
  Bytes lying = exact;
  lying[lying.size() - 1] = 0x7f;
  EXPECT_EQ(gzip::Decompress(lying, 1u << 30).error, gzip::Error::Corrupt);
}

TEST(Gzip, RefusesWhatIsNotAWholeGzipStream) {
  const Bytes good = gzip::Compress(Text("the grain elevator pays by the bushel, the more it buys the less"));
  Bytes bad_crc = good;
  bad_crc[bad_crc.size() - 6] ^= 0x01;
  Bytes bad_deflate = good;
  bad_deflate[10] = 0xff;  // reserved block type
  Bytes bad_method = good;
  bad_method[2] = 0x07;
  Bytes trailing = good;
  trailing.push_back(0x00);
  trailing.push_back(0x01);
  const std::vector<std::pair<std::string, std::pair<Bytes, gzip::Error>>> cases = {
      {"empty", {{}, gzip::Error::NotGzip}},
      {"plain text", {Text("not compressed at all"), gzip::Error::NotGzip}},
      {"zlib wrapper", {{0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}, gzip::Error::NotGzip}},
      {"header only", {Bytes(good.begin(), good.begin() + 10), gzip::Error::Truncated}},
      {"no trailer", {Bytes(good.begin(), good.end() - 8), gzip::Error::Truncated}},
      {"bad crc", {bad_crc, gzip::Error::Corrupt}},
      {"bad deflate block", {bad_deflate, gzip::Error::Corrupt}},
      {"unknown method", {bad_method, gzip::Error::Corrupt}},
      {"bytes after the stream", {trailing, gzip::Error::Corrupt}},
  };
  for (const auto& [name, c] : cases) {
    SCOPED_TRACE(name);
    gzip::Result r = gzip::Decompress(c.first, 65536);
    EXPECT_EQ(r.error, c.second) << r.message;
    EXPECT_TRUE(r.bytes.empty());
  }
  // Every cut of a good stream is refused, none crashes.
  for (std::size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(gzip::Decompress(std::span(good.data(), n), 65536).ok()) << n;
  }
}

}  // namespace
}  // namespace engine
