#pragma once
// The game scene the runner steps: its objects and the templates it spawns from.
#include "app/run_context.h"
#include "platform/core/engine.h"

namespace app {

inline constexpr const char* kGameSceneName = "Game";

// Registers the game's templates and its scene with `engine` and loads the scene.
void LoadGameScene(engine::Engine& engine, const RunContext& context);

}  // namespace app
