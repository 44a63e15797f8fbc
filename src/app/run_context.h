#pragma once
// What `farm run` was started with, handed to the scene builder and the state writers.
#include <cstdint>
#include <filesystem>

namespace app {

struct RunContext {
  std::filesystem::path data_dir;
  std::uint64_t seed = 0;
  double fps = 30;
  double seconds = 0;
};

}  // namespace app
