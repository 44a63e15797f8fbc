// Damaged files are outside input (a cloud restore can bring any bytes): every case must fail the
// read with a log line, allocate nothing large, and leave the caller's variable as it was.
#include <gtest/gtest.h>

#include "save/tagged_save_file.h"
#include "save/type_id.h"
#include "save_test_support.h"

namespace game::test {
namespace {

// Wheat is the sentinel in ReadAs and None the value in the valid record, so a successful read
// shows as a change.
enum class CropType : std::int32_t { None, Wheat };

// Returns whether the read succeeded and whether the variable still equals the sentinel. A clean
// failure is {false, true} and a real read {true, false}, which holds only if the sentinel differs
// from the stored value.
template <class T>
std::pair<bool, bool> TryRead(TaggedFileReader& r, std::string_view tag, const T& sentinel) {
  T v = sentinel;
  const bool ok = r.Read(tag, v);
  return {ok, v == sentinel};
}

// Reads `tag` as `kind` into a sentinel: whether it succeeded and whether the sentinel is untouched.
std::pair<bool, bool> ReadAs(TaggedFileReader& r, std::string_view tag, SaveKind kind) {
  // Turns a kind known at run time into the C++ type that Read needs. Each sentinel differs from
  // the value ValidRecords stores for that kind, for example true against false; a new kind needs
  // an entry in both places.
  switch (kind) {
    case SaveKind::Int32: return TryRead<std::int32_t>(r, tag, 0x5EED);
    case SaveKind::Float: return TryRead<float>(r, tag, 1234.5f);
    case SaveKind::Bool: return TryRead<bool>(r, tag, true);
    case SaveKind::Text: return TryRead<std::string>(r, tag, "sentinel");
    case SaveKind::UInt16: return TryRead<std::uint16_t>(r, tag, 4242);
    case SaveKind::Enum: return TryRead<CropType>(r, tag, CropType::Wheat);
    case SaveKind::Vector2: return TryRead<engine::Vector2>(r, tag, {9, 9});
    case SaveKind::Transform: return TryRead<SavedTransform>(r, tag, {{9, 9, 9}, {1, 0, 0, 0}, {3, 3, 3}, "sentinel"});
    case SaveKind::Int32Array: return TryRead<std::vector<std::int32_t>>(r, tag, {1, 2, 3});
    case SaveKind::FloatArray: return TryRead<std::vector<float>>(r, tag, {1.5f});
    case SaveKind::TextArray: return TryRead<std::vector<std::string>>(r, tag, {"sentinel"});
    case SaveKind::UInt16Grid: return TryRead<SaveGrid<std::uint16_t>>(r, tag, SaveGrid<std::uint16_t>(1, 1, 5));
    case SaveKind::EnumGrid: return TryRead<SaveGrid<CropType>>(r, tag, SaveGrid<CropType>(1, 1, CropType::Wheat));
  }
  // Reached only for a kind without a case above. The pair matches neither result the tests
  // expect, so such a kind fails the test.
  return {false, false};
}

// One valid record of every kind, tagged "v".
std::vector<std::pair<SaveKind, Bytes>> ValidRecords() {
  std::vector<std::pair<SaveKind, Bytes>> out;
  auto add = [&](SaveKind kind, auto&& write) {
    // A new writer for each kind, so that its record stands alone and starts at byte 0.
    TaggedFileWriter w;
    w.OpenPath("unused");
    write(w);
    // The bytes are copied out because the writer ends with this call.
    out.emplace_back(kind, Bytes(w.Records().begin(), w.Records().end()));
  };
  add(SaveKind::Int32, [](auto& w) { w.Write("v", 7); });
  add(SaveKind::Float, [](auto& w) { w.Write("v", 2.5f); });
  add(SaveKind::Bool, [](auto& w) { w.Write("v", false); });
  add(SaveKind::Text, [](auto& w) { w.Write("v", "Vehicles/HVXA_ATV"); });
  add(SaveKind::UInt16, [](auto& w) { w.Write("v", std::uint16_t{3}); });
  add(SaveKind::Enum, [](auto& w) { w.Write("v", CropType::None); });
  add(SaveKind::Vector2, [](auto& w) { w.Write("v", engine::Vector2{1, 2}); });
  add(SaveKind::Transform, [](auto& w) { w.Write("v", SavedTransform{{1, 2, 3}, {}, {1, 1, 1}, "Vehicle"}); });
  add(SaveKind::Int32Array, [](auto& w) { w.Write("v", std::vector<std::int32_t>{4, 5}); });
  add(SaveKind::FloatArray, [](auto& w) { w.Write("v", std::vector<float>{4, 5}); });
  // The empty text in the middle adds an element that has a length but no characters.
  add(SaveKind::TextArray, [](auto& w) { w.Write("v", std::vector<std::string>{"ab", "", "cd"}); });
  add(SaveKind::UInt16Grid, [](auto& w) { w.Write("v", SaveGrid<std::uint16_t>(2, 3, 1)); });
  // The cells hold the same value as the sentinel grid; the size, 3 x 2 against 1 x 1, tells the
  // two apart.
  add(SaveKind::EnumGrid, [](auto& w) { w.Write("v", SaveGrid<CropType>(3, 2, CropType::Wheat)); });
  return out;
}

using DamagedFileTest = SaveFileTest;

// A cut record ends the data: its tag is found once the length field is whole, and its value reads
// only when every value byte is there (the terminator is not needed).
TEST_F(DamagedFileTest, EveryTruncationIntoTheValueFailsAndKeepsTheValue) {
  const std::size_t tag_and_length = 1 + 2 + 4;  // marker, "v" with its count, length
  for (const auto& [kind, record] : ValidRecords()) {
    // Starts at 1, since no bytes at all is an empty file and not a cut one, and stops one byte
    // short of the whole record.
    for (std::size_t size = 1; size < record.size(); ++size) {
      SCOPED_TRACE(::testing::Message() << InfoOf(kind).name << " cut to " << size << " bytes");
      TaggedFileReader r;
      r.OpenBytes(Bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size)));
      EXPECT_EQ(r.HasTag("v"), size >= tag_and_length);
      // True when only the terminator is missing. The Int32 record has 17 bytes, so of its cuts
      // from 1 to 16 bytes only the one to 16 still gives the value.
      const bool whole_value = size == record.size() - 1;
      EXPECT_EQ(ReadAs(r, "v", kind), std::make_pair(whole_value, !whole_value));
      EXPECT_EQ(r.Failed(), !whole_value);
      EXPECT_FALSE(r.Damage().has_value()) << "a cut is not damage";
      ASSERT_TRUE(r.Cut().has_value());
      // The first part of the cut is the offset where the cut record begins, here 0 because it is
      // the only record.
      EXPECT_EQ(r.Cut()->first, 0u);
    }
  }
  EXPECT_TRUE(log_.Contains("save data: the last record, at byte 0, is cut off"));
}

// The length says the record ends early: the value must not be read past it, even though more
// bytes follow in the data.
TEST_F(DamagedFileTest, ValueThatRunsPastItsRecordFails) {
  for (const auto& [kind, record] : ValidRecords()) {
    // The length counts everything after its own field, up to and including the terminator: 17 - 7
    // = 10 for the Int32 record.
    const std::int32_t length = static_cast<std::int32_t>(record.size()) - 7;  // after marker, "v", length
    // One byte less must already fail. With a length of 9, the five header bytes and the
    // terminator leave 3 bytes for a value of 4. The loop stops at the smallest length a record
    // may have.
    for (std::int32_t shorter = 1; length - shorter >= kMinRecordLength; ++shorter) {
      SCOPED_TRACE(::testing::Message() << InfoOf(kind).name << " length short by " << shorter);
      Bytes data = record;
      const Bytes patched = U32(static_cast<std::uint32_t>(length - shorter));
      // The length field starts at offset 3, behind the marker and the two bytes of the tag. Only
      // this field changes, so the value bytes are all still there for a careless read to pick up.
      std::copy(patched.begin(), patched.end(), data.begin() + 3);
      TaggedFileReader r;
      r.OpenBytes(data);
      EXPECT_EQ(ReadAs(r, "v", kind), std::make_pair(false, true));
    }
  }
}

TEST_F(DamagedFileTest, DamagedStructureTable) {
  // The body of a sound Int32 record; cases that reuse it are wrong only in what surrounds it.
  const Bytes int7 = Single(type_id::kInt32, Hex("07 00 00 00"));
  struct Case {
    const char* what;
    Bytes data;
    SaveKind kind;
  };
  // The cases go from the outside in: marker, record length, tag length, type header, then the
  // counts and lengths inside the value. Record's optional last argument replaces the true length.
  // Counts and grid sizes have to be checked against the bytes that are left before any memory is
  // reserved, or a few bytes of input could ask for gigabytes.
  const Case cases[] = {
      {"wrong marker", Cat({{0x7D}, Record("v", int7)}), SaveKind::Int32},
      {"marker of a later record", Cat({Record("a", int7), {0x41}, Record("v", int7)}), SaveKind::Int32},
      {"negative length", Record("v", int7, -1), SaveKind::Int32},
      {"most negative length", Record("v", int7, std::numeric_limits<std::int32_t>::min()), SaveKind::Int32},
      {"length below a header", Cat({Record("v", int7, 2), Hex("7E 00 00 00 00 00 00 00")}), SaveKind::Int32},
      {"tag length of six bytes", Cat({Hex("7E 81 80 80 80 80 00 76")}), SaveKind::Int32},
      {"tag length past 32 bits", Cat({Hex("7E FF FF FF FF 7F 76")}), SaveKind::Int32},
      {"enciphered", Record("v", Cat({{0x7F}, int7})), SaveKind::Int32},
      {"old one-byte type key", Record("v", Hex("08 07 00 00 00 7B")), SaveKind::Int32},
      {"header without type mark", Record("v", Hex("51 51 51 51 51 7B")), SaveKind::Int32},
      {"no value bytes", Record("v", Hex("FF 56 08 A8 E2 7B")), SaveKind::Int32},
      {"negative count", Record("v", Array(type_id::kInt32, Hex("FF FF FF FF"))), SaveKind::Int32Array},
      {"huge count", Record("v", Array(type_id::kInt32, Hex("FF FF FF 7F 01 00 00 00"))), SaveKind::Int32Array},
      {"count one past", Record("v", Array(type_id::kSingle, Hex("02 00 00 00 00 00 80 3F"))), SaveKind::FloatArray},
      {"negative text count", Record("v", Array(type_id::kString, Hex("FE FF FF FF"))), SaveKind::TextArray},
      {"huge text count", Record("v", Array(type_id::kString, Hex("FF FF FF 7F 00 00"))), SaveKind::TextArray},
      {"huge text length", Record("v", Single(type_id::kString, Hex("FF FF FF FF 0F 61"))), SaveKind::Text},
      {"text length of six bytes", Record("v", Single(type_id::kString, Hex("80 80 80 80 80 00"))), SaveKind::Text},
      {"text past the record", Record("v", Single(type_id::kString, Hex("05 61 62"))), SaveKind::Text},
      {"text element past the record",
       Record("v", Array(type_id::kString, Hex("02 00 00 00 01 61 09 62"))), SaveKind::TextArray},
      {"negative upper bound",
       Record("v", Array(type_id::kUInt16, Hex("02 00 00 00 FE FF FF FF 00 00 00 00"))), SaveKind::UInt16Grid},
      {"huge upper bounds",
       Record("v", Array(type_id::kUInt16, Hex("02 00 00 00 FE FF FF 7F FE FF FF 7F 00 00"))), SaveKind::UInt16Grid},
      {"grid larger than the file",
       Record("v", Array(type_id::kEnum, Hex("02 00 00 00 FF FF 00 00 FF FF 00 00 00 00 00 00"))), SaveKind::EnumGrid},
      {"length of a dimension past 32 bits",
       Record("v", Array(type_id::kUInt16, Hex("02 00 00 00 FF FF FF 7F FF FF FF FF"))), SaveKind::UInt16Grid},
      {"grid bounds cut off", Record("v", Array(type_id::kEnum, Hex("02 00 00 00 01 00 00 00"))), SaveKind::EnumGrid},
      {"transform tag past the record",
       Record("v", Single(type_id::kTransform, Cat({{4}, Bytes(40, 0), Hex("10 41")}))), SaveKind::Transform},
      {"transform parts cut off", Record("v", Single(type_id::kTransform, Cat({{3}, Bytes(20, 0)}))), SaveKind::Transform},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that the error line has to come from this one.
    log_.Clear();
    TaggedFileReader r;
    r.OpenBytes(c.data, "case");
    EXPECT_EQ(ReadAs(r, "v", c.kind), std::make_pair(false, true));
    EXPECT_TRUE(r.Failed());
    // The cases fail for different reasons, so only the level of the message is checked and not
    // its wording.
    const auto lines = log_.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const auto& l) { return l.level == engine::log::Level::Error; }))
        << "no error logged";
  }
}

TEST_F(DamagedFileTest, RecordsBeforeTheDamageStayReadable) {
  const Bytes good = Record("a", Single(type_id::kInt32, Hex("07 00 00 00")));
  TaggedFileReader r;
  // Three bytes follow where the next record should begin. The first is not the marker, so no
  // later record can be located.
  r.OpenBytes(Cat({good, Hex("41 42 43")}), "case");
  EXPECT_TRUE(r.HasTag("a"));
  // Damage behind a record does not fail a search that the record itself answers. The search for
  // "b" has to go on into the damage, and that sets the failure.
  EXPECT_FALSE(r.Failed());
  EXPECT_FALSE(r.HasTag("b"));
  EXPECT_TRUE(r.Failed());
  EXPECT_TRUE(log_.Contains("case does not hold readable save data (record start holds 0x41, not 0x7E at byte 17)"));
  ASSERT_TRUE(r.Damage().has_value());
  // The damage starts right behind the good record: 1 marker, 2 tag, 4 length and 10 body bytes
  // make 17, the position in the message.
  EXPECT_EQ(r.Damage()->first, good.size());
}

// Lengths and tags that run past the end are a cut, not damage: the records before read, and so
// does the cut one where its value is whole.
TEST_F(DamagedFileTest, CutLastRecordTable) {
  // This record holds 1 and the cut one 7, so a value taken from the wrong record would show.
  const Bytes a = Record("a", Single(type_id::kInt32, Hex("01 00 00 00")));
  const Bytes int7 = Single(type_id::kInt32, Hex("07 00 00 00"));
  const Bytes whole = Record("v", int7);
  // The two answers are separate because a record can be found by its tag while its value is
  // incomplete.
  struct Case {
    const char* what;
    Bytes last;
    bool tag_found;
    bool value_read;
  };
  // The last argument of Record is the length written to the file, whatever the body holds. The
  // value cases claim 10 bytes and supply fewer; "length one past the end" claims 11 for a body of
  // 10, and since the value is whole it still reads.
  const Case cases[] = {
      {"no terminator", Bytes(whole.begin(), whole.end() - 1), true, true},
      {"length one past the end", Record("v", int7, 11), true, true},
      {"huge length", Record("v", int7, std::numeric_limits<std::int32_t>::max()), true, true},
      {"value cut", Record("v", Single(type_id::kInt32, Hex("07 00")), 10), true, false},
      {"header cut", Record("v", Hex("FF 56 08"), 10), true, false},
      {"length field cut", Hex("7E 01 76 0A 00"), false, false},
      {"tag cut", Hex("7E 05 76 77"), false, false},
      {"huge tag", Hex("7E FF FF FF FF 0F 76 0A 00 00 00"), false, false},
      {"tag length cut", Hex("7E 81 80"), false, false},
      {"marker alone", Hex("7E"), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TaggedFileReader r;
    r.OpenBytes(Cat({a, c.last}), "case");
    std::int32_t v = 0;
    EXPECT_TRUE(r.Read("a", v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(r.HasTag("v"), c.tag_found);
    // Set to -1 so that a failed read can be seen to leave the variable alone.
    v = -1;
    EXPECT_EQ(r.Read("v", v), c.value_read);
    EXPECT_EQ(v, c.value_read ? 7 : -1);
    EXPECT_FALSE(r.Damage().has_value());
    ASSERT_TRUE(r.Cut().has_value());
    // The cut is placed at the start of the incomplete record, right behind "a", and not at the
    // byte where the data ends.
    EXPECT_EQ(r.Cut()->first, a.size());
    EXPECT_TRUE(log_.Contains(fmt::format("case: the last record, at byte {}, is cut off", a.size())));
  }
}

// Lookup tells the three answers apart where HasTag says false for both missing and damaged.
TEST_F(DamagedFileTest, LookupTellsMissingPresentAndDamagedApart) {
  const Bytes a = Record("a", Single(type_id::kInt32, Hex("01 00 00 00")));
  const Bytes b = Record("b", Single(type_id::kInt32, Hex("02 00 00 00")));
  // An extra byte before the type header makes the header unreadable, while marker, tag and length
  // stay correct.
  const Bytes enciphered = Record("e", Cat({{0x7F}, Single(type_id::kInt32, Hex("03 00 00 00"))}));
  // has_tag is listed apart from the state because the two can disagree: a record with a damaged
  // header is found by its tag, yet its state is damaged.
  struct Case {
    const char* what;
    Bytes data;
    const char* tag;
    TagState state;
    bool has_tag;
  };
  // A zero byte where a record should start ends the data quietly, so a tag behind it is missing.
  // Any other wrong byte is damage, and then even a tag that was never written counts as damaged,
  // because nobody can tell what stood behind that point. A cut leaves a tag present once its
  // length field is whole: "b" without its last 3 bytes is found, but its first 4 bytes alone are
  // not enough.
  const Case cases[] = {
      {"present", Cat({a, b}), "b", TagState::kPresent, true},
      {"missing", Cat({a, b}), "c", TagState::kMissing, false},
      {"empty file", {}, "a", TagState::kMissing, false},
      {"behind a zero byte", Cat({a, {0x00}, b}), "b", TagState::kMissing, false},
      {"in a cut record", Cat({a, Bytes(b.begin(), b.end() - 3)}), "b", TagState::kPresent, true},
      {"behind a cut", Cat({a, Bytes(b.begin(), b.begin() + 4)}), "b", TagState::kMissing, false},
      {"before the damage", Cat({a, {0x41}, b}), "a", TagState::kPresent, true},
      {"behind the damage", Cat({a, {0x41}, b}), "b", TagState::kDamaged, false},
      {"missing from a damaged file", Cat({a, {0x41}}), "c", TagState::kDamaged, false},
      {"damaged header", Cat({a, enciphered}), "e", TagState::kDamaged, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TaggedFileReader r;
    r.OpenBytes(c.data, "case");
    const TagLookup lookup = r.Lookup(c.tag);
    EXPECT_EQ(lookup.state, c.state);
    EXPECT_EQ(lookup.Present(), c.state == TagState::kPresent);
    // The index follows the tag and not the state, so a damaged header still gives one.
    EXPECT_EQ(lookup.index.has_value(), c.has_tag);
    if (lookup.index) {
      EXPECT_EQ(r.Records()[*lookup.index].tag, c.tag);
    }
    EXPECT_EQ(r.HasTag(c.tag), c.has_tag) << "HasTag keeps its answer";
  }
  // A reader that was not opened must not answer "missing", which a caller could take as a sound
  // file without this tag.
  TaggedFileReader closed;
  EXPECT_EQ(closed.Lookup("a").state, TagState::kDamaged) << "no file is no answer";
}

TEST_F(DamagedFileTest, MissingTagAndMissingFileFailWithoutTouchingTheValue) {
  TaggedFileReader r;
  EXPECT_FALSE(r.Open("absent"));
  EXPECT_TRUE(log_.Contains("Cannot open save file"));
  // After the failed open the reader can still be asked; the read fails and the sentinel stays.
  EXPECT_EQ(ReadAs(r, "v", SaveKind::Int32), std::make_pair(false, true));

  // The same reader is used again: opening new data clears the earlier failure, or the check of
  // Failed below could not hold.
  r.OpenBytes(Record("a", Single(type_id::kInt32, Hex("07 00 00 00"))), "case");
  EXPECT_FALSE(r.HasTag("v"));
  EXPECT_FALSE(r.Failed()) << "asking is not failing";
  // Reading a tag that is not there does count as a failure, unlike asking for it with HasTag.
  EXPECT_EQ(ReadAs(r, "v", SaveKind::Int32), std::make_pair(false, true));
  EXPECT_TRUE(log_.Contains("case: the data \"v\" does not exist"));
  EXPECT_TRUE(r.Failed());
}

}  // namespace
}  // namespace game::test
