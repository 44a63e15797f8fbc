// `farm run`: starts a new game and steps it headless for a span of simulated time.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/commands.h"
#include "app/game_scene.h"
#include "app/run_context.h"
#include "app/state.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/random/random.h"
#include "platform/storage/storage.h"

namespace app {
namespace {

struct RunOptions {
  RunContext context;
  std::string data_dir;
  std::string assets_dir;
  std::string display = "1920x1080";
  bool print_state = false;
};

const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
      try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v)) return "must be a finite number";
      } catch (const std::exception&) {
        return "must be a number";
      }
      return {};
    },
    "FINITE");

// "WIDTHxHEIGHT" with both sides whole numbers from 1 to 16384.
bool ParseDisplay(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto side = [](const std::string& part, int& out) {
    if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(part);
    return out >= 1 && out <= 16384;
  };
  return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

const CLI::Validator kDisplaySize(
    [](std::string& text) -> std::string {
      int w = 0, h = 0;
      return ParseDisplay(text, w, h) ? std::string() : "must be WIDTHxHEIGHT in pixels, each 1 to 16384";
    },
    "WIDTHxHEIGHT");

// The game's data folder when none is given: "assets" beside the executable, else the build
// tree's.
std::filesystem::path DefaultAssetsDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside;
  }
  return FARM_DEFAULT_ASSETS_DIR;
}

int Run(const RunOptions& options) {
  RunContext context = options.context;
  if (!options.data_dir.empty()) {
    context.data_dir = options.data_dir;
    engine::storage::SetDataFolder(context.data_dir);
  } else {
    context.data_dir = engine::storage::DataFolder();
  }
  context.assets_dir = options.assets_dir.empty() ? DefaultAssetsDir() : std::filesystem::path(options.assets_dir);
  ParseDisplay(options.display, context.display_width, context.display_height);
  engine::Random::Global().Seed(context.seed);

  engine::Engine engine;
  const float dt = static_cast<float>(1.0 / context.fps);
  // A slow frame rate must not lose game time to the per-frame cap.
  if (dt > engine.time().maximum_delta_time()) engine.time().SetMaximumDeltaTime(dt);
  LoadGameScene(engine, context);
  std::string error;
  if (!StartGame(engine, context, dt, error)) {
    std::cerr << "farm: " << error << std::endl;
    return 1;
  }

  const long long frames = std::llround(context.seconds * context.fps);
  for (long long i = 0; i < frames && !engine.quit_requested(); ++i) engine.Step(dt);

  if (options.print_state) std::cout << CollectState(context, engine).dump() << std::endl;
  return 0;
}

const bool kRegistered = RegisterCommand([](CLI::App& root) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* run = root.add_subcommand("run", "Start a new game and run it headless for a span of simulated time");
  run->add_option("--data-dir", options->data_dir, "Folder of save files and preferences");
  run->add_option("--assets-dir", options->assets_dir,
                  "The game's data folder (default: assets beside the executable, else the build tree's)");
  run->add_option("--seconds", options->context.seconds, "Simulated seconds to run the game after start-up")
      ->check(kFinite)
      ->check(CLI::Range(0.0, 1e7));
  run->add_option("--fps", options->context.fps, "Frames per simulated second")
      ->check(kFinite)
      ->check(CLI::Range(1.0, 1000.0));
  run->add_option("--seed", options->context.seed, "Seed of the random source")->check(CLI::NonNegativeNumber);
  run->add_option("--display", options->display, "Display size in pixels the game chooses its quality for")
      ->check(kDisplaySize)
      ->capture_default_str();
  run->add_option("--day-speed", options->context.day_speed, "Day speed: game time runs this many times faster")
      ->check(kFinite)
      ->check(CLI::Range(0.0, 10000.0));
  run->add_flag("--state", options->print_state, "Print the game state at the end as one JSON object");
  run->callback([options] { SetExitCode(Run(*options)); });
});

}  // namespace
}  // namespace app
