#include "platform/storage/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::storage {
namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
  static fs::path folder = engine::DefaultDataFolder();
  return folder;
}

constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempDigits = 16;

std::string TempSuffix() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  return fmt::format("{}{:0{}x}", kTempMark, gen(), kTempDigits);
}

// Whether `name` is a temporary file of the target named `target_name`, exactly as TempSuffix makes
// them, so that nothing else in the folder is ever taken for one.
bool IsTempOf(std::string_view name, std::string_view target_name) {
  if (name.size() != target_name.size() + kTempMark.size() + kTempDigits) return false;
  if (name.substr(0, target_name.size()) != target_name) return false;
  if (name.substr(target_name.size(), kTempMark.size()) != kTempMark) return false;
  for (char c : name.substr(target_name.size() + kTempMark.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Removes the temporary files of `target` that no live writer holds locked: what killed commits left.
void RemoveStaleTemps(const fs::path& target) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string target_name = target.filename().string();
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& temp = it->path();
    if (!IsTempOf(temp.filename().string(), target_name)) continue;
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (::unlink(temp.c_str()) == 0)
        log::Info("Removed {}, left by an interrupted write of {}", temp.string(), target.string());
    }
    ::close(fd);
  }
}

// `path` with its symbolic links followed to the file they name (which need not exist yet).
std::optional<fs::path> FollowLinks(fs::path path) {
  constexpr int kMaxLinks = 40;  // the system's own limit
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    fs::path link = fs::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return std::nullopt;
}

}  // namespace

const fs::path& DataFolder() { return Folder(); }
void SetDataFolder(fs::path folder) { Folder() = std::move(folder); }

fs::path PathOf(std::string_view name) { return DataFolder() / fs::path(std::string(name)); }

namespace {

template <class Bytes>
bool ReadWhole(const fs::path& path, Bytes& out) {
  // Checked before opening and again on the open file: opening a FIFO blocks, reading a device never ends.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) log::Error("Cannot read {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  auto not_regular = [&] {
    log::Error("Cannot read {}: it is not a regular file", path.string());
    return false;
  };
  if (!S_ISREG(st.st_mode)) return not_regular();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    log::Error("Cannot read {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return not_regular();
  }
  // Sized to the file, so a reused buffer needs no new pages (and is not cleared first); a file that
  // grew meanwhile is read on.
  if (out.size() < static_cast<std::size_t>(st.st_size)) out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  bool ok = true;
  while (true) {
    if (got == out.size()) {
      std::uint8_t probe[4096];
      const ssize_t n = ::read(fd, probe, sizeof probe);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      out.insert(out.end(), probe, probe + n);
      got = out.size();
      continue;
    }
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  if (!ok) log::Error("Cannot read {}: {}", path.string(), std::strerror(errno));
  ::close(fd);
  out.resize(got);
  return ok;
}

}  // namespace

bool ReadFileInto(const fs::path& path, FileBytes& out) { return ReadWhole(path, out); }

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(path, bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadTextFile(const fs::path& path) {
  auto bytes = ReadFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

AtomicFile::AtomicFile(fs::path path) : path_(std::move(path)) {
  auto fail = [&](std::string_view why) {
    failed_ = true;
    log::Error("Cannot write {}: {}", path_.string(), why);
  };
  auto target = FollowLinks(path_);
  if (!target) {
    fail("its symbolic links do not end in a file");
    return;
  }
  target_ = std::move(*target);
  std::error_code ec;
  if (target_.has_parent_path()) fs::create_directories(target_.parent_path(), ec);
  // Renaming over a FIFO or device would replace it, not write it: only regular files are replaced.
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    fail("it is not a regular file");
    return;
  }
  RemoveStaleTemps(target_);
  temp_ = target_;
  temp_ += TempSuffix();
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    fail(std::strerror(errno));
    return;
  }
  // Held until the file is closed, so that another commit of the target does not take it for stale.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  if (exists && ::fchmod(fd_, old.st_mode & 07777) != 0) {
    fail(fmt::format("cannot keep its permissions: {}", std::strerror(errno)));
    Abort();
  }
}

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
  if (failed_ || fd_ < 0) return false;
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      log::Error("Cannot write {}: {}", path_.string(), std::strerror(errno));
      failed_ = true;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::Write(std::string_view text) {
  return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AtomicFile::Commit() {
  if (failed_ || fd_ < 0) {
    Abort();
    return false;
  }
  // Renamed while still open, so its lock keeps other commits from taking it for stale until then.
  const bool ok = ::fsync(fd_) == 0 && ::rename(temp_.c_str(), target_.c_str()) == 0;
  const int error = errno;
  if (!ok) {
    Abort();
    log::Error("Cannot write {}: {}", path_.string(), std::strerror(error));
    failed_ = true;
    return false;
  }
  ::close(fd_);
  fd_ = -1;
  // Make the rename itself durable.
  int dir = ::open(target_.has_parent_path() ? target_.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void AtomicFile::Abort() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    fs::remove(temp_, ec);
  }
}

bool WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
  AtomicFile file(path);
  return file.Write(bytes) && file.Commit();
}

bool WriteFileAtomic(const fs::path& path, std::string_view text) {
  AtomicFile file(path);
  return file.Write(text) && file.Commit();
}

}  // namespace engine::storage
