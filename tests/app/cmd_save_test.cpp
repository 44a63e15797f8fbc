/*
 * Runs the built farm executable through the shell and checks what `save dump` and `save get`
 * print and the code they exit with. The fixture writes a new file of five records for each test,
 * and some tests then change or shorten its bytes before the run. Code 0 goes with a value or list
 * read in full, 1 with a missing file or tag or a refused file, and 2 with damage or a cut that
 * stopped the reading.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/storage/storage.h"
#include "save/tagged_file_writer.h"
#include "support/temp_data_folder.h"

namespace {

struct FarmRun {
  int code;
  std::string out;
};

// The arguments pass through the shell, so quotes in them work. Stderr is merged into `out`, so an
// exact match on `out` also proves that no diagnostic was printed. The code is -1 when the pipe
// cannot be opened or the shell did not exit normally.
FarmRun Farm(const std::string& args) {
  const std::string command = std::string(FARM_EXE) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class SaveCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::TaggedFileWriter writer;
    writer.OpenPath(file_);
    writer.Write("", 25000.0f);
    writer.Write("is_purchased", true);
    writer.Write("uidsList", std::vector<std::string>{"0A1B2C3D", "DEADBEEF"});
    game::SaveGrid<std::uint16_t> grid(256, 256, 3);
    grid.At(255, 255) = 900;
    writer.Write("growth_data_0", grid);
    writer.Write("transform", game::SavedTransform{{1, 2, 3}, {}, {1, 1, 1}, "Vehicle"});
    ASSERT_TRUE(writer.Commit());
  }

  test_support::TempDataFolder folder_;
  // Built from folder_, so it must stay declared after it.
  std::filesystem::path file_ = folder_ / "field_0.txt";
};

TEST_F(SaveCommandTest, DumpListsEveryRecord) {
  const FarmRun run = Farm("save dump " + file_.string());
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("5 records"), std::string::npos) << run.out;
  // The spaces are part of the match, so a change of dump's column widths fails here. The rotation
  // left as {} in SetUp is expected as the identity (0, 0, 0, 1).
  for (const char* line : {"\"\"                       float        25000",
                           "\"is_purchased\"           bool         true",
                           "\"uidsList\"               text array   2 [\"0A1B2C3D\", \"DEADBEEF\"]",
                           "uint16 grid  256 x 256, min 3, max 900",
                           "position (1, 2, 3) rotation (0, 0, 0, 1) scale (1, 1, 1) tag \"Vehicle\""})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST_F(SaveCommandTest, DumpSaysWhereADamagedFileStopsBeingReadable) {
  auto bytes = engine::storage::ReadFile(file_).value();
  const std::size_t third_record = 16 + 25;  // after the float under the empty tag and "is_purchased"
  // The first record takes 16 bytes and the second 25, which puts the third at byte 41 in decimal;
  // the 0x41 written there is a hex value that only looks the same.
  bytes[third_record] = 0x41;
  ASSERT_TRUE(engine::storage::WriteFileAtomic(file_, bytes));
  const FarmRun run = Farm("save dump " + file_.string());
  EXPECT_EQ(run.code, 2) << run.out;
  EXPECT_NE(run.out.find("is_purchased"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("uidsList"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("DAMAGED at byte 41: record start holds 0x41, not 0x7E"), std::string::npos) << run.out;
}

// A tag behind damage is not a missing tag: get says so with the damaged exit code.
TEST_F(SaveCommandTest, GetTellsADamagedFileFromAMissingTag) {
  auto bytes = engine::storage::ReadFile(file_).value();
  bytes[16 + 25] = 0x41;  // the start of the third record
  ASSERT_TRUE(engine::storage::WriteFileAtomic(file_, bytes));
  FarmRun run = Farm("save get " + file_.string() + " is_purchased");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out, "true\n");
  run = Farm("save get " + file_.string() + " uidsList");
  EXPECT_EQ(run.code, 2) << run.out;
  EXPECT_NE(run.out.find("no record \"uidsList\" before the damage at byte 41"), std::string::npos) << run.out;
}

// Opening a FIFO that has no writer blocks, so a command without the file-type check would hang
// this test instead of failing it.
TEST_F(SaveCommandTest, DumpOfAFifoIsRefusedWithoutWaiting) {
  const auto fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& command : {"save dump " + fifo.string(), "save get " + fifo.string() + " a"}) {
    const FarmRun run = Farm(command);
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("it is not a regular file"), std::string::npos) << run.out;
  }
}

// The cut last record of an interrupted write: dump shows what reads and where the cut is.
TEST_F(SaveCommandTest, DumpShowsWhereTheLastRecordIsCut) {
  auto bytes = engine::storage::ReadFile(file_).value();
  // The ten bytes come off the transform, the last record, so the grid before it stays whole and
  // must still be listed.
  bytes.resize(bytes.size() - 10);
  ASSERT_TRUE(engine::storage::WriteFileAtomic(file_, bytes));
  const FarmRun run = Farm("save dump " + file_.string());
  EXPECT_EQ(run.code, 2) << "the cut value cannot be decoded\n" << run.out;
  EXPECT_NE(run.out.find("uint16 grid  256 x 256, min 3, max 900"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("CUT at byte"), std::string::npos) << run.out;
}

TEST_F(SaveCommandTest, GetPrintsOneValue) {
  FarmRun run = Farm("save get " + file_.string() + " is_purchased");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "true\n");
  // The shell turns '' into an empty argument, which is the first record's tag.
  run = Farm("save get " + file_.string() + " '' ");
  EXPECT_EQ(run.out, "25000\n");
  run = Farm("save get " + file_.string() + " growth_data_0");
  // Fourteen characters cover the size line and the first two cells; the next check finds the 900
  // that ends the last row.
  EXPECT_EQ(run.out.substr(0, 14), "256 x 256\n3 3 ");
  EXPECT_NE(run.out.find(" 3 900\n"), std::string::npos);
  run = Farm("save get " + file_.string() + " nothing");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.out.find("no record \"nothing\""), std::string::npos) << run.out;
  run = Farm("save dump " + (folder_ / "missing").string());
  EXPECT_EQ(run.code, 1);
}

}  // namespace
