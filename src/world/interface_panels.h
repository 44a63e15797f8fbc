#pragma once
// The in-game menu's pages on the interface controller's object (the field map and equipment, the
// market, the weather, the settings) and the player's seat they drive vehicles through.
namespace engine {
class Scene;
}

namespace game {

class InterfaceController;
class LevelController;
class SettingsPanel;

// The settings page's component, before the save routines that hand it the settings file's values;
// its sliders start at the scene's values, the day speed at `day_speed`. Its widgets are made with
// the menu (AddInterfacePanels).
SettingsPanel& AddSettingsPanel(LevelController& level, InterfaceController& interface, float day_speed);
// The menu and its pages, the settings page among them when AddSettingsPanel made it.
void AddInterfacePanels(engine::Scene& scene, LevelController& level, InterfaceController& interface);

}  // namespace game
