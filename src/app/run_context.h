#pragma once
// What `farm run` was started with, handed to the scene builder and the state writers.
#include <cstdint>
#include <filesystem>

#include "platform/random/random.h"

namespace app {

struct RunContext {
  std::filesystem::path data_dir;
  std::uint64_t seed = engine::Random::kDefaultSeed;  // of the process random source
  double fps = 30;
  double seconds = 0;
};

}  // namespace app
