/*
 * Sends values out through TaggedFileWriter and back through TaggedFileReader, then pins down the
 * byte layout of grids and what the reader does with records that do not fit the request. The full
 * path is Open, Write, Commit, then Open and Read. Where only bytes matter, Records() is inspected
 * without a commit, or hand-built records enter through OpenBytes. The fixture behind the alias
 * supplies the folder and captures the log, so a test can also assert which warnings appeared, or
 * that none did.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "save/tagged_save_file.h"
#include "save/type_id.h"
#include "save_test_support.h"

namespace game::test {
namespace {

// The 32-bit base makes a stored cell 4 bytes wide, and Odd is negative so that a lost sign shows
// up when values are compared.
enum class CropType : std::int32_t { None = 0, Wheat = 1, Corn = 7, Odd = -3 };

using RoundTripTest = SaveFileTest;

// Neighbouring cells differ, so swapped axes or shifted values are noticed. Cell (1, 2) is 257 +
// 62 = 319, stored as 3F 01. Large sums wrap in the cast: cell (255, 255) is 65,535 + 7,905 =
// 73,440 and becomes 7,904.
SaveGrid<std::uint16_t> PatternGrid(int l0, int l1) {
  SaveGrid<std::uint16_t> g(l0, l1);
  for (int a = 0; a < l0; ++a)
    for (int b = 0; b < l1; ++b) g.At(a, b) = static_cast<std::uint16_t>(a * 257 + b * 31);
  return g;
}

TEST_F(RoundTripTest, EveryKindReadsBackAsWritten) {
  // Negative zero compares equal to zero, so only a comparison of the bits can tell whether its
  // sign survived.
  const float kNegZero = -0.0f;
  const SavedTransform transform{{1.5f, -2.25f, 1e30f}, {0.1f, 0.2f, 0.3f, 0.9f}, {2, 2, 0.5f}, "Implement"};
  const std::vector<std::int32_t> ints{0, -1, std::numeric_limits<std::int32_t>::min(), 42};
  const std::vector<float> floats{0.0f, -1.5f, std::numeric_limits<float>::max()};
  // Covers an empty text, bytes outside ASCII, and a length of 300, which does not fit in one
  // byte.
  const std::vector<std::string> texts{"", "DEADBEEF", "caf\xc3\xa9", std::string(300, 'x')};
  const SaveGrid<std::uint16_t> growth = PatternGrid(256, 256);
  const SaveGrid<std::uint16_t> narrow = PatternGrid(2, 3);
  SaveGrid<CropType> crops(256, 256, CropType::None);
  // Opposite corners get different values, so a grid read back with rows and columns exchanged
  // would not compare equal.
  crops.At(0, 255) = CropType::Corn;
  crops.At(255, 0) = CropType::Odd;

  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("all.txt"));
  writer.Write("int", std::numeric_limits<std::int32_t>::min());
  writer.Write("float", kNegZero);
  writer.Write("bool", true);
  writer.Write("text", "Vehicles/HVXA_ATV");
  writer.Write("empty text", "");
  writer.Write("uint16", std::uint16_t{65535});
  writer.Write("enum", CropType::Odd);
  writer.Write("vector2", engine::Vector2{3.5f, -4});
  writer.Write("transform", transform);
  writer.Write("ints", ints);
  writer.Write("no ints", std::vector<std::int32_t>{});
  writer.Write("floats", floats);
  writer.Write("texts", texts);
  writer.Write("growth", growth);
  writer.Write("narrow", narrow);
  writer.Write("nothing", SaveGrid<std::uint16_t>(0, 5));
  writer.Write("crops", crops);
  writer.Write("caf\xc3\xa9 tag", 5);
  ASSERT_TRUE(writer.Commit());

  TaggedFileReader r;
  ASSERT_TRUE(r.Open("all.txt"));
  // The targets start with values other than the expected ones, so a Read that returns true
  // without storing anything is caught. The lists that start with a 9 also show that Read replaces
  // the contents instead of appending.
  std::int32_t i = 0, tag_int = 0;
  float f = 1;
  bool b = false;
  std::string text, empty = "x";
  std::uint16_t u = 0;
  CropType e = CropType::None;
  engine::Vector2 v2;
  SavedTransform t;
  std::vector<std::int32_t> ints_in{9}, no_ints{9};
  std::vector<float> floats_in;
  std::vector<std::string> texts_in;
  SaveGrid<std::uint16_t> growth_in, narrow_in, nothing_in;
  SaveGrid<CropType> crops_in;
  EXPECT_TRUE(r.Read("int", i));
  EXPECT_TRUE(r.Read("float", f));
  EXPECT_TRUE(r.Read("bool", b));
  EXPECT_TRUE(r.Read("text", text));
  EXPECT_TRUE(r.Read("empty text", empty));
  EXPECT_TRUE(r.Read("uint16", u));
  EXPECT_TRUE(r.Read("enum", e));
  EXPECT_TRUE(r.Read("vector2", v2));
  EXPECT_TRUE(r.Read("transform", t));
  EXPECT_TRUE(r.Read("ints", ints_in));
  EXPECT_TRUE(r.Read("no ints", no_ints));
  EXPECT_TRUE(r.Read("floats", floats_in));
  EXPECT_TRUE(r.Read("texts", texts_in));
  EXPECT_TRUE(r.Read("growth", growth_in));
  EXPECT_TRUE(r.Read("narrow", narrow_in));
  EXPECT_TRUE(r.Read("nothing", nothing_in));
  EXPECT_TRUE(r.Read("crops", crops_in));
  EXPECT_TRUE(r.Read("caf\xc3\xa9 tag", tag_int));

  EXPECT_EQ(i, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(kNegZero));
  EXPECT_TRUE(b);
  EXPECT_EQ(text, "Vehicles/HVXA_ATV");
  EXPECT_EQ(empty, "");
  EXPECT_EQ(u, 65535);
  EXPECT_EQ(e, CropType::Odd);
  EXPECT_EQ(v2, (engine::Vector2{3.5f, -4}));
  EXPECT_EQ(t, transform);
  EXPECT_EQ(ints_in, ints);
  EXPECT_TRUE(no_ints.empty());
  EXPECT_EQ(floats_in, floats);
  EXPECT_EQ(texts_in, texts);
  EXPECT_EQ(growth_in, growth);
  EXPECT_EQ(narrow_in, narrow);
  EXPECT_EQ(nothing_in.rows, 0);
  // The column count survives even though a grid of 0 rows has no values to carry it.
  EXPECT_EQ(nothing_in.cols, 5);
  EXPECT_EQ(crops_in, crops);
  EXPECT_EQ(tag_int, 5);
  EXPECT_FALSE(r.Failed());
  // A kind mismatch is logged even when the read succeeds, so an empty log shows that each
  // record's type id matched the type it was read into.
  EXPECT_EQ(log_.Lines().size(), 0u);
}

TEST_F(RoundTripTest, GridsStoreUpperBoundsAndRowOrder) {
  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("g"));
  writer.Write("", PatternGrid(2, 3));
  // The value starts with the rank, 2, then the highest index of each dimension: 2 by 3 gives 1
  // and 2, not the sizes. The six cells follow with the column index running fastest.
  const Bytes expected =
      Record("", Array(type_id::kUInt16, Cat({Hex("02 00 00 00  01 00 00 00  02 00 00 00"),
                                              Hex("00 00  1F 00  3E 00  01 01  20 01  3F 01")})));
  EXPECT_EQ(Bytes(writer.Records().begin(), writer.Records().end()), expected);

  // A field layer: bounds 255 and 255, 12 + 131,072 value bytes.
  ASSERT_TRUE(writer.Open("g"));
  writer.Write("growth_data_0", SaveGrid<std::uint16_t>(256, 256));
  const auto rec = writer.Records();
  // Bytes before the header: marker, tag length, the 13 characters of the tag and the 4-byte
  // record length. Opening the writer again started a new set of records, so the offsets count
  // from this record alone.
  const std::size_t body = 1 + 1 + 13 + 4;
  // The length field counts what follows it: 12 bytes of rank and bounds, 131,072 of values, and 7
  // for two marks, the type id and the terminator, 131,091 in all.
  EXPECT_EQ(Bytes(rec.begin() + body - 4, rec.begin() + body + 18),
            Cat({U32(12 + 131072 + 7), Hex("51 FF E7 AC E6 CA 02 00 00 00 FF 00 00 00 FF 00 00 00")}));
  EXPECT_EQ(rec.size(), body + 12 + 131072 + 7);

  ASSERT_TRUE(writer.Open("g"));
  writer.Write("foliage_type", SaveGrid<CropType>(256, 256));
  // Enum cells take 4 bytes, so 65,536 of them need 262,144, twice the size of the 16-bit layer.
  EXPECT_EQ(writer.Records().size(), 1 + 1 + 12 + 4 + 12 + 262144 + 7u);
}

// A record of another kind than asked for is logged and still decoded as the kind asked for.
TEST_F(RoundTripTest, MismatchedRecordsAreLoggedAndDecodedAsAsked) {
  const Bytes float_record = Record("f", Single(type_id::kSingle, U32(std::bit_cast<std::uint32_t>(1.5f))));
  const Bytes bool_two = Record("b", Single(type_id::kBoolean, Hex("02")));
  const Bytes unknown_id = Record("u", Single(0x12345678, Hex("07 00 00 00")));
  const Bytes int_zero = Record("z", Single(type_id::kInt32, Hex("00 00 00 00")));
  const Bytes array_one = Record("a", Array(type_id::kInt32, Hex("01 00 00 00  2A 00 00 00")));
  // Claims rank 3 but holds only two bounds, 0 and 1, before the cells 5 and 6. The reader takes
  // two bounds whatever the rank says, which gives 1 row of 2 columns.
  const Bytes rank_three = Record("r", Array(type_id::kUInt16, Hex("03 00 00 00  00 00 00 00  01 00 00 00  05 00 06 00")));
  TaggedFileReader r;
  r.OpenBytes(Cat({float_record, bool_two, unknown_id, int_zero, array_one, rank_three}));

  std::int32_t as_int = 0;
  EXPECT_TRUE(r.Read("f", as_int));
  // The four value bytes are taken as they are, not converted: 1.5f is 0x3FC00000, so the int is
  // 1,069,547,520 and not 1.
  EXPECT_EQ(as_int, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(1.5f)));
  EXPECT_TRUE(log_.Contains("record \"f\" holds float but is read as int"));

  bool flag = false;
  EXPECT_TRUE(r.Read("b", flag));
  EXPECT_TRUE(flag) << "any non-zero byte is true";

  EXPECT_TRUE(r.Read("u", as_int));
  EXPECT_EQ(as_int, 7);
  EXPECT_TRUE(log_.Contains("holds type id 12345678 but is read as int"));

  // Starts filled, so the empty result shows that a count of 0 clears the list.
  std::vector<std::int32_t> list{1, 2};
  EXPECT_TRUE(r.Read("z", list));
  EXPECT_TRUE(list.empty()) << "the single value 0 read as an element count";
  EXPECT_TRUE(log_.Contains("holds int but is read as int array"));

  EXPECT_TRUE(r.Read("a", as_int));
  EXPECT_EQ(as_int, 1) << "an array read as a single value reads its count";

  SaveGrid<std::uint16_t> grid;
  EXPECT_TRUE(r.Read("r", grid));
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.cols, 2);
  EXPECT_EQ(grid.values, (std::vector<std::uint16_t>{5, 6}));
  EXPECT_TRUE(log_.Contains("rank 3"));
  EXPECT_FALSE(r.Failed()) << "a mismatch is not damage";
}

TEST_F(RoundTripTest, TransformAppliesOnlyTheStoredParts) {
  engine::ByteWriter value;
  // The value begins with its number of parts. Two parts mean a position of 3 floats and a
  // rotation of 4, which is why seven floats follow.
  value.WriteU8(2);
  for (float v : {1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 0.0f}) value.WriteF32(v);
  const Bytes two_parts = Record("t", Single(type_id::kTransform, value.Take()));
  TaggedFileReader r;
  r.OpenBytes(two_parts);
  SavedTransform t{{9, 9, 9}, {}, {5, 5, 5}, "Vehicle"};
  ASSERT_TRUE(r.Read("t", t));
  EXPECT_EQ(t.local_position, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(t.local_rotation, (engine::Quaternion{0, 1, 0, 0}));
  EXPECT_EQ(t.local_scale, (engine::Vector3{5, 5, 5})) << "scale is not stored, so it stays";
  EXPECT_EQ(t.tag, "Vehicle");

  // Parts past the fourth end the read after the fourth.
  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("t"));
  writer.Write("t", SavedTransform{{1, 1, 1}, {}, {2, 2, 2}, "Player"});
  Bytes six_parts(writer.Records().begin(), writer.Records().end());
  // Index 12 is the part count, after the marker, tag length, one-character tag, 4-byte length,
  // type mark and 4-byte id. Only the count changes; the record length and the data of the four
  // real parts stay as written.
  six_parts[1 + 1 + 1 + 4 + 1 + 4] = 6;
  r.OpenBytes(six_parts);
  SavedTransform six;
  ASSERT_TRUE(r.Read("t", six));
  EXPECT_EQ(six.tag, "Player");
}

}  // namespace
}  // namespace game::test
