#pragma once
// The game's data folder and whole-file reads and writes in it. Every write goes to a temporary
// file in the same folder, is flushed to disk and renamed into place, so a crash, a full disk or a
// failed write leaves the old file whole. Only regular files are read or replaced: a FIFO or a
// device at a path is refused with a log line instead of blocking the game.
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::storage {

// The folder that save-file names are resolved in (PathOf). Starts at engine::DefaultDataFolder();
// the runner sets it to its engine's data folder, tests to a folder of their own. Game code takes
// its engine's data folder (Engine::data_folder) instead.
const std::filesystem::path& DataFolder();
void SetDataFolder(std::filesystem::path folder);

// Path of a plain file name inside DataFolder().
std::filesystem::path PathOf(std::string_view name);

// Allocates page-aligned and leaves new elements uninitialised (they are read over at once). The
// kernel's copy into a buffer 8 or 16 bytes past a page start, where the C library puts every large
// allocation, runs several times slower than into an aligned one.
template <class T>
struct PageAlignedAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{4096};
  PageAlignedAllocator() = default;
  template <class U>
  PageAlignedAllocator(const PageAlignedAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kAlignment); }
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const PageAlignedAllocator&, const PageAlignedAllocator&) { return true; }
};
// A whole file in memory, as ReadFileInto fills it.
using FileBytes = std::vector<std::uint8_t, PageAlignedAllocator<std::uint8_t>>;

// The whole file; nothing when it is missing, unreadable or not a regular file (the last two logged).
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path);
// The same into `out`, reusing its capacity (a caller reading many large files keeps one buffer).
bool ReadFileInto(const std::filesystem::path& path, FileBytes& out);
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// Writes `bytes` to `path` atomically; creates the folder if needed. Returns false (and logs)
// on any failure, in which case the old file is untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// A file being replaced: write into it, then Commit() to rename it into place. Destroyed without
// a commit (an interrupted write), it removes its temporary file and the old file stays.
// The replaced file keeps its permission bits. A path that is a symbolic link replaces the file the
// link points to, so the link stays. Temporary files are named <target>.tmp<16 hex digits> and held
// locked while written; those of the same target that nobody holds (a killed commit) are removed
// when the next one starts.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  bool Write(std::span<const std::uint8_t> bytes);
  bool Write(std::string_view text);
  // Flushes, syncs and renames over the target. False (old file kept) on any earlier or current failure.
  bool Commit();
  void Abort();

 private:
  std::filesystem::path path_;    // as asked for, for log lines
  std::filesystem::path target_;  // the file replaced: path_ with its links followed
  std::filesystem::path temp_;
  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace engine::storage
