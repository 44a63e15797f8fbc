#pragma once
// One run of the game as `farm run` and `farm play` share it: the options both take, the engine
// started on a new game, and its frames, each followed by the console commands due.
#include <CLI/CLI.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/net_session.h"
#include "app/run_context.h"
#include "platform/core/engine.h"

namespace app {

struct RunOptions {
  RunContext context;
  std::string data_dir;
  std::string assets_dir;
  std::string display = "1920x1080";
  // The interface's screen in pixels when it is not the display's (a window's); 0 for the display.
  int interface_width = 0, interface_height = 0;
  bool print_state = false;
  std::vector<std::string> commands;  // script lines given on the command line
  std::string script;                 // a script file
  bool seed_given = false;            // --seed: new ids (animals, vehicles) follow it too
  NetSessionOptions net;
};

// "WIDTHxHEIGHT" with both sides whole numbers from 1 to 16384.
bool ParseDisplay(const std::string& text, int& width, int& height);
extern const CLI::Validator kDisplaySize;

// Adds every option of a game run to `command`, filling `options`; `Checked` is to be called
// from the command's callback.
void AddRunOptions(CLI::App& command, RunOptions& options);
// The checks across options (--room with --connect); throws CLI errors.
void CheckRunOptions(const CLI::App& command, RunOptions& options);

class GameRun {
 public:
  explicit GameRun(const RunOptions& options);

  // Builds the engine and starts the new game; 0 when it is running, else the exit code (with
  // the reason on stderr).
  int Start();
  // One frame of the game and the commands due after it. False when the run cannot go on (the
  // room was lost); exit_code() says how it ended.
  bool StepFrame();
  // Whether the frames of --seconds and of the last command have all run, and every command.
  bool finished() const { return frame_ >= frames_ && next_ >= script_.size(); }
  // Prints the state when asked; the run's exit code.
  int Finish();

  engine::Engine& engine() { return *engine_; }
  const RunContext& context() const { return context_; }
  float dt() const { return dt_; }
  int exit_code() const { return exit_code_; }

 private:
  RunOptions options_;
  RunContext context_;
  std::vector<ScriptCommand> script_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<ConsoleContext> console_;
  float dt_ = 1.0f / 30;
  long long frames_ = 0, frame_ = 0;
  std::size_t next_ = 0;
  // Seconds of game time the script's clock stood still for: the frames that ended with a load
  // under way (after the game scene's first, which a load of one frame would have filled too).
  double held_seconds_ = 0;
  bool commands_ok_ = true;
  bool online_ = false;
  int exit_code_ = 0;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace app
