#include "platform/math/perlin_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(PerlinNoise, MatchesTheReferenceFormula) {
  // Values of the reference noise at z = 0, computed independently in double.
  struct Case {
    float x, y;
    double n;
  };
  const Case cases[] = {
      {12.5f, -3.25f, -0.211181640625},     {-0.5f, 100.75f, -0.159423828125},       {0.25f, 0.75f, -0.07763671875},
      {3.375f, 7.625f, -0.24686363758519292}, {-17.125f, -2.5f, 0.06851959228515625}, {300.5f, -600.25f, -0.103515625},
      {1.5f, 1.5f, 0.5},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(PerlinNoiseSigned(c.x, c.y), static_cast<float>(c.n)) << c.x << " " << c.y;
    EXPECT_FLOAT_EQ(PerlinNoise(c.x, c.y), static_cast<float>((c.n + 1) / 2)) << c.x << " " << c.y;
  }
}

TEST(PerlinNoise, HalfAtLatticePoints) {
  for (int x = -300; x <= 300; x += 7)
    for (int y = -300; y <= 300; y += 11) {
      EXPECT_EQ(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << " " << y;
    }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(PerlinNoise(nan, 1), 0.5f);
  EXPECT_EQ(PerlinNoise(1, std::numeric_limits<float>::infinity()), 0.5f);
}

TEST(PerlinNoise, RangeAndSpread) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) {
      const float v = PerlinNoise(i * 0.173f - 17, j * 0.219f + 3);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  // A real noise, not a constant: it covers most of its range.
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
  // Periodic every 256 cells, and defined far from the origin.
  EXPECT_EQ(PerlinNoise(3.25f, 4.625f), PerlinNoise(3.25f + 256, 4.625f - 512));
  EXPECT_TRUE(std::isfinite(PerlinNoise(1e12f, -3e15f)));
}

TEST(PerlinNoise, ContinuousAcrossCells) {
  // Steps of 1e-3 change the value by at most a few times the step (the gradient is bounded),
  // including across cell borders.
  for (float y : {0.0f, 0.37f, 5.999f, -2.5f}) {
    float prev = PerlinNoise(-3, y);
    for (float x = -3; x < 3; x += 1e-3f) {
      const float v = PerlinNoise(x, y);
      ASSERT_LT(std::fabs(v - prev), 4e-3f) << x << " " << y;
      prev = v;
    }
  }
}

TEST(PerlinNoise, DeterministicAcrossThreads) {
  std::vector<float> expect;
  for (int i = 0; i < 1000; ++i) expect.push_back(PerlinNoise(i * 0.03f, i * 0.07f));
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 1000; ++i) mismatches[t] += PerlinNoise(i * 0.03f, i * 0.07f) != expect[i];
    });
  }
  for (auto& th : threads) th.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}

}  // namespace
}  // namespace engine
