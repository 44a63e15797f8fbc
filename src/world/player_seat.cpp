/*
 * Carries out each change of seat by moving three things together: the level's current_vehicle and
 * is_driving, the vehicle's own flags and cab, and the visibility of the character and follow
 * camera. Entering at once goes through Seat, preceded by LeaveForAnother when a different machine
 * is being left; the on-foot calls let the cab play its part instead. Update then runs each frame
 * to carry the hidden character and the cameras along with the driven machine. The rope calls work
 * on the level's two chosen tow points, tp1 and tp2.
 */
#include "world/player_seat.h"

#include <cmath>

#include "level/level_controller.h"
#include "level/player_walker.h"
#include "platform/core/layer_table.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "vehicles/camera_switcher.h"
#include "vehicles/gps_line.h"
#include "vehicles/implement_controller.h"
#include "vehicles/smooth_follow.h"
#include "vehicles/tow_rope.h"
#include "vehicles/vehicle_cab.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/vehicle_rules.h"

namespace game {

namespace {

// Null both for an empty reference and for an object without a vehicle controller, so callers need
// one test.
VehicleController* ControllerOf(const engine::Ref<engine::SceneObject>& ref) {
  engine::SceneObject* o = ref.get();
  return o ? o->GetComponent<VehicleController>() : nullptr;
}

// The machine a tow point belongs to.
const VehicleController* OwnerOf(const engine::SceneObject& point) {
  return point.GetComponentInParent<VehicleController>(true);
}

// Another player's machine is not taken unless a hired worker works it.
bool TakenByOther(const LevelController& level, const VehicleController& vc) {
  return level.playing_multiplayer && vc.is_mp_driven && !vc.hired_worker;
}

}  // namespace

engine::SceneObject* PlayerSeat::character() const {
  const LevelController* l = level.get();
  return l ? l->Player.get() : nullptr;
}

// Needs a visible character as well as a cleared is_driving: after ExitVehicleFoot clears the
// flag, the player is not on foot until the character is shown.
bool PlayerSeat::on_foot() const {
  const engine::SceneObject* c = character();
  const LevelController* l = level.get();
  return c && c->active_self() && l && !l->is_driving;
}

// A non-null result also proves that the level exists, which MapDriveVehicle relies on when it
// dereferences it.
VehicleController* PlayerSeat::VehicleAt(int index) const {
  const LevelController* l = level.get();
  if (!l || index < 0 || index >= static_cast<int>(l->Vehicles.size())) return nullptr;
  return ControllerOf(l->Vehicles[static_cast<std::size_t>(index)]);
}

void PlayerSeat::ShowCharacter(bool shown) {
  if (engine::SceneObject* c = character()) c->SetActive(shown);
}

void PlayerSeat::HideFollowCamera() {
  if (SmoothFollow* f = follow.get()) f->object().SetActive(false);
}

void PlayerSeat::AimFollowCamera(VehicleController& vehicle) {
  if (SmoothFollow* f = follow.get()) f->SetTarget(vehicle.transform(), vehicle.minmax_cam_height, vehicle.minmax_cam_distance);
  HideFollowCamera();  // the vehicle's entry chooses the view
}

// Run before the cab is asked to enter, or to let out the player, so that it works with the
// level's present character and cameras.
void PlayerSeat::PrepareCab(VehicleController& vehicle) {
  VehicleCab* cab = vehicle.cab.get();
  if (!cab) return;
  const LevelController* l = level.get();
  cab->SetViewers({.player = character(),
                   .player_camera = l ? l->PlayerCamera.get() : nullptr,
                   .follow_camera = follow ? &follow->object() : nullptr});
}

// Expects a linked level and a previous vehicle already left; the callers see to both. The flags
// are set before the cab's EnterVehicle runs.
void PlayerSeat::Seat(VehicleController& vehicle) {
  LevelController& l = *level;
  ShowCharacter(false);
  l.current_vehicle = vehicle;
  l.is_driving = true;
  vehicle.is_driving = true;
  AimFollowCamera(vehicle);
  PrepareCab(vehicle);
  if (VehicleCab* cab = vehicle.cab.get()) {
    cab->EnterVehicle();
  } else {
    // A machine without a cab is sat in as it stands.
    vehicle.seated = true;
    // The physics is reset only when EnableWheels returns true.
    if (vehicle.VP && vehicle.VP->EnableWheels()) vehicle.ResetVehiclePhysics();
  }
}

// Leaves the level's current_vehicle and is_driving as they were, so a call to Seat must follow to
// overwrite them.
void PlayerSeat::LeaveForAnother(VehicleController& vehicle) {
  vehicle.is_driving = false;
  if (VehicleCab* cab = vehicle.cab.get()) cab->ExitVehicle();
  // Comes after the cab's exit, because the cab holds the character as a viewer and could have
  // shown it.
  ShowCharacter(false);
}

void PlayerSeat::EnterVehicleFoot() {
  LevelController* l = level.get();
  VehicleController* vc = l ? l->nearby_vehicle.get() : nullptr;
  // Checked before the character is hidden, since on_foot reads its visibility. Being on foot also
  // means there is no driven vehicle to leave first.
  if (!vc || !on_foot() || TakenByOther(*l, *vc)) return;
  ShowCharacter(false);
  l->current_vehicle = *vc;
  AimFollowCamera(*vc);
  l->is_driving = true;
  vc->is_driving = true;
  PrepareCab(*vc);
  if (VehicleCab* cab = vc->cab.get()) {
    cab->EnterVehicleFoot();
  } else {
    vc->seated = true;
    if (vc->VP && vc->VP->EnableWheels()) vc->ResetVehiclePhysics();
  }
}

void PlayerSeat::EnterVehicle() {
  LevelController* l = level.get();
  VehicleController* vc = l ? l->nearby_vehicle.get() : nullptr;
  if (!vc || TakenByOther(*l, *vc)) return;
  // When the nearby vehicle is already the current one it is not left, only seated again.
  if (VehicleController* before = l->current_vehicle.get(); before && before != vc) LeaveForAnother(*before);
  Seat(*vc);
}

void PlayerSeat::PlaceAtDoor(const VehicleController& vehicle) {
  engine::SceneObject* c = character();
  if (!c) return;
  const engine::Transform& door = vehicle.door ? *vehicle.door : vehicle.transform();
  engine::Vector3 at = door.position();
  // Everything but the player's own layer; a game without that layer casts against all.
  const int player_layer = engine().layers().NameToLayer("Player");
  // The player's layer is left out so the ray cannot stop at a character on it.
  const engine::LayerMask mask = player_layer >= 0 ? ~engine::LayerMask::Of(player_layer) : engine::LayerMask::All();
  engine::RaycastHit hit;
  if (engine::Physics::Of(engine()).Raycast(at + engine::Vector3(0, kGroundRayLift, 0), engine::Vector3::Down(), hit,
                                            kGroundRayLength, mask))
    at.y = hit.point.y + kStandHeight;
  c->transform().SetPosition(at);
}

void PlayerSeat::ExitVehicleFoot() {
  LevelController* l = level.get();
  VehicleController* vc = l ? l->current_vehicle.get() : nullptr;
  // A player still climbing in is not seated yet, so the call is refused until that ends.
  if (!vc || !vc->seated) return;
  vc->is_driving = false;
  // The character is moved first, so the turn towards the door below starts from its new place.
  PlaceAtDoor(*vc);
  if (PlayerWalker* w = walker.get(); w && vc->door)
    w->look.LookAt(*vc->door, l->PlayerCamera ? &l->PlayerCamera->transform() : nullptr);
  PrepareCab(*vc);
  // With a cab, showing the character is left to the cab; without one it appears at once.
  if (VehicleCab* cab = vc->cab.get()) cab->ExitVehicleFoot();
  else ShowCharacter(true);
  l->current_vehicle = nullptr;
  l->is_driving = false;
  HideFollowCamera();
}

void PlayerSeat::ExitVehicle() {
  LevelController* l = level.get();
  VehicleController* vc = l ? l->current_vehicle.get() : nullptr;
  // Being seated is not required, and a driven vehicle that is already gone still gets the flags
  // cleared and the character shown.
  if (!l || !l->is_driving) return;
  if (vc) {
    PrepareCab(*vc);
    if (VehicleCab* cab = vc->cab.get()) cab->ExitVehicle();
    vc->is_driving = false;
    PlaceAtDoor(*vc);
    // Only the heading is kept, so a machine on a slope does not tip the character: angles of 8,
    // 90, 3 become 0, 90, 0.
    if (engine::SceneObject* c = character())
      c->transform().SetRotation(engine::Quaternion::Euler(0, vc->transform().euler_angles().y, 0));
    // The look keeps its own target rotations; they must match the new heading, or it would go on
    // from the old ones.
    if (PlayerWalker* w = walker.get()) {
      w->look.m_CharacterTargetRot = engine::Quaternion::Euler(0, vc->transform().euler_angles().y, 0);
      w->look.m_CameraTargetRot = engine::Quaternion::Identity();
      if (l->PlayerCamera) l->PlayerCamera->transform().SetLocalRotation(engine::Quaternion::Identity());
    }
  }
  l->current_vehicle = nullptr;
  l->is_driving = false;
  HideFollowCamera();
  ShowCharacter(true);
}

void PlayerSeat::SwitchVehicle() {
  LevelController* l = level.get();
  VehicleController* current = l ? l->current_vehicle.get() : nullptr;
  if (!current || !l->is_driving || !current->seated) return;
  const int count = static_cast<int>(l->Vehicles.size());
  int live = 0;
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (!VehicleAt(i)) continue;
    ++live;
    if (VehicleAt(i) == current) at = i;
  }
  if (live < 2) return;
  VehicleController* next = nullptr;
  // From the one after the current vehicle round to the one before it (the first onward when
  // the current vehicle is not in the list); gone entries are passed over.
  for (int step = 1; step <= count && !next; ++step) {
    // With four entries and the current one at 2, the steps visit 3, 0, 1 and then 2, which is
    // skipped as the current vehicle.
    const int i = at < 0 ? step - 1 : (at + step) % count;
    VehicleController* candidate = VehicleAt(i);
    if (!candidate || candidate == current) continue;
    // Stricter than TakenByOther: a machine marked is_mp_driven is passed over even when a hired
    // worker works it.
    if (l->playing_multiplayer && candidate->is_mp_driven) continue;
    next = candidate;
  }
  // The next vehicle is found before the current one is left, so a vain search leaves the player
  // seated.
  if (!next) return;
  LeaveForAnother(*current);
  Seat(*next);
}

bool PlayerSeat::MapDriveVehicle(int index) {
  LevelController* l = level.get();
  VehicleController* vc = VehicleAt(index);
  if (!vc || TakenByOther(*l, *vc)) return false;
  // Choosing the vehicle already driven leaves it and seats the player again, unlike EnterVehicle
  // and TakeSeatOf.
  if (VehicleController* before = l->current_vehicle.get()) LeaveForAnother(*before);
  Seat(*vc);
  return true;
}

void PlayerSeat::TakeSeatOf(VehicleController& vehicle) {
  LevelController* l = level.get();
  if (!l) return;
  if (VehicleController* before = l->current_vehicle.get(); before && before != &vehicle) LeaveForAnother(*before);
  // Already seated and driving is a no-op; a player still climbing into this vehicle falls through
  // and is seated at once.
  if (l->current_vehicle.get() == &vehicle && vehicle.seated && vehicle.is_driving) return;
  Seat(vehicle);
}

void PlayerSeat::ConnectRope() {
  LevelController* l = level.get();
  const engine::SceneObject* c = character();
  if (!l || !c || !on_foot()) return;
  // Each point is judged against the ends chosen so far, so one press can take both. With two
  // points of machine A and then one of B in reach, A's first becomes tp1, its second is passed
  // over and B's becomes tp2. A single chosen end is kept for a later press.
  for (const TowPointNear& near : TowPointsNear(*l, c->transform().position()))
    if (TakesTowPoint(*l, *near.owner, *near.point)) (l->tp1 ? l->tp2 : l->tp1) = *near.point;
  if (!l->tp1 || !l->tp2) return;
  // Measured at the moment of tying: points 3.2 apart get a rope of 3.7.
  const float gap = engine::Vector3::Distance(l->tp1->transform().position(), l->tp2->transform().position());
  if (TowRope* r = rope.get()) {
    r->object().SetActive(true);
    r->start = l->tp1->transform();
    r->segments = {{.end = l->tp2->transform(), .length = gap + kRopeSlack}};
    // Builds from the start and segments, so both are set first.
    r->Regenerate();
  }
}

bool PlayerSeat::TakesTowPoint(const LevelController& level, const VehicleController& owner,
                               const engine::SceneObject& point) {
  // A hired worker's machine is not offered the rope, nor tied by it.
  if (owner.hired_worker) return false;
  // The first end is taken only while both are empty; with tp2 alone set, no point is taken until
  // DisconnectRope clears it.
  if (!level.tp1) return !level.tp2;
  // The rope ties two machines: a second point of the first one is passed over.
  return !level.tp2 && &point != level.tp1.get() && OwnerOf(*level.tp1) != &owner;
}

// The result holds plain pointers, meant for use at once and not for keeping across frames.
std::vector<PlayerSeat::TowPointNear> PlayerSeat::TowPointsNear(const LevelController& level, const engine::Vector3& at) {
  std::vector<TowPointNear> near;
  for (const auto& ref : level.Vehicles) {
    VehicleController* vc = ControllerOf(ref);
    if (!vc) continue;
    for (const auto& point_ref : vc->tow_points)
      if (engine::SceneObject* point = point_ref.get();
          point && engine::Vector3::Distance(point->transform().position(), at) < kTowReach)
        near.push_back({vc, point});
  }
  return near;
}

bool PlayerSeat::RopeInUse(const LevelController& level) {
  return level.rope && level.rope->active_self() && level.tp1 && level.tp2;
}

// Also drops a single chosen end. The ends are cleared even when there is no rope component.
void PlayerSeat::DisconnectRope() {
  LevelController* l = level.get();
  if (!l) return;
  if (TowRope* r = rope.get()) {
    r->Release();
    r->object().SetActive(false);
  }
  l->tp1 = nullptr;
  l->tp2 = nullptr;
}

void PlayerSeat::CreateGPSLine() {
  LevelController* l = level.get();
  VehicleController* vc = l ? l->current_vehicle.get() : nullptr;
  GPSLine* line = gps.get();
  if (!vc || !line) return;
  // The vehicle's own tile comes first, then the one under its position; if neither exists, the
  // line gets null.
  FieldController* tile = vc->FC.get();
  if (!tile) {
    const engine::Vector3 p = vc->transform().position();
    if (const std::optional<int> n = FieldTileNumber(p.x, p.z))
      tile = l->FieldControllers[static_cast<std::size_t>(*n)].get();
  }
  line->CreateGPSLine(vc->transform(), tile);
}

void PlayerSeat::Update() {
  KeepWithDrivenVehicle();
  KeepCameraPair();
}

void PlayerSeat::KeepWithDrivenVehicle() {
  const LevelController* l = level.get();
  VehicleController* vc = l && l->is_driving ? l->current_vehicle.get() : nullptr;
  if (!vc) return;
  if (engine::SceneObject* c = character()) {
    const engine::Transform& door = vc->door ? *vc->door : vc->transform();
    c->transform().SetPositionAndRotation(door.position(), vc->transform().rotation());
  }
  if (SmoothFollow* f = follow.get()) {
    // A copy, so the extension does not pile up on the vehicle's own limits each frame: limits 4
    // and 12 with an extension of 3 give 4 and 15.
    engine::Vector2 distances = vc->minmax_cam_distance;
    if (const VehicleHitches* h = vc->hitching.get())
      if (const ImplementController* implement = h->connected_implement.get())
        distances.y += implement->camera_extension_distance;
    f->SetTarget(vc->transform(), vc->minmax_cam_height, distances);
  }
}

void PlayerSeat::KeepCameraPair() {
  CameraSwitcher* s = switcher.get();
  if (!s) return;
  // Emptied first, so every early return below leaves the switcher without a pair.
  s->ExternalCamera = nullptr;
  s->InteriorCamera = nullptr;
  const LevelController* l = level.get();
  VehicleController* vc = l && l->is_driving ? l->current_vehicle.get() : nullptr;
  const VehicleCab* cab = vc ? vc->cab.get() : nullptr;
  SmoothFollow* f = follow.get();
  if (!cab || !f || !vc->seated || vc->getting_out || cab->Cameras.empty() || !cab->Cameras.front()) return;
  // Flipping a pair of which exactly one shows swaps the view; with another camera shown it would
  // leave two views up, so the press is then the camera button's.
  const int view = cab->ActiveCamera();
  // View 0 is the cab's first camera, the one handed over below.
  if (view != 0 && view != VehicleCab::kFollowCamera) return;
  s->ExternalCamera = f->object();
  s->InteriorCamera = cab->Cameras.front();
}

void PlayerSeat::ChangeCamera() {
  LevelController* l = level.get();
  VehicleController* vc = l ? l->current_vehicle.get() : nullptr;
  if (!vc || !l->is_driving) return;
  if (VehicleCab* cab = vc->cab.get()) cab->ChangeCamera();
}

}  // namespace game
