#pragma once
// Two games one after the other on one data folder: what the first saves, the second loads. Each
// is the authored game scene with every template, in the offline room of a new single-player game.
#include <filesystem>
#include <memory>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/display/display.h"
#include "platform/net/network_client.h"
#include "platform/net/network_scene.h"
#include "support/build_assets.h"
#include "support/temp_data_folder.h"
#include "world/game_world.h"
#include "world/level_save_world.h"
#include "world/templates.h"

namespace game::test {

struct GameOnFolder {
  static constexpr float kDt = 1.0f / 30;
  engine::Engine engine;
  LevelController* level = nullptr;
  LevelSaveWorld* world = nullptr;

  explicit GameOnFolder(const std::filesystem::path& folder) {
    engine.SetDataFolder(folder);
    engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
    engine.AddSubsystem(std::make_unique<engine::NetworkScene>(engine, std::make_unique<engine::NetworkClient>()));
    RegisterTemplates(engine);
    WorldSettings settings;
    settings.assets_folder = test_support::BuildAssetsDir();
    engine.RegisterScene(kGameSceneName, [settings](engine::Scene& scene) { BuildGameScene(scene, settings); });
    engine.LoadScene(kGameSceneName);
    engine.Step(kDt);
    level = engine.scene().FindWithTag(kLevelControllerTag)->GetComponent<LevelController>();
    world = level->object().GetComponent<LevelSaveWorld>();
    StartNewGame(*level, 1);
    engine.Step(kDt);  // the offline room is joined
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) engine.Step(kDt);
  }
};

}  // namespace game::test
