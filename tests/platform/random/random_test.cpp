#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace engine {
namespace {

TEST(Random, SequenceIsPinnedAcrossPlatforms) {
  // Seeding through splitmix64 (its published first outputs) and xoshiro256**, checked against an
  // independent implementation: saved scenario hashes depend on these exact bits.
  Random r(0);
  EXPECT_EQ(r.state()[0], 0xe220a8397b1dcdafULL);
  EXPECT_EQ(r.state()[1], 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(r.state()[2], 0x06c45d188009454fULL);
  EXPECT_EQ(r.NextU64(), 0x99ec5f36cb75f2b4ULL);
  EXPECT_EQ(r.NextU64(), 0xbf6e1f784956452aULL);
  Random s(42);
  EXPECT_EQ(s.NextU64(), 0x15780b2e0c2ec716ULL);
  EXPECT_EQ(s.NextU64(), 0x6104d9866d113a7eULL);
  EXPECT_EQ(s.NextU64(), 0xae17533239e499a1ULL);
}

TEST(Random, SameSeedSameSequence) {
  Random a(1234), b(1234), c(1235);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
    EXPECT_EQ(a.Value(), b.Value());
    EXPECT_EQ(a.Range(-3.0f, 8.0f), b.Range(-3.0f, 8.0f));
  }
  EXPECT_TRUE(differs);
  // Reseeding restarts; a saved state resumes.
  a.Seed(1234);
  Random fresh(1234);
  EXPECT_EQ(a.NextU64(), fresh.NextU64());
  EXPECT_EQ(a.seed(), 1234u);
  const Random::State mid = a.state();
  const std::uint64_t next = a.NextU64();
  a.NextU64();
  a.set_state(mid);
  EXPECT_EQ(a.NextU64(), next);
  // The all-zero state would give zeros forever; it is refused.
  a.set_state({});
  EXPECT_NE(a.NextU64() | a.NextU64(), 0u);
}

TEST(Random, IntRangeExcludesTheUpperBound) {
  struct Case {
    int a, b;
  };
  const Case cases[] = {{0, 1}, {0, 2}, {0, 4}, {1, 7}, {-5, 5}, {-3, -1}, {0, 10}, {1000, 1003}};
  Random r(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Range(" << c.a << ", " << c.b << ")");
    std::vector<int> hits(c.b - c.a, 0);
    const int draws = 2000 * (c.b - c.a);
    for (int i = 0; i < draws; ++i) {
      const int v = r.Range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      ++hits[v - c.a];
    }
    // Every value drawn, each near its share (2000 expected; 5 sigma is about 220).
    for (int h : hits) {
      EXPECT_GT(h, 1700);
      EXPECT_LT(h, 2300);
    }
  }
}

TEST(Random, IntRangeEdges) {
  Random r(9);
  struct Case {
    int a, b, expect;
  };
  const Case empty[] = {{5, 5, 5}, {5, 4, 5}, {0, -10, 0}, {INT_MAX, INT_MIN, INT_MAX}};
  for (const Case& c : empty) EXPECT_EQ(r.Range(c.a, c.b), c.expect) << c.a << " " << c.b;
  // The widest span does not overflow and reaches both signs.
  bool neg = false, pos = false;
  for (int i = 0; i < 100; ++i) {
    const int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    neg |= v < 0;
    pos |= v > 0;
  }
  EXPECT_TRUE(neg && pos);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(r.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  struct Case {
    float a, b;
  };
  const Case cases[] = {{0, 1}, {180, 2700}, {-1, 0.2f}, {2, 1}, {0.1f, 0.7f}, {-1e30f, 1e30f}, {3, 3}};
  Random r(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Range(" << c.a << ", " << c.b << ")");
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    float seen_lo = hi, seen_hi = lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = r.Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seen_lo = std::min(seen_lo, v);
      seen_hi = std::max(seen_hi, v);
    }
    const float tol = (hi - lo) * 1e-3f;
    EXPECT_LE(seen_lo - lo, tol);
    EXPECT_LE(hi - seen_hi, tol);
  }
}

// A state whose next NextU64() is `out`: xoshiro256**'s output is rotl(s1 * 5, 7) * 9 of the
// second word alone, which inverts with the odd multipliers' inverses mod 2^64.
Random::State StateGiving(std::uint64_t out) {
  auto inverse = [](std::uint64_t a) {
    std::uint64_t x = a;  // Newton's iteration doubles the correct low bits each step
    for (int i = 0; i < 6; ++i) x *= 2 - a * x;
    return x;
  };
  const std::uint64_t v = out * inverse(9);
  const std::uint64_t s1 = ((v >> 7) | (v << 57)) * inverse(5);
  return {1, s1, 2, 3};
}

TEST(Random, ValueAndFloatRangeReachBothEndsExactly) {
  const std::uint64_t top = 0xffffff0000000000ULL | 0x123456789aULL;  // k = 2^24 - 1
  const std::uint64_t bottom = 0x000000abcdef1234ULL;                 // k = 0
  Random r;
  r.set_state(StateGiving(top));
  ASSERT_EQ(r.NextU64(), top);
  struct Case {
    std::uint64_t bits;
    float value, range_a, range_b, range;
  };
  const Case cases[] = {
      {top, 1.0f, 0.1f, 0.7f, 0.7f},   {bottom, 0.0f, 0.1f, 0.7f, 0.1f}, {top, 1.0f, 2700, 180, 180},
      {bottom, 0.0f, 2700, 180, 2700}, {top, 1.0f, -1, 0.2f, 0.2f},
  };
  for (const Case& c : cases) {
    r.set_state(StateGiving(c.bits));
    EXPECT_EQ(r.Value(), c.value);
    r.set_state(StateGiving(c.bits));
    EXPECT_EQ(r.Range(c.range_a, c.range_b), c.range) << c.range_a << " " << c.range_b;
  }
  // Everything between is inside and averages to the middle.
  r.Seed(5);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

TEST(Random, GlobalCanBeSeededAndReplaced) {
  Random& original = Random::Global();
  {
    ScopedGlobalRandom seeded(99);
    EXPECT_NE(&Random::Global(), &original);
    Random expect(99);
    EXPECT_EQ(Random::Global().Range(0, 1000000), expect.Range(0, 1000000));
    Random mine(5);
    {
      ScopedGlobalRandom nested(mine);
      EXPECT_EQ(&Random::Global(), &mine);
    }
    EXPECT_EQ(&Random::Global(), &seeded.random());
  }
  EXPECT_EQ(&Random::Global(), &original);
}

}  // namespace
}  // namespace engine
