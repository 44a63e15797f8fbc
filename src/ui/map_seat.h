#pragma once
// What the map's equipment panel asks of the player: taking the seat of a vehicle picked on the
// map, and leaving the seat of one that is being sold. The interface module does not reach the
// player itself; src/world/ wires the real seat in.
namespace game {

class MapSeat {
 public:
  // Puts the player into entry `index` of the level's Vehicles, from anywhere; false (nothing
  // changed) when it is refused.
  virtual bool MapDriveVehicle(int index) = 0;
  // Leaves the vehicle driven now at once; nothing on foot.
  virtual void ExitVehicle() = 0;

 protected:
  ~MapSeat() = default;
};

}  // namespace game
