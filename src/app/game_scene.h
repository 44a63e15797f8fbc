#pragma once
// The game the runner steps: the start-up scenes, then the game scene with a new game started.
#include <functional>
#include <string>

#include "app/run_context.h"
#include "platform/core/engine.h"

namespace app {

// Registers the game's scenes with `engine`, gives it the display of `context` and loads the
// start-up scene. The game scene starts a new game at the context's day speed as it starts.
void LoadGameScene(engine::Engine& engine, const RunContext& context);

// Steps frames of `dt` until the game scene has started and its load (the saves of the data
// folder, else a new game, after the load's waits) has ended. False, with `error`
// saying what is wrong, when the start-up scene finds the game's data missing or the game scene
// is not up within a minute of simulated time. `before_new_game`, when given, runs once the game
// scene is loaded and before its first frame starts the game (a client joins its room there); its
// false stops the start with its error.
bool StartGame(engine::Engine& engine, float dt, std::string& error,
               const std::function<bool(std::string& error)>& before_new_game = {});

}  // namespace app
