#pragma once
// The machine the player drives and what hangs on it, as the buttons reach them.
namespace game {

class FeederHinge;
class ImplementController;
class LevelController;
class VehicleController;
class VehicleHitches;

// Each null when absent; all null on foot.
struct Rig {
  VehicleController* vehicle = nullptr;
  VehicleHitches* hitches = nullptr;
  FeederHinge* own = nullptr;  // the vehicle's own raise and auger buttons
  ImplementController* implement = nullptr;
  ImplementController* trailer = nullptr;  // behind the implement
  ImplementController* front = nullptr;    // the front (header) slot
  ImplementController* loader = nullptr;   // the loader's tool, only while a loader is fitted
};

Rig DrivenRig(const LevelController* level);

}  // namespace game
