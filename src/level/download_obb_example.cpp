/*
 * Each pass rebuilds the labels from a fresh look at the disk, until the main file is found and a
 * routine takes over to load the next scene.
 */
#include "level/download_obb_example.h"

#include <algorithm>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game {

void DownloadObbExample::Draw(float y, std::string text) {
  // Texts are compared whole, so a label with a different path is logged again. data_missing picks
  // the log level, so Pass sets it before drawing.
  if (std::find(logged_.begin(), logged_.end(), text) == logged_.end()) {
    logged_.push_back(text);
    if (data_missing) {
      engine::log::Error("{}", text);
    } else {
      engine::log::Info("{}", text);
    }
  }
  labels.push_back({engine::Rect(10, y, static_cast<float>(screen_width - 10), 20), std::move(text)});
}

void DownloadObbExample::Pass() {
  if (loading_scene) return;
  labels.clear();
  std::error_code ec;
  // The error_code overload reports a failing lookup as "not a directory" instead of throwing.
  if (assets_folder.empty() || !std::filesystem::is_directory(assets_folder, ec)) {
    data_missing = true;
    Draw(10, "Game data folder is not available: " + assets_folder.string() + " (set it with --assets-dir)");
    return;
  }
  const std::filesystem::path main_file = assets_folder / main_file_name;
  const bool present = !main_file_name.empty() && std::filesystem::is_regular_file(main_file, ec);
  data_missing = !present;
  if (present) {
    // Set before the routine starts, so passes during its 1 s wait return early and cannot start a
    // second load.
    loading_scene = true;
    StartRoutine(LoadNextScene());
  } else {
    Draw(50, "The game's data is incomplete. Please write to " + support_address + " for help.");
  }
  Draw(10, present ? "Main = " + main_file_name : "Main = " + main_file.string() + " NOT AVAILABLE");
}

engine::Routine DownloadObbExample::LoadNextScene() {
  co_await engine::Wait(1.0);
  engine().LoadScene(next_scene);
}

}  // namespace game
