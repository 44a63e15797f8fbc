#pragma once
// What the interface's camera, tow-rope and guidance-line buttons ask of the player: the driven
// vehicle's next camera, tying and untying the tow rope between the two machines the player
// stands at, and laying (or taking away) the guidance line across the field. The player
// implements it and src/world/ wires it in; until then the interface holds none and those buttons
// log that nothing happens.
namespace game {

class PlayerControls {
 public:
  // The driven vehicle's next camera (from the follow camera through its own cameras and back).
  virtual void ChangeCamera() = 0;
  // The tow rope between the two tow points the player stands at (the level's show_connect_rope).
  virtual void ConnectRope() = 0;
  // Takes the rope off (the level's show_disconnect_rope).
  virtual void DisconnectRope() = 0;
  // Lays the guidance line for the driven machine, or takes the one laid away.
  virtual void CreateGPSLine() = 0;

 protected:
  ~PlayerControls() = default;
};

}  // namespace game
