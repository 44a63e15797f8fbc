/*
 * Moves goods between overlapping volumes in all-or-nothing quanta. Physics contacts reach Give,
 * which picks one case from the giver's links and flags; that case builds a LoadingOffer and
 * passes it through Offer to the other side's Receive, which routes it to its own owner. The giver
 * reduces its stock only after Offer returns true, so a refusal needs no undoing, except for feed
 * bought at the elevator, which is paid for first and refunded. Transfers also set timers that
 * StepEffects turns into stream, door and auger movement on each frame.
 */
#include "farm/grain_triggers.h"

#include <algorithm>
#include <cmath>

#include "farm/barn_controller.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/grain_elevator.h"
#include "farm/grain_platform.h"
#include "farm/hog_barn_controller.h"
#include "farm/livestock_level.h"
#include "farm/livestock_yard_controller.h"
#include "farm/loading_rules.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/net/network_scene.h"
#include "platform/physics/collider.h"
#include "vehicles/auger_lineup.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game {

// One quantum offered to a receiver. Milk travels as crop none and is told apart by its flag.
struct LoadingOffer {
  CropType crop = CropType::none;
  float moisture = 0;
  int amount = 0;
  // A view that owns nothing: the text behind it has to live until the offer has been answered.
  std::string_view instruction;
  bool milk = false;
};

namespace {

LoadingOffer Load(CropType crop, float moisture, int amount, std::string_view instruction = {}) {
  return {crop, moisture, amount, instruction, false};
}
LoadingOffer Milk(int amount) { return {CropType::none, 0, amount, {}, true}; }

constexpr float kDoorRate = 10;      // of the gap a second, toward open or shut
constexpr float kWagonDoorRate = 5;  // a feed wagon's door closing

// Log sizes by the name of the log's trigger object, and what the sawmill pays for each.
struct LogKind {
  std::string_view name;
  // Points to the level's list for this size, so one loop in GiveLog can serve all three.
  std::vector<engine::Ref<engine::Transform>> LevelController::*list;
  float price;
};
constexpr LogKind kLogKinds[] = {{"Small", &LevelController::SmallLogs, 500},
                                 {"Medium", &LevelController::MediumLogs, 750},
                                 {"Large", &LevelController::LargeLogs, 1000}};

// Has to name the same crops as GrainPlatform::Store, because GiveFromPlatform dereferences the
// store after this test.
bool IsGrain(CropType c) {
  return c == CropType::corn || c == CropType::wheat || c == CropType::soybeans || c == CropType::barley;
}

// Covers a share of the remaining gap, not a fixed angle: at rate 10 and a frame of 0.02 s the
// factor is 0.2, so a door 90 degrees away has 72 left. The movement slows as it nears the pose.
void TurnToward(engine::Transform* t, const engine::Quaternion& pose, float factor) {
  if (t) t->SetLocalRotation(engine::Quaternion::Slerp(t->local_rotation(), pose, factor));
}

// Whether an implement hangs, directly or behind another, on the machine the player drives.
bool OnDrivenVehicle(const ImplementController* ic, const LevelController* level) {
  const VehicleController* driven = level ? level->current_vehicle.get() : nullptr;
  const VehicleHitches* driven_hitches = driven ? driven->hitching.get() : nullptr;
  if (!ic || !driven_hitches) return false;
  if (ic->connected_vehicle.get() == driven_hitches) return true;
  // One step along connected_trailer is followed and no more, so an implement further down the
  // chain does not count.
  const ImplementController* behind = ic->connected_trailer.get();
  return behind && behind->connected_vehicle.get() == driven_hitches;
}

// Gives a copy of the ration. Changes to it reach the trailer only through StoreRation, which is
// what lets a refused load or offer leave the trailer untouched.
loading::MixerRation RationOf(const TrailerController& tc) {
  return {.hay = tc.mixer_hay, .straw = tc.mixer_straw, .feed = tc.mixer_feed, .silage = tc.mixer_silage};
}
void StoreRation(TrailerController& tc, const loading::MixerRation& r) {
  tc.mixer_hay = r.hay;
  tc.mixer_straw = r.straw;
  tc.mixer_feed = r.feed;
  tc.mixer_silage = r.silage;
}

}  // namespace

LevelController* GrainTriggers::Level() { return FindLevelController(*this, LC); }

// The search is tried again on each call while TC is empty, so an implement linked after Awake
// still yields its trailer.
TrailerController* GrainTriggers::Mixer() {
  if (is_mixer_wagon && !TC)
    if (ImplementController* ic = IC.get()) TC = ic->GetComponent<TrailerController>();
  return TC.get();
}

// Givers read none as "any crop fits", which is also the answer of a building with neither a
// vehicle nor an implement linked.
CropType GrainTriggers::GetCropType() const {
  if (const VehicleController* vc = VC.get()) return vc->crop_type;
  if (const ImplementController* ic = IC.get()) return static_cast<CropType>(ic->crop_type);
  return CropType::none;
}

bool GrainTriggers::ReceiveGrain(CropType crop_type, float moisture, int amount, std::string_view special_instruction) {
  return Receive(Load(crop_type, moisture, amount, special_instruction));
}

// The order of the cases is the routing rule: a volume with several links is served by the first
// one that matches. Each case returns the owner's answer, and whatever matches no case is refused
// at the end.
bool GrainTriggers::Receive(const LoadingOffer& o) {
  // The volume that swings a combine's auger out only notices trailers: nothing goes back in.
  if (o.amount <= 0 || !std::isfinite(o.moisture) || is_combine_detect_trailer_trigger) return false;
  // Milk goes only into a milk tanker or the elevator's milk intake, and they take nothing else.
  if (o.milk != is_milk) return false;
  // A milk volume with neither an implement nor the elevator behind it, such as one linked only to
  // the dairy, can give milk but not take it.
  if (o.milk && !(IC || GE)) return false;

  if (DairyFarmController* dairy = DFC.get()) {
    // A ready filler implement settles the matter alone: silage goes into the dairy's store and
    // anything else is refused.
    if (ImplementController* filler = IC.get(); filler && (!requires_pto || filler->is_connected))
      return o.crop == CropType::silage && dairy->AddSilage(o.amount);
    // The instruction decides where feed goes: without one it is added as plain feed, and with a
    // ration text it goes on the mound that bears this object's name.
    if (o.crop == CropType::feed)
      return o.instruction.empty() ? dairy->AddFeed(o.amount)
                                   : dairy->AddToFeedMound(object().name(), o.instruction, o.amount);
  }
  if (o.crop == CropType::feed) {
    if (HogBarnController* barns = HBC.get()) return barns->AddFeed(barn_number, o.amount);
    if (FeedLotController* feedlot = FLC.get())
      return o.instruction.empty() ? feedlot->AddFeed(o.amount)
                                   : feedlot->AddToFeedMound(object().name(), o.instruction, o.amount, barn_number);
  }
  // Hay is the one crop the pastures take here, so a straw bale is not accepted through this link.
  if (o.crop == CropType::hay)
    if (BarnController* pastures = BC.get()) return pastures->AddHay(barn_number, static_cast<float>(o.amount));
  if (GrainPlatform* platform = GP.get()) return platform->AddGrain(o.crop, o.moisture, o.amount);
  if (VehicleController* vc = VC.get()) {
    // Only what is already held is checked, because a quantum is never split. The last one may
    // therefore end above max_storage: at 995 of 1000, an offer of 20 leaves 1015.
    if (vc->storage >= vc->max_storage) return false;
    if (vc->crop_type == CropType::none) vc->crop_type = o.crop;
    else if (vc->crop_type != o.crop) return false;
    // Weighted with the old storage, so it has to run before the amount is added.
    vc->moisture_level = loading::WeightedMoisture(vc->storage, vc->moisture_level, o.amount, o.moisture);
    vc->storage += o.amount;
    return true;
  }
  if (ImplementController* ic = IC.get()) return ReceiveInImplement(*ic, o);
  if (GrainElevator* elevator = GE.get()) {
    if (o.milk) {
      elevator->SellMilk(o.amount);
      return true;
    }
    // The elevator takes only the grain it pays for.
    return elevator->SellGrain(o.crop, o.moisture, o.amount).has_value();
  }
  return false;
}

// Three kinds of implement are told apart by the trigger's flags: a mixer wagon tracks its ration
// by part, a milk tanker counts units only, and the rest hold a single crop with a moisture.
bool GrainTriggers::ReceiveInImplement(ImplementController& ic, const LoadingOffer& o) {
  if (ic.storage >= ic.max_storage) return false;
  if (is_mixer_wagon) {
    TrailerController* mixer = Mixer();
    if (!mixer) return false;
    loading::MixerRation ration = RationOf(*mixer);
    // MixerTake works on the local copy; the trailer's ration and the storage change together, and
    // only once the load is accepted.
    if (!loading::MixerTake(ration, o.crop, o.amount, ic.max_storage, o.instruction)) return false;
    StoreRation(*mixer, ration);
    ic.storage += o.amount;
    return true;
  }
  // Crop and moisture stay as they are. The tanker's crop remaining none is what lets it match in
  // the crop comparison before a milk transfer.
  if (is_milk) {
    ic.storage += o.amount;
    return true;
  }
  const CropType held = static_cast<CropType>(ic.crop_type);
  if (held == CropType::none) ic.crop_type = static_cast<int>(o.crop);
  else if (held != o.crop) return false;
  ic.moisture_level = loading::WeightedMoisture(ic.storage, ic.moisture_level, o.amount, o.moisture);
  ic.storage += o.amount;
  // Each quantum taken swings the door further open, while StepEffects keeps pulling it shut at
  // half this rate. When loading stops, the door closes by itself.
  if (is_feedwagon)
    TurnToward(grain_door.get(), engine::Quaternion::Euler(0, 0, grain_door_open_angle), time().delta_time() * kDoorRate);
  return true;
}

// Records a transfer only when it was taken, so last_given and GivingNow never reflect a refusal.
// The caller must take the goods off its own side when this returns true.
bool GrainTriggers::Offer(GrainTriggers& receiver, const LoadingOffer& offer) {
  if (!receiver.Receive(offer)) return false;
  last_given = offer.amount;
  last_receiver = receiver;
  last_give_step = time().fixed_step_count();
  return true;
}

void GrainTriggers::Shown() { PS_timer = kStreamSeconds; }

bool GrainTriggers::GivingNow() const {
  // A transfer in step 100 counts in steps 100 and 101 and no longer in 102. The -1 of a trigger
  // that has not given yet is ruled out first.
  return last_give_step >= 0 && time().fixed_step_count() - last_give_step <= 1;
}

// The step in which the overlap begins is treated like any later one, so goods can move at first
// contact.
void GrainTriggers::OnTriggerEnter(engine::Collider& other) { OnTriggerStay(other); }

void GrainTriggers::OnTriggerStay(engine::Collider& other) {
  if (GrainTriggers* receiver = other.object().GetComponent<GrainTriggers>()) Give(*receiver);
}

void GrainTriggers::Give(GrainTriggers& receiver) {
  // Runs before the check on unloads_grain, so a volume that only detects trailers still brings
  // the auger out.
  if (is_combine_detect_trailer_trigger) auger_out_timer = kAugerOutSeconds;
  // Two unloading volumes never trade, which keeps goods from being passed back and forth.
  if (!unloads_grain || receiver.unloads_grain || &receiver == this) return;
  // A loaded vehicle or implement goes first. Only when neither claims the contact do the
  // building, bale, log and elevator cases follow, and at most one of them runs.
  if (GiveFromVehicle(receiver) || GiveFromImplement(receiver)) return;
  if (GP) {
    GiveFromPlatform(receiver);
  } else if (DFC) {
    GiveFromDairy(receiver);
  } else if (FLC) {
    GiveFromFeedlot(receiver);
  } else if (is_haybale || is_strawbale) {
    GiveBale(receiver);
  } else if (is_log) {
    if (receiver.is_sawmill) GiveLog(receiver);
  } else if (GE) {
    if (receiver.is_feedwagon) SellFeed(receiver);
  }
}

// Whether the owner is a vehicle or implement with a load the receiver can hold; then the case is
// the vehicle's or the implement's, whether or not the receiver takes it.
bool GrainTriggers::GiveFromVehicle(GrainTriggers& receiver) {
  VehicleController* vc = VC.get();
  if (!vc || vc->storage < 1) return false;
  const CropType theirs = receiver.GetCropType();
  if (theirs != CropType::none && theirs != vc->crop_type) return false;
  // The last offer is whatever remains, so storage reaches exactly 0 and never goes below it.
  const int amount = std::min(vc->storage, loading::kGrainQuantum);
  if (Offer(receiver, Load(vc->crop_type, vc->moisture_level, amount))) {
    vc->storage -= amount;
    Shown();
  }
  // True even after a refusal: the contact belongs to the vehicle, and Give must not go on to a
  // building case.
  return true;
}

bool GrainTriggers::GiveFromImplement(GrainTriggers& receiver) {
  ImplementController* ic = IC.get();
  if (!ic || ic->storage < 1) return false;
  const CropType mine = static_cast<CropType>(ic->crop_type);
  const CropType theirs = receiver.GetCropType();
  if (theirs != CropType::none && theirs != mine) return false;
  if (is_mixer_wagon) {
    GiveFromMixer(*ic, receiver);
    return true;
  }
  if (is_feedwagon) {
    GiveFromFeedWagon(*ic, receiver);
    return true;
  }
  // Milk moves without a call to Shown, so no stream, door or auger runs for it.
  if (is_milk) {
    const int amount = std::min(ic->storage, loading::kMilkQuantum);
    if (Offer(receiver, Milk(amount))) {
      ic->storage -= amount;
    }
    return true;
  }
  const int amount = std::min(ic->storage, loading::kGrainQuantum);
  if (Offer(receiver, Load(mine, ic->moisture_level, amount))) {
    ic->storage -= amount;
    Shown();
  }
  return true;
}

// Needs the implement switched on. The ration text is built before draining, so the receiver
// learns the mix as it was when the quantum left. A quantum of 0 is refused by Receive and nothing
// is drained.
void GrainTriggers::GiveFromMixer(ImplementController& ic, GrainTriggers& receiver) {
  TrailerController* mixer = Mixer();
  if (!mixer || !ic.is_active) return;
  loading::MixerRation ration = RationOf(*mixer);
  const int amount = std::min(loading::MixerQuantum(ration), ic.storage);
  if (!Offer(receiver, Load(static_cast<CropType>(ic.crop_type), 0, amount, loading::RationText(ration)))) return;
  ic.storage -= amount;
  loading::DrainMixer(ration, ic.max_storage);
  StoreRation(*mixer, ration);
  Shown();
}

void GrainTriggers::GiveFromFeedWagon(ImplementController& ic, GrainTriggers& receiver) {
  AugerLineup* auger = AL.get();
  // A feed wagon unloads into feed bins only; with any other receiver the contact is still
  // claimed, but nothing moves.
  if (!receiver.is_feedbin || !auger) return;
  // The auger aims at this bin from now on; the load waits until its end has reached it.
  engine::Transform* target = receiver.bin_top ? receiver.bin_top.get() : &receiver.transform();
  if (auger->bin_top.get() != target) auger->bin_top = *target;
  // Nothing is lost by waiting, as the contact brings this check back in a later step.
  if (!auger->CanUnload()) return;
  const int amount = std::min(ic.storage, loading::kGrainQuantum);
  if (!Offer(receiver, Load(static_cast<CropType>(ic.crop_type), ic.moisture_level, amount))) return;
  ic.storage -= amount;
  Shown();
}

bool GrainTriggers::GiveFromPlatform(GrainTriggers& receiver) {
  GrainPlatform& platform = *GP;
  const CropType theirs = receiver.GetCropType();
  if (theirs == CropType::none) {
    // A trailer without a crop gets no grain from here; it only raises the buttons. Once a fill
    // has given it a crop, later contacts reach the transfer below.
    if (OnDrivenVehicle(receiver.IC.get(), Level())) platform.UpdateButtons(receiver);
    return false;
  }
  if (IsGrain(theirs)) {
    // A reference, so the subtraction after the offer changes the platform's own store.
    std::int32_t& store = *platform.Store(theirs);
    if (store < 1) return false;
    const int amount = std::min(store, loading::kGrainQuantum);
    if (!Offer(receiver, Load(theirs, *platform.Moisture(theirs), amount))) return false;
    store -= amount;
    Shown();
    return true;
  }
  if (theirs != CropType::feed) return false;
  // Feed has no store of its own and is made from corn and soybeans. The amounts used are worked
  // out first and taken off only when the receiver accepted the feed.
  const loading::PlatformFeed feed = loading::PlatformFeedFrom(platform.storage_corn, platform.storage_soybeans);
  if (feed.offer < 1 || !Offer(receiver, Load(CropType::feed, 0, feed.offer))) return false;
  platform.storage_corn -= feed.corn_used;
  platform.storage_soybeans -= feed.soybeans_used;
  Shown();
  return true;
}

bool GrainTriggers::GiveFromDairy(GrainTriggers& receiver) {
  DairyFarmController& dairy = *DFC;
  if (is_silo || is_feedbin) {
    // The silo flag wins if both are set. The reference ties the later subtraction to the same
    // store the amount was read from.
    std::int32_t& store = is_silo ? dairy.storage_silage : dairy.storage_feedbins;
    if (!receiver.is_mixer_wagon || store < 1) return false;
    const int amount = std::min(store, loading::kGrainQuantum);
    const CropType crop = is_silo ? CropType::silage : CropType::feed;
    if (!Offer(receiver, Load(crop, 0, amount, "dairy"))) return false;
    store -= amount;
    Shown();
    return true;
  }
  if (!is_milk || !receiver.is_milk) return false;
  // Whole units leave the tank; the fraction stays for the next load.
  const int amount = static_cast<int>(std::min(std::floor(dairy.milk_storage), double{loading::kMilkQuantum}));
  // A tank holding 12.7 offers at most 12 and keeps the 0.7. Below one whole unit the amount is 0,
  // which Receive refuses.
  if (!Offer(receiver, Milk(amount))) return false;
  dairy.milk_storage -= amount;
  return true;
}

bool GrainTriggers::GiveFromFeedlot(GrainTriggers& receiver) {
  FeedLotController& feedlot = *FLC;
  // The feedlot's volume gives only from its feed bins and only to a mixer wagon; its text tells
  // the mixer where the feed came from.
  if (!is_feedbin || feedlot.storage_feedbins < 1 || !receiver.is_mixer_wagon) return false;
  const int amount = std::min(feedlot.storage_feedbins, loading::kGrainQuantum);
  if (!Offer(receiver, Load(CropType::feed, 0, amount, "feedlot"))) return false;
  feedlot.storage_feedbins -= amount;
  Shown();
  return true;
}

// The lists hold the bale's or log's root, while this trigger may sit on a child, so the root's
// transform is compared.
bool GrainTriggers::Unlist(std::vector<engine::Ref<engine::Transform>>& list) {
  const engine::Transform* root = &object().root().transform();
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& t) { return t.get() == root; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool GrainTriggers::UnlistBale() {
  LevelController* level = Level();
  if (!level) return false;
  // The second list is searched only when the first did not hold the bale, so at most one entry is
  // removed.
  return is_haybale ? Unlist(level->RoundBalesHay) || Unlist(level->SquareBalesHay)
                    : Unlist(level->RoundBalesStraw) || Unlist(level->SquareBalesStraw);
}

void GrainTriggers::DestroyRoot() {
  engine::SceneObject* root = &object().root();
  if (engine::NetworkScene* net = engine::NetworkScene::Of(engine())) {
    // Only the bale's owner and the master may destroy it; elsewhere it stays, used up, until
    // the owner's destruction arrives.
    net->Destroy(root);
    return;
  }
  scene().Destroy(root);
}

void GrainTriggers::GiveBale(GrainTriggers& receiver) {
  // Destruction may take a while to go through, and the volume can keep touching receivers until
  // then. The mark stops a second feeding or payment.
  if (used_up) return;
  const CropType crop = is_haybale ? CropType::hay : CropType::straw_mound;
  const bool fed = (receiver.is_mixer_wagon || receiver.BC) &&
                   Offer(receiver, Load(crop, 0, loading::kBaleUnits));
  if (fed) {
    // A refused bale does not get here: it stays unmarked and listed, and can be offered again.
    used_up = true;
    UnlistBale();
    DestroyRoot();
    return;
  }
  if (!receiver.is_hay_sale) return;
  // Marked and taken off its list before it is paid: a bale pays once, and only a listed one.
  used_up = true;
  const bool listed = UnlistBale();
  LevelController* level = Level();
  const LivestockYardController* yard = level ? level->LYC.get() : nullptr;
  if (listed && yard) {
    const float price = yard->bale_multiplier[0] * yard->bale_price;
    // With a multiplier of 1.2 and a bale price of 100, hay brings 120 and straw 60.
    level->AddMoney(is_haybale ? price : price / 2);
  } else if (!listed) {
    engine::log::Warning("A bale that is on no bale list was dropped at the hay sale: destroyed unpaid");
  }
  DestroyRoot();
}

void GrainTriggers::GiveLog(GrainTriggers&) {
  if (used_up) return;
  used_up = true;
  LevelController* level = Level();
  // The object's name selects the size, and the log must also be on that size's list to be paid: a
  // listed "Medium" brings 750. In every other case the log is destroyed without payment.
  for (const LogKind& kind : kLogKinds)
    if (object().name() == kind.name && level && Unlist(level->*kind.list)) level->AddMoney(kind.price);
  DestroyRoot();
}

void GrainTriggers::SellFeed(GrainTriggers& receiver) {
  GrainElevator& elevator = *GE;
  // The purchase comes before the offer because feed already taken by the wagon could not be
  // called back here, whereas money can be returned.
  const float cost = elevator.PurchaseFeed(loading::kFeedPurchase);
  if (!(cost > 0)) return;
  if (Offer(receiver, Load(CropType::feed, 0, loading::kFeedPurchase))) {
    Shown();
  } else if (LevelController* level = Level()) {
    level->AddMoney(cost);  // the wagon had no room: the feed is not bought
  }
}

void GrainTriggers::StepEffects(float dt) {
  if (unloads_grain) {
    PS_timer -= dt;
    // Each transfer sets the timer back to kStreamSeconds, so a steady flow keeps this branch
    // running and the effects stop about a second after the last quantum.
    if (PS_timer > 0) {
      stream_on = true;
      // The share grows as the timer runs down: 0.02 s after a transfer it is 0.02, and with 0.25
      // s left it is 0.75 of the gap to max_emission.
      emission += (max_emission - emission) * std::clamp(1 - PS_timer, 0.0f, 1.0f);
      TurnToward(grain_door.get(), engine::Quaternion::Euler(0, 0, grain_door_open_angle), dt * kDoorRate);
      for (const engine::Ref<engine::Transform>& auger : augers)
        if (engine::Transform* t = auger.get()) t->Rotate(engine::Vector3::Right(), kAugerDegreesPerSecond * dt);
    } else {
      stream_on = false;
      emission = 0;
      TurnToward(grain_door.get(), engine::Quaternion(), dt * kDoorRate);
    }
  }
  if (is_combine_detect_trailer_trigger)
    if (VehicleController* vc = VC.get()) {
      auger_out_timer -= dt;
      // Written on every frame, so the auger follows this timer: it stays out while a trailer is
      // in contact and for kAugerOutSeconds after.
      vc->auger_out = auger_out_timer > 0;
    }
  if (is_feedwagon && grain_door) TurnToward(grain_door.get(), engine::Quaternion(), dt * kWagonDoorRate);
}

void GrainTriggers::Awake() {
  Level();
  Mixer();
  const int layer = engine().layers().NameToLayer(kLoadingTriggersLayer);
  // A negative number means the layer is not known by that name, and the object then keeps the
  // layer it has.
  if (layer >= 0) object().SetLayer(layer);
}

void GrainTriggers::Update() { StepEffects(time().delta_time()); }

}  // namespace game
