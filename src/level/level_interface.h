#pragma once
// What the level asks of the interface: the timed message list every part of the game reports to
// the player through, the settings levels the level chooses at start-up from the display, and the
// touch pads' sensitivity the level hands on each frame. The
// interface controller implements it and src/world/ hands it to the level, so the level module
// does not depend on the interface module.
#include <string_view>

namespace game {

class LevelInterface {
 public:
  // Queues `text` under `id` for `seconds`; a call with an id still queued is ignored, so a
  // caller may repeat it every frame.
  virtual void AddMessage(std::string_view id, std::string_view text, float seconds) = 0;
  // Settings levels, 0 low, 1 medium, 2 high.
  virtual void SetSettingsLevels(int quality_level, int resolution_level) = 0;
  // The touch-look sensitivity setting, a multiplier of the walking and the driving look pads.
  virtual void SetTouchPadSensitivity(float sensitivity) = 0;
  // No game is loaded or loading: the start menu shows and the loading label does not.
  virtual void ShowStartMenu() = 0;

 protected:
  ~LevelInterface() = default;
};

}  // namespace game
