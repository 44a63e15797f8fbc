#pragma once
// What the interface's vehicle buttons ask of the walking player: climbing into the vehicle at
// the door, getting out at the door, and moving to the next vehicle. The walking player will
// implement it; until it does, the interface holds none and those buttons change nothing.
namespace game {

class PlayerDoor {
 public:
  virtual void EnterVehicleFoot() = 0;
  virtual void ExitVehicleFoot() = 0;
  virtual void SwitchVehicle() = 0;

 protected:
  ~PlayerDoor() = default;
};

}  // namespace game
