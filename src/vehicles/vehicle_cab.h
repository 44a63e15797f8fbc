#pragma once
// The vehicle's side of getting in and out, on the machine's root beside its VehicleController:
// its cameras (element 0 the cab rig with its FreeLookCam, then any outside ones), the camera
// flight between the player's eyes and the driver's seat, the beacons, and the network
// ownership of the machine and what hangs on it while someone drives it. (The door and the
// follow camera's limits are the VehicleController's.)
//
// Seat states with a camera path: on foot -> flying in (`seated` false) -> seated (the path at
// 1) -> flying out (`getting_out`, the path played back) -> on foot (the path below 0.03). Without
// a path entering and leaving are immediate. The level hands the cab its viewers (the walking
// character, its camera and the level's follow camera) before each entry.
#include <optional>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "vehicles/camera_path.h"

namespace game {

class DynamicOC;
class FreeLookCam;
class VehicleController;

// The level's objects the view passes between.
struct CabViewers {
  engine::SceneObject* player = nullptr;         // the walking character
  engine::SceneObject* player_camera = nullptr;  // its camera
  engine::SceneObject* follow_camera = nullptr;  // the level's follow camera
};

class VehicleCab : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kVehicleCab;
  // The flight out ends once the path is this near its start.
  static constexpr float kOutEnd = 0.03f;
  static constexpr float kOutStart = 0.99f;
  // What ActiveCamera answers besides a camera index.
  static constexpr int kFollowCamera = -1;
  static constexpr int kNoCamera = -2;

  std::vector<engine::Ref<engine::SceneObject>> Cameras;
  engine::Ref<FreeLookCam> flc;  // the look rig in use
  std::optional<CameraPath> cam_path;
  std::vector<engine::Ref<engine::SceneObject>> LF_Beacons;
  engine::Ref<DynamicOC> DOC;         // found at start; may be null
  engine::Ref<VehicleController> VC;  // found at start
  bool inside_meshes = false;         // the inside view's meshes are shown

  void SetViewers(const CabViewers& viewers);

  // Takes the seat at once.
  void EnterVehicle();
  // Climbs in from the player's eyes along the camera path (at once without one).
  void EnterVehicleFoot();
  // Leaves at once: every vehicle camera off, the character shown.
  void ExitVehicle();
  // Climbs out along the path played back; the character is shown when it ends.
  void ExitVehicleFoot();
  // The cab camera becomes the view.
  void ForceInsideView();
  // The camera button: follow camera -> cab camera -> further cameras -> follow camera. Ignored
  // while climbing in or out.
  void ChangeCamera();
  // Which view is shown: a camera index, kFollowCamera or kNoCamera.
  int ActiveCamera() const;
  bool has_camera_path() const { return cam_path && cam_path->waypoints.size() >= 2; }
  // The preference that holds 1 once the player answered the cross-promotion panel.
  static constexpr char kCrossPromotionAnswered[] = "DRGL2_AD";
  // Taking the seat shows the panel while it is unanswered, on a machine whose one hitch is a
  // sled hitch (the pulling tractor).
  bool OffersCrossPromotion() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::SceneObject* Camera(std::size_t i) const;
  FreeLookCam* RigOf(std::size_t i) const;
  void SetFlcEnabled(bool on);
  void ChangeMeshes(bool inside) { inside_meshes = inside; }
  // Network views of the machine and what hangs on it go to this player (true) or the master.
  void TakeOwnership(bool mine);
  // Without a hired worker the main implement and the forage header stop working.
  void StopImplements();
  void ShowSurroundings(bool driving);
  void SetBeacons(bool on);

  engine::Ref<engine::SceneObject> player_;
  engine::Ref<engine::SceneObject> player_camera_;
  engine::Ref<engine::SceneObject> follow_camera_;
};

}  // namespace game
