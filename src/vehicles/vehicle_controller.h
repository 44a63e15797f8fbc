#pragma once
// The game side of every drivable machine (tractor, truck, combine, swather, forage harvester),
// beside its physics body VehicleParent on the machine's root object: identity, load, fuel, dirt,
// age, lights by the clock, crop damage under the wheels, the way home from outside the map, the
// parked machines' wheel physics, the player's driving input and the mud and snow model.
//
// Each frame (Update, before the held inputs and the body; see order/execution_order.h):
//   1. the interface's button flags are cleared;
//   2. outside the map square the machine is sent to a free home lot space (every frame until it
//      is back);
//   3. in multiplayer a machine of the scene's own network view does nothing more;
//   4. seated: without a camera path (VehicleCab) the driver counts as seated;
//   5. the active rules (driven by the seated local player, a hired worker or held inputs) or the
//      parked rules;
//   6. the tow rope: whether one of the machine's tow points is an end of the level's rope;
//   7. a worker-driven combine swings its auger out once its tank is over 90 % full;
//   8. the door swings toward its pose;
//   9. the dirt goes to the materials;
//  10. the mud and snow model (WheelsTerrain), for parked machines too.
// After the frame (LateUpdate): an empty tank forgets its crop and moisture.
//
// A machine outside a level (no host on an object tagged "LevelController": a test ground, a
// dealership model) runs none of these rules; its physics alone drive it.
#include <string>
#include <vector>

#include "fields/crop_type.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_host.h"
#include "vehicles/vehicle_rules.h"

#include <memory>

namespace engine {
class HingeJoint;
class LodObject;
class MeshRenderer;
class NetworkView;
}  // namespace engine

namespace game {

class FieldController;
class GearboxTransmission;
class ImplementController;
class VehicleCab;
class VehicleParent;

class VehicleController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kVehicleController;
  enum class VehicleType { tractor = 0, truck = 1, combine = 2, swather = 3, forage_harvester = 4 };

  // --- Identity and links.
  VehicleType VT = VehicleType::tractor;
  std::string UID;            // 8 upper-case hex digits; made at start when empty
  std::string UID_IMPLEMENT;  // the implement hitched when saved; read back by the loader
  engine::Ref<engine::SceneObject> LC;  // the object tagged "LevelController"; null outside a level
  engine::Ref<engine::NetworkView> PV;
  engine::Ref<VehicleParent> VP;
  engine::Ref<GearboxTransmission> GT;
  engine::Ref<FieldController> FC;  // the tile under the machine, refreshed while driven
  engine::Ref<engine::LodObject> LODG;  // its level of detail; may be null
  engine::Ref<VehicleCab> cab;  // cameras, camera path and door; found at creation, may be null

  // --- Load and wear. Capacities and rates are the template's.
  CropType crop_type = CropType::none;
  int storage = 0;
  int max_storage = 0;
  float moisture_level = 0;  // percent
  float fuel_level = 0;
  float max_fuel_level = 0;
  float fuel_consumption_rate = 0;  // see FuelBurned
  float dirt_level = 0;             // 0..1
  float age = 0;                    // accumulated use; hours are age ÷ 3600
  float health = 1;
  float mud_capability = 0;  // exponent of the mud factor; lower copes better

  // --- Driving state.
  bool is_driving = false;  // the local player sits in it (set by whoever seats the player)
  bool seated = false;
  bool getting_out = false;
  bool hired_worker = false;
  bool is_mp_driven = false;
  bool is_towed = false;
  bool is_attached_trailer = false;  // tied down on a trailer (the hitches' flag, each frame)
  // Pedals and steering held from outside (the console's vehicle-hold): the machine runs its
  // active rules, but the virtual axes are not read.
  bool held_inputs = false;
  std::vector<engine::Ref<engine::SceneObject>> tow_points;
  // Where the player gets in and steps out; null on a machine nobody enters.
  engine::Ref<engine::Transform> door;
  // The follow camera's heights (x low, y high) and distances (x near, y far) behind the machine.
  engine::Vector2 minmax_cam_height{3, 6};
  engine::Vector2 minmax_cam_distance{8, 16};
  // Metres above a home lot space the machine is put down at (the equipment options will carry it).
  float vertical_offset = 1;

  // --- Hitching: the machine's hitches, implement slots, top link, feeder hinge (HJ) and
  // hydraulics (HydraulicA: a tractor's lift, a combine's unloading auger); null on a machine
  // without hitches.
  engine::Ref<VehicleHitches> hitching;
  bool auger_out = false;

  // --- Articulated steering.
  engine::Ref<engine::HingeJoint> articulated_front;
  engine::Ref<engine::HingeJoint> articulated_back;
  float max_articulation = 0;  // degrees
  float cur_articulation = 0;

  // --- Looks.
  engine::Ref<engine::MeshRenderer> body_mr;
  engine::Ref<engine::MeshRenderer> wheels_mr;
  std::vector<std::shared_ptr<engine::Material>> body_mats;  // of body_mr, taken at creation
  std::shared_ptr<engine::Material> wheels_mat;
  std::shared_ptr<engine::Material> window_interior;
  int body_mat_index = 0;
  int window_mat_index = -1;
  bool using_narrow_wheels = false;
  bool using_duals = false;
  bool using_tracks = false;
  std::vector<engine::Ref<engine::SceneObject>> lights;
  engine::Ref<engine::SceneObject> auger_light;
  engine::Ref<engine::Transform> grain_texture;  // the combine's visible grain heap
  engine::Vector3 grain_min_pos, grain_min_scale;  // taken at start
  engine::Vector3 grain_max_pos, grain_max_scale;  // the template's
  std::vector<engine::Ref<engine::Transform>> combine_spreaders;  // a forage harvester's three spout parts
  engine::Ref<engine::Transform> swather_bar;
  engine::Ref<engine::Transform> door_model;
  engine::Vector3 door_opened, door_closed;  // Euler degrees
  bool open_door = false;

  // --- Flags the interface reads; recomputed every frame.
  bool show_fold = false, show_raise = false, show_activate = false, show_trailer_attach = false,
       show_auger_fold = false, show_hire_worker = false;

  // Whether the work lights are on (the body's "_Lights" above 0).
  bool lights_on() const { return lights_on_; }
  // The level as the machine sees it; null outside a level. Handed in by the wiring, else taken
  // at start from a component of LC that implements it.
  VehicleHost* host() const { return host_.get(); }
  void SetHost(engine::Ref<VehicleHost> host) { host_ = std::move(host); }

  // --- Operations.
  // What the hitches read of the machine's driving state.
  engine::Ref<HitchedVehicleState> hitch_state() { return engine::Ref<HitchedVehicleState>(&hitch_state_, *this); }

  void OpenCloseDoor() { open_door = !open_door; }
  // After a move by hand: wheels on, the body still, its ground reference at the machine, every
  // wheel's contact forgotten. Nothing while a hired worker drives.
  void ResetVehiclePhysics();
  // Stops the hired worker (the only part of one there is yet: the flag).
  void DismissWorker() { hired_worker = false; }
  // The player's driving input: the virtual axes "Throttle", "Brake" and "Steering" onto the
  // body's pedals and steering; both pedals below 0.05 set the parking brake to 0.005.
  void CheckControllerInputs();
  // The mud and snow model over every wheel, then the body's drag.
  void WheelsTerrain();
  // Whether the active rules run this frame: seated local player, a hired worker, held inputs.
  bool IsActive() const { return (is_driving && seated) || hired_worker || held_inputs; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void TakeMaterials();
  void ActiveRules(float dt);
  void ParkedRules();
  void SetLights(bool on);
  // Holds the nearest level of detail (the driven and the towed machine), or hands the choice
  // back to the level-of-detail manager.
  void ForceHighestDetail(bool force);
  void ApplyDirt();
  void UpdateButtonFlags();
  void ParkedWheelPhysics();
  bool MayEnableWheels() const;
  FieldController* TileAt(const engine::Vector3& world) const;

  class HitchState final : public HitchedVehicleState {
   public:
    explicit HitchState(VehicleController& vc) : vc_(vc) {}
    bool is_driving() const override { return vc_.is_driving; }
    bool is_mp_driven() const override { return vc_.is_mp_driven; }
    bool has_hired_worker() const override { return vc_.hired_worker; }
    bool is_towed() const override { return vc_.is_towed; }
    void DismissHiredWorker() override { vc_.DismissWorker(); }

   private:
    VehicleController& vc_;
  };

  HitchState hitch_state_{*this};
  engine::Ref<VehicleHost> host_;
  float base_drag_ = 0;  // the body's drag as the template set it
  bool lights_on_ = false;
  bool detail_forced_ = false;  // this controller holds LODG at its nearest level
};

}  // namespace game
