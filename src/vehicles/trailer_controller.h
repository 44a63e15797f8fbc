#pragma once
// Every trailer: grain carts and wagons, silage wagons, the seed tender and the trailers with a
// seed-and-fertiliser tank, the feed mixer, the header trailer, bale, log and machine trailers
// (flatbeds and the lowboy), livestock trailers and the pulling sled. One component serves all of
// them; the kind switches of the template choose what applies.
//
// Its own rules: the fold of its hydraulic part (HydraulicA), of its hinge (HJa) or of a lowboy's
// outriggers, recorded in `extension_status` (true folded or narrow, for the road); the seed
// tender's fill of a nearby planter (paid before it is filled); the mixer's auger; the header
// trailer carrying a free combine header; the crop an empty trailer forgets; the keep-upright
// rule of a tipped, free trailer; and its state message.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"
#include "vehicles/implement_controller.h"

namespace engine {
class BoxCollider;
class FixedJoint;
class HingeJoint;
class Joint;
}  // namespace engine

namespace game {

class Animal;  // the livestock records (farm/); held here, read and written by the livestock menus
class HydraulicController;

class TrailerController : public ImplementController {
 public:
  // Outrigger x (element 0 on the left, negative), narrow for the road and wide for a load; an
  // outrigger at kOutriggerWideBelow or further out counts as wide.
  static constexpr float kOutriggerNarrow = 0.923f, kOutriggerWide = 1.6f;
  static constexpr float kOutriggerWideBelow = -1.55f;
  // An outrigger within this |x| reads as folded (narrow) for the state message and the fold state.
  static constexpr float kOutriggerFoldedWithin = 1;
  // The hinge reads as folded within this of HJa_maxangle; a target of kHingeOpenAbove or less
  // counts as folded for the fold button.
  static constexpr float kHingeFoldedWithin = 1;    // degrees
  static constexpr float kHingeOpenAbove = -1;      // degrees
  // A seed tender's conveyor counts as out past this progress; planters within kPlanterReach of
  // the trailer are offered the fill.
  static constexpr float kConveyorOut = 0.9f;
  static constexpr float kPlanterReach = 10;  // m
  // Seed bought for a planter, money per unit.
  static constexpr double kSeedPrice = 0.333;
  // Dirt per second while its vehicle is driven, per 5 m/s of the vehicle's speed.
  static constexpr float kDirtRate = 0.0033f;
  static constexpr float kDirtSpeed = 5;  // m/s
  // The mixer's auger turns this fast while mixing.
  static constexpr float kAugerSpeed = 360;  // degrees per second
  // A header within kHeaderSeatReach of the seat is carried; beyond kHeaderLostReach it is let go.
  static constexpr float kHeaderSeatReach = 2, kHeaderLostReach = 10;  // m
  // A free trailer tipped beyond this pitch or roll is stood up again.
  static constexpr float kUprightLimit = 50;  // degrees

  // --- Scene values and runtime state, in the order the trailer's data lists them.
  engine::Ref<HydraulicController> HydraulicA;  // conveyor, mixer discharge or auger (in = folded)
  engine::Ref<engine::HingeJoint> HJa;           // the hinged part
  float HJa_maxangle = 0;                        // the hinge's folded target, degrees (negative)
  engine::JointSpring JSa;                       // HJa's spring; its target is the commanded angle
  bool is_seedtender = false, is_mixer_wagon = false, is_header_trailer = false, is_pulling_sled = false,
       can_haul_bales = false, keep_upright = false;
  engine::Ref<engine::FixedJoint> TrailerHeaderJoint;  // holds a carried combine header
  engine::Ref<ImplementController> nearby_planter;     // the planter the seed tender may fill this frame
  engine::Ref<ImplementController> attached_header;    // the header a header trailer carries
  engine::Ref<engine::Transform> mixer_auger;
  engine::Ref<engine::Transform> header_trailer_alignment;  // where a carried header sits
  // The mixer's ingredients, shares 0 to 1 written by the loading triggers.
  float mixer_hay = 0, mixer_straw = 0, mixer_feed = 0, mixer_silage = 0;
  // The animals aboard a livestock trailer; null until the first is loaded (an empty list). The
  // livestock menus admit max_animals cattle or three times as many pigs, by the first aboard.
  std::shared_ptr<std::vector<Animal>> animals;
  // The pulling sled.
  engine::Ref<engine::Transform> sled_weight_box;
  engine::Ref<engine::Transform> sled_chain;
  float sled_max_drag = 0;
  float start_mass = 0, mass_to_add = 0;
  float wheelie_amount = 0;
  engine::Vector3 pull_start_pos;
  std::vector<engine::Ref<engine::Transform>> sled_weights;
  // A lowboy deck's two side outriggers, element 0 on the left.
  std::vector<engine::Ref<engine::Transform>> lowboy_outriggers;
  // Hauling: the deck's load area, what is tied down on it and the joints holding it.
  engine::Ref<engine::BoxCollider> trailer_object_bounds;
  std::vector<engine::Ref<engine::SceneObject>> attached_objects;
  std::vector<engine::Ref<engine::Joint>> attachment_FJs;

  TrailerController() { equipment_type = EquipmentType::trailer; }

  void Action1() override;  // fold or unfold
  void Action2() override;  // the seed tender's seed: the next kind the planter takes
  void Action3() override;  // fill the planter, start or stop the mixer

  // Narrow or wide outriggers (nothing without exactly two).
  void SetOutriggers(bool narrow);
  // Whether the trailer reads as folded (for the road) now: hydraulic going in, outriggers narrow
  // or hinge at its folded angle.
  bool Folded() const;
  // Carries `header` on the seat, or lets the carried one go (it toggles).
  void AttachDetachHeaderToTrailer(ImplementController& header);
  // A hauling trailer's button: ties down what stands on the deck, or lets the load go (see
  // vehicles/trailer_hauling.h); `is_rpc`: another device's press repeated here.
  void AttachDetachObjectsToTrailer(int detach, bool is_rpc);
  // The planter fill of the seed tender's button: the crop made one the planter takes, then the
  // seed paid and filled. In single player (and on the master) a short purse fills what it pays
  // for; a client's fill waits for the master's accepted charge.
  void FillPlanter(ImplementController& planter);

  const engine::CallTableBase& Calls() const override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 protected:
  engine::NetArgs SyncArgs() const override;

 private:
  void SyncAttachObjectsTrailer(const engine::CallInfo& info, int detach);
  void SyncTrailerData(const engine::CallInfo& info, bool active, std::uint8_t crop, int storage_value,
                       float moisture, float dirt, float age_value, bool hydraulic, float spring_target);
  void ApplyHinge();
  void SeedTenderSearch();
  void MixerRules(float dt);
  void HeaderTrailerRules();
  void KeepUpright();
};

}  // namespace game
