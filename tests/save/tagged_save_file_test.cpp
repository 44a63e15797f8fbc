#include "save/tagged_save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "save/type_id.h"
#include "save_test_support.h"
#include "support/file_size_limit.h"

namespace game::test {
namespace {

// The format's worked examples, byte for byte.
const Bytes kPlayerMoneyFile = Hex("7E 00 0A 00 00 00 FF 6B D7 3E 6E 00 50 C3 46 7B");
// The length 7 counts the type mark, the 4-byte id, one value byte and the terminator. With the
// marker, tag length, 12 tag characters and the length field itself, the record comes to 25 bytes.
const Bytes kIsPurchasedRecord = Cat({Hex("7E 0C"), Text("is_purchased"), Hex("07 00 00 00 FF 9C 7C 4D AD 01 7B")});
// The length 1D is 29: two marks, the 4-byte id, a 4-byte count, two texts of 1 + 8 bytes and the
// terminator. The 14 bytes in front bring the record to 43.
const Bytes kUidsListRecord =
    Cat({Hex("7E 08"), Text("uidsList"), Hex("1D 00 00 00 51 FF EE F1 E9 FD 02 00 00 00"), Hex("08"),
         Text("0A1B2C3D"), Hex("08"), Text("DEADBEEF"), Hex("7B")});

using TaggedSaveFileTest = SaveFileTest;

TEST_F(TaggedSaveFileTest, WorkedExamplesAreWrittenByteForByte) {
  // The name given to SaveValue names the file, not the record: the expected bytes have a tag
  // length of 0.
  ASSERT_TRUE(TaggedSaveFile::SaveValue("PlayerMoney", 25000.0f));
  EXPECT_EQ(FileBytes("PlayerMoney"), kPlayerMoneyFile);

  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("field_0.txt"));
  writer.Write("is_purchased", true);
  EXPECT_EQ(Bytes(writer.Records().begin(), writer.Records().end()), kIsPurchasedRecord);
  EXPECT_EQ(kIsPurchasedRecord.size(), 25u);

  // Opening the same writer again drops the uncommitted record, so Records() below holds only the
  // list.
  ASSERT_TRUE(writer.Open("vehicles.txt"));
  const std::vector<std::string> uids{"0A1B2C3D", "DEADBEEF"};
  writer.Write("uidsList", uids);
  EXPECT_EQ(Bytes(writer.Records().begin(), writer.Records().end()), kUidsListRecord);
  EXPECT_EQ(kUidsListRecord.size(), 43u);
}

// A golden file assembled from the worked examples: written by the writer, read by the reader.
TEST_F(TaggedSaveFileTest, GoldenFileOfTheWorkedExamples) {
  const Bytes golden = Cat({kPlayerMoneyFile, kIsPurchasedRecord, kUidsListRecord});
  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("golden"));
  writer.Write("", 25000.0f);
  writer.Write("is_purchased", true);
  writer.Write("uidsList", std::vector<std::string>{"0A1B2C3D", "DEADBEEF"});
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(FileBytes("golden"), golden);

  // The reader gets the hand-assembled bytes under another name, so a mistake shared by writer and
  // reader cannot hide in a file that only the writer produced.
  PutFile("golden_copy", golden);
  TaggedFileReader reader;
  ASSERT_TRUE(reader.Open("golden_copy"));
  float money = 0;
  bool purchased = false;
  std::vector<std::string> ids;
  EXPECT_TRUE(reader.Read("", money));
  EXPECT_TRUE(reader.Read("is_purchased", purchased));
  EXPECT_TRUE(reader.Read("uidsList", ids));
  EXPECT_EQ(money, 25000.0f);
  EXPECT_TRUE(purchased);
  EXPECT_EQ(ids, (std::vector<std::string>{"0A1B2C3D", "DEADBEEF"}));
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(log_.Lines().size(), 0u);
}

// Order matters here because a lookup takes the first record with a tag. New records go in front,
// and old ones stay only if their tag was not written again.
TEST_F(TaggedSaveFileTest, CommitPutsNewRecordsFirstAndKeepsTheOthers) {
  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("f"));
  writer.Write("a", 1);
  writer.Write("b", 2);
  ASSERT_TRUE(writer.Commit());
  const Bytes old = FileBytes("f");

  ASSERT_TRUE(writer.Open("f"));
  writer.Write("b", 3);
  const Bytes fresh(writer.Records().begin(), writer.Records().end());
  ASSERT_TRUE(writer.Commit());
  // "b" = 3, then the old "a" record unchanged.
  const Bytes old_a(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(old.size() / 2));
  // Both old records are 17 bytes long, so the first half of the 34-byte file is exactly the "a"
  // record. The kept record must match byte for byte, not just decode to the same value.
  EXPECT_EQ(FileBytes("f"), Cat({fresh, old_a}));

  TaggedFileReader reader;
  ASSERT_TRUE(reader.Open("f"));
  ASSERT_EQ(reader.Records().size(), 2u);
  EXPECT_EQ(reader.Records()[0].tag, "b");
  EXPECT_EQ(reader.Records()[1].tag, "a");
  std::int32_t a = 0, b = 0;
  EXPECT_TRUE(reader.Read("a", a));
  EXPECT_TRUE(reader.Read("b", b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
}

TEST_F(TaggedSaveFileTest, RewritingATagDropsEveryOldRecordOfIt) {
  // The two "x" records stand on either side of "y", so dropping only the first match would leave
  // three records after the commit.
  PutFile("f", Cat({Record("x", Single(type_id::kInt32, Hex("01 00 00 00"))),
                    Record("y", Single(type_id::kInt32, Hex("02 00 00 00"))),
                    Record("x", Single(type_id::kInt32, Hex("03 00 00 00")))}));
  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("f"));
  writer.Write("x", 9);
  ASSERT_TRUE(writer.Commit());
  TaggedFileReader reader;
  ASSERT_TRUE(reader.Open("f"));
  ASSERT_EQ(reader.Records().size(), 2u);
  EXPECT_EQ(reader.Records()[0].tag, "x");
  EXPECT_EQ(reader.Records()[1].tag, "y");
}

// Tags are replaced only against the old file. Two writes between Open and Commit are both stored,
// and the earlier one wins on reading, so writing a tag again does not correct it.
TEST_F(TaggedSaveFileTest, SameTagWrittenTwiceKeepsBothAndTheFirstIsRead) {
  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("f"));
  writer.Write("t", 1);
  writer.Write("t", 2);
  ASSERT_TRUE(writer.Commit());
  TaggedFileReader reader;
  ASSERT_TRUE(reader.Open("f"));
  EXPECT_EQ(reader.Records().size(), 2u);
  std::int32_t v = 0;
  EXPECT_TRUE(reader.Read("t", v));
  EXPECT_EQ(v, 1);
}

TEST_F(TaggedSaveFileTest, ZeroByteEndsTheDataAndACommitDropsWhatFollows) {
  const Bytes a = Record("a", Single(type_id::kInt32, Hex("01 00 00 00")));
  const Bytes b = Record("b", Single(type_id::kInt32, Hex("02 00 00 00")));
  // The zero stands where the next record's marker would be. The "b" record behind it is well
  // formed but is never reached.
  PutFile("f", Cat({a, {0x00}, b}));
  TaggedFileReader reader;
  ASSERT_TRUE(reader.Open("f"));
  EXPECT_TRUE(reader.HasTag("a"));
  EXPECT_FALSE(reader.HasTag("b"));
  EXPECT_FALSE(reader.Failed()) << "a zero byte is an end, not damage";

  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("f"));
  writer.Write("c", 3);
  ASSERT_TRUE(writer.Commit());
  // The merge copies only the records before the zero, so the zero and the "b" record are both
  // gone from the new file.
  EXPECT_EQ(FileBytes("f"), Cat({Record("c", Single(type_id::kInt32, Hex("03 00 00 00"))), a}));
}

// An interrupted write leaves the last record cut: the file takes commits again, keeping the records
// before the cut and dropping the cut one with a warning.
TEST_F(TaggedSaveFileTest, CommitOverACutLastRecordKeepsTheRecordsBeforeIt) {
  const Bytes a = Record("a", Single(type_id::kInt32, Hex("01 00 00 00")));
  const Bytes b = Record("b", Single(type_id::kInt32, Hex("02 00 00 00")));
  const Bytes c = Record("c", Single(type_id::kInt32, Hex("03 00 00 00")));
  const Bytes a9 = Record("a", Single(type_id::kInt32, Hex("09 00 00 00")));
  // The full record has 17 bytes. Cut to 16 it lacks only the terminator, 14 ends inside the
  // value, 5 ends inside the length field, and 1 leaves just the marker.
  for (const std::size_t cut_to : {c.size() - 1, c.size() - 3, std::size_t{5}, std::size_t{1}}) {
    SCOPED_TRACE(::testing::Message() << "last record cut to " << cut_to << " bytes");
    log_.Clear();
    PutFile("f", Cat({a, b, Bytes(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(cut_to))}));
    TaggedFileWriter writer;
    ASSERT_TRUE(writer.Open("f"));
    writer.Write("a", 9);
    ASSERT_TRUE(writer.Commit());
    // The new "a" replaces the old one and "b" is carried over unchanged; nothing of the partial
    // "c" remains.
    EXPECT_EQ(FileBytes("f"), Cat({a9, b}));
    // The byte named is where the cut record starts, 17 + 17 = 34, not where the file ends.
    EXPECT_TRUE(log_.Contains(
        fmt::format("{}: the cut-off last record at byte {} is dropped", (folder_ / "f").string(), a.size() + b.size())))
        << "the warning names the file and the byte";

    // Without clearing, the warning from the first commit would still be in the log and the last
    // check of the loop would fail.
    log_.Clear();
    ASSERT_TRUE(writer.Open("f"));
    writer.Write("b", 2);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(FileBytes("f"), Cat({b, a9}));
    EXPECT_FALSE(log_.Contains("cut")) << "the file is whole again";
  }
}

// A FIFO or a device where a save file should be: every operation says no at once, none blocks.
TEST_F(TaggedSaveFileTest, FifoOrDeviceAtASavePathIsRefused) {
  // A plain open of a FIFO for reading waits until someone opens it for writing, and reading
  // /dev/zero never reaches an end, so a missing check would hang this test instead of failing it.
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder_ / "device");
  for (const char* name : {"fifo", "device"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(TaggedSaveFile::FileExists(name));
    TaggedFileReader reader;
    EXPECT_FALSE(reader.Open(name));
    EXPECT_FALSE(TaggedSaveFile::LoadRawBytes(name).has_value());
    TaggedFileWriter writer;
    // Opening the writer still succeeds; the refusal comes at Commit, so callers have to check
    // that result as well.
    ASSERT_TRUE(writer.Open(name));
    writer.Write("a", 1);
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(TaggedSaveFile::SaveRawBytes(name, kPlayerMoneyFile));
  }
  EXPECT_TRUE(log_.Contains("it is not a regular file"));
  // The refused writes must also leave the entries alone. Replacing them with a regular file by a
  // rename would make these two checks fail.
  EXPECT_TRUE(std::filesystem::is_fifo(folder_ / "fifo"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "device"));
}

// Readers and writers reuse their buffers from one file to the next: what a larger file left in a
// buffer must never show in a smaller one, read or written.
TEST_F(TaggedSaveFileTest, ReusedBuffersHoldOnlyTheirOwnFile) {
  // Sizes go down and up again, and the row count doubles as the cell value, so cells left from
  // another file would differ from the expected ones.
  const std::pair<const char*, int> files[] = {{"big", 300}, {"small", 2}, {"empty", 0}, {"big2", 200}, {"one", 1}};
  for (const auto& [name, rows] : files) {
    SCOPED_TRACE(name);
    TaggedFileWriter writer;
    ASSERT_TRUE(writer.Open(name));
    // With 0 rows nothing is written, and the commit still has to create a file, one of zero
    // length.
    if (rows > 0) writer.Write("grid", SaveGrid<std::uint16_t>(rows, 256, static_cast<std::uint16_t>(rows)));
    ASSERT_TRUE(writer.Commit());
  }
  for (const auto& [name, rows] : files) {
    SCOPED_TRACE(name);
    const Bytes stored = FileBytes(name);
    // Marker, tag, length, marks and type id, rank and bounds, the values, the terminator.
    const std::size_t record = rows > 0 ? 1 + 5 + 4 + 6 + 12 + 2 * 256 * static_cast<std::size_t>(rows) + 1 : 0;
    // For 300 rows this is 29 bytes of framing plus 153,600 of cells, 153,629 in all; for one row
    // it is 541.
    EXPECT_EQ(stored.size(), record) << "the record, and nothing a larger file left";
    TaggedFileReader reader;
    ASSERT_TRUE(reader.Open(name));
    EXPECT_EQ(Bytes(reader.Data().begin(), reader.Data().end()), stored);
    SaveGrid<std::uint16_t> grid(1, 1, 9);
    EXPECT_EQ(reader.Read("grid", grid), rows > 0);
    if (rows > 0) {
      EXPECT_EQ(grid, SaveGrid<std::uint16_t>(rows, 256, static_cast<std::uint16_t>(rows)));
    } else {
      // A failed read leaves the caller's grid as it was, so defaults set beforehand survive a
      // missing record.
      EXPECT_EQ(grid, SaveGrid<std::uint16_t>(1, 1, 9));
    }
  }
}

TEST_F(TaggedSaveFileTest, EmptyFileHoldsNoTagsAndTakesJustTheNewRecords) {
  PutFile("f", {});
  TaggedFileReader reader;
  // An empty file opens successfully, unlike a missing one, and simply holds no records. Even the
  // empty tag is not found in it.
  ASSERT_TRUE(reader.Open("f"));
  EXPECT_FALSE(reader.HasTag(""));
  EXPECT_FALSE(reader.HasTag("a"));
  EXPECT_FALSE(reader.Failed());
  TaggedFileWriter writer;
  ASSERT_TRUE(writer.Open("f"));
  writer.Write("", 25000.0f);
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(FileBytes("f"), kPlayerMoneyFile);
}

TEST_F(TaggedSaveFileTest, NothingIsWrittenBeforeCommit) {
  {
    TaggedFileWriter writer;
    // Open succeeds although no such file exists yet, and it does not create one.
    ASSERT_TRUE(writer.Open("new_file"));
    writer.Write("a", 1);
    writer.Close();
    EXPECT_FALSE(writer.Commit()) << "a closed writer commits nothing";
  }
  EXPECT_FALSE(TaggedSaveFile::FileExists("new_file"));

  PutFile("f", kPlayerMoneyFile);
  {
    TaggedFileWriter writer;
    ASSERT_TRUE(writer.Open("f"));
    writer.Write("", 1.0f);
  }  // destroyed without Commit
  EXPECT_EQ(FileBytes("f"), kPlayerMoneyFile);
}

TEST_F(TaggedSaveFileTest, FailedCommitLeavesTheOldFileWhole) {
  PutFile("f", kPlayerMoneyFile);
  // The first record is whole, but the next byte is 41, neither a marker nor the zero that ends
  // the data. Unlike a cut-off last record, which is dropped with a warning, this makes the commit
  // fail.
  const Bytes damaged = Cat({kIsPurchasedRecord, Hex("41 42 43")});
  PutFile("damaged", damaged);
  TaggedFileWriter writer;

  // The old file is damaged: the merge cannot know what to keep.
  ASSERT_TRUE(writer.Open("damaged"));
  writer.Write("is_purchased", false);
  EXPECT_FALSE(writer.Commit());
  EXPECT_TRUE(log_.Contains("does not hold readable save data"));
  EXPECT_EQ(FileBytes("damaged"), damaged);

  // A write of the caller failed before the commit.
  ASSERT_TRUE(writer.Open("f"));
  writer.Write("", 5.0f);
  writer.Write("grid", SaveGrid<std::uint16_t>{});  // fine: 0 by 0
  SaveGrid<std::uint16_t> bad(2, 2);
  // Leaves 3 values for 4 cells. The failed Write is remembered and makes the later Commit return
  // false, so the good record written before it is not stored either.
  bad.values.pop_back();
  writer.Write("grid", bad);
  EXPECT_FALSE(writer.Commit());
  EXPECT_EQ(FileBytes("f"), kPlayerMoneyFile);

  // The disk fills up while the merged file is written.
  ASSERT_TRUE(writer.Open("f"));
  writer.Write("big", SaveGrid<std::uint16_t>(256, 256, 7));
  {
    // The cells alone take 131,072 bytes, twice the limit of 65,536. The inner scope lifts the
    // limit again before the checks that follow.
    test_support::FileSizeLimit limit(64 * 1024);
    EXPECT_FALSE(writer.Commit());
  }
  EXPECT_EQ(FileBytes("f"), kPlayerMoneyFile);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_.Path())) ++files;
  // Only "f" and "damaged" may remain in the folder.
  EXPECT_EQ(files, 2u) << "a temporary file was left behind";
}

TEST_F(TaggedSaveFileTest, ReaderKeepsTheDataItOpened) {
  ASSERT_TRUE(TaggedSaveFile::SaveValue("PlayerMoney", 10.0f));
  TaggedFileReader reader;
  ASSERT_TRUE(reader.Open("PlayerMoney"));
  // Replaces the file while the reader is open. The reader must still return 10, so a load in
  // progress does not mix old and new values.
  ASSERT_TRUE(TaggedSaveFile::SaveValue("PlayerMoney", 20.0f));
  float money = 0;
  EXPECT_TRUE(reader.Read("", money));
  EXPECT_EQ(money, 10.0f);
}

TEST_F(TaggedSaveFileTest, SingleValueFilesAndRawBytes) {
  SavedTransform player{{296.98f, 25.981f, 331.27f}, {0, 0.7071f, 0, 0.7071f}, {1, 1, 1}, "Player"};
  ASSERT_TRUE(TaggedSaveFile::SaveValue("PlayerPosition", player));
  SavedTransform loaded;
  EXPECT_TRUE(TaggedSaveFile::LoadValue("PlayerPosition", loaded));
  EXPECT_EQ(loaded, player);
  // Marker, empty tag, length, type mark and id, 41 bytes of parts and "Player" as a text, terminator.
  EXPECT_EQ(FileBytes("PlayerPosition").size(), 1 + 1 + 4 + 1 + 4 + (41 + 1 + 6) + 1u);

  // Raw bytes are stored as given, damaged or not, and read back as stored.
  const Bytes raw = Hex("7E 05 01 02");
  ASSERT_TRUE(TaggedSaveFile::SaveRawBytes("PlayerMoney", raw));
  EXPECT_EQ(TaggedSaveFile::LoadRawBytes("PlayerMoney"), raw);
  // Saving zero bytes leaves an existing, empty file. Loading it gives an empty buffer, while a
  // missing file gives no value at all, so callers can tell the two apart.
  ASSERT_TRUE(TaggedSaveFile::SaveRawBytes("PlayerMoney", {}));
  EXPECT_EQ(TaggedSaveFile::LoadRawBytes("PlayerMoney"), Bytes{});
  EXPECT_TRUE(TaggedSaveFile::FileExists("PlayerMoney"));
  EXPECT_FALSE(TaggedSaveFile::LoadRawBytes("missing").has_value());

  float money = 3;
  EXPECT_FALSE(TaggedSaveFile::LoadValue("PlayerMoney", money)) << "no record under the empty tag";
  // Both ways of failing, no matching record and no file, leave the caller's value untouched.
  EXPECT_EQ(money, 3);
  EXPECT_FALSE(TaggedSaveFile::LoadValue("missing", money));
  EXPECT_EQ(money, 3);
}

TEST_F(TaggedSaveFileTest, NamesWithAFolderPartAreRefused) {
  // The list goes beyond separators: the empty name, the dot names, a backslash and a question
  // mark are refused too. Here the writer already fails at Open, before any record can be
  // gathered.
  for (const char* name : {"", ".", "..", "a/b", "../PlayerMoney", "a\\b", "what?", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    TaggedFileWriter writer;
    EXPECT_FALSE(writer.Open(name));
    TaggedFileReader reader;
    EXPECT_FALSE(reader.Open(name));
    EXPECT_FALSE(TaggedSaveFile::FileExists(name));
    EXPECT_FALSE(TaggedSaveFile::SaveRawBytes(name, Bytes{1}));
  }
  EXPECT_TRUE(log_.Contains("is not a save file name"));
}

}  // namespace
}  // namespace game::test
