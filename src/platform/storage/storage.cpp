#include "platform/storage/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

std::string TempSuffix() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  return fmt::format(".tmp{:016x}", gen());
}

}  // namespace

const fs::path& DataFolder() { return Folder(); }
void SetDataFolder(fs::path folder) { Folder() = std::move(folder); }

fs::path PathOf(std::string_view name) { return DataFolder() / fs::path(std::string(name)); }

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Whole blocks rather than a byte at a time: a field file is close to a megabyte.
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t kBlock = 256 * 1024;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (!ec) bytes.reserve(static_cast<std::size_t>(size) + kBlock);
  while (in) {
    const std::size_t old_size = bytes.size();
    bytes.resize(old_size + kBlock);
    in.read(reinterpret_cast<char*>(bytes.data() + old_size), kBlock);
    bytes.resize(old_size + static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadTextFile(const fs::path& path) {
  auto bytes = ReadFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

AtomicFile::AtomicFile(fs::path path) : path_(std::move(path)) {
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  temp_ = path_;
  temp_ += TempSuffix();
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    failed_ = true;
    log::Error("Cannot write {}: {}", path_.string(), std::strerror(errno));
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
  bool ok = ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), path_.c_str()) == 0;
  if (!ok) {
    log::Error("Cannot write {}: {}", path_.string(), std::strerror(errno));
    failed_ = true;
    std::error_code ec;
    fs::remove(temp_, ec);
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(path_.has_parent_path() ? path_.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
