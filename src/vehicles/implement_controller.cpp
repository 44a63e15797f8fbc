#include "vehicles/implement_controller.h"

#include <algorithm>
#include <cmath>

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
  mpSyncImplementDataTimer = engine().random().Range(0.0f, kSyncPeriod);
  if (mpSyncImplementDataTimer >= kSyncPeriod) mpSyncImplementDataTimer = 0;  // [0, 10)
}

void ImplementController::Start() {
  if (UID.empty()) UID = NewUID();
  if (!PV) PV = GetComponent<engine::NetworkView>();
  if (engine::Transform* g = grain_texture.get()) {
    grain_min_pos = g->local_position();
    grain_min_scale = g->local_scale();
  }
  if (!rb) rb = GetComponent<engine::RigidBody>();
  if (!attachment_rb) attachment_rb = rb;
  if (engine::RigidBody* body = rb.get()) {
    starting_mass = body->mass();
    starting_drag = body->drag();
  }
  if (engine::Transform* j = jack.get()) jack_col = j->object().GetComponent<engine::BoxCollider>();
}

void ImplementController::OnDestroy() {
  if (ImplementHost* host = LC.get()) host->RemoveImplement(object());
}

float ImplementController::MassForLoad() const {
  return starting_mass + mass_storage_increase * static_cast<float>(storage) / (static_cast<float>(max_storage) + 0.0001f);
}

float ImplementController::LoadFraction() const {
  if (storage <= 0) return 0;
  if (max_storage <= 0) return 1;
  return std::clamp(static_cast<float>(storage) / static_cast<float>(max_storage), 0.0f, 1.0f);
}

bool ImplementController::InMultiplayer() const { return LC && LC->playing_multiplayer(); }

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
  if (!OwnWorkTick()) RunWorkTick(dt);
  HireTest();
}

void ImplementController::HitchedRules(float /*dt*/) {
  ImplementHost* host = LC.get();
  FC = host ? host->FieldTileAt(transform().position()) : nullptr;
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
      lower = !front || front->connected_trailer.get() != this;
    }
    if (lower) {
      UnhitchedRules(time().delta_time());
    } else {
      const engine::Vector3 p = j->local_position();
      j->SetLocalPosition({p.x, jack_up, p.z});
      if (jack_col) jack_col->SetEnabled(false);
    }
  }
  if (rb) rb->SetMass(MassForLoad());
  if (body_mat) {
    const engine::SceneObject* driven = host && host->is_driving() ? host->driven_vehicle() : nullptr;
    if (!driven || !connected_vehicle || &connected_vehicle->object() != driven)
      body_mat->SetFloat(kLightsProperty, 0);
    else if (has_lights)
      body_mat->SetFloat(kLightsProperty, kLightsOn);
  }
}

void ImplementController::UnhitchedRules(float dt) {
  if (VP && !is_connected) VP->SetEbrake(1);
  if (engine::Transform* j = jack.get()) {
    const engine::Vector3 p = j->local_position();
    if (hitch_type == HitchType::trailer_RGN && !is_connected) {
      j->SetLocalPosition({p.x, jack_up, p.z});
      if (jack_col) jack_col->SetEnabled(false);
    } else {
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
      body->SetDrag(drag_active_increase);
    }
  } else if (body) {
    body->SetDrag(starting_drag);
  }
}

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
    if (!is_second_implement && !its_main &&
        engine::Vector3::Distance(at, driven->transform().position()) > kWheelsAwakeDistance) {
      const bool towed = vehicle && vehicle->VC && vehicle->VC->is_towed();
      if (towed || is_attached_trailer)
        vp->EnableWheels();
      else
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
    vp->DisableWheels();
    return;
  }
  const engine::NetworkClient* client = ClientOf(*this);
  if (!InMultiplayer() || (client && client->IsMasterClient())) WakeWheels();
}

void ImplementController::WakeWheels() {
  if (InMultiplayer() && PV && !PV->IsMine()) return;
  if (VP && VP->EnableWheels()) ResetVehiclePhysics();
}

void ImplementController::ResetVehiclePhysics() {
  VehicleParent* vp = VP.get();
  if (!vp) return;
  if (const VehicleHitches* v = connected_vehicle.get(); v && v->VC && v->VC->has_hired_worker()) return;
  vp->EnableWheels();
  if (engine::RigidBody* body = vp->rb.get()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  if (engine::Transform* n = vp->norm.get()) n->SetPosition(transform().position());
  vp->WheelsTeleport();
}

void ImplementController::RunWorkTick(float dt) {
  if (!is_connected) return;
  equipment_timer += dt;
  if (!is_active || equipment_timer <= work_tick) return;
  if (WorksHere()) {
    WorkStep();
    ++work_steps;
  }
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
      const float x0 = bottom.GetChild(0)->position().x - 20, x1 = bottom.GetChild(bottom.child_count() - 1)->position().x + 20;
      const float z0 = left.GetChild(0)->position().z - 20, z1 = left.GetChild(left.child_count() - 1)->position().z + 20;
      is_hireable = p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1;
    }
  }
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
  if (!due || !PV->IsMine()) return;
  mpSyncImplementDataTimer = 0;
  PV->Rpc(kSyncCall, engine::Target::Others, SyncArgs());
}

engine::NetArgs ImplementController::SyncArgs() const {
  return {engine::ToNetValue(storage), engine::ToNetValue(fold), engine::ToNetValue(raise), engine::ToNetValue(is_active)};
}

void ImplementController::ApplySync(const engine::NetArgs& args) {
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
  static const auto table =
      engine::CallTable<ImplementController>().Add(std::string(kSyncCall), &ImplementController::SyncImplementData);
  return table;
}

void ImplementController::RecordHitchRequest(engine::ActorNumber actor, VehicleHitches* vehicle) {
  hitch_requests_[actor] = vehicle;
}

void ImplementController::ForgetHitchRequest(engine::ActorNumber actor) { hitch_requests_.erase(actor); }

void ImplementController::SettleHitchRequests() {
  if (hitch_requests_.empty() || !PV) return;
  const auto wish = hitch_requests_.find(PV->Owner());
  if (wish == hitch_requests_.end()) return;
  VehicleHitches* wanted = wish->second.get();
  if (!wanted) {
    hitch_requests_.erase(wish);
    return;
  }
  if (connected_vehicle.get() == wanted) return;
  engine::log::Info("Implement {} goes to the vehicle its owner, player {}, hitched it to", object().name(),
                    wish->first);
  const engine::ActorNumber owner = wish->first;
  if (VehicleHitches* current = connected_vehicle.get()) current->DisconnectImplement(*this, true);
  // A wish that cannot be met (its slot taken meanwhile) is dropped rather than tried each frame.
  if (!wanted->ConnectImplement(*this, true)) hitch_requests_.erase(owner);
}

}  // namespace game
