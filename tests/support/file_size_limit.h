#pragma once
// Makes every write past `bytes` fail with EFBIG while it lives, as a full disk would; the signal
// the kernel sends for it is ignored meanwhile.
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>
#include <stdexcept>

namespace test_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::sigaction(SIGXFSZ, &ignore, &old_action_) != 0 || ::getrlimit(RLIMIT_FSIZE, &old_limit_) != 0)
      throw std::runtime_error("cannot limit the file size");
    rlimit small = old_limit_;
    small.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) throw std::runtime_error("cannot limit the file size");
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    ::sigaction(SIGXFSZ, &old_action_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct sigaction old_action_ {};
  rlimit old_limit_{};
};

}  // namespace test_support
