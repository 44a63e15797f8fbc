// `farm run`: starts a new game and steps it headless for a span of simulated time, running
// console commands at their times.
#include "app/commands.h"
#include "app/game_run.h"

namespace app {
namespace {

int Run(const RunOptions& options) {
  GameRun run(options);
  if (const int code = run.Start(); code != 0) return code;
  while (!run.finished() && run.StepFrame()) {
  }
  return run.Finish();
}

const bool kRegistered = RegisterCommand([](CLI::App& root) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* run = root.add_subcommand("run", "Start a new game and run it headless for a span of simulated time");
  AddRunOptions(*run, *options);
  run->callback([options, run] {
    CheckRunOptions(*run, *options);
    SetExitCode(Run(*options));
  });
});

}  // namespace
}  // namespace app
