#pragma once
// A loading volume: the scene component that moves goods between two owners while their trigger
// volumes overlap. Only a trigger flagged `unloads_grain` gives; once per physics step it offers
// the other volume's trigger one quantum through ReceiveGrain, which takes all of it or nothing.
// The owner is a machine (VC), an implement (IC) or a building (GP, DFC, HBC, FLC, BC, GE); bales,
// logs and the sale drop-offs carry flags of their own.
//
// Goods move only when the receiver took them: a refused offer leaves both sides as they were.
// Milk is its own kind of load (it travels as crop none): it leaves only a milk tank, and only a
// milk tank or the elevator's milk intake takes it. A bale or log is used up once: the first
// receiver that takes it marks it, and a marked one offers nothing more while its destruction
// goes through.
#include <string>
#include <string_view>
#include <vector>

#include "fields/crop_type.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class AugerLineup;
class BarnController;
class DairyFarmController;
class FeedLotController;
class GrainElevator;
class GrainPlatform;
class HogBarnController;
class ImplementController;
class LevelController;
class TrailerController;
class VehicleController;
struct LoadingOffer;

// The physics layer every loading volume moves itself to at creation.
inline constexpr char kLoadingTriggersLayer[] = "LoadingTriggers";

class GrainTriggers : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kLoadingTriggers;
  // Seconds the stream shows after a transfer, and the auger stays out after a contact.
  static constexpr float kStreamSeconds = 1;
  static constexpr float kAugerOutSeconds = 3;
  static constexpr float kAugerDegreesPerSecond = 480;
  // A feed wagon unloads only with its auger's end this near the bin.
  static constexpr float kFeedAugerReach = 1;

  // --- Owner links (scene values; LC is found by its tag at creation).
  engine::Ref<LevelController> LC;
  engine::Ref<VehicleController> VC;
  engine::Ref<ImplementController> IC;
  engine::Ref<GrainPlatform> GP;
  engine::Ref<DairyFarmController> DFC;
  engine::Ref<HogBarnController> HBC;
  engine::Ref<FeedLotController> FLC;
  engine::Ref<BarnController> BC;
  engine::Ref<GrainElevator> GE;
  // A mixer wagon's ration lives on its trailer (taken from IC at creation), and a feed wagon
  // aims its auger at a bin and unloads only once the auger's end reaches it.
  engine::Ref<TrailerController> TC;
  engine::Ref<AugerLineup> AL;

  // --- Flags (scene values).
  bool unloads_grain = false;
  bool is_combine_detect_trailer_trigger = false;
  bool requires_pto = false;
  bool is_mixer_wagon = false;
  bool is_silo = false;
  bool is_feedbin = false;
  bool is_feedmound = false;  // no rule reads it
  bool is_feedwagon = false;
  bool is_haybale = false, is_strawbale = false;
  bool is_milk = false;
  bool is_sawmill = false;
  bool is_log = false;  // the object is named "Small", "Medium" or "Large"
  bool is_hay_sale = false;
  int barn_number = 0;

  // --- Moving parts, optional.
  engine::Ref<engine::Transform> grain_door;
  float grain_door_open_angle = 90;  // degrees about the door's local z
  std::vector<engine::Ref<engine::Transform>> augers;
  engine::Ref<engine::Transform> bin_top;  // where a feed wagon's auger aims at this bin
  // The unloading stream, as a renderer would draw it: on, and its rate toward max_emission.
  bool stream_on = false;
  float emission = 0;
  float max_emission = 1;

  // --- Runtime state.
  float PS_timer = 0;
  float auger_out_timer = 0;
  bool used_up = false;  // a bale or log that a receiver took
  // The last transfer this trigger made: units, to whom, in which physics step.
  int last_given = 0;
  engine::Ref<GrainTriggers> last_receiver;
  long long last_give_step = -1;

  // The owner's crop: the vehicle's, else the implement's, else none.
  CropType GetCropType() const;
  // Asks the owner to take `amount` units; true when it took them all, false when it took none.
  // `special_instruction` is empty, "dairy", "feedlot" or a mixer wagon's ration text.
  bool ReceiveGrain(CropType crop_type, float moisture, int amount, std::string_view special_instruction = {});
  // One physics step's rule toward `receiver`, the first loading trigger on the other volume.
  void Give(GrainTriggers& receiver);
  // Whether this trigger gave in the current or the last physics step.
  bool GivingNow() const;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  bool Receive(const LoadingOffer& offer);
  bool ReceiveInImplement(ImplementController& ic, const LoadingOffer& offer);
  bool GiveFromVehicle(GrainTriggers& receiver);
  bool GiveFromImplement(GrainTriggers& receiver);
  bool GiveFromPlatform(GrainTriggers& receiver);
  bool GiveFromDairy(GrainTriggers& receiver);
  bool GiveFromFeedlot(GrainTriggers& receiver);
  void GiveFromMixer(ImplementController& ic, GrainTriggers& receiver);
  void GiveFromFeedWagon(ImplementController& ic, GrainTriggers& receiver);
  void GiveBale(GrainTriggers& receiver);
  void GiveLog(GrainTriggers& receiver);
  void SellFeed(GrainTriggers& receiver);
  bool Offer(GrainTriggers& receiver, const LoadingOffer& offer);
  // Takes a bale or log off the level's list it is on; false when it was on none.
  bool Unlist(std::vector<engine::Ref<engine::Transform>>& list);
  bool UnlistBale();
  void DestroyRoot();
  // A transfer that shows: the stream, the door and the augers run on for kStreamSeconds.
  void Shown();
  void StepEffects(float dt);
  LevelController* Level();
  // The mixer wagon's trailer, found from IC once it is linked.
  TrailerController* Mixer();
};

}  // namespace game
