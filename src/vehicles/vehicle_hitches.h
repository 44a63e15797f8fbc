#pragma once
// The hitching side of a vehicle, on its root object: its hitches and their types, the three
// implement slots (main hitch, forage header, loader tool), the joints that hold what hangs on
// them, and the search for a free implement at a hitch. ConnectImplement joins an implement with
// the joint its hitch type asks for and freezes both bodies for a moment; DisconnectImplement
// releases one. In multiplayer both are replayed on the other devices through the multiplayer
// controller's remote calls (the replay passes mp_sync true, so nothing is sent back).
#include <string_view>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/vector3.h"
#include "vehicles/implement_types.h"

namespace engine {
class ConfigurableJoint;
class FixedJoint;
class HingeJoint;
class Joint;
class NetworkView;
class RigidBody;
}  // namespace engine

namespace game {

class HydraulicController;
class ImplementController;
class ImplementHost;

// What the hitches read of the vehicle's controller (driving state, the hired worker). The
// vehicle controller implements it; without one the vehicle counts as parked and unhired.
class HitchedVehicleState {
 public:
  virtual bool is_driving() const = 0;    // driven by the player on this device
  virtual bool is_mp_driven() const = 0;  // driven by another player
  virtual bool has_hired_worker() const = 0;
  virtual bool is_towed() const = 0;
  virtual void DismissHiredWorker() = 0;

 protected:
  ~HitchedVehicleState() = default;
};

class VehicleHitches : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kHitches;
  // An implement's hitch point must lie closer than this to a vehicle hitch to be found.
  static constexpr float kFindDistance = 0.95f;
  // Both bodies stay kinematic this long after hitching.
  static constexpr float kFreezeSeconds = 0.25f;
  // The configurable joint's connected anchor drifts to where it should be at this speed.
  static constexpr float kAnchorDriftSpeed = 0.25f;  // m/s
  // The remote calls (on the multiplayer controller's view), and why the names are fixed.
  static constexpr std::string_view kConnectCall = "ConnectImplementMultiplayer";      // (vehicle, implement)
  static constexpr std::string_view kDisconnectCall = "DisconnectImplementMultiplayer";  // (vehicle, implement)
  // The Feeder's drag while it carries a heavy header on a light vehicle, and otherwise.
  static constexpr float kHeavyHeaderDrag = 90;
  static constexpr float kFeederDrag = 0.2f;

  // --- Scene values.
  std::vector<engine::Ref<engine::Transform>> hitches;
  std::vector<HitchType> hitch_types;  // one per hitch
  engine::Ref<engine::RigidBody> Feeder;  // carries a header, forage header or loader tool
  engine::Ref<engine::Transform> threept_top_base, threept_top_end;
  engine::Ref<HydraulicController> HydraulicA;  // the three-point lift
  engine::Ref<engine::Transform> articulated_front;
  bool feeder_hinge = false;        // a combine, swather or forage harvester: HJ is its feeder hinge
  bool is_forage_harvester = false;
  bool loader_attached = false;     // a front loader is fitted (the equipment options set it)
  float loader_scale = 1;
  engine::Ref<HitchedVehicleState> VC;
  engine::Ref<ImplementHost> LC;
  engine::Ref<engine::RigidBody> rb;  // the vehicle's body, found at start
  engine::Ref<engine::NetworkView> PV;

  // --- Runtime state.
  engine::Ref<ImplementController> connected_implement;     // main hitch
  engine::Ref<ImplementController> fh_connected_implement;  // forage header
  engine::Ref<ImplementController> loader_implement;        // the loader's tool
  engine::Ref<ImplementController> nearby_implement;
  engine::Ref<engine::ConfigurableJoint> CJ;
  engine::Ref<engine::HingeJoint> HJ, HJ2;
  engine::Ref<engine::FixedJoint> FJ, FJ2;
  engine::Vector3 connected_anchor_pos;
  // Tied onto a trailer as a load, and what the vehicle's triggers found.
  engine::Ref<engine::Joint> TrailerJoint;
  bool is_attached_trailer = false;
  engine::Ref<engine::SceneObject> attached_to_trailer;
  engine::Ref<engine::SceneObject> nearby_trailer;
  engine::Ref<engine::SceneObject> nearby_mud;

  // Sets nearby_implement: the first implement, by hitch then by list order, that hangs on
  // nothing, needs this hitch's type and has its hitch point closer than kFindDistance. Nothing
  // when every slot it could fill is taken.
  ImplementController* FindImplement();
  // Hitches `implement` (see the header comment); mp_sync: a replay of another device's hitch.
  // False (logged) when the vehicle has no hitches, the implement hangs on another vehicle or
  // the slot it needs is taken.
  bool ConnectImplement(ImplementController& implement, bool mp_sync);
  // Releases the loader tool, else the main implement, else the forage header. Returns what it
  // released (null when nothing hung on the vehicle).
  ImplementController* DisconnectImplement(bool mp_sync);
  // Releases `implement` when it hangs on one of this vehicle's slots (a replay names it).
  bool DisconnectImplement(ImplementController& implement, bool mp_sync);
  // Unties a vehicle strapped onto a trailer.
  void AttachDetachToTrailer();
  // Whether `implement` hangs on one of the slots.
  bool Holds(const ImplementController& implement) const;
  // The hitch a ConnectImplement of `type` uses: the last of that type, else 0; -1 without hitches.
  int HitchFor(HitchType type) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<ImplementController>* SlotFor(HitchType vehicle_hitch_type);
  engine::Routine DisableKinematic();
  void Join(ImplementController& implement, int hitch_index);
  void Release(ImplementController& implement, engine::Ref<ImplementController>& slot, bool mp_sync);
  void SendReplay(std::string_view call, const ImplementController& implement, bool to_master) const;
  void JointCare(float dt);
  bool InMultiplayer() const;
};

}  // namespace game
