#include "app/game_scene.h"

#include <algorithm>
#include <memory>

#include "level/download_obb_example.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/http/curl_http_client.h"
#include "platform/net/network_scene.h"
#include "world/game_world.h"

namespace app {

void LoadGameScene(engine::Engine& engine, const RunContext& context) {
  engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{context.display_width, context.display_height}));
  // Offline (single player) until a connected run takes it online before the game starts.
  engine.AddSubsystem(std::make_unique<engine::NetworkScene>(engine, std::make_unique<engine::NetworkClient>()))
      ->client()
      .SetOfflineMode(true);
  // The support request's HTTPS client; it asks nothing unless a support host is given.
  engine.AddSubsystem(std::make_unique<engine::CurlHttpClient>());
  game::WorldSettings settings;
  settings.support_host = context.support_host;
  settings.assets_folder = context.assets_dir;
  settings.screen_width = context.display_width;
  settings.new_game_day_speed = context.day_speed;
  settings.load_saves = true;
  settings.force_day_speed = context.day_speed_given;
  game::RegisterWorldScenes(engine, settings);
  engine.LoadScene(game::kBootSceneName);
}

bool StartGame(engine::Engine& engine, float dt, std::string& error,
               const std::function<bool(std::string& error)>& before_new_game) {
  constexpr double kStartUpLimit = 60;  // s of simulated time
  // As every frame of the run: the worker passes started in a frame are done before the next, so
  // the load's frames do not depend on the machine's speed either.
  auto step = [&engine, dt] {
    engine.Step(dt);
    engine.workers().WaitAll();
  };
  for (double t = 0; t < kStartUpLimit; t += dt) {
    if (engine.scene().name() == game::kGameSceneName) {
      if (before_new_game && !before_new_game(error)) return false;
      // The game scene's start-up runs in its first frame and starts the load routine (see
      // LoadGameScene), which restores the saves of the data folder or a new game's money.
      step();
      engine::SceneObject* object = engine.scene().FindWithTag(game::kLevelControllerTag);
      game::LevelController* level = object ? object->GetComponent<game::LevelController>() : nullptr;
      if (!level) {
        error = "the game scene has no level controller";
        return false;
      }
      for (; !level->game_loaded && t < kStartUpLimit; t += dt) {
        if (!level->loading_game) break;
        step();
      }
      if (!level->game_loaded) {
        error = "the game scene loaded no game";
        return false;
      }
      return true;
    }
    step();
    if (auto* boot = engine.scene().FindObjectOfType<game::DownloadObbExample>(); boot && boot->data_missing) {
      auto labels = boot->labels;
      std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.rect.y < b.rect.y; });
      error.clear();
      for (const auto& label : labels) error += (error.empty() ? "" : " ") + label.text;
      return false;
    }
  }
  error = "the game scene did not start";
  return false;
}

}  // namespace app
