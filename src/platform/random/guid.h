#pragma once
// New random identifiers: 32 lower-case hexadecimal digits without separators, laid out as an
// RFC 4122 version-4 identifier (digit 12 is '4', digit 16 one of 8, 9, a, b). The game takes
// its 8-character vehicle ids and 4-character device ids from the leading digits.
//
// The digits come from a source of their own, never from Random::Global(), so making an id does
// not move the game's random sequence. By default that source is seeded once from the operating
// system (different on every run); SeedGuids or a ScopedGuidSeed makes it a fixed sequence, for
// tests and scripted scenarios. Thread-safe.
#include <cstdint>
#include <string>

#include "platform/random/random.h"

namespace engine {

std::string NewGuid();

// From now on NewGuid gives the sequence of `seed`.
void SeedGuids(std::uint64_t seed);

// NewGuid gives the sequence of `seed` while the guard lives, then the source before it resumes
// where it was (guards nest).
class ScopedGuidSeed {
 public:
  explicit ScopedGuidSeed(std::uint64_t seed);
  ~ScopedGuidSeed();
  ScopedGuidSeed(const ScopedGuidSeed&) = delete;
  ScopedGuidSeed& operator=(const ScopedGuidSeed&) = delete;

 private:
  Random saved_;
  bool saved_ready_;
};

}  // namespace engine
