#pragma once
// The disk side of a save. The save routine encodes every file on the game thread, so the files
// hold one frame's state, and hands each file's finished bytes to a SaveWriter; its background
// thread writes them in the order handed over, each to a temporary file that is synced and renamed
// over the old one, the folder synced after (storage::AtomicFile). A crash at any point leaves
// every file old or new, whole, so the previous save stays loadable; the game thread never waits
// for the disk unless it reads a file still being written.
//
// Every read of a save file in this process first waits for a pending write of that file
// (WaitForPendingWrite), whichever game handed it over: a load right after a save reads the new
// files, and a commit merges over the file as last saved.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/core_types.h"

namespace game {

// What one save's write did.
struct SaveWriteResult {
  std::vector<std::string> failed_files;  // plain names of the files that could not be stored
  int files_written = 0;
  double disk_seconds = 0;  // from the first file handed over to the last stored
};

class SaveWriter {
 public:
  // Stores one file whole (true) or leaves the old one (false); it runs on the writer thread, and an
  // exception it throws fails that file only.
  using Store = std::function<bool(const std::filesystem::path&, std::span<const std::uint8_t>)>;
  // Stores through storage::AtomicFile.
  static bool StoreAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

  explicit SaveWriter(Store store = StoreAtomically) : store_(std::move(store)) {}
  ~SaveWriter();  // waits for a write still running
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Starts collecting one save's files on this thread: until End, TaggedFileWriter::Commit hands
  // its bytes to this writer (Current()) instead of storing them. The writer thread is one of
  // `workers`, owned by `owner`, started with the first file. A save still being written is
  // waited for first; its result is dropped unless collected with Finish before.
  void Begin(engine::WorkerThreads& workers, const void* owner);
  // No more files for this save; the writer thread ends once it has stored them.
  void End();
  // The writer collecting on this thread, or null.
  static SaveWriter* Current();

  // Queues one whole file; `name` is its plain name for reports. Throws, with nothing queued, when
  // the writer thread cannot be started.
  void Write(std::filesystem::path path, std::string name, std::vector<std::uint8_t> bytes);

  // A save was handed over and its result not yet collected.
  bool Pending() const { return batch_ != nullptr; }
  // Every file of the save handed over is stored (or failed).
  bool Done() const;
  // Waits for the save's files to be stored and returns what happened; nothing when no save is
  // pending. The buffers written go back to this thread's buffer pool.
  std::optional<SaveWriteResult> Finish();

  // While collecting, Write and End; ends collecting however the scope is left.
  class Collecting {
   public:
    Collecting(SaveWriter& writer, engine::WorkerThreads& workers, const void* owner) : writer_(writer) {
      writer_.Begin(workers, owner);
    }
    ~Collecting() { writer_.End(); }
    Collecting(const Collecting&) = delete;
    Collecting& operator=(const Collecting&) = delete;

   private:
    SaveWriter& writer_;
  };

 private:
  struct Job {
    std::filesystem::path path;
    std::string key;  // the path's entry among the files not yet stored
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  // Shared with the writer thread.
  struct Batch {
    Store store;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queued;
    bool closed = false;  // End was called
    bool done = false;    // closed and every job stored or failed
    std::vector<std::vector<std::uint8_t>> written;  // buffers back for the game thread's pool
    SaveWriteResult result;
    std::chrono::steady_clock::time_point first_handed;
  };
  static void Run(Batch& batch);

  Store store_;
  std::shared_ptr<Batch> batch_;
  engine::WorkerThreads* workers_ = nullptr;
  const void* owner_ = nullptr;
  engine::WorkerId worker_;
  bool started_ = false;  // the writer thread of batch_ was started
};

// Waits until no file handed to a SaveWriter of this process for `path` is still being stored.
void WaitForPendingWrite(const std::filesystem::path& path);

}  // namespace game
