/*
 * Sets the data folder, random seed, display and scene builder before loading the scene, then runs
 * one frame and looks up the level controller for the tests.
 */
#pragma once
// The authored game scene in an engine of its own, after its first frame.
#include <cstdint>
#include <memory>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/random/random.h"
#include "support/build_assets.h"
#include "support/temp_data_folder.h"
#include "world/game_world.h"

namespace game::test {

struct GameFixture {
  // Declared before the engine so that it is destroyed after it, and the folder outlives the
  // engine using it.
  test_support::TempDataFolder data;
  engine::Engine engine;
  LevelController* level = nullptr;

  explicit GameFixture(std::uint64_t seed = engine::Random::kDefaultSeed) {
    engine.SetDataFolder(data.Path());
    engine.random().Seed(seed);
    engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
    WorldSettings settings;
    settings.assets_folder = test_support::BuildAssetsDir();
    // Captures the settings by value, because the engine keeps the builder after this
    // constructor's locals are gone.
    engine.RegisterScene(kGameSceneName, [settings](engine::Scene& scene) { BuildGameScene(scene, settings); });
    engine.LoadScene(kGameSceneName);
    engine.Step(1.0f / 30);
    level = engine.scene().FindWithTag(kLevelControllerTag)->GetComponent<LevelController>();
  }
};

}  // namespace game::test
