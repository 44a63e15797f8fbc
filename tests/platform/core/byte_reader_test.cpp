/*
 * Checks that the binary reader returns what the writer stored and refuses anything beyond its
 * data. The reader works through a byte buffer from a current position; the first failed call puts
 * it into a failed state that later calls cannot leave. Reads therefore give zero or empty results
 * instead of throwing, and a caller can do a series of them and ask once at the end whether all
 * went well. The writer differs in that patching outside its bytes throws.
 */
#include "platform/core/byte_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/core/byte_writer.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteReaderTest, ReadsWhatTheWriterWroteLittleEndian) {
  ByteWriter w;
  w.WriteU8(0xAB);
  w.WriteI16(-2);
  w.WriteU32(0x01020304u);
  w.WriteI64(std::numeric_limits<std::int64_t>::min());
  w.WriteF32(-1.5f);
  w.WriteF64(0.1);
  w.WriteBool(true);
  w.WriteString("hi");
  // The one-byte and two-byte values come first, so the 32-bit value takes bytes 3 to 6, lowest
  // byte first.
  EXPECT_EQ(Bytes(w.Bytes().begin() + 3, w.Bytes().begin() + 7), (Bytes{0x04, 0x03, 0x02, 0x01}));

  ByteReader r(w.Bytes());
  EXPECT_EQ(r.ReadU8(), 0xAB);
  EXPECT_EQ(r.ReadI16(), -2);
  EXPECT_EQ(r.ReadU32(), 0x01020304u);
  EXPECT_EQ(r.ReadI64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(r.ReadF32(), -1.5f);
  EXPECT_EQ(r.ReadF64(), 0.1);
  EXPECT_TRUE(r.ReadBool());
  // The caller has to know the length: the string is stored without one, as reading two characters
  // uses up the buffer.
  EXPECT_EQ(r.ReadString(2), "hi");
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReaderTest, FailureIsStickyAndReadsGiveZero) {
  const Bytes data{1, 2, 3};
  ByteReader r(data);
  EXPECT_EQ(r.ReadU16(), 0x0201);
  EXPECT_EQ(r.ReadU32(), 0u);  // only one byte left
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.Position(), 2u) << "a failed read must not move";
  // One byte is still unread, but a failed reader reports nothing left, so a loop that runs while
  // bytes remain comes to an end.
  EXPECT_EQ(r.Remaining(), 0u);
  // The byte that is still there cannot be read any more, nor can the reader be moved back.
  EXPECT_EQ(r.ReadU8(), 0);
  EXPECT_FALSE(r.Seek(0));
  // Even requests for zero bytes fail now, though they would need no data.
  EXPECT_FALSE(r.Skip(0));
  EXPECT_TRUE(r.ReadBytes(0).empty());
  EXPECT_FALSE(r.CheckCount(0, 1));
  EXPECT_TRUE(r.Failed());
}

// With three bytes of data, each request needs at least four, up to the largest size there is.
// Each case gets its own reader, since a failure would carry over.
TEST(ByteReaderTest, EveryReadPastTheEndFails) {
  const Bytes data{1, 2, 3};
  struct Case {
    const char* what;
    void (*read)(ByteReader&);
  };
  const Case cases[] = {
      {"u32", [](ByteReader& r) { r.ReadU32(); }},
      {"u64", [](ByteReader& r) { r.ReadU64(); }},
      {"f64", [](ByteReader& r) { r.ReadF64(); }},
      {"bytes", [](ByteReader& r) { EXPECT_TRUE(r.ReadBytes(4).empty()); }},
      {"string", [](ByteReader& r) { EXPECT_EQ(r.ReadString(4), ""); }},
      {"skip", [](ByteReader& r) { r.Skip(4); }},
      {"seek", [](ByteReader& r) { r.Seek(4); }},
      {"huge bytes", [](ByteReader& r) { r.ReadBytes(std::numeric_limits<std::size_t>::max()); }},
      {"huge skip", [](ByteReader& r) { r.Skip(std::numeric_limits<std::size_t>::max()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ByteReader r(data);
    c.read(r);
    EXPECT_TRUE(r.Failed());
  }
  ByteReader r(data);
  // Moving to the position just after the last byte is allowed and is no failure; one further, as
  // in the seek case, is.
  EXPECT_TRUE(r.Seek(3));
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.Ok());
}

// Each byte carries seven bits, lowest group first, and its top bit says that another follows:
// 0xAC 0x02 is 44 + 2 * 128 = 300. A fifth byte has room for bits 28 to 31 only, so 0x0F is its
// largest value.
TEST(ByteReaderTest, VarU32DecodesUpToFiveBytesAndRejectsOverflow) {
  struct Case {
    Bytes bytes;
    int max_bytes;
    bool ok;
    std::uint32_t value;
  };
  const Case cases[] = {
      {{0x00}, 5, true, 0},
      {{0x7F}, 5, true, 127},
      {{0x80, 0x01}, 5, true, 128},
      {{0xAC, 0x02}, 5, true, 300},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 5, true, 0xFFFFFFFFu},
      {{0x80, 0x80, 0x80, 0x80, 0x00}, 5, true, 0},         // padded, still five bytes
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x10}, 5, false, 0},        // bit 32 set
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 5, false, 0},        // far past 32 bits
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, 5, false, 0},  // six bytes
      {{0x80, 0x01}, 1, false, 0},                          // longer than allowed
      {{0x80}, 5, false, 0},                                // truncated
      {{}, 5, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    ByteReader r(c.bytes);
    EXPECT_EQ(r.ReadVarU32(c.max_bytes), c.value);
    EXPECT_EQ(r.Ok(), c.ok);
  }
}

TEST(ByteReaderTest, VarU32WriterRoundTrips) {
  const std::pair<std::uint32_t, Bytes> cases[] = {
      {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}},
      {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const auto& [value, encoded] : cases) {
    ByteWriter w;
    w.WriteVarU32(value);
    // The writer uses the shortest form: 127 still fits one byte and 128 needs two.
    EXPECT_EQ(w.Bytes(), encoded);
    ByteReader r(w.Bytes());
    EXPECT_EQ(r.ReadVarU32(), value);
    EXPECT_TRUE(r.Ok() && r.AtEnd());
  }
}

TEST(ByteReaderTest, CheckCountIsOverflowSafe) {
  const Bytes data(16, 0);
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::uint64_t count, item_size;
    bool fits;
  };
  // Five items of 4 bytes need 20 of the 16 there are. 2^62 items of 8 bytes come to 2^65, which
  // wraps to 0 in 64 bits, so comparing the plain product would let them pass.
  const Case cases[] = {
      {16, 1, true},
      {8, 2, true},
      {17, 1, false},
      {4, 4, true},
      {5, 4, false},
      {0, 8, true},
      {kMax, 2, false},          // count * size wraps to a small number
      {kMax / 2 + 1, 2, false},  // wraps to exactly 0
      {1ull << 62, 8, false},
      {2, kMax, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " x " << c.item_size);
    ByteReader r(data);
    EXPECT_EQ(r.CheckCount(c.count, c.item_size), c.fits);
    EXPECT_EQ(r.Ok(), c.fits) << "a count that does not fit fails the reader";
  }
  // It counts from the current position.
  ByteReader r(data);
  // Six bytes are left after the skip, so three items of two fit exactly and seven of one do not.
  r.Skip(10);
  EXPECT_TRUE(r.CheckCount(3, 2));
  EXPECT_FALSE(r.CheckCount(7, 1));
}

TEST(ByteWriterTest, PatchU32OverwritesInPlace) {
  ByteWriter w;
  w.WriteU8(0x7E);
  w.WriteU32(0);
  w.WriteU8(0x7B);
  w.PatchU32(1, 0x0000000Au);
  EXPECT_EQ(w.Bytes(), (Bytes{0x7E, 0x0A, 0, 0, 0, 0x7B}));
  // The buffer has six bytes, and a patch at 3 would cover bytes 3 to 6, one more than there are.
  EXPECT_THROW(w.PatchU32(3, 1), std::out_of_range);
}

}  // namespace
}  // namespace engine
