/*
 * Runs an implement's frame in a fixed order: map bounds and ownership, hitched or unhitched
 * rules, dirt, working mass and drag, visible load, wheel physics, state message, work tick, hire
 * test and second hitch. The order matters where steps share state: the hitched rules look up the
 * field tile that the hire test reads later in the same frame. ConnectTrailer joins a second
 * implement behind this one, at once or through a coroutine for a lowboy, and DisconnectTrailer
 * undoes either. In multiplayer only the owner of the network view sends state, and receivers take
 * it from that owner alone.
 */
#include "vehicles/implement_controller.h"

#include <algorithm>
#include <cmath>

#include "fields/crop_type.h"
#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "vehicles/equipment_options.h"
#include "vehicles/implement_host.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"

namespace game {

namespace {

// Material properties of the body: lights and dirt.
constexpr char kLightsProperty[] = "_Lights";
constexpr char kDirtProperty[] = "_DirtCutoff";
constexpr float kLightsOn = 0.75f;
// A copy owned elsewhere snaps to its received pose beyond this from the camera.
constexpr float kTeleportDistance = 200;

const engine::NetworkClient* ClientOf(const engine::Component& c) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(c.engine());
  return net ? &net->client() : nullptr;
}

}  // namespace

// Searches the components of the tagged level object by cast, since the host is an interface. Null
// when there is no such object or none of its components is a host, so callers test LC before
// using it.
ImplementHost* ImplementHost::Find(engine::Scene& scene) {
  engine::SceneObject* level = scene.FindWithTag("LevelController");
  if (!level) return nullptr;
  for (engine::Component* c : level->components())
    if (auto* host = dynamic_cast<ImplementHost*>(c)) return host;
  return nullptr;
}

void ImplementController::Awake() {
  if (!LC)
    if (ImplementHost* host = ImplementHost::Find(scene()))
      LC = engine::Ref<ImplementHost>(host, *dynamic_cast<engine::Component*>(host));
  if (!EO) EO = GetComponent<EquipmentOptions>();
  if (!VP) VP = GetComponent<VehicleParent>();
  // A random starting point spreads the first state messages over the period, so implements made
  // together do not all send in the same frame.
  mpSyncImplementDataTimer = engine().random().Range(0.0f, kSyncPeriod);
  if (mpSyncImplementDataTimer >= kSyncPeriod) mpSyncImplementDataTimer = 0;  // [0, 10)
}

void ImplementController::Start() {
  if (UID.empty()) UID = NewUID();
  if (!PV) PV = GetComponent<engine::NetworkView>();
  // The pose the grain has at start is taken as the empty pose; Update blends from it to the full
  // one.
  if (engine::Transform* g = grain_texture.get()) {
    grain_min_pos = g->local_position();
    grain_min_scale = g->local_scale();
  }
  if (!rb) rb = GetComponent<engine::RigidBody>();
  // The body other implements are joined to defaults to the implement's own, so this must come
  // after rb is found.
  if (!attachment_rb) attachment_rb = rb;
  if (engine::RigidBody* body = rb.get()) {
    // MassForLoad and the idle drag both build on these values, so they must be read before any
    // rule changes the body.
    starting_mass = body->mass();
    starting_drag = body->drag();
  }
  if (engine::Transform* j = jack.get()) jack_col = j->object().GetComponent<engine::BoxCollider>();
}

void ImplementController::OnDestroy() {
  // What hung behind it stands free again (every device destroys its copy, so nothing is sent).
  DisconnectTrailer(true);
  if (ImplementHost* host = LC.get()) host->RemoveImplement(object());
}

// The load adds its share of mass_storage_increase: 500 stored of 2000 adds a quarter of it. The
// tiny term in the divisor keeps an empty implement without capacity at its starting mass instead
// of dividing zero by zero.
float ImplementController::MassForLoad() const {
  return starting_mass + mass_storage_increase * static_cast<float>(storage) / (static_cast<float>(max_storage) + 0.0001f);
}

// A load without any capacity counts as full, and a load over capacity is held at 1, so the grain
// never grows past its full pose.
float ImplementController::LoadFraction() const {
  if (storage <= 0) return 0;
  if (max_storage <= 0) return 1;
  return std::clamp(static_cast<float>(storage) / static_cast<float>(max_storage), 0.0f, 1.0f);
}

bool ImplementController::InMultiplayer() const { return LC && LC->playing_multiplayer(); }

bool ImplementController::IsMasterHere() const {
  const engine::NetworkClient* client = ClientOf(*this);
  return client && client->IsMasterClient();
}

// In multiplayer both the master and the owner pass this test, and those can be two different
// devices.
bool ImplementController::WorksHere() const {
  if (!InMultiplayer()) return true;
  const engine::NetworkClient* client = ClientOf(*this);
  return (client && client->IsMasterClient()) || (PV && PV->IsMine());
}

bool ImplementController::DrivenHere() const {
  const VehicleHitches* v = connected_vehicle.get();
  const HitchedVehicleState* state = v ? v->VC.get() : nullptr;
  return state && (state->is_driving() || state->is_mp_driven());
}

void ImplementController::Update() {
  const float dt = time().delta_time();
  const engine::Vector3 at = transform().position();
  ImplementHost* host = LC.get();

  // 1. Off the map square: home, every frame until it is back.
  if (host && (at.x < 0 || at.x > kMapSize || at.z < 0 || at.z > kMapSize)) host->ResetEquipmentHome(object());

  // 2. Multiplayer: how remote copies follow, and who owns what hangs behind.
  if (InMultiplayer() && PV) {
    const engine::NetworkClient* client = ClientOf(*this);
    const bool master = client && client->IsMasterClient();
    // Only a copy that is neither owned here nor on the master chooses between snapping and smooth
    // following; the owner instead pulls the trailer behind it under the same ownership, so one
    // device simulates the pair.
    if (!PV->IsMine() && !master) {
      PV->teleport_only = host && engine::Vector3::Distance(at, host->camera_position()) > kTeleportDistance;
    } else if (PV->IsMine()) {
      if (ImplementController* trailer = connected_trailer.get(); trailer && trailer->PV && !trailer->PV->IsMine())
        trailer->PV->TransferToOwnerOf(*PV);
    }
    SettleHitchRequests();
  }

  if (is_connected)
    HitchedRules(dt);
  else
    UnhitchedRules(dt);

  // 5. Dirt.
  dirt_level_ = std::clamp(dirt_level_, 0.0f, 1.0f);
  if (body_mat) body_mat->SetFloat(kDirtProperty, dirt_level_);
  if (wheels_mat) wheels_mat->SetFloat(kDirtProperty, dirt_level_);

  WorkingRules(dt);

  // 7. Visible load.
  if (engine::Transform* g = grain_texture.get()) {
    g->object().SetActive(storage > 0);
    const float f = LoadFraction();
    g->SetLocalScale(engine::Vector3::Lerp(grain_min_scale, grain_max_scale, f));
    g->SetLocalPosition(engine::Vector3::Lerp(grain_min_pos, grain_max_pos, f));
  }

  if (VP) {
    WheelPhysicsRules();
  } else if (InMultiplayer() && rb && PV) {
    rb->SetKinematic(!PV->IsMine());  // 9. the owner simulates a wheel-less body
  }

  StateMessage(dt);
  // A derived implement that keeps its own tick skips the shared timer here altogether, and
  // work_steps is then not counted by RunWorkTick.
  if (!OwnWorkTick()) RunWorkTick(dt);
  HireTest();
  SecondHitchRules(dt);
}

void ImplementController::HitchedRules(float /*dt*/) {
  ImplementHost* host = LC.get();
  // The tile is looked up only while hitched and is not cleared on unhitching, so FC can be stale
  // afterwards; HireTest asks for is_connected before it trusts it.
  FC = host ? host->FieldTileAt(transform().position()) : nullptr;
  // Every wheel is reported to the one tile under the implement's own position, even a wheel that
  // stands past that tile's edge.
  if (!no_crop_destruction && FC && VP)
    for (const engine::Ref<Wheel>& w : VP->wheels)
      if (w) FC->WheelHarvest(w->transform().position(), false);
  if (VP) VP->SetEbrake(0);
  if (engine::Transform* j = jack.get()) {
    // A lowboy deck hitched anywhere but behind its gooseneck lowers its jack.
    bool lower = false;
    if (hitch_type == HitchType::trailer_RGN) {
      const ImplementController* front =
          connected_vehicle ? connected_vehicle->connected_implement.get() : nullptr;
      // The deck is properly hitched only when the vehicle's main implement names it as its
      // trailer; no vehicle or no main implement lowers the jack too.
      lower = !front || front->connected_trailer.get() != this;
    }
    if (lower) {
      // While hitched, this call only eases the jack down: the brake and the stopping of work in
      // UnhitchedRules both require is_connected to be false.
      UnhitchedRules(time().delta_time());
    } else {
      const engine::Vector3 p = j->local_position();
      j->SetLocalPosition({p.x, jack_up, p.z});
      if (jack_col) jack_col->SetEnabled(false);
    }
  }
  if (rb) rb->SetMass(MassForLoad());
  if (body_mat) {
    // Lights follow the vehicle the player drives: hitched to any other vehicle, or with nobody
    // driving, they go dark. Without has_lights the property is left as it was in the driven case.
    const engine::SceneObject* driven = host && host->is_driving() ? host->driven_vehicle() : nullptr;
    if (!driven || !connected_vehicle || &connected_vehicle->object() != driven)
      body_mat->SetFloat(kLightsProperty, 0);
    else if (has_lights)
      body_mat->SetFloat(kLightsProperty, kLightsOn);
  }
}

// Decides by kind alone which implement may hang behind this one; distance and whether the other
// is free are tested by the caller. A plain trailer takes anything on a tongue hitch, but only a
// semi trailer takes a lowboy deck.
bool ImplementController::TakesBehind(const ImplementController& c) const {
  switch (equipment_type) {
    case EquipmentType::fert_spreader:
      return c.equipment_type == EquipmentType::anhydrous_trailer && c.hitch_type == HitchType::tongue;
    case EquipmentType::trailer:
      return c.hitch_type == HitchType::tongue ||
             (hitch_type == HitchType::semi && c.hitch_type == HitchType::trailer_RGN &&
              c.equipment_type == EquipmentType::trailer);
    case EquipmentType::harvester:
      return c.hitch_type == HitchType::tongue && c.crop_type == static_cast<int>(CropType::silage);
    default:
      return false;
  }
}

ImplementController* ImplementController::FindSecondImplement() {
  // Cleared first, so every early return leaves no candidate from an earlier frame that
  // ConnectTrailer could still pick up.
  nearby_trailer.Reset();
  const engine::Transform* rear = wagon_hitch.get();
  ImplementHost* host = LC.get();
  if (!rear || !host || connected_trailer) return nullptr;
  for (const engine::Ref<engine::SceneObject>& ref : host->implements()) {
    const engine::SceneObject* o = ref.get();
    ImplementController* c = o ? o->GetComponent<ImplementController>() : nullptr;
    if (!c || c == this || c->connected_vehicle || c->is_connected || !c->hitch || !TakesBehind(*c)) continue;
    // The first match within reach wins, in the host's list order, not the nearest one.
    if (engine::Vector3::Distance(c->hitch->position(), rear->position()) < kSecondHitchDistance) {
      nearby_trailer = c;
      return c;
    }
  }
  return nullptr;
}

bool ImplementController::ConnectTrailer(bool mp_sync) {
  ImplementController* second = nearby_trailer.get();
  return second && ConnectTrailer(*second, mp_sync);
}

// Checks everything JoinSecond relies on, since that method dereferences the hitch points and the
// second body without testing them. It does not repeat the kind and distance tests of
// FindSecondImplement.
bool ImplementController::ConnectTrailer(ImplementController& second, bool mp_sync) {
  if (!wagon_hitch || connected_trailer || &second == this || second.connected_vehicle || second.is_connected ||
      !second.hitch || !second.attachment_rb) {
    engine::log::Warning("Second hitch of {} behind {} refused: it is not free or this one pulls another",
                         second.object().name(), object().name());
    return false;
  }
  // For a lowboy, true means only that the alignment has begun: the joint comes some physics steps
  // later, and the routine may still give up. The body is frozen first so it can be posed by hand.
  if (second.hitch_type == HitchType::trailer_RGN) {
    second.attachment_rb->SetKinematic(true);
    StartRoutine(ConnectLowboy(&second, mp_sync));
    return true;
  }
  // With mp_sync set the action is carried out here and neither ownership nor a message goes out.
  if (InMultiplayer() && !mp_sync) {
    if (second.PV) second.PV->TransferToLocalPlayer();
    SendSecondReplay(kConnectSecondCall, &second);
  }
  JoinSecond(second, false);
  return true;
}

void ImplementController::JoinSecond(ImplementController& second, bool locked) {
  engine::RigidBody& body = *second.attachment_rb;
  auto* j = object().AddComponent<engine::ConfigurableJoint>();
  j->SetAnchor(transform().InverseTransformPoint(wagon_hitch->position()));
  // This is the hitch point in the second body's own space, the goal SecondHitchRules moves the
  // joint's anchor toward each frame.
  connected_anchor_pos = body.transform().InverseTransformPoint(second.hitch->position());
  // The automatic anchor keeps the second implement where it stands; the drift then draws it
  // onto the hitch point.
  j->SetAutoConfigureConnectedAnchor(true);
  j->SetConnectedBody(&body);
  j->SetEnableCollision(false);
  if (locked) {
    j->SetLinearMotion(engine::JointMotion::Locked, engine::JointMotion::Locked, engine::JointMotion::Locked);
    j->SetAngularMotion(engine::JointMotion::Locked, engine::JointMotion::Locked, engine::JointMotion::Locked);
  } else {
    j->SetLinearMotion(engine::JointMotion::Limited, engine::JointMotion::Limited, engine::JointMotion::Limited);
    j->SetAngularMotion(engine::JointMotion::Free, engine::JointMotion::Free, engine::JointMotion::Limited);
    j->SetAngularZLimit(kSecondRollLimit);
  }
  // From here on both sides record the link; DisconnectTrailer must clear the same fields, or the
  // second implement would never count as free again.
  CJ = j;
  second.is_connected = true;
  second.connected_vehicle = connected_vehicle;
  second.is_second_implement = true;
  connected_trailer = &second;
  nearby_trailer.Reset();
}

namespace {

// Lets a body go (not kinematic) when the routine that froze it ends, whichever way it ends.
struct KinematicRelease {
  // Held as a reference rather than a raw pointer, so a body destroyed during the routine is
  // simply skipped.
  engine::Ref<engine::RigidBody> body;
  ~KinematicRelease() {
    if (engine::RigidBody* b = body.get()) b->SetKinematic(false);
  }
};

}  // namespace

engine::Routine ImplementController::ConnectLowboy(engine::Ref<ImplementController> deck, bool mp_sync) {
  // Lives in the coroutine's own frame, so each early co_return below also unfreezes the deck.
  KinematicRelease release{deck ? deck->attachment_rb : nullptr};
  // The deck still stands free for this gooseneck (not taken meanwhile, not destroyed).
  const auto free = [&] {
    const ImplementController* d = deck.get();
    return d && d->attachment_rb && d->hitch && !d->connected_vehicle && !d->is_connected && wagon_hitch &&
           !connected_trailer;
  };
  // Each pose change is given a physics step before the next builds on it, and because anything
  // may happen during a wait, free() is asked again after every one up to the joining.
  co_await engine::NextFixedStep();
  // 1. Square to the gooseneck: its own pitch and roll, the gooseneck's yaw.
  if (!free()) co_return;
  {
    engine::Transform& t = deck->attachment_rb->transform();
    const engine::Vector3 own = t.euler_angles();
    const float yaw = attachment_rb ? attachment_rb->transform().euler_angles().y : transform().euler_angles().y;
    t.SetRotation(engine::Quaternion::Euler(own.x, yaw, own.z));
  }
  co_await engine::NextFixedStep();
  // 2. Under the rear hitch, horizontally.
  if (!free()) co_return;
  {
    // Measured after the turn, which may have moved the deck's hitch. A gap of (0.3, 0.1, -0.2)
    // shifts the deck by 0.3 in x and -0.2 in z and leaves its height alone.
    const engine::Vector3 gap = wagon_hitch->position() - deck->hitch->position();
    engine::Transform& t = deck->transform();
    t.SetPosition(t.position() + engine::Vector3(gap.x, 0, gap.z));
  }
  co_await engine::NextFixedStep();
  // 3. Locked on.
  if (!free()) co_return;
  JoinSecond(*deck, true);
  // The deck stays frozen for two more physics steps with the locked joint in place, so it is not
  // released in the step that joins it.
  co_await engine::NextFixedStep();
  co_await engine::NextFixedStep();
  // 5. Let go (by `release`), and told to the others.
  if (deck && InMultiplayer() && !mp_sync) {
    if (deck->PV) deck->PV->TransferToLocalPlayer();
    SendSecondReplay(kConnectSecondCall, deck.get());
  }
}

// Returns false and changes nothing when no second implement is hitched, so OnDestroy can call it
// without asking first.
bool ImplementController::DisconnectTrailer(bool mp_sync) {
  ImplementController* second = connected_trailer.get();
  if (!second) return false;
  if (engine::ConfigurableJoint* j = CJ.get()) {
    j->SetEnabled(false);
    scene().Destroy(j);
  }
  CJ.Reset();
  if (InMultiplayer() && !mp_sync) {
    // The freed implement has no puller whose ownership it could follow, so the master takes it
    // over.
    if (second->PV) second->PV->TransferToMaster();
    SendSecondReplay(kDisconnectSecondCall, nullptr);
  }
  second->is_connected = false;
  second->is_second_implement = false;
  second->connected_vehicle.Reset();
  connected_trailer.Reset();
  return true;
}

void ImplementController::SendSecondReplay(std::string_view call, const ImplementController* second) const {
  ImplementHost* host = LC.get();
  engine::NetworkView* mc = host ? host->multiplayer_view() : nullptr;
  const int front_id = PV ? PV->view_id() : engine::kNoView;
  const int second_id = second && second->PV ? second->PV->view_id() : engine::kNoView;
  // Views are named across the network by id alone, so without one nothing is sent and only this
  // device has the change. A disconnect needs just the front id.
  if (!mc || front_id == engine::kNoView || (second && second_id == engine::kNoView)) {
    engine::log::Warning("{} of {} not sent: no multiplayer view or no view ids", call, object().name());
    return;
  }
  if (second)
    mc->Call(call, engine::Target::Others, front_id, second_id);
  else
    mc->Call(call, engine::Target::Others, front_id);
}

void ImplementController::SecondHitchRules(float dt) {
  ImplementController* second = connected_trailer.get();
  // A second implement destroyed while hitched leaves its joint holding nothing.
  if (!second && CJ) {
    CJ->SetEnabled(false);
    scene().Destroy(CJ.get());
    CJ.Reset();
  }
  // The second implement hangs on whatever this one hangs on.
  if (second) second->connected_vehicle = connected_vehicle;
  // Runs after the link is refreshed, so a front implement that already pulls one finds no
  // candidate.
  if (is_connected && wagon_hitch)
    FindSecondImplement();
  else
    nearby_trailer.Reset();
  // The anchor drift.
  engine::ConfigurableJoint* j = CJ.get();
  if (!second || !j) return;
  const engine::Vector3 now = j->connected_anchor();
  // Automatic configuration has to be off before the anchor is set, or the joint would keep
  // working out its own. Moving it a little per frame draws the second implement in gently instead
  // of jerking it onto the hitch.
  if (!(now == connected_anchor_pos)) {
    j->SetAutoConfigureConnectedAnchor(false);
    j->SetConnectedAnchor(engine::Vector3::MoveTowards(now, connected_anchor_pos, kAnchorDriftSpeed * dt));
  }
}

void ImplementController::UnhitchedRules(float dt) {
  // The guard matters because HitchedRules also calls this for a deck's jack and has just released
  // the brake.
  if (VP && !is_connected) VP->SetEbrake(1);
  if (engine::Transform* j = jack.get()) {
    const engine::Vector3 p = j->local_position();
    if (hitch_type == HitchType::trailer_RGN && !is_connected) {
      j->SetLocalPosition({p.x, jack_up, p.z});
      if (jack_col) jack_col->SetEnabled(false);
    } else {
      // The jack travels 0.5 units a second, so one that starts 0.4 above its lowered height needs
      // 0.8 s. A free lowboy deck takes the branch above and keeps its jack up.
      j->SetLocalPosition(engine::Vector3::MoveTowards(p, {p.x, jack_down, p.z}, 0.5f * dt));
      if (jack_col) jack_col->SetEnabled(true);
    }
  }
  if (!is_connected) is_active = false;
}

void ImplementController::WorkingRules(float dt) {
  engine::RigidBody* body = rb.get();
  if (is_connected && is_active) {
    age += dt * kAgeRate;
    if (body) {
      body->SetMass(MassForLoad());
      // The working drag replaces the starting drag rather than adding to it, and the other branch
      // restores the starting value once work stops.
      body->SetDrag(drag_active_increase);
    }
  } else if (body) {
    body->SetDrag(starting_drag);
  }
}

// Switches wheel physics off for implements that rest far from the player and on again when they
// matter. A hired worker's implement comes first and stays awake at any distance, since it moves
// without the player.
void ImplementController::WheelPhysicsRules() {
  ImplementHost* host = LC.get();
  VehicleParent* vp = VP.get();
  if (!host || !vp) return;
  const VehicleHitches* vehicle = connected_vehicle.get();
  if (vehicle && vehicle->VC && vehicle->VC->has_hired_worker()) {
    vp->EnableWheels();
    return;
  }
  const engine::Vector3 at = transform().position();
  if (host->is_driving()) {
    const engine::SceneObject* driven = host->driven_vehicle();
    if (!driven) return;
    const VehicleHitches* driven_hitches = driven->GetComponent<VehicleHitches>();
    const bool its_main = driven_hitches && driven_hitches->connected_implement.get() == this;
    // The driven vehicle's main implement and any second implement skip the distance test, so they
    // are not put to sleep while the player drives.
    if (!is_second_implement && !its_main &&
        engine::Vector3::Distance(at, driven->transform().position()) > kWheelsAwakeDistance) {
      const bool towed = vehicle && vehicle->VC && vehicle->VC->is_towed();
      // Something being towed or carried on a trailer must keep its wheels; the rest sleep only
      // once at rest, so a rolling implement is not frozen in motion.
      if (towed || is_attached_trailer)
        vp->EnableWheels();
      else if (vp->AtRest())
        vp->DisableWheels();
      return;
    }
    WakeWheels();
    return;
  }
  // On foot. A hitched implement keeps its wheels: its vehicle may be moving without the player
  // (a hired worker, a held input), and a kinematic implement would be dragged through the ground.
  if (!is_attached_trailer && !is_connected &&
      engine::Vector3::Distance(at, host->player_position()) > kWheelsAwakeDistance) {
    if (vp->AtRest()) vp->DisableWheels();
    return;
  }
  const engine::NetworkClient* client = ClientOf(*this);
  // On foot in multiplayer only the master wakes wheels, and WakeWheels then also turns away an
  // implement whose view belongs to another player.
  if (!InMultiplayer() || (client && client->IsMasterClient())) WakeWheels();
}

void ImplementController::WakeWheels() {
  if (InMultiplayer() && PV && !PV->IsMine()) return;
  if (VP && VP->EnableWheels()) ResetVehiclePhysics();
}

void ImplementController::ResetVehiclePhysics() {
  VehicleParent* vp = VP.get();
  if (!vp) return;
  // A worker may be driving this implement right now, and clearing its velocities would stop it in
  // its tracks.
  if (const VehicleHitches* v = connected_vehicle.get(); v && v->VC && v->VC->has_hired_worker()) return;
  vp->EnableWheels();
  if (engine::RigidBody* body = vp->rb.get()) {
    // Leftover velocity is cleared before the norm and the wheels are brought to the current
    // position, so the implement starts from rest where it stands.
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  if (engine::Transform* n = vp->norm.get()) n->SetPosition(transform().position());
  vp->WheelsTeleport();
}

void ImplementController::RunWorkTick(float dt) {
  if (!is_connected) return;
  // The timer also runs while hitched and idle, so after a pause longer than work_tick the first
  // step comes in the first active frame.
  equipment_timer += dt;
  if (!is_active || equipment_timer <= work_tick) return;
  if (WorksHere()) {
    WorkStep();
    ++work_steps;
  }
  // Reset to zero, not reduced by work_tick, so the surplus is dropped and a frame gives one step
  // at the most: a 0.05 s tick at 0.02 s frames fires at 0.06 s. Devices that do no work reset it
  // too.
  equipment_timer = 0;
}

void ImplementController::HireTest() {
  is_hireable = false;
  const FieldController* tile = FC.get();
  // The rectangle reads the bottom and left boundary lines, so both must be there.
  if (is_connected && tile && tile->WaypointBottom && tile->WaypointLeft) {
    const engine::Transform& bottom = *tile->WaypointBottom;
    const engine::Transform& left = *tile->WaypointLeft;
    if (bottom.child_count() > 0 && left.child_count() > 0) {
      const engine::Vector3 p = transform().position();
      // The first and last children are taken as the low and high ends of their line, which holds
      // only if they are ordered by rising x and z. Ends at 100 and 300 accept positions between
      // 80 and 320.
      const float x0 = bottom.GetChild(0)->position().x - 20, x1 = bottom.GetChild(bottom.child_count() - 1)->position().x + 20;
      const float z0 = left.GetChild(0)->position().z - 20, z1 = left.GetChild(left.child_count() - 1)->position().z + 20;
      is_hireable = p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1;
    }
  }
  // Whatever the position says, in multiplayer only the master may offer an implement for hire.
  if (InMultiplayer()) {
    const engine::NetworkClient* client = ClientOf(*this);
    if (!client || !client->IsMasterClient()) is_hireable = false;
  }
}

void ImplementController::StateMessage(float dt) {
  if (!InMultiplayer() || !PV || PV->view_id() == engine::kNoView || PV->IsSceneView()) return;
  mpSyncImplementDataTimer += dt;
  const bool due = mpSyncImplementDataTimer > kSyncPeriod ||
                   (mpSyncImplementDataTimer > kSyncPeriodDriven && is_connected && DrivenHere());
  // A device that is not the owner leaves its timer running, so when ownership comes to it with
  // the period already past, it sends at once.
  if (!due || !PV->IsMine()) return;
  mpSyncImplementDataTimer = 0;
  PV->Rpc(kSyncCall, engine::Target::Others, SyncArgs());
}

// The order and types here must match both ApplySync, which reads by index, and the parameters of
// SyncImplementData.
engine::NetArgs ImplementController::SyncArgs() const {
  return {engine::ToNetValue(storage), engine::ToNetValue(fold), engine::ToNetValue(raise), engine::ToNetValue(is_active)};
}

void ImplementController::ApplySync(const engine::NetArgs& args) {
  // A negative amount is taken as empty, and a remote "active" counts only if the implement is
  // hitched on this device as well.
  storage = std::max(0, std::get<int>(args[0]));
  fold = std::get<bool>(args[1]);
  raise = std::get<bool>(args[2]);
  is_active = std::get<bool>(args[3]) && is_connected;
}

void ImplementController::SyncImplementData(const engine::CallInfo& info, int storage_value, bool fold_value,
                                            bool raise_value, bool active_value) {
  // Only the owner's values prevail.
  if (!PV || info.sender.actor != PV->Owner()) {
    engine::log::Warning("{} of implement {} from player {} ignored: the implement is player {}'s", kSyncCall,
                         object().name(), info.sender.actor, PV ? PV->Owner() : engine::kNoActor);
    return;
  }
  ApplySync({engine::ToNetValue(storage_value), engine::ToNetValue(fold_value), engine::ToNetValue(raise_value),
             engine::ToNetValue(active_value)});
}

const engine::CallTableBase& ImplementController::Calls() const {
  // Built on the first call and shared by all instances, so it may hold only what is the same for
  // each of them.
  static const auto table =
      engine::CallTable<ImplementController>().Add(std::string(kSyncCall), &ImplementController::SyncImplementData);
  return table;
}

void ImplementController::RecordHitchRequest(engine::ActorNumber actor, VehicleHitches* vehicle) {
  // One wish per player: a newer request replaces that player's earlier one.
  hitch_requests_[actor] = vehicle;
}

// Must be called when a player gives up a hitch: a wish left in place makes SettleHitchRequests
// join the implement again on a later frame.
void ImplementController::ForgetHitchRequest(engine::ActorNumber actor) { hitch_requests_.erase(actor); }

void ImplementController::SettleHitchRequests() {
  if (hitch_requests_.empty() || !PV) return;
  // When players hitched the same implement to different vehicles, the wish of its current owner
  // decides; the others stay stored and count if ownership moves to them.
  const auto wish = hitch_requests_.find(PV->Owner());
  if (wish == hitch_requests_.end()) return;
  VehicleHitches* wanted = wish->second.get();
  if (!wanted) {
    hitch_requests_.erase(wish);
    return;
  }
  // A fulfilled wish is kept, so the hitch is compared with it every frame.
  if (connected_vehicle.get() == wanted) return;
  engine::log::Info("Implement {} goes to the vehicle its owner, player {}, hitched it to", object().name(),
                    wish->first);
  // Copied out because the calls below may change the map and leave the iterator invalid.
  const engine::ActorNumber owner = wish->first;
  if (VehicleHitches* current = connected_vehicle.get()) current->DisconnectImplement(*this, true);
  // A wish that cannot be met (its slot taken meanwhile) is dropped rather than tried each frame.
  if (!wanted->ConnectImplement(*this, true)) hitch_requests_.erase(owner);
}

}  // namespace game
