// A commit whose result is what the file already holds leaves the file alone (no rewrite, no disk
// sync); any difference, in the new records or in the old ones kept behind them, replaces it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "save/tagged_file_writer.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

ino_t Inode(const std::filesystem::path& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Writes "a" (unless a is 0) then "b" (unless b is 0).
bool Commit(int a, int b) {
  TaggedFileWriter w;
  if (!w.Open("f.txt")) return false;
  if (a) w.Write("a", a);
  if (b) w.Write("b", b);
  return w.Commit();
}

TEST(UnchangedCommitTest, OnlyACommitThatChangesTheFileReplacesIt) {
  struct Case {
    const char* name;
    int a, b;
    bool replaced;
  };
  const Case cases[] = {
      {"the same records", 1, 2, false},
      {"only a again, the old b kept behind it", 1, 0, false},
      {"only b again: b now comes first", 0, 2, true},
      {"another value", 5, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDataFolder folder;
    ASSERT_TRUE(Commit(1, 2));
    const ino_t before = Inode(folder / "f.txt");
    ASSERT_TRUE(Commit(c.a, c.b));
    EXPECT_EQ(Inode(folder / "f.txt") != before, c.replaced);
  }
}

}  // namespace
}  // namespace game
