/*
 * Sums frame time until the load is due; `loaded` then blocks later frames.
 */
#include "level/scene_loader.h"

#include "platform/core/engine.h"

namespace game {

void SceneLoader::Update() {
  if (loaded) return;
  timer += time().delta_time();
  if (timer > 0.2f) {
    loaded = true;
    engine().LoadScene(scene_name);
  }
}

}  // namespace game
