#include "app/game_scene.h"

namespace app {

void LoadGameScene(engine::Engine& engine, const RunContext& context) {
  (void)context;
  // The authored farm (src/world) registers its templates and fills this scene; until then the
  // game scene is empty.
  engine.RegisterScene(kGameSceneName, [](engine::Scene&) {});
  engine.LoadScene(kGameSceneName);
}

}  // namespace app
