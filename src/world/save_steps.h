#pragma once
// The save and load routines of the game scene: the routines' component on the level controller's
// object, every file's step registered with it, and the settings file's view of the interface.
namespace game {

class LevelController;
class SaveRoutines;
class SaveWorld;
class SettingsPanel;

// Adds the routines to the level controller's object and hands them to the level; the equipment,
// bale and log files create what they load through `world`, which lives on that object too; the
// settings file goes through the settings page.
SaveRoutines& AddSaveRoutines(LevelController& level, SettingsPanel& settings, SaveWorld& world);

}  // namespace game
