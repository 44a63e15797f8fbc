#pragma once
// Every object template of the game, registered with its facts: the game scene spawns from them
// and `farm templates` lists them.
#include "platform/core/core_types.h"

namespace game {

void RegisterTemplates(engine::Engine& engine);

}  // namespace game
