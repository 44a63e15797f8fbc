// `farm run --state`: the player's keys: the character's pose, what it drives, the view shown,
// the tow rope and the guidance line.
#include <nlohmann/json.hpp>

#include "app/player_index.h"
#include "app/state.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "vehicles/free_look_cam.h"
#include "vehicles/camera_switcher.h"
#include "vehicles/gps_line.h"
#include "vehicles/smooth_follow.h"
#include "vehicles/tow_rope.h"
#include "vehicles/vehicle_cab.h"
#include "vehicles/vehicle_controller.h"
#include "world/player_seat.h"

namespace app {
namespace {

// Collects the player's side of the state from the level controller and writes it under `player`,
// `driving`, `view`, `tow_rope` and `gps_line`. Without a level none of them is written. The
// current vehicle is read once and serves both the driving keys and the naming of the view, so the
// two agree. `player` and `gps_line` are left out when their object is missing, while the other
// three are written with null, false or fewer keys.
nlohmann::json Vec(const engine::Vector3& v) { return {v.x, v.y, v.z}; }

// Signed degrees (-180, 180].
float Signed(float degrees) { return engine::math::DeltaAngle(0, degrees); }

// An empty rope end gives null. The vehicle is found by walking up from the point, inactive
// parents included; a point that belongs to no vehicle passes null to the index lookup and still
// reports its name and position.
nlohmann::json TowPoint(const engine::Scene& scene, const engine::SceneObject* point) {
  if (!point) return nullptr;
  const auto* vc = point->GetComponentInParent<game::VehicleController>(true);
  return {{"vehicle", VehicleIndexOf(scene, vc ? &vc->object() : nullptr)},
          {"point", point->name()},
          {"position", Vec(point->transform().position())}};
}

// The cab's cameras are tried first, then the follow camera, and the object's own name is the last
// resort. In the cab's list position 0 gives "cab" and position 2 gives "vehicle_camera_2".
std::string ViewName(const game::VehicleController* vc, const engine::Camera* main) {
  if (!main) return "none";
  const game::VehicleCab* cab = vc ? vc->cab.get() : nullptr;
  if (cab)
    for (std::size_t i = 0; i < cab->Cameras.size(); ++i)
      if (cab->Cameras[i].get() == &main->object()) return i == 0 ? "cab" : "vehicle_camera_" + std::to_string(i);
  if (main->GetComponent<game::SmoothFollow>()) return "follow";
  return main->object().name();
}

const bool kPlayerState = RegisterStateWriter("player", [](const RunContext&, engine::Engine& engine, nlohmann::json& state) {
  engine::Scene& scene = engine.scene();
  engine::SceneObject* object = scene.FindWithTag(game::kLevelControllerTag);
  const game::LevelController* level = object ? object->GetComponent<game::LevelController>() : nullptr;
  // Past this check `object` is known to exist too, which the guidance line at the end relies on.
  if (!level) return;
  if (const engine::SceneObject* p = level->Player.get()) {
    const engine::SceneObject* eyes = level->PlayerCamera.get();
    // Angles are folded around zero: a yaw of 350 is written as -10 and one of 90 stays 90. The
    // pitch is the camera's local angle, relative to what carries it, and is 0 without a camera.
    state["player"] = {{"position", Vec(p->transform().position())},
                       {"yaw", Signed(p->transform().euler_angles().y)},
                       {"pitch", eyes ? Signed(eyes->transform().local_euler_angles().x) : 0.0f},
                       {"shown", p->active_self()}};
  }
  const game::VehicleController* vc = level->current_vehicle.get();
  nlohmann::json driving = {{"is_driving", level->is_driving},
                            {"vehicle", VehicleIndexOf(scene, vc ? &vc->object() : nullptr)},
                            {"nearby_vehicle", VehicleIndexOf(scene, level->nearby_vehicle ? &level->nearby_vehicle->object() : nullptr)}};
  // These keys appear just while there is a current vehicle, and the camera path and look keys
  // just when its cab has those parts.
  if (vc) {
    driving["seated"] = vc->seated;
    driving["getting_out"] = vc->getting_out;
    if (const game::VehicleCab* cab = vc->cab.get()) {
      if (cab->cam_path) driving["camera_path"] = cab->cam_path->position;
      if (const game::FreeLookCam* rig = cab->flc.get()) driving["cab_look"] = rig->is_enabled;
    }
  }
  state["driving"] = driving;

  // Without a main camera the view still has its `camera` key, set to "none", but no position or
  // angles.
  const engine::Camera* main = engine::Camera::main(scene);
  nlohmann::json camera = {{"camera", ViewName(vc, main)}};
  if (main) {
    camera["position"] = Vec(main->position());
    camera["yaw"] = Signed(main->transform().euler_angles().y);
    camera["pitch"] = Signed(main->transform().euler_angles().x);
  }
  // Inactive objects are searched too, so the follow camera's settings are written even while
  // another view is shown; `enabled` tells its state.
  if (const auto* follow = scene.FindObjectOfType<game::SmoothFollow>(true))
    camera["follow"] = {{"distance", follow->distance}, {"height", follow->height}, {"rotation", follow->rotation},
                        {"adjusted_height", follow->adjusted_height}, {"enabled", follow->enabled}};
  // This search leaves out the inactive flag used for the follow camera above.
  if (const auto* switcher = scene.FindObjectOfType<game::CameraSwitcher>()) {
    // The gamepad switch's pair this frame by name, each with whether it shows; null for none.
    const auto shown = [](const engine::SceneObject* o) -> nlohmann::json {
      // The declared return type lets this null and the object below both become JSON.
      if (!o) return nullptr;
      return {{"camera", o->name()}, {"active", o->active_self()}};
    };
    camera["switcher"] = {{"external", shown(switcher->ExternalCamera.get())},
                          {"interior", shown(switcher->InteriorCamera.get())}};
  }
  state["view"] = camera;

  const engine::SceneObject* rope_object = level->rope.get();
  const game::TowRope* rope = rope_object ? rope_object->GetComponent<game::TowRope>() : nullptr;
  // `shown` depends on the rope's object alone, so it can be true without a rope component, in
  // which case `length` and `pulling` are left out.
  nlohmann::json tow = {{"shown", rope_object && rope_object->active_self()},
                        {"tp1", TowPoint(scene, level->tp1.get())},
                        {"tp2", TowPoint(scene, level->tp2.get())}};
  if (rope) {
    // The length is that of the first segment, not a sum over the segments, and 0 when there are
    // none.
    tow["length"] = rope->segments.empty() ? 0.0f : rope->segments.front().length;
    tow["pulling"] = rope->holds();
  }
  state["tow_rope"] = tow;

  if (const auto* gps = object->GetComponent<game::GPSLine>()) {
    nlohmann::json line = {{"on", gps->is_on()}, {"points", gps->positions.size()}};
    // first and last are read just from a non-empty list, since front and back need an element.
    // With a single point both are the same.
    if (!gps->positions.empty()) {
      line["first"] = Vec(gps->positions.front());
      line["last"] = Vec(gps->positions.back());
    }
    state["gps_line"] = line;
  }
});

}  // namespace
}  // namespace app
