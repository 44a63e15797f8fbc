/*
 * Exercises atomic file replacement on a real folder: bytes go to a temporary file next to the
 * target, and a commit renames it over the target, so a reader finds either the old content or the
 * whole new one. Each test starts with "old content" in the target, drives AtomicFile or the
 * one-call WriteFileAtomic, then checks three things: the content, the names left in the folder
 * and the captured log. The failure tests expect the old file to survive and no temporary file to
 * remain.
 */
#include "platform/storage/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/file_size_limit.h"
#include "support/temp_data_folder.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;

// The order of the members matters: target_ is built from folder_, so folder_ has to be declared
// first. The log is captured from construction on, which includes the write in SetUp.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteFileAtomic(target_, std::string_view("old content"))); }

  // Every name in the folder: a left-over temporary file shows up here.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.Path())) names.push_back(e.path().filename().string());
    // A directory iterator gives names in no particular order, so they are sorted to compare with
    // literal lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  // The marker keeps a file that cannot be read apart from one that is empty.
  std::string Content() const { return ReadTextFile(target_).value_or("<missing>"); }

  test_support::TempDataFolder folder_;
  fs::path target_ = folder_ / "vehicles.txt";
  log::CaptureSink log_;
};

TEST_F(StorageTest, CommittedWriteReplacesTheFile) {
  AtomicFile file(target_);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(file.Write(std::string_view("new ")));
  EXPECT_TRUE(file.Write(std::string_view("content")));
  EXPECT_EQ(Content(), "old content") << "nothing visible before the commit";
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(Content(), "new content");
  EXPECT_EQ(Names(), std::vector<std::string>{"vehicles.txt"});
}

TEST_F(StorageTest, WriteFileAtomicReplacesAndCreatesFolders) {
  // Empty content is a valid save: the file stays and holds zero bytes.
  EXPECT_TRUE(WriteFileAtomic(target_, std::string_view("")));
  EXPECT_EQ(Content(), "");
  // Neither "a" nor "a/b" exists yet, so the write has to create both folders.
  const fs::path nested = folder_ / "a" / "b" / "c.bin";
  const std::vector<std::uint8_t> bytes{0, 1, 2, 255};
  EXPECT_TRUE(WriteFileAtomic(nested, bytes));
  EXPECT_EQ(ReadFile(nested), bytes);
  EXPECT_EQ(PathOf("c.bin"), folder_ / "c.bin");
}

TEST_F(StorageTest, DestroyedWithoutCommitKeepsTheOldFile) {
  {
    // The inner scope ends the writer's life without a commit; its destructor has to remove the
    // temporary file.
    AtomicFile file(target_);
    EXPECT_TRUE(file.Write(std::string_view("half a save")));
    EXPECT_EQ(Names().size(), 2u) << "the temporary file exists while writing";
  }
  EXPECT_EQ(Content(), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"vehicles.txt"});
}

TEST_F(StorageTest, AbortedFileCannotBeCommitted) {
  AtomicFile file(target_);
  file.Write(std::string_view("x"));
  file.Abort();
  // Abort is final: a later Commit reports failure and leaves the target alone.
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(Content(), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"vehicles.txt"});
}

// A real write failure part way through, as on a full disk.
TEST_F(StorageTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::vector<std::uint8_t> big(64 * 1024, 0x55);
  // The results are kept and checked after the block, where the size limit no longer applies to
  // anything the checks themselves may write.
  bool wrote, file_wrote, committed;
  {
    // The data is 65536 bytes and the limit 4096, so the write can start but not finish.
    test_support::FileSizeLimit limit(4096);
    wrote = WriteFileAtomic(target_, big);
    AtomicFile file(target_);
    file_wrote = file.Write(big);
    // Commit is called in spite of the failed Write: the writer has to remember the failure, or
    // half a file would replace the good one.
    committed = file.Commit();
  }

  EXPECT_FALSE(wrote);
  EXPECT_FALSE(file_wrote);
  EXPECT_FALSE(committed) << "a failed write must not be committed";
  EXPECT_TRUE(log_.Contains("Cannot write"));
  EXPECT_EQ(Content(), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"vehicles.txt"});
}

TEST_F(StorageTest, FailedRenameKeepsTheTargetAndLeavesNoTemporary) {
  const fs::path dir_target = folder_ / "occupied";
  // Nothing exists at this path yet, so opening succeeds and the failure is left for the rename: a
  // file cannot be renamed over a folder.
  AtomicFile file(dir_target);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(file.Write(std::string_view("data")));
  fs::create_directories(dir_target / "inside");  // appears while the file is written
  EXPECT_FALSE(file.Commit());
  EXPECT_TRUE(fs::is_directory(dir_target / "inside"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"occupied", "vehicles.txt"}));
}

// Killed commits leave their temporary files; the next commit of the same target removes them and
// nothing else: not another target's, not a live writer's, not a name that only looks alike.
TEST_F(StorageTest, NextCommitRemovesStaleTemporaryFilesOfItsTarget) {
  // A temporary file is named after its target, then ".tmp" and 16 lowercase hex digits. The names
  // below each break one part of that pattern.
  const std::vector<std::string> stale{"vehicles.txt.tmp0123456789abcdef", "vehicles.txt.tmpffffffffffffffff"};
  const std::vector<std::string> kept{
      "other.txt.tmp0123456789abcdef",     // another target
      "vehicles.txt.tmp0123456789abcde",   // one digit short
      "vehicles.txt.tmp0123456789abcdeff", // one digit more
      "vehicles.txt.tmp0123456789ABCDEF",  // not as the writer names them
      "vehicles.txt.bak0123456789abcdef",
      "xvehicles.txt.tmp0123456789abcdef",
  };
  // None of these writes has vehicles.txt itself as its target, so the stale files are still there
  // when the commit under test runs.
  for (const auto& name : stale) ASSERT_TRUE(WriteFileAtomic(folder_ / name, std::string_view("half a save")));
  for (const auto& name : kept) ASSERT_TRUE(WriteFileAtomic(folder_ / name, std::string_view("keep")));
  // A link named like a temporary file: removing it is not ours to do, and it must not lead elsewhere.
  fs::create_directories(folder_ / "elsewhere");
  ASSERT_TRUE(WriteFileAtomic(folder_ / "elsewhere" / "precious", std::string_view("keep")));
  // This name fits the pattern with its 16 digits, so only its being a link spares it.
  fs::create_symlink(folder_ / "elsewhere" / "precious", folder_ / "vehicles.txt.tmp00000000000000aa");

  AtomicFile live(target_);  // a commit in progress holds its temporary file
  ASSERT_TRUE(live.IsOpen());
  ASSERT_TRUE(WriteFileAtomic(target_, std::string_view("next save")));
  EXPECT_EQ(Content(), "next save");
  std::vector<std::string> expected = kept;
  // The test does not know the digits in the live writer's temporary name, so that file is checked
  // by count: 6 kept names and these 3 make 9, and the folder must hold 10.
  expected.insert(expected.end(), {"elsewhere", "vehicles.txt", "vehicles.txt.tmp00000000000000aa"});
  auto names = Names();
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(names.size(), expected.size() + 1) << "the live writer's temporary file stays";
  for (const auto& name : expected) EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end()) << name;
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
  EXPECT_EQ(ReadTextFile(folder_ / "elsewhere" / "precious"), "keep");
  EXPECT_TRUE(log_.Contains("Removed " + (folder_ / stale[0]).string()));

  EXPECT_TRUE(live.Write(std::string_view("live save")));
  EXPECT_TRUE(live.Commit()) << "the live writer's file was left alone";
  // Two writers may have the same target open; the one that commits last decides the content.
  EXPECT_EQ(Content(), "live save");
}

// A FIFO or a device at a path is refused at once instead of blocking or reading without end.
TEST_F(StorageTest, OnlyRegularFilesAreReadOrReplaced) {
  const fs::path fifo = folder_ / "fifo";
  // Opening a FIFO for reading normally waits for a writer. There is none here, so a plain open
  // would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path device = folder_ / "device";
  // The device is reached through a link, so the check has to look at what the link names and not
  // at the link.
  fs::create_symlink("/dev/null", device);
  const fs::path folder = folder_ / "folder";
  fs::create_directories(folder);
  for (const fs::path& path : {fifo, device, folder}) {
    SCOPED_TRACE(path.filename().string());
    // Cleared for each path, so that the messages must come from this round.
    log_.Clear();
    EXPECT_FALSE(ReadFile(path).has_value());
    EXPECT_TRUE(log_.Contains("Cannot read " + path.string() + ": it is not a regular file"));
    AtomicFile file(path);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(WriteFileAtomic(path, std::string_view("x")));
    EXPECT_TRUE(log_.Contains("Cannot write " + path.string() + ": it is not a regular file"));
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(device));
  EXPECT_EQ(Names(), (std::vector<std::string>{"device", "fifo", "folder", "vehicles.txt"}));
}

TEST_F(StorageTest, ReplacedFileKeepsItsPermissionBits) {
  // With 0444 the file itself is not writable, yet the save succeeds, because a rename needs write
  // permission on the folder. The renamed file brings its own permission bits along, so the writer
  // has to give it those of the old file.
  for (const auto perms : {fs::perms(0600), fs::perms(0640), fs::perms(0444), fs::perms(0755)}) {
    SCOPED_TRACE(static_cast<int>(perms));
    fs::permissions(target_, perms);
    EXPECT_TRUE(WriteFileAtomic(target_, std::string_view("new")));
    EXPECT_EQ(Content(), "new");
    EXPECT_EQ(fs::status(target_).permissions() & fs::perms::mask, perms);
  }
}

// A save path that is a link (to a synced folder, say) stays a link; the file it names is replaced.
TEST_F(StorageTest, CommitThroughASymbolicLinkWritesTheFileItNames) {
  fs::create_directories(folder_ / "real");
  const fs::path real = folder_ / "real" / "vehicles.txt";
  ASSERT_TRUE(WriteFileAtomic(real, std::string_view("old")));
  fs::remove(target_);
  // A relative link is resolved from the folder that holds it, not from the working directory.
  fs::create_symlink(fs::path("real") / "vehicles.txt", target_);  // relative, as users make them
  const fs::path chained = folder_ / "chained";
  fs::create_symlink(target_, chained);
  const fs::path dangling = folder_ / "dangling";
  // The link names a file that does not exist yet; writing through it creates that file in "real".
  fs::create_symlink(fs::path("real") / "new.txt", dangling);

  EXPECT_TRUE(WriteFileAtomic(target_, std::string_view("through the link")));
  EXPECT_TRUE(fs::is_symlink(target_));
  EXPECT_EQ(ReadTextFile(real), "through the link");
  EXPECT_TRUE(WriteFileAtomic(chained, std::string_view("through two links")));
  EXPECT_TRUE(fs::is_symlink(chained));
  EXPECT_EQ(ReadTextFile(real), "through two links");
  EXPECT_TRUE(WriteFileAtomic(dangling, std::string_view("created")));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadTextFile(folder_ / "real" / "new.txt"), "created");
  EXPECT_EQ(Names(), (std::vector<std::string>{"chained", "dangling", "real", "vehicles.txt"}));

  const fs::path loop = folder_ / "loop";
  // A link to itself can never be resolved, so the write must give up and leave it in place.
  fs::create_symlink(loop, loop);
  EXPECT_FALSE(WriteFileAtomic(loop, std::string_view("x")));
  EXPECT_TRUE(fs::is_symlink(loop));
}

TEST_F(StorageTest, UnopenableTargetFailsCleanly) {
  AtomicFile file(target_ / "child");  // the parent is a file
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Write(std::string_view("x")));
  EXPECT_FALSE(file.Commit());
  EXPECT_TRUE(log_.Contains("Cannot write"));
  EXPECT_EQ(Content(), "old content");
  EXPECT_FALSE(ReadFile(folder_ / "missing").has_value());
}

}  // namespace
}  // namespace engine::storage
