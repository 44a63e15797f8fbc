#pragma once
// What `farm run` was started with, handed to the scene builder and the state writers.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/random/random.h"

namespace app {

struct RunContext {
  std::filesystem::path data_dir;
  std::filesystem::path assets_dir;  // the game's data folder
  std::uint64_t seed = engine::Random::kDefaultSeed;  // of the engine's random source
  double fps = 30;
  double seconds = 0;           // of the game scene, after start-up
  int display_width = 1920;     // the panel the runner stands for, until a window exists
  int display_height = 1080;
  float day_speed = 1;          // the game's day speed setting
  bool day_speed_given = false; // given on the command line: it wins over a saved setting
  std::string support_host;     // the support endpoint's host; empty: no support request
};

}  // namespace app
