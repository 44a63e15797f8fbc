#pragma once
// What the machines read of the interface's input mode: whether the gamepad is the active input
// and whether its left bumper is held. With both, the right stick works the front loader and the
// cab camera takes no look input. The interface implements it; the machines reach it through
// their VehicleHost (or a loader's own link), so this folder does not depend on the interface.
namespace game {

class GamepadMode {
 public:
  virtual bool gamepad_in_use() const = 0;
  virtual bool left_bumper_held() const = 0;
  // The right stick is the loader's, not the cameras'.
  bool loader_shift() const { return gamepad_in_use() && left_bumper_held(); }

 protected:
  ~GamepadMode() = default;
};

}  // namespace game
