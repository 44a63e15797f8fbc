#include "app/game_run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <system_error>
#include <thread>

#include "app/farm_lookup.h"
#include "app/game_scene.h"
#include "app/state.h"
#include "platform/core/log.h"
#include "platform/ui/ui_tree.h"
#include "platform/http/http_client.h"
#include "platform/net/network_scene.h"
#include "platform/random/guid.h"
#include "platform/storage/storage.h"

namespace app {
namespace {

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

}  // namespace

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

void AddRunOptions(CLI::App& run, RunOptions& options) {
  run.add_option("--data-dir", options.data_dir, "Folder of save files and preferences");
  run.add_option("--assets-dir", options.assets_dir,
                 "The game's data folder (default: assets beside the executable, else the build tree's)");
  run.add_option("--seconds", options.context.seconds, "Simulated seconds to run the game after start-up")
      ->check(kFinite)
      ->check(CLI::Range(0.0, 1e7));
  run.add_option("--fps", options.context.fps, "Frames per simulated second")
      ->check(kFinite)
      ->check(CLI::Range(1.0, 1000.0));
  run.add_option("--seed", options.context.seed, "Seed of the random source")->check(CLI::NonNegativeNumber);
  run.add_option("--display", options.display, "Display size in pixels the game chooses its quality for")
      ->check(kDisplaySize)
      ->capture_default_str();
  run.add_option("--day-speed", options.context.day_speed, "Day speed: game time runs this many times faster")
      ->check(kFinite)
      ->check(CLI::Range(0.0, 10000.0));
  run.add_option("--support-host", options.context.support_host,
                 "Host (HOST or HOST:PORT) of the support endpoint asked for a money credit after a load; "
                 "default none: nothing is asked")
      ->check([](const std::string& host) {
        return host.empty() || engine::ValidUrlHost(host) ? "" : "must be a host name or address, with an optional :PORT";
      });
  run.add_flag("--state", options.print_state, "Print the game state at the end as one JSON object");
  run.add_option("--command", options.commands,
                 "A console command, \"[@SECONDS] NAME ARGS...\" (repeatable); each prints one JSON line");
  run.add_option("--script", options.script, "A file of console commands, one per line");
  run.add_option("--connect", options.net.connect, "Join a `farm room` server at HOST:PORT as a client (needs --room)");
  run.add_option("--room", options.net.room, "Name of the room to join, created when nobody has")
      ->check([](const std::string& name) { return name.empty() || name.size() > 255 ? "1 to 255 bytes" : ""; });
  run.add_option("--player", options.net.player, "Player name shown to the others")->capture_default_str();
  run.add_option("--player-ttl-ms", options.net.player_ttl_ms,
                 "How long a player whose connection dropped stays in a room this run creates")
      ->check(CLI::Range(0, 3'600'000))
      ->capture_default_str();
}

void CheckRunOptions(const CLI::App& run, RunOptions& options) {
  options.seed_given = run.get_option("--seed")->count() > 0;
  options.context.day_speed_given = run.get_option("--day-speed")->count() > 0;
  if (!options.net.connect.empty() && options.net.room.empty()) throw CLI::RequiredError("--room (with --connect)");
}

GameRun::GameRun(const RunOptions& options) : options_(options), context_(options.context) {}

int GameRun::Start() {
  context_.data_dir = options_.data_dir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(options_.data_dir);
  // Save-file names resolve in the storage folder; it is the game's data folder too.
  engine::storage::SetDataFolder(context_.data_dir);
  context_.assets_dir = options_.assets_dir.empty() ? DefaultAssetsDir() : std::filesystem::path(options_.assets_dir);
  ParseDisplay(options_.display, context_.display_width, context_.display_height);

  if (!options_.script.empty()) {
    const auto text = engine::storage::ReadTextFile(options_.script);
    if (!text) {
      engine::log::Error("Cannot read the script {}", options_.script);
      return 2;
    }
    if (!ParseScript(*text, options_.script, script_)) return 2;
  }
  for (std::size_t i = 0; i < options_.commands.size(); ++i)
    if (!ParseScript(options_.commands[i], "--command " + std::to_string(i + 1), script_)) return 2;
  std::stable_sort(script_.begin(), script_.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });

  engine_ = std::make_unique<engine::Engine>();
  engine::Engine& engine = *engine_;
  engine.SetDataFolder(context_.data_dir);
  // The interface lays itself out for the display the runner stands for.
  engine::UiTree& ui = engine::UiTree::Of(engine);
  const bool own_screen = options_.interface_width > 0 && options_.interface_height > 0;
  ui.screen_width = static_cast<float>(own_screen ? options_.interface_width : context_.display_width);
  ui.screen_height = static_cast<float>(own_screen ? options_.interface_height : context_.display_height);
  engine.random().Seed(context_.seed);
  if (options_.seed_given) engine::SeedGuids(context_.seed);
  dt_ = static_cast<float>(1.0 / context_.fps);
  // A slow frame rate must not lose game time to the per-frame cap.
  if (dt_ > engine.time().maximum_delta_time()) engine.time().SetMaximumDeltaTime(dt_);
  LoadGameScene(engine, context_);
  std::string error;
  online_ = !options_.net.connect.empty();
  // A client is in its room before the game starts, as the room flow starts the game's load.
  auto join = [&](std::string& why) { return JoinNetworkRoom(engine, options_.net, why); };
  if (!StartGame(engine, dt_, error, online_ ? std::function<bool(std::string&)>(join) : nullptr)) {
    std::cerr << "farm: " << error << std::endl;
    return 1;
  }

  // The run lasts until its last command has run.
  frames_ = std::llround(context_.seconds * context_.fps);
  if (!script_.empty())
    frames_ = std::max(frames_, static_cast<long long>(std::ceil(script_.back().at * context_.fps)) + 1);
  // The frames after the game scene's first that ended with its load under way.
  held_seconds_ = std::max(0.0, static_cast<double>(engine.time().time_since_level_load()) - dt_);
  console_ = std::make_unique<ConsoleContext>(ConsoleContext{engine, context_, std::cout});
  // Online, frames keep to the wall clock: the other players and the room's timers do.
  started_ = std::chrono::steady_clock::now();
  return 0;
}

bool GameRun::StepFrame() {
  engine::Engine& engine = *engine_;
  if (engine.quit_requested()) return false;
  if (online_) {
    std::this_thread::sleep_until(started_ + std::chrono::duration<double>(static_cast<double>(frame_) * dt_));
    if (!engine::NetworkScene::Of(engine)->client().InRoom()) {
      std::cerr << "farm: lost the room " << options_.net.room << std::endl;
      exit_code_ = 1;
      return false;
    }
  }
  engine.Step(dt_);
  // A frame of real time is far longer than the worker passes started in it (the field tiles'
  // growth and texture, about a millisecond each); headless frames follow one another at once,
  // so let them finish as they would, and the run does not depend on the machine's speed.
  engine.workers().WaitAll();
  // Commands act on the game a load brings: while one is under way the script's clock stands, so
  // that each command runs as long after the load's end as it would after a load of one frame.
  if (const game::LevelController* level = FindLevel(engine); level && level->loading_game) {
    held_seconds_ += engine.time().delta_time();
    return true;
  }
  ++frame_;
  // Half a frame of slack: the time counted in frames of dt drifts from the script's decimals.
  const double now = engine.time().time_as_double() - held_seconds_ + 0.5 / context_.fps;
  for (; next_ < script_.size() && script_[next_].at <= now; ++next_) {
    commands_ok_ = RunConsoleCommand(*console_, script_[next_]) && commands_ok_;
    // The other players' scripts (and tests) may wait for what this one has done.
    if (online_) std::cout.flush();
  }
  return true;
}

int GameRun::Finish() {
  if (options_.print_state) std::cout << CollectState(context_, *engine_).dump() << std::endl;
  if (exit_code_ != 0) return exit_code_;
  return commands_ok_ ? 0 : 1;
}

}  // namespace app
