#pragma once
// The game state printed by `farm run --state`: one JSON object to which each part of the game
// adds its keys through a writer registered from its own src/app file.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "app/run_context.h"
#include "platform/core/engine.h"

namespace app {

using StateWriter = std::function<void(const RunContext& context, engine::Engine& engine, nlohmann::json& state)>;

// Called from a static initialiser; `name` says whose keys these are (for the log of a failing writer).
bool RegisterStateWriter(std::string name, StateWriter writer);

// Runs every writer in registration order. A writer that throws is logged and skipped.
nlohmann::json CollectState(const RunContext& context, engine::Engine& engine);

}  // namespace app
