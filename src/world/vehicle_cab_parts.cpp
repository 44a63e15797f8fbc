#include "world/vehicle_cab_parts.h"

#include <algorithm>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "vehicles/free_look_cam.h"
#include "vehicles/vehicle_cab.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_definition.h"

namespace game {

namespace {

// The door stands this far out from the body's side, the driver's eyes this high over its top.
constexpr float kDoorOut = 0.5f;
constexpr float kEyesOverBody = 0.3f;
// The door point and the walking player's origin stand this high over the ground.
constexpr float kDoorOverGround = 1.0f;
// The tow points, this far ahead of and behind the body, this high over the ground.
constexpr float kTowOut = 0.2f;
constexpr float kTowOverGround = 0.6f;
// The outside camera: this far behind and above the body, pitched down.
constexpr float kRearCameraBack = 6, kRearCameraUp = 3, kRearCameraPitch = 15;
// The cab look's limits (degrees) and the flight's length (seconds).
constexpr float kCabTiltUp = 30, kCabTiltDown = 45, kFlightSeconds = 1.2f;

engine::SceneObject& Child(engine::Scene& scene, engine::SceneObject& root, std::string name, const engine::Vector3& at) {
  engine::SceneObject* o = scene.CreateObject(std::move(name), &root.transform());
  o->transform().SetLocalPosition(at);
  return *o;
}

engine::SceneObject& CameraObject(engine::Scene& scene, engine::SceneObject& root, std::string name,
                                  const engine::Vector3& at, float pitch) {
  engine::SceneObject& o = Child(scene, root, std::move(name), at);
  o.SetTag(std::string(engine::kMainCameraTag));
  o.transform().SetLocalEulerAngles({pitch, 0, 0});
  o.AddComponent<engine::Camera>();
  o.SetActive(false);
  return o;
}

// Height of the ground under the machine at rest, in its frame: below the lowest tyre.
float GroundInFrame(const VehicleDefinition& def) {
  float ground = 0;
  bool first = true;
  for (const AxleDefinition& a : def.axles) {
    const float bottom = a.height - a.suspension_distance - a.tire_radius;
    ground = first ? bottom : std::min(ground, bottom);
    first = false;
  }
  return ground;
}

}  // namespace

void AddCabParts(engine::Scene& scene, engine::SceneObject& root, const VehicleDefinition& def) {
  auto* vc = root.GetComponent<VehicleController>();
  if (!vc) return;
  const float ground = GroundInFrame(def);
  const float half_width = def.body_size.x / 2;
  const float half_length = def.body_size.z / 2;
  const float top = def.body_center.y + def.body_size.y / 2;
  const engine::Vector3 eyes{0, top + kEyesOverBody, def.body_center.z};

  engine::SceneObject& door = Child(scene, root, "Door", {-(half_width + kDoorOut), ground + kDoorOverGround, def.body_center.z});
  vc->door = door.transform();
  for (float side : {1.0f, -1.0f}) {
    engine::SceneObject& tow = Child(scene, root, side > 0 ? "TowPoint_Front" : "TowPoint_Rear",
                                     {0, ground + kTowOverGround, def.body_center.z + side * (half_length + kTowOut)});
    vc->tow_points.emplace_back(&tow);
  }
  vc->minmax_cam_height = {3, 3 + def.body_size.y * 2};
  vc->minmax_cam_distance = {def.body_size.z + 4, def.body_size.z * 2 + 8};

  auto* cab = root.AddComponent<VehicleCab>();
  engine::SceneObject& cab_camera = CameraObject(scene, root, "CabCamera", eyes, 0);
  auto* rig = cab_camera.AddComponent<FreeLookCam>();
  rig->m_TiltMin = kCabTiltUp;
  rig->m_TiltMax = kCabTiltDown;
  cab->Cameras.emplace_back(&cab_camera);
  cab->flc = rig;
  cab->Cameras.emplace_back(&CameraObject(scene, root, "RearCamera",
                                          {0, top + kRearCameraUp, def.body_center.z - half_length - kRearCameraBack},
                                          kRearCameraPitch));

  engine::SceneObject& ahead = Child(scene, root, "CabLookTarget", eyes + engine::Vector3(0, 0, 3));
  engine::SceneObject& beacon = Child(scene, root, "Beacon", {0, top + 0.1f, def.body_center.z});
  beacon.SetActive(false);
  cab->LF_Beacons.emplace_back(&beacon);

  // From the player's eyes at the door (laid at each flight), up beside the cab, into the seat.
  CameraPath path;
  path.seconds = kFlightSeconds;
  path.waypoints = {{.position = door.transform().local_position() + engine::Vector3(0, 0.7f, 0)},
                    {.position = {-(half_width + 0.2f), top + kEyesOverBody, def.body_center.z}, .look_at = ahead.transform()},
                    {.position = eyes, .rotation = {0, 0, 0}}};
  cab->cam_path = std::move(path);
}

}  // namespace game
