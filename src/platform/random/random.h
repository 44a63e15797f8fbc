#pragma once
// Seedable pseudo-random source: xoshiro256** seeded through splitmix64. The mapping from bits to
// ranges is our own (no std::uniform_*_distribution, which differs between standard libraries),
// so one seed gives one sequence on every compiler and platform.
#include <array>
#include <cstdint>

namespace engine {

class Random {
 public:
  using State = std::array<std::uint64_t, 4>;
  static constexpr std::uint64_t kDefaultSeed = 20240601;

  explicit Random(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

  // Restarts the sequence of `seed`.
  void Seed(std::uint64_t seed);
  // The seed last given (the state may have moved on since).
  std::uint64_t seed() const { return seed_; }
  // The full generator state, to save and restore a position in the sequence. An all-zero state
  // (which the generator cannot leave) is refused and the sequence of seed 0 is used instead.
  const State& state() const { return s_; }
  void set_state(const State& s);

  std::uint64_t NextU64();
  std::uint32_t NextU32() { return static_cast<std::uint32_t>(NextU64() >> 32); }

  // Whole number in [a, b), each equally likely; a when b <= a.
  int Range(int a, int b);
  // Number between a and b with both ends included, in either order (Range(2, 1) is in [1, 2]).
  float Range(float a, float b);
  // Number in [0, 1], both ends included: one of the 2^24 evenly spaced values k / (2^24 - 1).
  float Value();

  // A process-wide source for engine code that has no engine at hand, main thread only. Game code
  // draws from its engine's source (Engine::random()) so that games side by side stay apart.
  // Starts at kDefaultSeed; tests replace it with ScopedGlobalRandom.
  static Random& Global();

 private:
  State s_{};
  std::uint64_t seed_ = 0;
};

// Makes Random::Global() another source while it lives, then restores the one before (nests).
class ScopedGlobalRandom {
 public:
  // A fresh source of `seed`, owned by the guard.
  explicit ScopedGlobalRandom(std::uint64_t seed);
  // The caller's source, which must outlive the guard.
  explicit ScopedGlobalRandom(Random& replacement);
  ~ScopedGlobalRandom();
  ScopedGlobalRandom(const ScopedGlobalRandom&) = delete;
  ScopedGlobalRandom& operator=(const ScopedGlobalRandom&) = delete;

  Random& random() { return *installed_; }

 private:
  Random own_;
  Random* installed_;
  Random* previous_;
};

}  // namespace engine
