// `farm run`: steps the game scene headless for a span of simulated time.
#include <cmath>
#include <iostream>
#include <string>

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

int Run(const RunOptions& options) {
  RunContext context = options.context;
  if (!options.data_dir.empty()) {
    context.data_dir = options.data_dir;
    engine::storage::SetDataFolder(context.data_dir);
  } else {
    context.data_dir = engine::storage::DataFolder();
  }
  engine::Random::Global().Seed(context.seed);

  engine::Engine engine;
  const float dt = static_cast<float>(1.0 / context.fps);
  // A slow frame rate must not lose game time to the per-frame cap.
  if (dt > engine.time().maximum_delta_time()) engine.time().SetMaximumDeltaTime(dt);
  LoadGameScene(engine, context);

  const long long frames = std::llround(context.seconds * context.fps);
  for (long long i = 0; i < frames && !engine.quit_requested(); ++i) engine.Step(dt);

  if (options.print_state) std::cout << CollectState(context, engine).dump() << std::endl;
  return 0;
}

const bool kRegistered = RegisterCommand([](CLI::App& root) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* run = root.add_subcommand("run", "Run the game headless for a span of simulated time");
  run->add_option("--data-dir", options->data_dir, "Folder of save files and preferences");
  run->add_option("--seconds", options->context.seconds, "Simulated seconds to run")
      ->check(kFinite)
      ->check(CLI::Range(0.0, 1e7));
  run->add_option("--fps", options->context.fps, "Frames per simulated second")
      ->check(kFinite)
      ->check(CLI::Range(1.0, 1000.0));
  run->add_option("--seed", options->context.seed, "Seed of the random source")->check(CLI::NonNegativeNumber);
  run->add_flag("--state", options->print_state, "Print the game state at the end as one JSON object");
  run->callback([options] { SetExitCode(Run(*options)); });
});

}  // namespace
}  // namespace app
