#pragma once
// What a vehicle controller reads of the level it drives in, and the one interface operation it
// calls: sending a machine that left the map back to the home lot. A component on the level
// controller's object (tag "LevelController") implements it; src/world/ wires it in, and the
// controllers find it there at start, so the vehicles module depends on neither the level nor the
// interface.
namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class FieldController;
class GamepadMode;
class VehicleController;

class VehicleHost {
 public:
  // The level's field tile of that number (0 to 15, as the level's FieldControllers hold them);
  // null when there is none.
  virtual FieldController* FieldTile(int number) const = 0;
  virtual float hour() const = 0;             // the clock's Hour, 0 to 24
  virtual bool is_winter() const = 0;
  virtual float global_moisture() const = 0;  // percent
  virtual bool easy_mud() const = 0;          // the player's setting
  virtual bool highrange() const = 0;         // the level's road-range switch
  virtual bool playing_multiplayer() const = 0;
  // The local player sits in a vehicle; `current_vehicle` is which (may be null while driving).
  virtual bool is_driving() const = 0;
  virtual VehicleController* current_vehicle() const = 0;
  // The player's on-foot object; null when there is none.
  virtual engine::Transform* player() const = 0;
  // The level's tow rope ends (`tp1`, `tp2`); null when the rope is not tied.
  virtual engine::SceneObject* tow_rope_end(int end) const = 0;
  // Moves the machine to a free home lot space; nothing happens when none is free.
  virtual void ResetEquipmentHome(VehicleController& vehicle) = 0;
  // The interface's input mode (gamepad and its left bumper); null without an interface, which
  // counts as keyboard or touch.
  virtual const GamepadMode* gamepad_mode() const { return nullptr; }
  // Shows the interface's cross-promotion panel (the pulling tractor's seat offers it once).
  virtual void ShowCrossPromotion() = 0;

 protected:
  ~VehicleHost() = default;
};

}  // namespace game
