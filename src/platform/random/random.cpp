/*
 * Produces the pseudo-random sequence and maps it to ranges. Each draw, whole or float, goes
 * through NextU64 and advances the state by at least one step. Global() gives the default instance
 * unless a guard has put another in g_override, which has no lock.
 */
#include "platform/random/random.h"

#include <algorithm>

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

Random& DefaultGlobal() {
  static Random instance;
  return instance;
}
Random* g_override = nullptr;

}  // namespace

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  // SplitMix64 moves x on at each call and maps different x to different results, so the four
  // words differ and the state is never all zero.
  for (auto& word : s_) word = SplitMix64(x);
}

void Random::set_state(const State& s) {
  if (s == State{}) {
    Seed(0);
    return;
  }
  s_ = s;
}

std::uint64_t Random::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span. For Range(10, 16) span is 6 and the threshold 4, so low values 0 to 3
    // are redrawn; a draw of 0x90000000 gives a high half of 3, hence 13.
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextU32()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(a + static_cast<std::int64_t>(m >> 32));
}

float Random::Value() {
  // The top 24 bits, k in [0, 2^24 - 1]; dividing by 2^24 - 1 reaches 0 and 1 exactly.
  return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float a, float b) {
  const float v = Value();
  // Weighted sum: exactly a at v = 0 and b at v = 1, and no overflow of b - a for wide ranges.
  const float r = a * (1.0f - v) + b * v;
  // Rounding in the sum can step just past an end; min and max allow a > b.
  return std::clamp(r, std::min(a, b), std::max(a, b));
}

Random& Random::Global() { return g_override ? *g_override : DefaultGlobal(); }

ScopedGlobalRandom::ScopedGlobalRandom(std::uint64_t seed) : own_(seed), installed_(&own_), previous_(g_override) {
  g_override = installed_;
}

ScopedGlobalRandom::ScopedGlobalRandom(Random& replacement)
    : installed_(&replacement), previous_(g_override) {
  g_override = installed_;
}

// Guards must end in reverse order of creation, or g_override may point to a source that is gone.
ScopedGlobalRandom::~ScopedGlobalRandom() { g_override = previous_; }

}  // namespace engine
