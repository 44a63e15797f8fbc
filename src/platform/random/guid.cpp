/*
 * Makes identifiers from one process-wide generator, whose state and ready flag are read and
 * changed only under its mutex. The first NewGuid seeds it from the system unless a seed was given
 * before.
 */
#include "platform/random/guid.h"

#include <chrono>
#include <mutex>
#include <random>

namespace engine {
namespace {

struct GuidSource {
  std::mutex mutex;
  Random random;
  bool ready = false;  // seeded, from the system or by SeedGuids
};

GuidSource& Source() {
  static GuidSource source;
  return source;
}

std::uint64_t SystemSeed() {
  try {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception&) {
    // No system entropy: the clock still differs between runs.
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}

}  // namespace

std::string NewGuid() {
  std::uint64_t hi, lo;
  {
    GuidSource& s = Source();
    std::lock_guard lock(s.mutex);
    if (!s.ready) {
      s.random.Seed(SystemSeed());
      s.ready = true;
    }
    // Both halves are drawn under one lock, so another thread cannot take a number between them.
    hi = s.random.NextU64();
    lo = s.random.NextU64();
  }
  hi = (hi & ~0x000000000000f000ULL) | 0x0000000000004000ULL;  // version 4 (digit 12)
  lo = (lo & ~0xc000000000000000ULL) | 0x8000000000000000ULL;  // variant 10xx (digit 16)
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    // Highest four bits first: i = 0 shifts by 60, and i = 12 shifts by 12, which reaches the
    // version bits set above.
    out[i] = kHex[(hi >> (60 - 4 * i)) & 15];
    out[16 + i] = kHex[(lo >> (60 - 4 * i)) & 15];
  }
  return out;
}

void SeedGuids(std::uint64_t seed) {
  GuidSource& s = Source();
  std::lock_guard lock(s.mutex);
  s.random.Seed(seed);
  s.ready = true;
}

ScopedGuidSeed::ScopedGuidSeed(std::uint64_t seed) {
  GuidSource& s = Source();
  std::lock_guard lock(s.mutex);
  saved_ = s.random;
  saved_ready_ = s.ready;
  s.random.Seed(seed);
  s.ready = true;
}

ScopedGuidSeed::~ScopedGuidSeed() {
  GuidSource& s = Source();
  std::lock_guard lock(s.mutex);
  // Restoring ready too matters: if it was false, the next NewGuid still seeds from the system.
  // Nested guards must end in reverse order.
  s.random = saved_;
  s.ready = saved_ready_;
}

}  // namespace engine
