// The save's background writer: files stored in the order handed over, a file it cannot store (or
// whose store throws) reported as failed without holding up the rest or whoever waits for it, and
// every file stored before the next save, a read of it, or the writer's end.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/worker_threads.h"
#include "platform/storage/storage.h"
#include "save/save_writer.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Contents(const fs::path& path) {
  auto text = engine::storage::ReadTextFile(path);
  return text ? *text : std::string("<missing>");
}

// Stores as the game does, slowly, and remembers the order of the files it was given.
struct SlowStore {
  std::mutex mutex;
  std::vector<std::string> order;
  std::chrono::milliseconds delay{20};

  std::vector<std::string> Order() {
    std::lock_guard lock(mutex);
    return order;
  }

  SaveWriter::Store Fn() {
    return [this](const fs::path& path, std::span<const std::uint8_t> bytes) {
      std::this_thread::sleep_for(delay);
      {
        std::lock_guard lock(mutex);
        order.push_back(path.filename().string());
      }
      return SaveWriter::StoreAtomically(path, bytes);
    };
  }
};

struct SaveWriterTest : ::testing::Test {
  test_support::TempDataFolder folder;
  engine::WorkerThreads workers;
  const int owner = 0;

  // One save of `files` (name -> text) through `writer`, handed over in that order.
  void Save(SaveWriter& writer, const std::vector<std::pair<std::string, std::string>>& files) {
    SaveWriter::Collecting collecting(writer, workers, &owner);
    for (const auto& [name, text] : files) SaveWriter::Current()->Write(folder / name, name, Bytes(text));
  }
};

TEST_F(SaveWriterTest, FilesAreStoredInTheOrderHandedOver) {
  SlowStore store;
  SaveWriter writer(store.Fn());
  Save(writer, {{"b.txt", "two"}, {"a.txt", "one"}, {"c.txt", "three"}});
  EXPECT_EQ(SaveWriter::Current(), nullptr) << "collecting ends with the scope";
  EXPECT_TRUE(writer.Pending());
  const auto result = writer.Finish();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->files_written, 3);
  EXPECT_THAT(result->failed_files, IsEmpty());
  EXPECT_GT(result->disk_seconds, 0);
  EXPECT_THAT(store.Order(), ElementsAre("b.txt", "a.txt", "c.txt"));
  EXPECT_EQ(Contents(folder / "a.txt"), "one");
  EXPECT_EQ(Contents(folder / "c.txt"), "three");
  EXPECT_FALSE(writer.Pending());
  EXPECT_FALSE(writer.Finish().has_value()) << "a result is collected once";
  EXPECT_EQ(workers.count(), 0u) << "the writer thread is joined once its save is collected";
}

// A file that is not stored, whether its store says so or throws, fails alone: the files after it
// are stored, the failure is in the result, and nobody waiting for the file waits forever.
TEST_F(SaveWriterTest, AFileThatCannotBeStoredFailsAlone) {
  struct Case {
    const char* name;
    std::function<bool()> bad_store;
    const char* logged;  // what the writer logs of it; empty when the store logs for itself
  };
  const Case cases[] = {
      {"the store fails", [] { return false; }, ""},
      {"the store throws", []() -> bool { throw std::runtime_error("disk gone"); }, "bad.txt: disk gone"},
      {"the store throws something else", []() -> bool { throw 7; }, "bad.txt: unknown failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::log::CaptureSink log;
    SaveWriter writer([&](const fs::path& path, std::span<const std::uint8_t> bytes) {
      if (path.filename() == "bad.txt") return c.bad_store();
      return SaveWriter::StoreAtomically(path, bytes);
    });
    Save(writer, {{"first.txt", "1"}, {"bad.txt", "x"}, {"last.txt", "3"}});
    WaitForPendingWrite(folder / "bad.txt");
    const auto result = writer.Finish();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->files_written, 2);
    EXPECT_THAT(result->failed_files, ElementsAre("bad.txt"));
    EXPECT_EQ(Contents(folder / "last.txt"), "3");
    EXPECT_FALSE(fs::exists(folder / "bad.txt"));
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}

TEST_F(SaveWriterTest, AReadOfAFileBeingStoredWaitsForIt) {
  std::atomic<bool> stored{false};
  SaveWriter writer([&](const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool ok = SaveWriter::StoreAtomically(path, bytes);
    stored = true;
    return ok;
  });
  Save(writer, {{"f.txt", "new"}});
  // Through another spelling of the same path.
  WaitForPendingWrite(folder / "." / "f.txt");
  EXPECT_TRUE(stored.load());
  EXPECT_EQ(Contents(folder / "f.txt"), "new");
  writer.Finish();
}

// The next save, and the writer's end, come after every file of the save before is stored.
TEST_F(SaveWriterTest, TheNextSaveAndTheEndWaitForTheFilesHandedOver) {
  SlowStore store;
  {
    SaveWriter writer(store.Fn());
    Save(writer, {{"a.txt", "first"}, {"b.txt", "first"}});
    Save(writer, {{"a.txt", "second"}});
    const auto order = store.Order();
    ASSERT_GE(order.size(), 2u) << "the first save was stored before the second began";
    EXPECT_THAT(std::vector(order.begin(), order.begin() + 2), ElementsAre("a.txt", "b.txt"));
    Save(writer, {{"b.txt", "third"}});
  }
  EXPECT_THAT(store.Order(), ElementsAre("a.txt", "b.txt", "a.txt", "b.txt"));
  EXPECT_EQ(Contents(folder / "a.txt"), "second");
  EXPECT_EQ(Contents(folder / "b.txt"), "third");
  EXPECT_EQ(workers.count(), 0u);
}

// Collecting ends however its scope is left, so a save step that throws leaves no writer behind
// to swallow the next commit.
TEST_F(SaveWriterTest, CollectingEndsWhenTheSaveThrows) {
  SaveWriter writer;
  EXPECT_THROW(
      {
        SaveWriter::Collecting collecting(writer, workers, &owner);
        SaveWriter::Current()->Write(folder / "a.txt", "a.txt", Bytes("a"));
        throw std::runtime_error("a step failed");
      },
      std::runtime_error);
  EXPECT_EQ(SaveWriter::Current(), nullptr);
  const auto result = writer.Finish();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->files_written, 1);
}

TEST_F(SaveWriterTest, ASaveWithNoFilesStartsNoThread) {
  SaveWriter writer;
  Save(writer, {});
  EXPECT_TRUE(writer.Done());
  EXPECT_EQ(workers.count(), 0u);
  const auto result = writer.Finish();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->files_written, 0);
}

}  // namespace
}  // namespace game
