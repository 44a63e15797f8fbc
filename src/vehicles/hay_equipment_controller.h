#pragma once
// The hay tools: mowers (rigid, or the cutting bar a swather carries on its header hitch),
// tedders, rakes and the round and square balers. One component for all of them, its kind a
// template value. Unlike the other implements a hay tool works on every device where it is
// hitched and started, each against its own copy of the field.
//
// A baler counts what it picks up in `storage`; at `max_storage` a round baler forms a bale,
// opens its tailgate and rolls the bale out, a square baler pushes its growing bale along the
// chute; the finished bale is created through the network layer by the master (offline, single
// player is the master) and listed by the level.
//
// The bale spear locks every listed bale within its reach box to itself with a fixed joint (its
// button toggles: a press on a loaded spear releases) and repeats the press on the other devices,
// each of which runs its own reach test. The grapples close hinged jaws on a bale and hold it by
// the jaws' physics alone, driven by `JS`.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fields/crop_type.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"
#include "vehicles/harvest_rules.h"
#include "vehicles/implement_controller.h"

namespace engine {
class BoxCollider;
class Collider;
class FixedJoint;
class HingeJoint;
}  // namespace engine

namespace game {

class HydraulicController;

class HayEquipmentController : public ImplementController {
 public:
  enum class HayEquipmentType {
    mower = 0,
    tedder = 1,
    rake = 2,
    baler = 3,  // round
    spear = 4,
    loader_grapple = 5,
    pull_forage_harvester = 6,
    square_baler = 7,
    wheel_loader_grapple = 8,
    forage_harvester_header = 9,
  };
  static constexpr float kWorkTick = 0.05f;
  static constexpr float kDirtRate = 0.0033f;  // per second of work
  // A round bale is let go this far (m) from the baler's origin; the push fades to nothing there.
  static constexpr float kRoundBaleRelease = 3;
  // Degrees a second of the pick-up and rollers, and of the tedder rotors.
  static constexpr float kBalerSpin = 600;
  static constexpr float kTedderSpin = 720;
  // A hinged mower's bars: folded up for the road at this target, down at 0; a target of
  // kMowerFoldedFrom or more counts as folded.
  static constexpr float kMowerFoldedTarget = 87;
  static constexpr float kMowerFoldedFrom = 1;
  // A swinging arm whose target lies strictly within this of 0 is centred.
  static constexpr float kArmCentred = 2;
  // The spear's remote call: (int detach), 0 attach, 1 release.
  static constexpr std::string_view kSpearCall = "SyncAttachObjectsSpear";
  // Open jaw targets, degrees: a hay tool's own grapple, a loader's, a wheel loader's.
  static constexpr float kGrappleOpen = 55;
  static constexpr float kLoaderGrappleOpen = 70;
  static constexpr float kWheelLoaderGrappleOpen = -90;
  // In multiplayer the jaws run with this many times the template's spring and damper.
  static constexpr float kMultiplayerJawSpring = 5;
  static constexpr float kMultiplayerJawDamper = 2;

  // --- Scene values.
  HayEquipmentType hay_equipment_type = HayEquipmentType::mower;
  std::vector<engine::Ref<engine::Collider>> triggers;
  std::vector<engine::Ref<engine::Transform>> rake_output_locations;  // one per trigger
  std::vector<engine::Ref<engine::Transform>> hay_wheels;
  engine::Ref<HydraulicController> hcWings;
  engine::Ref<HydraulicController> baler_hatch;
  engine::Ref<HydraulicController> hcWheels;  // transport wheels
  std::vector<engine::Ref<engine::Transform>> rake_arms;  // a folding rake's two sliding arms
  engine::Ref<engine::HingeJoint> arm_HJ;                 // a pull-type tool's swinging arm
  engine::Ref<engine::HingeJoint> mowerHJa, mowerHJb;     // a mower's two bar fold hinges
  float arm_max_angle = 0;                                // degrees of the arm's swing
  engine::Ref<engine::SceneObject> round_bale_ref_hay, round_bale_ref_straw;
  engine::Vector3 sq_bale_exit_pos{0, 1.546f, -3.2f};
  engine::Ref<engine::HingeJoint> grapple_HJa, grapple_HJb;  // the jaws; b is optional
  engine::Ref<engine::BoxCollider> spear_bale_bounds;        // the spear's reach

  // --- Runtime state.
  bool folded = false, unfolded = true;
  bool raised = false, lowered = false;
  // The one spring of the tool's hinges (arm or bar folds), taken from the first at start-up;
  // its target is what the buttons set and the state message carries.
  engine::JointSpring JS;
  bool arm_moved_left = false;  // the arm swings to this side next
  engine::Ref<engine::SceneObject> round_bale_created;  // the bale leaving the machine (local)
  bool waitforbale = false;
  int bales_made = 0;  // networked bales this baler created
  // What the spear holds and the fixed joints (on the spear's object) that hold it.
  std::vector<engine::Ref<engine::SceneObject>> attached_objects;
  std::vector<engine::Ref<engine::FixedJoint>> attachment_FJs;

  bool is_baler() const {
    return hay_equipment_type == HayEquipmentType::baler || hay_equipment_type == HayEquipmentType::square_baler;
  }

  bool is_spear() const { return hay_equipment_type == HayEquipmentType::spear; }
  bool is_loader_grapple() const {
    return hay_equipment_type == HayEquipmentType::loader_grapple ||
           hay_equipment_type == HayEquipmentType::wheel_loader_grapple;
  }

  void Action1() override;  // fold the wings or the bars, swing the arm; a hay tool's own jaws
  void Action2() override;  // raise, while unfolded
  void Action3() override;  // start or stop, unfolded; the front spear's attach or release
  void Action4() override;  // a loader's grapple jaws; the rear (three-point) spear

  // Releases what the spear holds when `detach` is non-zero or it holds something, else takes
  // every listed bale within reach. `is_rpc`: a replay of another device's press, so nothing is
  // sent back, and an attach replay on a spear that already holds is dropped (both hold).
  void AttachDetachObjectsToSpear(int detach, bool is_rpc);
  // Whether a bale of the level's lists lies within the spear's reach.
  bool AnyBaleInReach() const;
  // Re-derives the jaw hinges' connected anchors from the jaws' present pose (after the loader
  // scaled the tool).
  void FixGrappleScale();
  // Sets the jaws' target (degrees) in JS and hands JS to both jaw hinges.
  void SetJawTarget(float degrees);
  // The work steps of each kind.
  void Mow();
  void Ted();
  void Rake();
  void Bale();

  // CallReceiver: its own "SyncImplementData" and "SyncAttachObjectsSpear".
  const engine::CallTableBase& Calls() const override;

  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  void WorkStep() override;
  // Every device where it is hitched and started.
  bool WorksHere() const override { return true; }
  // Active, crop as a byte, storage, dirt, age, fold, raise and the JS target as an int.
  engine::NetArgs SyncArgs() const override;

 private:
  void SyncHayData(const engine::CallInfo& info, bool active, std::uint8_t crop, int storage_value, float dirt,
                   float age_value, bool fold_value, bool raise_value, int spring_target);
  // On a device that does not own it, the received JS target moves its hinges.
  void FollowSpring();
  void ApplySpring(engine::HingeJoint* hinge) const;
  void SpearFlags();
  bool HoldsAnything() const;
  void SyncAttachObjectsSpear(const engine::CallInfo& info, int detach);
  bool MayMow() const;
  void RakeArms();
  void Raising();
  bool BalerMayPickUp() const;
  float VehicleFeederTarget(bool* has_feeder, bool* is_swather) const;
  void AddDirt();
  void Wings();
  void Animate(float dt);
  void RoundBaler(float dt);
  void SquareBaler();
  void CreateBale(const engine::Vector3& position, const engine::Quaternion& rotation);
  engine::SceneObject* CopyModel(engine::SceneObject& model);
  engine::SceneObject* BaleModel() const;
};

}  // namespace game
