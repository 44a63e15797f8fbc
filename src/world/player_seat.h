#pragma once
// Who drives what: the level's side of entering, leaving and switching vehicles, jumping into one
// from the map, the tow rope between two vehicles and the driven vehicle's guidance line. On the
// level controller's object; it keeps the level's `is_driving` and `current_vehicle`, the walking
// character and the follow camera in step with the vehicle's own side (VehicleCab). The level
// module cannot see the machines, so these rules live here.
//
// Every refused call changes nothing and reports nothing.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "ui/map_seat.h"
#include "ui/player_controls.h"
#include "ui/player_door.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class CameraSwitcher;
class GPSLine;
class LevelController;
class PlayerWalker;
class SmoothFollow;
class TowRope;
class VehicleController;

class PlayerSeat final : public engine::Component, public PlayerDoor, public MapSeat, public PlayerControls {
 public:
  // A tow point is taken within this distance of the player (strictly less, metres).
  static constexpr float kTowReach = 1.5f;
  // The rope is this much longer than the gap between its points; the towing machine keeps its
  // distance this much shorter.
  static constexpr float kRopeSlack = 0.5f;
  // Setting the character on the ground: a ray from this high above it, this long, straight down.
  static constexpr float kGroundRayLift = 4;
  static constexpr float kGroundRayLength = 6;
  static constexpr float kStandHeight = 1;  // the character's origin over the ground hit

  engine::Ref<LevelController> level;
  engine::Ref<PlayerWalker> walker;       // on the level's Player; may be null
  engine::Ref<SmoothFollow> follow;       // the level's follow camera; may be null
  engine::Ref<GPSLine> gps;               // may be null
  engine::Ref<TowRope> rope;              // may be null
  // The gamepad's two-view switch; may be null. Each frame it is handed the follow camera and the
  // driven machine's cab camera while the machine is seated and one of the two is the view, and
  // nothing otherwise (on foot, climbing, or another of the machine's cameras shown).
  engine::Ref<CameraSwitcher> switcher;

  // Climbs into the level's nearby vehicle; only on foot.
  void EnterVehicleFoot() override;
  // Takes the nearby vehicle's seat at once.
  void EnterVehicle();
  // Climbs out of the driven vehicle once seated.
  void ExitVehicleFoot() override;
  // Leaves the driven vehicle at once (the map's sale of it).
  void ExitVehicle() override;
  // Leaves the driven vehicle and takes the next one: in single player the next in the level's
  // list (wrapping), in multiplayer the next that nobody else drives and no hired worker works.
  void SwitchVehicle() override;
  // Jumps into entry `index` of the level's Vehicles from anywhere.
  bool MapDriveVehicle(int index) override;
  // Takes the seat of `vehicle` at once, from wherever the player is (the console's driving).
  void TakeSeatOf(VehicleController& vehicle);

  // The tow rope: chooses the tow points within reach (two different vehicles, neither worked
  // by a hired worker) and ties the rope once both are chosen.
  void ConnectRope() override;
  // Whether a press of the rope button would choose `point`, a tow point of `owner`, were it
  // within reach: never on a hired worker's machine; the first end while none is chosen, the
  // second while only the first is, on another machine than the first. The rope prompt asks
  // the same.
  static bool TakesTowPoint(const LevelController& level, const VehicleController& owner, const engine::SceneObject& point);
  struct TowPointNear {
    VehicleController* owner;
    engine::SceneObject* point;
  };
  // The tow points less than kTowReach from `at`, in the order of the level's Vehicles and then
  // of each machine's tow points.
  static std::vector<TowPointNear> TowPointsNear(const LevelController& level, const engine::Vector3& at);
  // Whether the rope ties two machines now (both ends chosen and the rope shown).
  static bool RopeInUse(const LevelController& level);
  void DisconnectRope() override;
  // Switches the driven vehicle's guidance line on or off.
  void CreateGPSLine() override;
  // The driven vehicle's camera button.
  void ChangeCamera() override;

  // The character's object, or null.
  engine::SceneObject* character() const;
  bool on_foot() const;

  void Update() override;

 private:
  VehicleController* VehicleAt(int index) const;
  void AimFollowCamera(VehicleController& vehicle);
  void HideFollowCamera();
  void ShowCharacter(bool shown);
  // Hands the vehicle's cab the level's viewers.
  void PrepareCab(VehicleController& vehicle);
  // `vehicle` becomes the driven one with its seat taken at once.
  void Seat(VehicleController& vehicle);
  // Puts the character at the door (or the machine) and on the ground below.
  void PlaceAtDoor(const VehicleController& vehicle);
  // Leaves `vehicle` at once for another: the character stays hidden.
  void LeaveForAnother(VehicleController& vehicle);
  // Hands the switcher this frame's pair of views (see `switcher`).
  void KeepCameraPair();
  // While driving: the hidden character rides at the driven machine's door, turned as the
  // machine, and the follow camera keeps the machine's limits, its farther distance lengthened
  // by the hitched implement's camera extension.
  void KeepWithDrivenVehicle();
};

}  // namespace game
