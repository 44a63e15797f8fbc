#pragma once
// What the livestock buildings take of the level: the time their rules run on (age units, frame
// seconds scaled by the game's day speed and the player's animal speed), the level itself found by
// its tag, and the interface's timed message list.
#include <string_view>

#include "platform/core/ref.h"

namespace engine {
class Component;
}

namespace game {

class LevelController;

// Age units per second of frame time: the day speed times the animal speed setting (0.75, 1 or
// 1.25; a negative factor counts as 0, so animals never grow younger). 1 without a level.
float AnimalTimeScale(const LevelController* level);

// `level` when set, else the level controller of `building`'s scene, found by its tag and kept in
// `level`; null when the scene has none.
LevelController* FindLevelController(const engine::Component& building, engine::Ref<LevelController>& level);

// Queues a building's message for 5 s; nothing without a level or an interface.
void PostLivestockMessage(LevelController* level, std::string_view id, std::string_view text);

}  // namespace game
