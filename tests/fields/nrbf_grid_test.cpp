/*
 * Checks the reader and writer of two-dimensional grids stored as .NET binary serialization
 * streams. Byte examples pin the format in both directions, full tile grids are written and read
 * back, and a table of damaged streams, many made by patching a valid one at a known offset,
 * checks what is refused. ReadNrbfGrid takes the expected size from its caller, while
 * ReadHeightGrid and ReadTypeGrid insist on 256 x 256. On refusal the readers return false, log
 * the reason and leave the caller's grid alone.
 */
#include "fields/nrbf_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fields/field_tile_assets.h"
#include "platform/core/log.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads hex bytes separated by spaces, so a literal split over lines needs a space at the end of
// each piece but the last.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  std::istringstream in(hex);
  std::string byte;
  while (in >> byte) out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

// Offsets that the patches below rely on: root id at 1, header id at 5, version at 9 and 13, array
// record at 17, object id at 18, array type at 22, rank at 23, lengths at 27 and 31, item kind at
// 35, element type at 36, data from 37, then the closing 0x0B. Here the lengths are 2 and 3 and
// the elements UInt16, low byte first.
const Bytes kExampleA = FromHex(
    "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 "
    "07 01 00 00 00 02 02 00 00 00 02 00 00 00 03 00 00 00 00 0E "
    "01 00 02 00 03 00 04 00 05 00 06 00 "
    "0B");
const Bytes kExampleB = FromHex(
    "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 "
    "07 01 00 00 00 02 02 00 00 00 02 00 00 00 02 00 00 00 00 02 "
    "10 20 30 FF "
    "0B");

AssetGrid<std::uint16_t> ExampleAGrid() {
  AssetGrid<std::uint16_t> g(2, 3);
  g.values = {1, 2, 3, 4, 5, 6};
  return g;
}

AssetGrid<std::uint8_t> ExampleBGrid() {
  AssetGrid<std::uint8_t> g(2, 2);
  g.values = {0x10, 0x20, 0x30, 0xFF};
  return g;
}

TEST(NrbfGrid, WritesTheExamplesByteForByte) {
  EXPECT_EQ(WriteNrbfGrid(ExampleAGrid()), kExampleA);
  EXPECT_EQ(WriteNrbfGrid(ExampleBGrid()), kExampleB);
}

TEST(NrbfGrid, ReadsTheExamplesWithTheLastIndexFastest) {
  AssetGrid<std::uint16_t> a;
  ASSERT_TRUE(ReadNrbfGrid(kExampleA, 2, 3, "A", a));
  EXPECT_EQ(a, ExampleAGrid());
  EXPECT_EQ(a.At(0, 2), 3);
  // Row 1 starts after the three columns of row 0, at values[1 * 3 + 0].
  EXPECT_EQ(a.At(1, 0), 4);

  AssetGrid<std::uint8_t> b;
  ASSERT_TRUE(ReadNrbfGrid(kExampleB, 2, 2, "B", b));
  EXPECT_EQ(b, ExampleBGrid());
  EXPECT_EQ(b.At(1, 1), 0xFF);
}

TEST(NrbfGrid, TileGridsRoundTripWithTheirFixedSizes) {
  // Values include 0x0B bytes: the reader counts elements and never looks for MessageEnd early.
  HeightGrid heights(kTileCells, kTileCells);
  TypeGrid types(kTileCells, kTileCells);
  for (int i = 0; i < kTileCells; ++i)
    for (int j = 0; j < kTileCells; ++j) {
      // The cast keeps the low 16 bits, since the sum reaches 282540 in the far corner.
      heights.At(i, j) = static_cast<std::uint16_t>((i * 977 + j * 131) ^ 0x0B0B);
      types.At(i, j) = static_cast<std::uint8_t>((i + j) % 3 == 0 ? 0x0B : i ^ j);
    }
  const Bytes h = WriteNrbfGrid(heights), t = WriteNrbfGrid(types);
  // 37 bytes before the data, 65536 elements of two bytes and one end byte: 37 + 131072 + 1.
  // One-byte elements make it 37 + 65536 + 1.
  EXPECT_EQ(h.size(), 131110u);
  EXPECT_EQ(t.size(), 65574u);
  EXPECT_EQ(Bytes(h.begin(), h.begin() + 37),
            FromHex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 "
                    "07 01 00 00 00 02 02 00 00 00 00 01 00 00 00 01 00 00 00 0E"));
  EXPECT_EQ(t[36], 0x02);

  HeightGrid h_back;
  TypeGrid t_back;
  ASSERT_TRUE(ReadHeightGrid(h, "h", h_back));
  ASSERT_TRUE(ReadTypeGrid(t, "t", t_back));
  EXPECT_EQ(h_back, heights);
  EXPECT_EQ(t_back, types);
}

// --- Damaged and look-alike input -------------------------------------------------------------

void PutI32(Bytes& b, std::size_t at, std::int32_t v) {
  // Writes the low byte first. The unsigned cast makes negative values shift as plain bits: -3
  // becomes FD FF FF FF.
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
}

Bytes Header() { return Bytes(kExampleA.begin(), kExampleA.begin() + 17); }

Bytes ValidHeights() {
  HeightGrid g(kTileCells, kTileCells);
  for (std::size_t k = 0; k < g.values.size(); ++k) g.values[k] = static_cast<std::uint16_t>(k * 7);
  return WriteNrbfGrid(g);
}

Bytes ValidTypes() { return WriteNrbfGrid(TypeGrid(kTileCells, kTileCells, 2)); }

// A flattened ushort[] of 65536 items (record 0x0F), 131100 bytes.
Bytes SingleDimensionArray() {
  Bytes b = Header();
  b.push_back(0x0F);
  // Object id 1, length 0x00010000 = 65536, then the UInt16 code. This record has neither a rank
  // nor a second length.
  b.insert(b.end(), {1, 0, 0, 0, 0, 0, 1, 0, 0x0E});
  b.insert(b.end(), 65536 * 2, 0x11);
  b.push_back(0x0B);
  return b;
}

// The rectangular array with non-zero lower bounds (type 0x05): one INT32 per dimension follows.
Bytes OffsetArray() {
  Bytes v = ValidHeights();
  Bytes b(v.begin(), v.begin() + 35);
  b[22] = 0x05;
  // The bounds go between the lengths, which end at offset 35, and the item kind, so the data
  // starts 8 bytes later than usual.
  b.insert(b.end(), {1, 0, 0, 0, 1, 0, 0, 0});
  b.insert(b.end(), v.begin() + 35, v.end());
  return b;
}

Bytes Truncated(std::size_t n) {
  Bytes b = ValidHeights();
  // n must not exceed 131110, or resize would append zeros instead of cutting.
  b.resize(n);
  return b;
}

// Each call edits its own new copy, so changes do not carry over between cases.
Bytes Patched(std::function<void(Bytes&)> f) {
  Bytes b = ValidHeights();
  f(b);
  return b;
}

struct DamagedCase {
  const char* name;
  Bytes bytes;
  const char* logged;  // part of the log line that names the fault
};

std::vector<DamagedCase> DamagedHeightAssets() {
  Bytes with_trailing = ValidHeights();
  with_trailing.push_back(0x00);
  Bytes twice = ValidHeights();
  const Bytes again = ValidHeights();
  twice.insert(twice.end(), again.begin(), again.end());
  Bytes class_first = Header();
  class_first.insert(class_first.end(), {0x0C, 2, 0, 0, 0, 3, 'l', 'i', 'b', 0x05});
  // Padded to the length of a valid height file, so that the records and not the size give it
  // away.
  class_first.resize(131110, 0);
  // The object id cases patch offsets 1 and 18 together, since changing one alone would be a root
  // id mismatch. 512 x 128 still holds 65536 elements, so comparing the count is not enough, and
  // the huge lengths would overflow a 32-bit product. Cutting to 131109 bytes loses just the end
  // byte, and to 131108 one data byte as well.
  return {
      {"empty", {}, "truncated header"},
      {"cut in the header", Truncated(10), "truncated header"},
      {"header only", Truncated(17), "truncated before the array record"},
      {"cut in the array record", Truncated(30), "truncated array record"},
      {"no data", Truncated(37), "truncated data"},
      {"half the data", Truncated(37 + 65536), "truncated data"},
      {"one data byte short", Truncated(131108), "truncated data"},
      {"no MessageEnd", Truncated(131109), "MessageEnd missing"},
      {"first byte", Patched([](Bytes& b) { b[0] = 0x01; }), "not a serialization header"},
      {"major version", Patched([](Bytes& b) { PutI32(b, 9, 2); }), "version 2.0"},
      {"minor version", Patched([](Bytes& b) { PutI32(b, 13, 1); }), "version 1.1"},
      {"header id", Patched([](Bytes& b) { PutI32(b, 5, 0); }), "header id 0"},
      {"object id zero", Patched([](Bytes& b) { PutI32(b, 1, 0), PutI32(b, 18, 0); }), "object id 0"},
      {"object id negative", Patched([](Bytes& b) { PutI32(b, 1, -3), PutI32(b, 18, -3); }), "object id -3"},
      {"root id names another object", Patched([](Bytes& b) { PutI32(b, 1, 2); }), "root id 2"},
      {"one-dimensional array", SingleDimensionArray(), "ArraySinglePrimitive 0x0F"},
      {"wrapped in a library class", class_first, "BinaryLibrary 0x0C"},
      {"wrapped in a system class", Patched([](Bytes& b) { b[17] = 0x04; }), "SystemClassWithMembersAndTypes 0x04"},
      {"wrapped in a class", Patched([](Bytes& b) { b[17] = 0x05; }), "(ClassWithMembersAndTypes 0x05"},
      {"jagged array", Patched([](Bytes& b) { b[22] = 0x01; }), "jagged"},
      {"array with lower bounds", OffsetArray(), "rectangular with offset"},
      {"rank 1", Patched([](Bytes& b) { PutI32(b, 23, 1); }), "rank 1"},
      {"rank 3", Patched([](Bytes& b) { PutI32(b, 23, 3); }), "rank 3"},
      {"255 rows", Patched([](Bytes& b) { PutI32(b, 27, 255); }), "255 x 256"},
      {"257 columns", Patched([](Bytes& b) { PutI32(b, 31, 257); }), "256 x 257"},
      {"same count, other shape", Patched([](Bytes& b) { PutI32(b, 27, 512), PutI32(b, 31, 128); }), "512 x 128"},
      {"negative length", Patched([](Bytes& b) { PutI32(b, 27, -256); }), "-256 x 256"},
      {"zero length", Patched([](Bytes& b) { PutI32(b, 31, 0); }), "256 x 0"},
      {"huge lengths", Patched([](Bytes& b) { PutI32(b, 27, 0x7FFFFFFF), PutI32(b, 31, 0x7FFFFFFF); }),
       "2147483647 x 2147483647"},
      {"array items", Patched([](Bytes& b) { b[35] = 0x07; }), "items of kind 0x07"},
      {"Int16 elements", Patched([](Bytes& b) { b[36] = 0x07; }), "Int16 (0x07)"},
      {"SByte elements", Patched([](Bytes& b) { b[36] = 0x0A; }), "SByte (0x0A)"},
      {"Int32 elements", Patched([](Bytes& b) { b[36] = 0x08; }), "Int32 (0x08)"},
      {"a ground-type asset", ValidTypes(), "Byte (0x02)"},
      {"wrong end byte", Patched([](Bytes& b) { b.back() = 0x00; }), "byte 0x00 after the data"},
      {"trailing byte", with_trailing, "after MessageEnd (1 bytes)"},
      {"two arrays", twice, "after MessageEnd (131110 bytes)"},
  };
}

TEST(NrbfGrid, RejectsDamagedHeightAssetsAndLeavesTheGridUntouched) {
  for (const auto& c : DamagedHeightAssets()) {
    SCOPED_TRACE(c.name);
    engine::log::CaptureSink log;
    // Unlike a tile in size and content, so clearing, resizing or partly filling it would be seen.
    HeightGrid grid(3, 3, 7);
    const HeightGrid before = grid;
    EXPECT_FALSE(ReadHeightGrid(c.bytes, "Terrain_1_1_Mask_height", grid));
    EXPECT_EQ(grid, before);
    // One line per refused file, so reading has to stop at the first fault.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::log::Level::Error);
    EXPECT_TRUE(log.Contains("Terrain_1_1_Mask_height")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(c.logged)) << log.Lines()[0].text;
  }
}

TEST(NrbfGrid, TypeReaderTakesOnlyBytes) {
  engine::log::CaptureSink log;
  TypeGrid grid;
  // A sound height file, refused for its element type alone, which is checked before the amount of
  // data could matter.
  EXPECT_FALSE(ReadTypeGrid(ValidHeights(), "t", grid));
  EXPECT_TRUE(log.Contains("UInt16 (0x0E), expected Byte (0x02)"));
  EXPECT_TRUE(grid.values.empty());
}

TEST(NrbfGrid, TileReadersInsistOnTheTileSize) {
  engine::log::CaptureSink log;
  HeightGrid h;
  TypeGrid t;
  // Both examples are well formed and load when ReadNrbfGrid is given their real size, so here the
  // size alone is refused.
  EXPECT_FALSE(ReadHeightGrid(kExampleA, "a", h));
  EXPECT_FALSE(ReadTypeGrid(kExampleB, "b", t));
  EXPECT_TRUE(log.Contains("2 x 3, expected 256 x 256"));
  EXPECT_TRUE(log.Contains("2 x 2, expected 256 x 256"));
}

}  // namespace
}  // namespace game
