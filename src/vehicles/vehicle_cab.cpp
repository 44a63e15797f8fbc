/*
 * Moves the player's view, the seat state and the network ownership between walking and driving.
 * The Enter and Exit methods set the state and start the camera path, and Update then steps the
 * path and finishes the climb when it reaches its end. The state is shared with VehicleController
 * through its seated and getting_out flags, which also gate the camera button. SetViewers has to
 * come before an entry or exit, since the player and the outside cameras are known only from
 * there.
 */
#include "vehicles/vehicle_cab.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/net/network_view.h"
#include "platform/prefs/preferences.h"
#include "vehicles/free_look_cam.h"
#include "vehicles/gamepad_mode.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_host.h"
#include "vehicles/vehicle_parent.h"
#include "visibility/dynamic_oc.h"

namespace game {

namespace {

void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Euler degrees each in 0..360.
engine::Vector3 Positive(const engine::Vector3& e) {
  // The path's angles are kept in one range: -10 becomes 350 and 370 becomes 10.
  return {engine::math::Repeat(e.x, 360), engine::math::Repeat(e.y, 360), engine::math::Repeat(e.z, 360)};
}

}  // namespace

void VehicleCab::Awake() {
  if (auto* vc = GetComponent<VehicleController>()) {
    VC = *vc;
    vc->cab = *this;
  }
  if (auto* doc = GetComponent<DynamicOC>()) DOC = *doc;
}

void VehicleCab::Start() {
  for (std::size_t i = 0; i < Cameras.size(); ++i)
    if (FreeLookCam* rig = RigOf(i)) rig->Setup();
  // A rig that was assigned beforehand is kept; the cab's rig is only the fallback.
  if (!flc) flc = RigOf(0);
}

void VehicleCab::SetViewers(const CabViewers& viewers) {
  player_ = viewers.player;
  player_camera_ = viewers.player_camera;
  follow_camera_ = viewers.follow_camera;
}

// An index past the end gives null, so callers can ask for camera 0 of a vehicle that has none.
engine::SceneObject* VehicleCab::Camera(std::size_t i) const { return i < Cameras.size() ? Cameras[i].get() : nullptr; }

FreeLookCam* VehicleCab::RigOf(std::size_t i) const {
  engine::SceneObject* c = Camera(i);
  return c ? c->GetComponent<FreeLookCam>() : nullptr;
}

void VehicleCab::SetFlcEnabled(bool on) {
  if (FreeLookCam* rig = flc.get()) rig->is_enabled = on;
}

int VehicleCab::ActiveCamera() const {
  // The vehicle's own cameras are asked first, so one of them wins if the follow camera is active
  // as well.
  for (std::size_t i = 0; i < Cameras.size(); ++i)
    if (const engine::SceneObject* c = Camera(i); c && c->active_self()) return static_cast<int>(i);
  if (const engine::SceneObject* f = follow_camera_.get(); f && f->active_self()) return kFollowCamera;
  return kNoCamera;
}

void VehicleCab::TakeOwnership(bool mine) {
  VehicleController* vc = VC.get();
  const VehicleHost* host = vc ? vc->host() : nullptr;
  if (!host || !host->playing_multiplayer()) return;
  const auto take = [mine](engine::NetworkView* view) {
    if (!view) return;
    if (mine) view->TransferToLocalPlayer();
    else view->TransferToMaster();
  };
  take(vc->PV.get());
  if (const VehicleHitches* h = vc->hitching.get()) {
    if (ImplementController* i = h->connected_implement.get()) take(i->PV.get());
    if (ImplementController* i = h->fh_connected_implement.get()) take(i->PV.get());
    // The loader's implement changes hands only while the loader itself is attached.
    if (h->loader_attached)
      if (ImplementController* i = h->loader_implement.get()) take(i->PV.get());
  }
}

void VehicleCab::StopImplements() {
  VehicleController* vc = VC.get();
  // A hired worker goes on working after the player leaves, so the implements stay active then.
  if (!vc || vc->hired_worker) return;
  if (const VehicleHitches* h = vc->hitching.get()) {
    if (ImplementController* i = h->connected_implement.get()) i->is_active = false;
    if (ImplementController* i = h->fh_connected_implement.get()) i->is_active = false;
  }
}

void VehicleCab::ShowSurroundings(bool driving) {
  // Driven, the machine is always drawn in full; parked, its occlusion test decides again.
  if (DynamicOC* doc = DOC.get()) {
    if (driving) doc->ShowAll();
    doc->SetEnabled(!driving);
  }
  SetBeacons(driving);
  if (VehicleController* vc = VC.get())
    if (VehicleParent* vp = vc->VP.get()) vp->EnableWheels();
}

void VehicleCab::SetBeacons(bool on) {
  for (const auto& b : LF_Beacons) SetActive(b.get(), on);
}

void VehicleCab::ForceInsideView() {
  engine::SceneObject* cab = Camera(0);
  // With the cab camera already active nothing is touched, neither the look rig nor the mesh flag.
  if (!cab || cab->active_self()) return;
  cab->SetActive(true);
  for (std::size_t i = 1; i < Cameras.size(); ++i) SetActive(Camera(i), false);
  SetActive(follow_camera_.get(), false);
  ChangeMeshes(true);
  flc = RigOf(0);
}

bool VehicleCab::OffersCrossPromotion() const {
  const VehicleController* vc = VC.get();
  const VehicleHitches* h = vc ? vc->hitching.get() : nullptr;
  // The pulling tractor: its one hitch is the sled's.
  if (!h || h->hitch_types.size() != 1 || h->hitch_types.front() != HitchType::sled_hitch) return false;
  return engine::Preferences::Of(engine()).GetInt(kCrossPromotionAnswered) == 0;
}

void VehicleCab::EnterVehicle() {
  VehicleController* vc = VC.get();
  if (vc) vc->ResetVehiclePhysics();
  TakeOwnership(true);
  // The offer is true only when VC is set, so vc needs no test of its own here.
  if (OffersCrossPromotion())
    if (VehicleHost* host = vc->host()) host->ShowCrossPromotion();
  ForceInsideView();
  if (has_camera_path()) {
    CameraPath& path = *cam_path;
    // Taking the seat at once puts the path at its end and applies it, so the camera stands where
    // a finished flight would have left it.
    path.playing = false;
    path.position = 1;
    if (engine::SceneObject* cab = Camera(0)) {
      path.target = cab->transform();
      path.Apply(transform());
    }
  }
  if (vc) {
    vc->getting_out = false;
    vc->seated = true;
  }
  SetFlcEnabled(true);
  ShowSurroundings(true);
}

void VehicleCab::EnterVehicleFoot() {
  VehicleController* vc = VC.get();
  if (vc) vc->ResetVehiclePhysics();
  TakeOwnership(true);
  engine::SceneObject* cab = Camera(0);
  // Without two waypoints or a cab camera there is nothing to fly, so the seat is taken at once.
  if (!has_camera_path() || !cab) {
    EnterVehicle();
    return;
  }
  if (vc) {
    vc->getting_out = false;
    vc->seated = false;
  }
  // The flight starts from the player's eyes, looking as the player looked.
  if (const engine::SceneObject* eye = player_camera_.get()) {
    // The turn comes from the walking character and the tilt from its camera; roll is set to 0 so
    // the flight starts level.
    const float yaw = player_ ? player_->transform().euler_angles().y : eye->transform().euler_angles().y;
    cab->transform().SetPositionAndRotation(eye->transform().position(),
                                            engine::Quaternion::Euler(eye->transform().euler_angles().x, yaw, 0));
  }
  ForceInsideView();
  SetFlcEnabled(false);
  CameraPath& path = *cam_path;
  const engine::Transform& frame = transform();
  // The start is stored in the vehicle's own frame, so the flight stays right while the machine
  // moves or stands on a slope.
  path.waypoints.front() = {frame.InverseTransformPoint(cab->transform().position()),
                            Positive((engine::Quaternion::Inverse(frame.rotation()) * cab->transform().rotation()).EulerAngles()),
                            nullptr};
  path.target = cab->transform();
  // Climbing out leaves the speed negative, and the path would otherwise run backwards on the next
  // entry.
  path.speed = std::abs(path.speed);
  path.Rewind();
  path.Play();
  ShowSurroundings(true);
}

void VehicleCab::ExitVehicle() {
  TakeOwnership(false);
  StopImplements();
  for (std::size_t i = 0; i < Cameras.size(); ++i) SetActive(Camera(i), false);
  if (cam_path) cam_path->playing = false;
  if (VehicleController* vc = VC.get()) {
    vc->getting_out = false;
    vc->seated = false;
  }
  ShowSurroundings(false);
  ChangeMeshes(false);
  SetActive(player_.get(), true);
}

void VehicleCab::ExitVehicleFoot() {
  engine::SceneObject* cab = Camera(0);
  if (!has_camera_path() || !cab) {
    ExitVehicle();
    return;
  }
  TakeOwnership(false);
  StopImplements();
  ForceInsideView();
  VehicleController* vc = VC.get();
  if (vc) {
    vc->getting_out = true;
    vc->seated = false;
  }
  SetFlcEnabled(false);
  CameraPath& path = *cam_path;
  CameraWaypoint& first = path.waypoints.front();
  // The flight out ends at the player camera's present position, not where the last entry began.
  // Without a player camera the old start stays.
  if (const engine::SceneObject* eye = player_camera_.get())
    first.position = transform().InverseTransformPoint(eye->transform().position());
  // The entry cleared this look target; the way out borrows the second waypoint's, which
  // has_camera_path guarantees to exist.
  first.look_at = path.waypoints[1].look_at;
  path.target = cab->transform();
  path.speed = -std::abs(path.speed);
  path.position = kOutStart;
  path.Play();
  ShowSurroundings(false);
  ChangeMeshes(false);
}

void VehicleCab::ChangeCamera() {
  const VehicleController* vc = VC.get();
  if (!vc || vc->getting_out || !vc->seated) return;
  engine::SceneObject* follow = follow_camera_.get();
  if (follow && follow->active_self()) {
    follow->SetActive(false);
    SetActive(Camera(0), true);
    flc = RigOf(0);
    ChangeMeshes(true);
    return;
  }
  // With three cameras the button goes 0, 1, 2, follow camera, then 0 again. The loop returns
  // after the first active camera, or it would find the one just switched on and move on again.
  for (std::size_t i = 0; i < Cameras.size(); ++i) {
    engine::SceneObject* c = Camera(i);
    if (!c || !c->active_self()) continue;
    c->SetActive(false);
    if (i + 1 == Cameras.size()) {
      SetActive(follow, true);
    } else {
      SetActive(Camera(i + 1), true);
      flc = RigOf(i + 1);
    }
    ChangeMeshes(false);
    return;
  }
}

void VehicleCab::Update() {
  VehicleController* vc = VC.get();
  if (!vc) return;
  // Seated, the cab camera looks unless the gamepad's left bumper hands the right stick to the
  // loader; the flights in and out keep it still. The inside meshes show exactly while the cab
  // camera is the view, whichever switch (the camera button, the gamepad's camera switcher) chose it.
  if (vc->is_driving && vc->seated && !vc->getting_out) {
    // Without a host or a gamepad mode the look rig stays enabled.
    const GamepadMode* mode = vc->host() ? vc->host()->gamepad_mode() : nullptr;
    SetFlcEnabled(!(mode && mode->loader_shift()));
  }
  if (vc->seated && !vc->getting_out) {
    const engine::SceneObject* cab = Camera(0);
    ChangeMeshes(cab && cab->active_self());
  }
  if (!has_camera_path()) return;
  CameraPath& path = *cam_path;
  // Stepping comes before the end tests, so an arrival is handled in the same frame.
  path.Step(transform(), time().delta_time());
  if (vc->getting_out) {
    // Played backwards, the path counts as finished below 0.03 instead of exactly at 0; only then
    // is the character shown.
    if (path.position < kOutEnd) {
      path.playing = false;
      SetActive(Camera(0), false);
      SetActive(player_.get(), true);
      vc->getting_out = false;
      ChangeMeshes(false);
    }
    // Leaving here keeps a climb out from being taken for an arrival in the seat by the test
    // below.
    return;
  }
  // The flight in ends here: seated was false since EnterVehicleFoot, and setting it lets
  // ChangeCamera work and the look rig follow input again.
  if (vc->is_driving && !vc->seated && path.position >= 1) {
    vc->seated = true;
    ChangeMeshes(true);
    SetFlcEnabled(true);
  }
}

}  // namespace game
