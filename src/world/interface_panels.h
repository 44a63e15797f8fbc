#pragma once
// The in-game menu's pages on the interface controller's object (the field map and equipment, the
// market, the weather) and the player's seat they drive vehicles through.
namespace engine {
class Scene;
}

namespace game {

class InterfaceController;
class LevelController;

void AddInterfacePanels(engine::Scene& scene, LevelController& level, InterfaceController& interface);

}  // namespace game
