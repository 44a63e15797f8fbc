/*
 * Checks that generated ids are well formed, differ from one another even across threads, repeat
 * under a fixed seed, and draw nothing from the game's own random sequence. ScopedGuidSeed puts a
 * seeded source in place for a block; leaving the block resumes the earlier source at the point it
 * had reached.
 */
#include "platform/random/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

::testing::AssertionResult WellFormed(const std::string& g) {
  if (g.size() != 32) return ::testing::AssertionFailure() << g << " has " << g.size() << " digits";
  for (char c : g) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return ::testing::AssertionFailure() << g;
  }
  // The id has no dashes, so a random UUID's version digit sits at index 12. The variant digit at
  // index 16 has the top bits 10, which allows only 8 (1000) to b (1011).
  if (g[12] != '4') return ::testing::AssertionFailure() << g << ": version digit";
  if (std::string("89ab").find(g[16]) == std::string::npos) return ::testing::AssertionFailure() << g << ": variant";
  return ::testing::AssertionSuccess();
}

TEST(Guid, FormatAndUniqueness) {
  std::set<std::string> seen, prefixes;
  for (int i = 0; i < 2000; ++i) {
    const std::string g = NewGuid();
    ASSERT_TRUE(WellFormed(g));
    seen.insert(g);
    prefixes.insert(g.substr(0, 8));
  }
  EXPECT_EQ(seen.size(), 2000u);
  // Eight hex digits are 32 bits, so 2000 draws expect about 0.0005 repeats; the limit of 1990
  // leaves ample room.
  EXPECT_GT(prefixes.size(), 1990u);  // the 8-digit ids the game takes are spread too
}

TEST(Guid, SeededSequencesRepeat) {
  std::vector<std::string> first, second;
  {
    ScopedGuidSeed seed(77);
    for (int i = 0; i < 5; ++i) first.push_back(NewGuid());
  }
  {
    ScopedGuidSeed seed(77);
    for (int i = 0; i < 5; ++i) second.push_back(NewGuid());
  }
  EXPECT_EQ(first, second);
  {
    ScopedGuidSeed seed(78);
    EXPECT_NE(NewGuid(), first[0]);
  }
  for (const auto& g : first) EXPECT_TRUE(WellFormed(g));
}

TEST(Guid, ScopeRestoresTheSourceWhereItWas) {
  SeedGuids(5);
  const std::string a = NewGuid();
  std::string b_expected;
  {
    ScopedGuidSeed inner(5);
    EXPECT_EQ(NewGuid(), a);  // the same sequence from its start
    b_expected = NewGuid();
  }
  // The outer sequence resumes at its second id, which is the inner one's second.
  EXPECT_EQ(NewGuid(), b_expected);
}

TEST(Guid, DoesNotMoveTheGameSequence) {
  // A separate generator with the same seed predicts the global one. A single draw by NewGuid from
  // the global sequence would put the two out of step.
  Random expect(3);
  ScopedGlobalRandom global(3);
  for (int i = 0; i < 10; ++i) {
    NewGuid();
    EXPECT_EQ(Random::Global().NextU64(), expect.NextU64());
  }
}

TEST(Guid, DistinctAcrossThreads) {
  std::vector<std::vector<std::string>> out(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&out, t] {
      // Each thread appends only to its own inner vector and the outer one is never resized, so no
      // lock is needed. Joining comes before the results are read.
      for (int i = 0; i < 500; ++i) out[t].push_back(NewGuid());
    });
  }
  for (auto& th : threads) th.join();
  std::set<std::string> all;
  for (const auto& v : out) all.insert(v.begin(), v.end());
  EXPECT_EQ(all.size(), 2000u);
}

}  // namespace
}  // namespace engine
