#include "platform/storage/storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/file_size_limit.h"
#include "support/temp_data_folder.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteFileAtomic(target_, std::string_view("old content"))); }

  // Every name in the folder: a left-over temporary file shows up here.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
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
  EXPECT_TRUE(WriteFileAtomic(target_, std::string_view("")));
  EXPECT_EQ(Content(), "");
  const fs::path nested = folder_ / "a" / "b" / "c.bin";
  const std::vector<std::uint8_t> bytes{0, 1, 2, 255};
  EXPECT_TRUE(WriteFileAtomic(nested, bytes));
  EXPECT_EQ(ReadFile(nested), bytes);
  EXPECT_EQ(PathOf("c.bin"), folder_ / "c.bin");
}

TEST_F(StorageTest, DestroyedWithoutCommitKeepsTheOldFile) {
  {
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
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(Content(), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"vehicles.txt"});
}

// A real write failure part way through, as on a full disk.
TEST_F(StorageTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::vector<std::uint8_t> big(64 * 1024, 0x55);
  bool wrote, file_wrote, committed;
  {
    test_support::FileSizeLimit limit(4096);
    wrote = WriteFileAtomic(target_, big);
    AtomicFile file(target_);
    file_wrote = file.Write(big);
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
  fs::create_directories(dir_target / "inside");
  AtomicFile file(dir_target);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(file.Write(std::string_view("data")));
  EXPECT_FALSE(file.Commit());
  EXPECT_TRUE(fs::is_directory(dir_target / "inside"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"occupied", "vehicles.txt"}));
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
