#pragma once
// The base component of every implement and trailer, on its root object (tag "Implement"): its
// identity, hitch description, work and load state, wear, the action-button flags the interface
// reads, and the rules every implement shares each frame (crop damage under its wheels, mass by
// load, parking brake and jack, lights and dirt, the visible load, whether its wheels simulate,
// the state message). The vehicle side of hitching is VehicleHitches.
//
// A subclass overrides Start and Update running the base ones first, gives its work step a tick
// (RunWorkTick) and its state message a payload (SyncArgs / ApplySync).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/vector3.h"
#include "platform/net/call_table.h"
#include "platform/net/net_types.h"
#include "platform/net/net_value.h"
#include "vehicles/equipment_identity.h"
#include "vehicles/implement_types.h"

namespace engine {
class BoxCollider;
class ConfigurableJoint;
class Material;
class MeshRenderer;
class NetworkView;
class RigidBody;
}  // namespace engine

namespace game {

class EquipmentOptions;
class FieldController;
class ImplementHost;
class VehicleHitches;
class VehicleParent;

class ImplementController : public engine::Component, public engine::CallReceiver, public EquipmentIdentity {
 public:
  static constexpr int kExecutionOrder = order::kImplement;
  // The state message of every implement, through its own network view.
  static constexpr std::string_view kSyncCall = "SyncImplementData";
  // Seconds between state messages: parked, and while its vehicle is driven.
  static constexpr float kSyncPeriod = 10;
  static constexpr float kSyncPeriodDriven = 1;
  // Game seconds of wear per second of work.
  static constexpr float kAgeRate = 32;
  // The map square; an implement outside it is sent home.
  static constexpr float kMapSize = 1024;
  // Beyond this from the driven vehicle or the walking player a parked implement's wheels sleep.
  static constexpr float kWheelsAwakeDistance = 10;
  // A free implement's hitch must lie closer than this to the rear hitch to be found behind it.
  static constexpr float kSecondHitchDistance = 0.9f;
  // The joint to the second implement draws its connected anchor to the hitch point this fast.
  static constexpr float kAnchorDriftSpeed = 0.25f;  // m/s
  // The joint to the second implement lets it roll this far either way, degrees.
  static constexpr float kSecondRollLimit = 5;
  // The rear hitch's replays, on the multiplayer controller's view.
  static constexpr std::string_view kConnectSecondCall = "ConnectSecondImplementMultiplayer";  // (front, second)
  static constexpr std::string_view kDisconnectSecondCall = "DisconnectSecondImplementMultiplayer";  // (front)

  // --- Identity and links (found at creation unless a template set them).
  std::string UID;
  engine::Ref<ImplementHost> LC;
  engine::Ref<EquipmentOptions> EO;
  engine::Ref<VehicleParent> VP;  // wheeled physics body; absent for implements without one
  engine::Ref<engine::NetworkView> PV;
  engine::Ref<FieldController> FC;  // the tile under it while hitched

  // --- Scene values.
  EquipmentType equipment_type = EquipmentType::cultivator;
  HitchType hitch_type = HitchType::tongue;
  float working_width = 0;  // metres
  float work_tick = 0.1f;   // seconds between work steps
  engine::Ref<engine::Transform> hitch;        // its own hitch point
  engine::Ref<engine::Transform> threept_top;  // top-link point of a three-point implement
  engine::Ref<engine::Transform> wagon_hitch;  // its rear hitch; absent when it takes none
  engine::Ref<engine::RigidBody> attachment_rb;  // the body the hitch joints hold
  engine::Ref<engine::Transform> jack;
  float jack_up = 0, jack_down = 0;  // the jack's local heights
  float health = 1;
  int max_storage = 0;
  int max_animals = 0;
  float drag_active_increase = 0;
  float mass_storage_increase = 0;
  float camera_extension_distance = 0;
  engine::Ref<engine::Transform> grain_texture;  // the visible load
  engine::Vector3 grain_max_pos, grain_max_scale{1, 1, 1};
  bool no_crop_destruction = false;
  bool has_lights = false;
  // Renderers of the wheels and of the tracks (each under a parent object of its own, shown with
  // its option), and the instances of the materials coloured and dirtied at run time.
  engine::Ref<engine::MeshRenderer> body_smr, wheels_smr, wheels_smr_lod, tracks_smr, tracks_smr_lod;
  std::shared_ptr<engine::Material> body_mat, body_lod_mat, wheels_mat, wheels_lod_mat;
  engine::Ref<engine::SceneObject> trailer_seedfert;  // a trailer's seed-and-fertiliser tank

  // --- Runtime state.
  bool is_active = false;
  bool is_hireable = false;
  bool extension_status = false;
  int crop_type = 0;
  engine::Ref<VehicleHitches> connected_vehicle;
  bool is_connected = false;
  bool show_fold = false, show_raise = false, show_activate = false, show_planter_fill = false;
  bool show_planter_marker = false, show_loader_grapple = false, show_attach_object = false;
  bool show_attach_object_rear = false;
  bool fold = false, raise = false;
  float age = 0;
  int storage = 0;
  float moisture_level = 0;
  float dirt_level_ = 0;
  bool is_second_implement = false;
  bool is_seedfert = false;
  bool is_attached_trailer = false;
  engine::Ref<ImplementController> connected_trailer;  // the second implement behind it
  engine::Ref<ImplementController> nearby_trailer;     // the free one found at wagon_hitch this frame
  engine::Ref<engine::ConfigurableJoint> CJ;           // the joint to connected_trailer
  engine::Vector3 connected_anchor_pos;                // where CJ's connected anchor is drawn, second body's frame
  // Network views of the loads held on it (a spear's bale, a trailer's deck).
  std::vector<engine::Ref<engine::NetworkView>> attached_PVs;
  float sled_pull_distance = 0;  // metres pulled by a pulling sled
  int pull_weight_level = 1;     // a pulling sled's weight level, 1 to 5
  engine::Vector3 grain_min_pos, grain_min_scale{1, 1, 1};
  engine::Ref<engine::BoxCollider> jack_col;
  engine::Ref<engine::RigidBody> rb;
  float starting_mass = 0, starting_drag = 0;
  float mpSyncImplementDataTimer = 0;
  float equipment_timer = 0;
  int work_steps = 0;  // work steps run since start

  // --- Actions the interface's buttons call; empty here.
  virtual void Action1() {}  // fold
  virtual void Action2() {}  // raise or lower
  virtual void Action3() {}  // start or stop work
  virtual void Action4() {}
  virtual void IncreaseSledWeight() {}
  virtual void DecreaseSledWeight() {}

  // --- The second implement behind it, at wagon_hitch.
  // Whether `candidate` may hang behind this implement: an anhydrous trailer on a tongue behind a
  // fertiliser spreader; any tongue implement behind a trailer, or a lowboy deck (trailer_RGN)
  // behind a trailer hitched as a semi; a tongue wagon holding silage behind a harvester.
  bool TakesBehind(const ImplementController& candidate) const;
  // Sets nearby_trailer: the first free implement of the level's list that fits behind and has
  // its hitch closer than kSecondHitchDistance to wagon_hitch; null when none, when this one has
  // no rear hitch or already pulls one.
  ImplementController* FindSecondImplement();
  // Hitches nearby_trailer behind this implement (mp_sync: a replay of another device's hitch,
  // sent nowhere). A lowboy deck is hitched over five physics steps (ConnectLowboy). False when
  // there is nothing to hitch.
  bool ConnectTrailer(bool mp_sync);
  // The same for a given free implement (a replay names it).
  bool ConnectTrailer(ImplementController& second, bool mp_sync);
  // Releases connected_trailer; false when nothing hangs behind.
  bool DisconnectTrailer(bool mp_sync);

  // Wheels back on, body still, orientation node and wheels put where the implement stands.
  // Nothing without VP or while its vehicle has a hired worker.
  void ResetVehiclePhysics();
  // The body's mass for its load: starting_mass + mass_storage_increase × storage / (max_storage
  // + 0.0001).
  float MassForLoad() const;
  // The load's share of the capacity, 0 to 1; a capacity of 0 counts as full whenever loaded.
  float LoadFraction() const;

  // --- Multiplayer hitch arbitration. Each device keeps the last hitch each player asked for
  // (its own too); whenever the implement's owner has asked for another vehicle than the one it
  // hangs on, the owner's wish is applied (ownership of the implement's view settles the same on
  // every device, so two players hitching it at once leave it on one vehicle everywhere).
  void RecordHitchRequest(engine::ActorNumber actor, VehicleHitches* vehicle);
  void ForgetHitchRequest(engine::ActorNumber actor);

  // EquipmentIdentity
  std::string& uid() override { return UID; }
  float& dirt_level() override { return dirt_level_; }
  // CallReceiver: "SyncImplementData".
  const engine::CallTableBase& Calls() const override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  // Adds the frame time while hitched; when working and past the tick, runs WorkStep (on the
  // device that works this implement) and starts the timer again.
  void RunWorkTick(float dt);
  // One work step (the field work of the subclass); empty here.
  virtual void WorkStep() {}
  // True for a subclass that keeps its own work tick at the point of its per-frame work where its
  // rules put it (after its activity and position are settled); the base then leaves the timer.
  virtual bool OwnWorkTick() const { return false; }
  // The state message's arguments and their application on the receiving devices. The base
  // sends its storage, fold, raise and active state.
  virtual engine::NetArgs SyncArgs() const;
  virtual void ApplySync(const engine::NetArgs& args);
  // The device that runs the work: single player, the master or the owner of its view.
  virtual bool WorksHere() const;
  bool InMultiplayer() const;
  // This device is the master client of its room.
  bool IsMasterHere() const;

 private:
  void SyncImplementData(const engine::CallInfo& info, int storage_value, bool fold_value, bool raise_value,
                         bool active_value);
  void HitchedRules(float dt);
  void UnhitchedRules(float dt);
  void WorkingRules(float dt);
  void WheelPhysicsRules();
  void WakeWheels();
  void StateMessage(float dt);
  void HireTest();
  void SecondHitchRules(float dt);
  // The joint to `second` (locked: all six motions, for a lowboy deck) and the links both ways.
  void JoinSecond(ImplementController& second, bool locked);
  // Aligns, places and locks a lowboy deck behind the gooseneck over five physics steps; the
  // deck, kinematic from the start, is let go on every way out.
  engine::Routine ConnectLowboy(engine::Ref<ImplementController> deck, bool mp_sync);
  void SendSecondReplay(std::string_view call, const ImplementController* second) const;
  void SettleHitchRequests();
  bool DrivenHere() const;

  std::map<engine::ActorNumber, engine::Ref<VehicleHitches>> hitch_requests_;
};

}  // namespace game
