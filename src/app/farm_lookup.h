#pragma once
// The markets of the running game scene, for the console and the state, and the console's
// stand-in for a livestock trailer: the animals `market-buy` loads and `market-sell` unloads, as
// there are no livestock trailers yet.
#include <vector>

#include "farm/animal.h"
#include "farm/livestock_yard_controller.h"
#include "level/level_controller.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace app {

class ConsoleLivestock final : public engine::Component {
 public:
  std::vector<game::Animal> animals;
};

// Null outside the game scene. Good for the current call.
inline game::LevelController* FindLevel(engine::Engine& engine) {
  engine::SceneObject* o = engine.scene().FindWithTag(game::kLevelControllerTag);
  return o ? o->GetComponent<game::LevelController>() : nullptr;
}

// FindLevel for a console command that needs a game: logs "COMMAND: no game is running" when there is none.
inline game::LevelController* FindLevelFor(engine::Engine& engine, const char* command) {
  game::LevelController* level = FindLevel(engine);
  if (!level) engine::log::Error("{}: no game is running", command);
  return level;
}

// The console's animals, on the yard's object; made on first use when `create`.
inline ConsoleLivestock* FindConsoleLivestock(game::LivestockYardController& yard, bool create) {
  ConsoleLivestock* held = yard.GetComponent<ConsoleLivestock>();
  return held || !create ? held : yard.object().AddComponent<ConsoleLivestock>();
}

}  // namespace app
