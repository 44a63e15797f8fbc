// `farm run`: starts a new game and steps it headless for a span of simulated time, running
// console commands at their times.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>

#include "app/commands.h"
#include "app/console.h"
#include "app/game_scene.h"
#include "app/net_session.h"
#include "app/run_context.h"
#include "app/state.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/network_scene.h"
#include "platform/random/guid.h"
#include "platform/storage/storage.h"

namespace app {
namespace {

struct RunOptions {
  RunContext context;
  std::string data_dir;
  std::string assets_dir;
  std::string display = "1920x1080";
  bool print_state = false;
  std::vector<std::string> commands;  // script lines given on the command line
  std::string script;                 // a script file
  bool seed_given = false;            // --seed: new ids (animals, vehicles) follow it too
  NetSessionOptions net;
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
  context.data_dir = options.data_dir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(options.data_dir);
  // Save-file names resolve in the storage folder; it is the game's data folder too.
  engine::storage::SetDataFolder(context.data_dir);
  context.assets_dir = options.assets_dir.empty() ? DefaultAssetsDir() : std::filesystem::path(options.assets_dir);
  ParseDisplay(options.display, context.display_width, context.display_height);

  std::vector<ScriptCommand> script;
  if (!options.script.empty()) {
    const auto text = engine::storage::ReadTextFile(options.script);
    if (!text) {
      engine::log::Error("Cannot read the script {}", options.script);
      return 2;
    }
    if (!ParseScript(*text, options.script, script)) return 2;
  }
  for (std::size_t i = 0; i < options.commands.size(); ++i)
    if (!ParseScript(options.commands[i], "--command " + std::to_string(i + 1), script)) return 2;
  std::stable_sort(script.begin(), script.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });

  engine::Engine engine;
  engine.SetDataFolder(context.data_dir);
  engine.random().Seed(context.seed);
  if (options.seed_given) engine::SeedGuids(context.seed);
  const float dt = static_cast<float>(1.0 / context.fps);
  // A slow frame rate must not lose game time to the per-frame cap.
  if (dt > engine.time().maximum_delta_time()) engine.time().SetMaximumDeltaTime(dt);
  LoadGameScene(engine, context);
  std::string error;
  const bool online = !options.net.connect.empty();
  // A client is in its room before the game starts, as the room flow starts the game's load.
  auto join = [&](std::string& why) { return JoinNetworkRoom(engine, options.net, why); };
  if (!StartGame(engine, dt, error, online ? std::function<bool(std::string&)>(join) : nullptr)) {
    std::cerr << "farm: " << error << std::endl;
    return 1;
  }

  // The run lasts until its last command has run.
  long long frames = std::llround(context.seconds * context.fps);
  if (!script.empty()) frames = std::max(frames, static_cast<long long>(std::ceil(script.back().at * context.fps)) + 1);
  ConsoleContext console{engine, context, std::cout};
  std::size_t next = 0;
  bool commands_ok = true;
  // Online, frames keep to the wall clock: the other players and the room's timers do.
  const auto started = std::chrono::steady_clock::now();
  for (long long i = 0; i < frames && !engine.quit_requested(); ++i) {
    if (online) {
      std::this_thread::sleep_until(started + std::chrono::duration<double>(static_cast<double>(i) * dt));
      if (!engine::NetworkScene::Of(engine)->client().InRoom()) {
        std::cerr << "farm: lost the room " << options.net.room << std::endl;
        if (options.print_state) std::cout << CollectState(context, engine).dump() << std::endl;
        return 1;
      }
    }
    engine.Step(dt);
    // A frame of real time is far longer than the worker passes started in it (the field tiles'
    // growth and texture, about a millisecond each); headless frames follow one another at once,
    // so let them finish as they would, and the run does not depend on the machine's speed.
    engine.workers().WaitAll();
    // Half a frame of slack: the time counted in frames of dt drifts from the script's decimals.
    const double now = engine.time().time_as_double() + 0.5 / context.fps;
    for (; next < script.size() && script[next].at <= now; ++next) {
      commands_ok = RunConsoleCommand(console, script[next]) && commands_ok;
      // The other players' scripts (and tests) may wait for what this one has done.
      if (online) std::cout.flush();
    }
  }

  if (options.print_state) std::cout << CollectState(context, engine).dump() << std::endl;
  return commands_ok ? 0 : 1;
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
  run->add_option("--command", options->commands,
                  "A console command, \"[@SECONDS] NAME ARGS...\" (repeatable); each prints one JSON line");
  run->add_option("--script", options->script, "A file of console commands, one per line");
  run->add_option("--connect", options->net.connect, "Join a `farm room` server at HOST:PORT as a client (needs --room)");
  run->add_option("--room", options->net.room, "Name of the room to join, created when nobody has")
      ->check([](const std::string& name) { return name.empty() || name.size() > 255 ? "1 to 255 bytes" : ""; });
  run->add_option("--player", options->net.player, "Player name shown to the others")->capture_default_str();
  run->add_option("--player-ttl-ms", options->net.player_ttl_ms,
                  "How long a player whose connection dropped stays in a room this run creates")
      ->check(CLI::Range(0, 3'600'000))
      ->capture_default_str();
  run->callback([options, run] {
    options->seed_given = run->get_option("--seed")->count() > 0;
    if (!options->net.connect.empty() && options->net.room.empty()) throw CLI::RequiredError("--room (with --connect)");
    SetExitCode(Run(*options));
  });
});

}  // namespace
}  // namespace app
