/*
 * Gives livestock buildings one way to reach the level, its speed settings and its message list,
 * with the null checks kept here.
 */
#include "farm/livestock_level.h"

#include <algorithm>

#include "level/level_controller.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace game {

namespace {
constexpr float kMessageSeconds = 5;
}

float AnimalTimeScale(const LevelController* level) {
  // A day speed of 60 at animal speed 1.25 gives 75.
  return level ? std::max(level->daySpeed, 0.0f) * std::max(level->animalSpeed, 0.0f) : 1.0f;
}

LevelController* FindLevelController(const engine::Component& building, engine::Ref<LevelController>& level) {
  // The scene is searched only while the reference is empty, so frequent calls stay cheap.
  if (!level)
    if (engine::SceneObject* o = building.scene().FindWithTag(kLevelControllerTag))
      level = o->GetComponent<LevelController>();
  return level.get();
}

void PostLivestockMessage(LevelController* level, std::string_view id, std::string_view text) {
  if (LevelInterface* ui = level ? level->IC.get() : nullptr) ui->AddMessage(id, text, kMessageSeconds);
}

}  // namespace game
