// `farm play`: the same game as `farm run` in a window, drawn in 3D. The view draws at the
// display's rate; the game keeps its frames of 1/--fps, as many as the wall clock owes. With
// --screenshot the run steps its --seconds as fast as it can, as `farm run` does, and writes the
// last frame to a PNG.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/game_run.h"
#include "mapdata/farm_map.h"
#include "platform/core/log.h"
#include "platform/render/png.h"
#include "platform/storage/storage.h"
#include "platform/ui/ui_tree.h"
#include "platform/window/gl_renderer.h"
#include "platform/window/window.h"
#include "viewer/farm_view.h"
#include "viewer/window_pointer.h"

namespace app {
namespace {

struct PlayOptions {
  RunOptions run;
  std::string window = "1280x720";
  std::string screenshot;  // a PNG to write after --seconds, instead of playing
};

// At most this many game frames catch up in one drawn frame; a slower machine runs the game slower
// rather than falling ever further behind.
constexpr int kMostFramesPerDraw = 8;

struct View {
  engine::Window window;
  engine::GlRenderer renderer;
  std::unique_ptr<game::FarmView> farm;
  engine::DrawList list;
};

bool OpenView(View& view, int width, int height, bool visible, std::string& error) {
  if (!view.window.Open({.title = "Farm", .width = width, .height = height, .visible = visible, .vsync = visible}, error))
    return false;
  if (!view.renderer.Init(error)) return false;
  view.farm = std::make_unique<game::FarmView>(game::BuildFarmScenery(game::TheFarmMap()));
  view.farm->Upload(view.renderer);
  return true;
}

// The interface is laid out for the window, as it changes size: its widgets are where the
// pointer finds them.
void FitInterface(engine::Engine& engine, int width, int height) {
  engine::UiTree& tree = engine::UiTree::Of(engine);
  tree.screen_width = static_cast<float>(width);
  tree.screen_height = static_cast<float>(height);
}

void DrawFrame(View& view, engine::Engine& engine, int width, int height) {
  view.farm->SyncFieldTextures(engine.scene(), view.renderer);
  view.farm->SyncInterfacePictures(engine.scene(), view.renderer);
  view.farm->BuildDrawList(engine, width, height, view.list);
  view.renderer.Draw(view.list, width, height);
}

int Screenshot(const PlayOptions& options, GameRun& run, View& view, int width, int height) {
  while (!run.finished() && run.StepFrame()) {
  }
  std::string error;
  if (!view.renderer.UseOffscreenFrame(width, height, error)) {
    std::cerr << "farm: " << error << std::endl;
    return 1;
  }
  DrawFrame(view, run.engine(), width, height);
  const std::vector<engine::Color32> pixels = view.renderer.ReadPixels(width, height);
  const std::vector<std::uint8_t> png = engine::EncodeRgbaPng(width, height, pixels);
  if (png.empty() || !engine::storage::WriteFileAtomic(options.screenshot, png)) {
    std::cerr << "farm: cannot write the screenshot " << options.screenshot << std::endl;
    return 1;
  }
  const int code = run.Finish();
  return code;
}

int Play(GameRun& run, View& view) {
  game::WindowPointer& pointer = game::WindowPointer::Of(run.engine());
  bool quit = false;
  double last = view.window.seconds(), owed = 0;
  const bool timed = run.context().seconds > 0;
  while (!quit) {
    view.window.PollEvents([&](const engine::InputEvent& e) {
      if (e.kind == engine::InputEvent::Kind::quit) quit = true;
      if (e.kind == engine::InputEvent::Kind::resized) FitInterface(run.engine(), e.x, e.y);
      pointer.Handle(e);
      // The look holds the pointer in the window while it lasts.
      if (pointer.looking() != view.window.mouse_captured()) view.window.SetMouseCaptured(pointer.looking());
    });
    view.window.SetTextInput(pointer.typing());
    const double now = view.window.seconds();
    owed += now - last;
    last = now;
    for (int i = 0; i < kMostFramesPerDraw && owed >= run.dt() && !quit; ++i) {
      if ((timed && run.finished()) || !run.StepFrame()) quit = true;
      owed -= run.dt();
    }
    owed = std::min(owed, static_cast<double>(run.dt()));
    DrawFrame(view, run.engine(), view.window.width(), view.window.height());
    view.window.Swap();
  }
  return run.Finish();
}

int PlayCommand(const PlayOptions& options) {
  int width = 1280, height = 720;
  ParseDisplay(options.window, width, height);
  const bool screenshot = !options.screenshot.empty();
  View view;
  std::string error;
  if (!OpenView(view, width, height, !screenshot, error)) {
    std::cerr << "farm: " << error << std::endl;
    return 1;
  }
  // The interface is laid out for the window from the start (a screenshot for its own size,
  // whatever the hidden window got), so that its touch controls take their places on it.
  RunOptions run_options = options.run;
  run_options.interface_width = screenshot ? width : view.window.width();
  run_options.interface_height = screenshot ? height : view.window.height();
  GameRun run(run_options);
  if (const int code = run.Start(); code != 0) return code;
  return screenshot ? Screenshot(options, run, view, width, height) : Play(run, view);
}

const bool kRegistered = RegisterCommand([](CLI::App& root) {
  auto options = std::make_shared<PlayOptions>();
  CLI::App* play = root.add_subcommand("play", "Start a new game in a window, drawn in 3D (the options of run apply)");
  AddRunOptions(*play, options->run);
  play->add_option("--window", options->window, "Size of the window (and of a screenshot) in pixels")
      ->check(kDisplaySize)
      ->capture_default_str();
  play->add_option("--screenshot", options->screenshot,
                   "Run --seconds of the game without waiting for the clock, then write the view to this PNG and end");
  play->callback([options, play] {
    CheckRunOptions(*play, options->run);
    if (!options->screenshot.empty() && play->get_option("--seconds")->count() == 0)
      throw CLI::RequiredError("--seconds (with --screenshot)");
    SetExitCode(PlayCommand(*options));
  });
});

}  // namespace
}  // namespace app
