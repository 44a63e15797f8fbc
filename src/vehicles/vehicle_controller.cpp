/*
 * Runs a machine's game rules each frame on top of its physics body, which it steers through
 * pedals, brakes, wheel switches, ignition and drag. Awake and Start gather the parts and the
 * host; Update then takes either the active or the parked rules and ends with the steps both
 * share: tow rope, auger, door, dirt and ground model. The private rule methods use host_ without
 * a check, because Update returns first when it is null. Order matters in several places, since a
 * later step overrides an earlier one within the same frame, as with parking brake, high range and
 * level of detail.
 */
#include "vehicles/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "fields/field_controller.h"
#include "fields/ground_type.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/math/mathf.h"
#include "platform/math/perlin_noise.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/lod_object.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/drive_force.h"
#include "vehicles/gas_motor.h"
#include "vehicles/gearbox_transmission.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_cab.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"

namespace game {

namespace m = engine::math;

namespace {

constexpr char kLevelTag[] = "LevelController";
constexpr char kDirtProperty[] = "_DirtCutoff";
constexpr char kLightsProperty[] = "_Lights";
// Share of max_storage that must be exceeded, not just reached: a worker's tank of 1000 swings the
// auger out from 901.
constexpr float kAugerOutFill = 0.9f;
// Share of the remaining turn closed per second: a 0.02 s frame gives 3 * 0.02 = 0.06, so the door
// covers 6 % of what is left and slows toward its pose.
constexpr float kDoorRate = 3;
constexpr float kSpoutRate = 10;  // degrees a second
// Degrees the bar pitches for each degree of the feeder hinge: a hinge at 2 degrees puts the bar
// at 18.
constexpr float kSwatherBarFactor = 9;

// A machine whose name holds this never damages crops with its wheels.
constexpr std::string_view kNoCropDamageName = "4730";

float Distance(const engine::Vector3& a, const engine::Vector3& b) { return (a - b).Magnitude(); }

}  // namespace

// Fills only what is still empty, so it can run in both Awake and Start without replacing
// materials that were handed in or taken earlier.
void VehicleController::TakeMaterials() {
  if (body_mats.empty() && body_mr) body_mats = body_mr->materials;
  if (!wheels_mat && wheels_mr && !wheels_mr->materials.empty()) wheels_mat = wheels_mr->materials.front();
}

void VehicleController::Awake() {
  TakeMaterials();
  LC = scene().FindWithTag(kLevelTag);
  if (VehicleParent* vp = GetComponent<VehicleParent>()) VP = *vp;
  if (auto* gt = GetComponentInChildren<GearboxTransmission>(true)) GT = *gt;
  if (auto* lod = GetComponent<engine::LodObject>()) LODG = *lod;
  if (auto* c = GetComponent<VehicleCab>()) cab = *c;
}

void VehicleController::Start() {
  TakeMaterials();  // renderers given after creation
  // A host handed in through SetHost before this point wins over the search. With neither, host_
  // stays null and Update stops after clearing the flags.
  if (engine::SceneObject* lc = LC.get(); lc && !host_)
    for (engine::Component* c : lc->components())
      if (auto* h = dynamic_cast<VehicleHost*>(c)) {
        host_ = engine::Ref<VehicleHost>(h, *c);
        break;
      }
  if (UID.empty()) UID = NewVehicleUid();
  if (auto* pv = GetComponent<engine::NetworkView>()) PV = *pv;
  // The highest valid index, not the count: five gears give 4. An empty gear list leaves maxGear
  // as it was.
  if (GT && !GT->gears.empty()) GT->maxGear = static_cast<int>(GT->gears.size()) - 1;
  if (grain_texture) {
    grain_min_pos = grain_texture->local_position();
    grain_min_scale = grain_texture->local_scale();
  }
  // Must be read before the first WheelsTerrain, which changes the body's drag; read later, mud
  // drag would be taken for the machine's own.
  if (VP && VP->rb) base_drag_ = VP->rb->drag();
}

void VehicleController::Update() {
  show_fold = show_raise = show_activate = show_trailer_attach = show_auger_fold = show_hire_worker = false;
  VehicleHost* h = host_.get();
  if (!h) return;
  const float dt = time().delta_time();

  const engine::Vector3 at = transform().position();
  // The rest of the frame still runs after this call; nothing here returns early for a machine
  // outside the map.
  if (OutsideMap(at.x, at.z)) h->ResetEquipmentHome(*this);

  if (h->playing_multiplayer() && PV && PV->IsSceneView()) return;

  // With a camera path the cab seats the driver once the flight in has ended.
  if (!cab || !cab->has_camera_path()) seated = true;
  VehicleHitches* hitches = hitching.get();
  // Copied before the rules run, because UpdateButtonFlags and ParkedWheelPhysics both read it.
  // Without hitches the flag keeps its value.
  if (hitches) is_attached_trailer = hitches->is_attached_trailer;

  if (IsActive()) ActiveRules(dt);
  else ParkedRules();

  engine::SceneObject* rope_a = h->tow_rope_end(0);
  engine::SceneObject* rope_b = h->tow_rope_end(1);
  // Computed after the rules, so ParkedWheelPhysics works with the previous frame's answer and
  // reacts to a rope one frame late.
  is_towed = rope_a && rope_b && std::any_of(tow_points.begin(), tow_points.end(), [&](const auto& p) {
               return p.get() == rope_a || p.get() == rope_b;
             });
  // Has to follow the parked rules, which hand the level of detail back; a towed parked machine
  // would otherwise lose its nearest level each frame.
  if (is_towed) ForceHighestDetail(true);

  // Only a hired worker's combine swings its auger by `auger_out`; a player's follows the auger
  // button alone, which this would otherwise undo every frame.
  if (VT == VehicleType::combine && hired_worker && max_storage > 0 &&
      static_cast<float>(storage) > kAugerOutFill * static_cast<float>(max_storage))
    auger_out = true;
  if (VT == VehicleType::combine && hired_worker && hitches)
    if (HydraulicController* auger = hitches->HydraulicA.get()) {
      // The two flags are written as opposites every frame, so the hydraulic is never told to go
      // both ways by this step.
      auger->go_out = auger_out;
      auger->go_in = !auger_out;
    }

  if (door_model) {
    const engine::Quaternion pose = engine::Quaternion::Euler(open_door ? door_opened : door_closed);
    door_model->SetLocalRotation(engine::Quaternion::Slerp(door_model->local_rotation(), pose, kDoorRate * dt));
  }

  ApplyDirt();

  // A fault in the ground model costs the machine its mud for one frame, never the frame.
  try {
    // The drag is written last in there, so a throw leaves it unchanged, while wheels handled
    // before the throw keep their new mud.
    WheelsTerrain();
  } catch (const std::exception& e) {
    engine::log::Warning("Vehicle {}: the ground model failed this frame: {}", UID, e.what());
  }
}

void VehicleController::LateUpdate() {
  // Also catches a negative load. Waiting for LateUpdate lets everything that runs in Update still
  // read the crop in the frame the tank empties.
  if (storage <= 0 && crop_type != CropType::none) {
    crop_type = CropType::none;
    moisture_level = 0;
  }
}

// Null both outside the tiles and without a host; callers treat the two alike, as ground without a
// field.
FieldController* VehicleController::TileAt(const engine::Vector3& world) const {
  const std::optional<int> n = FieldTileNumber(world.x, world.z);
  return n && host_ ? host_->FieldTile(*n) : nullptr;
}

// Needs host_ set, which Update has checked. The body may be missing: steps that need it are
// skipped, while dirt, lights and looks go on.
void VehicleController::ActiveRules(float dt) {
  VehicleParent* vp = VP.get();
  VehicleHost& h = *host_;

  FC = TileAt(transform().position());
  if (vp) {
    // Off the tiles no wheel stands in a field, so none goes on laying field marks.
    const bool damages = FC && object().name().find(kNoCropDamageName) == std::string::npos;
    // WheelHarvest is called only when the machine can do damage, so the excepted machine also
    // reports in_field as false while standing in a crop.
    for (const auto& ref : vp->wheels)
      if (Wheel* w = ref.get())
        w->in_field = damages ? FC->WheelHarvest(w->transform().position(), using_narrow_wheels) : false;

    // Set before the fuel check below, which can take the high range away again when fuel runs
    // low.
    vp->highrange = h.highrange();
    if (GasMotor* motor = vp->engine.get()) {
      age += AgeGained(dt, vp->accelInput);
      const DriveForce* drive = motor->targetDrive.get();
      fuel_level -= FuelBurned(dt, fuel_consumption_rate, drive ? drive->rpm : 0.0f, motor->maxRPM,
                               drive ? drive->torque : 0.0f);
      // The inner max keeps the upper bound from falling below zero. A max_fuel_level of 0 clamps
      // the fuel to 0, so the next line turns the ignition off.
      fuel_level = m::Clamp(fuel_level, 0.0f, std::max(max_fuel_level, 0.0f));
      motor->ignition = fuel_level > 0;
      if (fuel_level < kLowFuelRange) vp->highrange = false;
    }
  }

  dirt_level += kDirtPerSecond * dt;
  ApplyDirt();
  SetLights(LightsOnAt(h.hour()));
  // A machine that only a worker drives does not claim the nearest level here, since it is not the
  // player's current vehicle.
  if (h.current_vehicle() == this) ForceHighestDetail(true);

  if (vp) {
    // Released first, because CheckControllerInputs may set a light parking brake again when both
    // pedals are idle; the other order would wipe that out.
    vp->SetEbrake(0);
    if (!hired_worker && !held_inputs) CheckControllerInputs();
  }

  if (VT == VehicleType::combine && grain_texture) {
    const float f = GrainFill(storage, max_storage);
    grain_texture->SetLocalScale(engine::Vector3::Lerp(grain_min_scale, grain_max_scale, f));
    grain_texture->SetLocalPosition(engine::Vector3::Lerp(grain_min_pos, grain_max_pos, f));
  }

  // Both hinges take the same angle with opposite signs: at 20 degrees the front aims for 20 and
  // the back for -20. The springs are read, changed and written back so that their other settings
  // survive.
  if (articulated_front && articulated_back && vp) {
    cur_articulation = ArticulationStep(cur_articulation, vp->steerInput, max_articulation, dt);
    engine::JointSpring front = articulated_front->spring();
    engine::JointSpring back = articulated_back->spring();
    front.target_position = cur_articulation;
    back.target_position = -cur_articulation;
    articulated_front->SetSpring(front);
    articulated_back->SetSpring(back);
  }

  engine::HingeJoint* feeder = hitching ? hitching->HJ.get() : nullptr;
  if (VT == VehicleType::swather && swather_bar && feeder) {
    const float angle = feeder->angle();
    // A hinge angle that is NaN or infinite is skipped, as it would otherwise end up in the bar's
    // rotation; the bar keeps its last pose.
    if (std::isfinite(angle)) swather_bar->SetLocalEulerAngles({kSwatherBarFactor * angle, 0, 0});
  }

  UpdateButtonFlags();

  if (VT == VehicleType::forage_harvester && !(hitching && hitching->fh_connected_implement) &&
      combine_spreaders.size() >= 3) {
    // Without a header the three spout parts turn back to these rest poses at a steady rate: a
    // part 60 degrees away needs 6 seconds at 10 degrees a second.
    const engine::Quaternion rest[3] = {engine::Quaternion::Euler(0, 180, 0), engine::Quaternion::Identity(),
                                        engine::Quaternion::Euler(60.556f, 0, 0)};
    for (int i = 0; i < 3; ++i)
      if (engine::Transform* part = combine_spreaders[static_cast<std::size_t>(i)].get())
        part->SetLocalRotation(engine::Quaternion::RotateTowards(part->local_rotation(), rest[i], kSpoutRate * dt));
  }
}

void VehicleController::UpdateButtonFlags() {
  // With a worker only the worker button shows. Returning here also leaves the engine's enabled
  // state untouched.
  if (hired_worker) {
    show_hire_worker = true;
    return;
  }
  const VehicleHitches* h = hitching.get();
  const ImplementController* implement = h ? h->connected_implement.get() : nullptr;
  const ImplementController* header = h ? h->fh_connected_implement.get() : nullptr;
  switch (VT) {
    // A hitched implement of the tongue type hides the button; with nothing hitched, a lift or top
    // link is enough to show it.
    case VehicleType::tractor:
      // A three-point hitch: its top link, or the lift it stands on.
      show_raise = h && (h->threept_top_base || h->HydraulicA) &&
                   !(implement && implement->hitch_type == HitchType::tongue);
      break;
    case VehicleType::combine:
      show_raise = h && h->HJ;
      show_auger_fold = h && h->HydraulicA;
      break;
    case VehicleType::swather:
    case VehicleType::forage_harvester:
      show_raise = h && h->HJ;
      break;
    case VehicleType::truck:
      break;
  }
  if (VP && VP->engine) VP->engine->SetEnabled(!is_attached_trailer);
  show_hire_worker = (implement && implement->is_hireable) || (header && header->is_hireable);
}

void VehicleController::ParkedRules() {
  if (VehicleParent* vp = VP.get(); vp && vp->engine) vp->engine->ignition = false;
  SetLights(false);
  ForceHighestDetail(false);
  ParkedWheelPhysics();
  show_trailer_attach = false;
}

// Saves physics work on parked machines: wheels go off when the player is far away and come back
// on when near. A towed machine always gets its wheels on and its parking brake off, so that it
// can roll.
void VehicleController::ParkedWheelPhysics() {
  VehicleParent* vp = VP.get();
  if (!vp) return;
  if (is_towed) {
    vp->SetEbrake(0);
    vp->EnableWheels();
    return;
  }
  vp->SetEbrake(1);
  const engine::Transform* reference = nullptr;
  // Range is measured from the vehicle being driven, or from the player object when on foot.
  if (host_->is_driving()) {
    if (VehicleController* current = host_->current_vehicle()) reference = &current->transform();
  } else {
    reference = host_->player();
  }
  // Nobody to measure from (driving with no vehicle, no player object): the wheels stay as they are.
  if (!reference) return;
  // A machine tied down on a trailer never takes this branch, so distance alone cannot switch its
  // wheels off.
  if (Distance(transform().position(), reference->position()) > kWheelPhysicsRange && !is_attached_trailer) {
    // A machine still moving keeps its wheels; the test repeats each frame until it has come to
    // rest.
    if (vp->AtRest()) vp->DisableWheels();
  } else if (MayEnableWheels() && vp->EnableWheels()) {
    ResetVehiclePhysics();
  }
}

// In multiplayer only the master client may do it, and only for a machine it owns or one without a
// network view. No network scene counts as no.
bool VehicleController::MayEnableWheels() const {
  if (!host_->playing_multiplayer()) return true;
  engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  return net && net->client().IsMasterClient() && (!PV || PV->IsMine());
}

void VehicleController::ResetVehiclePhysics() {
  if (hired_worker) return;
  VehicleParent* vp = VP.get();
  if (!vp) return;
  vp->EnableWheels();
  if (vp->rb) {
    vp->rb->SetVelocity(engine::Vector3::Zero());
    vp->rb->SetAngularVelocity(engine::Vector3::Zero());
  }
  if (vp->norm) vp->norm->SetPosition(transform().position());
  vp->WheelsTeleport();
}

void VehicleController::CheckControllerInputs() {
  VehicleParent* vp = VP.get();
  if (!vp) return;
  const engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  const float throttle = input.GetAxis(engine::axis::kThrottle);
  const float brake = input.GetAxis(engine::axis::kBrake);
  vp->SetAccel(throttle);
  vp->SetBrake(brake);
  vp->SetSteer(input.GetAxis(engine::axis::kSteering));
  // Below 0.05 on both pedals this replaces the 0 that ActiveRules set; pressing either one lets
  // the next frame's 0 stand.
  if (throttle < 0.05f && brake < 0.05f) vp->SetEbrake(0.005f);
}

// Checks body and host itself, since it can be called from outside Update. Winter turns the snow
// under the wheels into body drag alone; otherwise field mud acts on each wheel and on the drag.
void VehicleController::WheelsTerrain() {
  VehicleParent* vp = VP.get();
  if (!vp || !host_) return;
  const VehicleHost& h = *host_;
  const bool winter = h.is_winter();
  const float k = MudFactor(mud_capability, {.tracks = using_tracks, .duals = using_duals, .narrow = using_narrow_wheels});
  const float dt = time().delta_time();
  const float ease = MudEase(dt, vp->velMag);
  // In winter a sum over the wheels, otherwise the mud value of the field; 0 means nothing slows
  // the body.
  float a = 0;
  for (const auto& ref : vp->wheels) {
    Wheel* w = ref.get();
    if (!w) continue;
    const engine::Vector3 p = w->transform().position();
    // Outside the tiles there is no cell: bare ground, no field, no snow.
    FieldController* tile = TileAt(p);
    // Cells are read only after the tile has finished its start; before that the wheel counts as
    // standing on bare ground.
    const bool has_cell = tile && tile->start_finished;
    CellCoord cell{};
    if (has_cell) {
      cell = tile->CellAt(p);
      // A wheel on the tile's edge can come out one cell too far, and the reads below do not check
      // their indices.
      cell.x = std::clamp(cell.x, 0, FieldCells::kSide - 1);
      cell.z = std::clamp(cell.z, 0, FieldCells::kSide - 1);
    }
    if (winter) {
      if (has_cell)
        if (std::optional<float> snow = SnowMud(tile->cells.growth_data_unchecked(cell.x, cell.z, FieldLayer::moisture)))
          a += *snow;
      continue;  // the snow drags the body; the wheels keep their mud
    }
    const bool field = has_cell && IsFieldGround(static_cast<std::uint8_t>(
                                       tile->cells.growth_data_unchecked(cell.x, cell.z, FieldLayer::ground_type)));
    if (field) {
      // Assigned, not added: the value does not depend on the wheel, so four wheels in the field
      // weigh on the drag like one.
      a = FieldMud(h.global_moisture(), h.easy_mud());
      // The small factor makes neighbours differ only slightly: cells 100 and 101 are sampled at
      // 3.00 and 3.03, so the mud changes gradually along the way.
      const float noise = engine::PerlinNoise(static_cast<float>(cell.x) * 0.03f, static_cast<float>(cell.z) * 0.03f);
      w->terrain_modifier = m::Lerp(w->terrain_modifier, k * (a + 0.1f * noise), ease);
    } else {
      w->terrain_modifier = m::Lerp(w->terrain_modifier, 0.0f, ease);
    }
  }
  engine::RigidBody* rb = vp->rb.get();
  if (!rb) return;
  // Mud or snow sets the drag at once, while leaving it eases back: a 0.02 s frame closes 2 % of
  // the gap to base_drag_. Clamp01 stops a frame longer than a second from overshooting.
  if (a > 0) rb->SetDrag(MudDrag(a, k, winter, base_drag_));
  else rb->SetDrag(m::Lerp(rb->drag(), base_drag_, m::Clamp01(dt)));
}

void VehicleController::ApplyDirt() {
  if (body_mats.empty()) return;
  dirt_level = m::Clamp01(dirt_level);
  // Out-of-range indices give null instead of a bad read; window_mat_index starts at -1, which
  // means no window material.
  const auto at = [this](int i) -> engine::Material* {
    return i >= 0 && i < static_cast<int>(body_mats.size()) ? body_mats[static_cast<std::size_t>(i)].get() : nullptr;
  };
  if (engine::Material* body = at(body_mat_index)) body->SetFloat(kDirtProperty, dirt_level);
  if (wheels_mat) wheels_mat->SetFloat(kDirtProperty, dirt_level);
  if (window_interior)
    if (engine::Material* window = at(window_mat_index)) window->SetFloat(kDirtProperty, dirt_level);
}

void VehicleController::ForceHighestDetail(bool force) {
  engine::LodObject* lod = LODG.get();
  // Hands back only what it took: the occlusion switch takes the object out of the manager too.
  if (!lod || (!force && !detail_forced_)) return;
  detail_forced_ = force;
  // Taken out of the manager before the level is set, so that the manager does not choose another
  // one afterwards.
  lod->SetExcludedFromManager(force);
  if (force) lod->SetCurrentLevel(0);
}

void VehicleController::SetLights(bool on) {
  lights_on_ = on;
  if (!body_mats.empty() && body_mat_index >= 0 && body_mat_index < static_cast<int>(body_mats.size()))
    if (engine::Material* body = body_mats[static_cast<std::size_t>(body_mat_index)].get())
      body->SetFloat(kLightsProperty, on ? kLightsOnValue : 0.0f);
  for (const auto& light : lights)
    if (engine::SceneObject* o = light.get()) o->SetActive(on);
  // Needs both the lights and a swung-out auger; as the rules call this every frame, the lamp
  // follows auger_out without further code.
  if (engine::SceneObject* o = auger_light.get()) o->SetActive(on && auger_out);
}

}  // namespace game
