/*
 * Runs a trailer's rules frame by frame, answers its three buttons and exchanges its state with
 * other devices. Update reads the fold state back from the moving parts, clears the button flags
 * and then runs the rules that may set them again, so a rule that shows a button has to come after
 * the clearing. The actions work on what the last Update found, such as the planter in reach. JSa
 * holds the commanded hinge spring, and a change to it reaches the joint only through ApplyHinge.
 */
#include "vehicles/trailer_controller.h"

#include <algorithm>
#include <cmath>

#include "fields/crop_type.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/net/network_view.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/field_work.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/load_area.h"
#include "vehicles/planter_controller.h"
#include "vehicles/trailer_hauling.h"
#include "vehicles/vehicle_hitches.h"

namespace game {

namespace {

using engine::Vector3;

// A planter of any other class counts as no drill and so gets the corn and soybeans choice.
bool IsDrill(const ImplementController& planter) {
  const auto* p = dynamic_cast<const PlanterController*>(&planter);
  return p && p->is_drill;
}

bool DrillSeed(CropType c) {
  return c == CropType::soybeans || c == CropType::wheat || c == CropType::barley || c == CropType::hay;
}
bool PlanterSeed(CropType c) { return c == CropType::corn || c == CropType::soybeans; }

// The seed button's next kind: a drill soybeans, wheat, hay, barley; a planter corn, soybeans.
CropType NextSeed(CropType c, bool drill) {
  if (drill) {
    switch (c) {
      case CropType::soybeans: return CropType::wheat;
      case CropType::wheat: return CropType::hay;
      case CropType::hay: return CropType::barley;
      case CropType::barley: return CropType::soybeans;
      // A kind outside the cycle, such as corn left from a planter, enters it at hay.
      default: return CropType::hay;
    }
  }
  return c == CropType::corn ? CropType::soybeans : c == CropType::soybeans ? CropType::corn : CropType::soybeans;
}

// Turns an angle of 0 to 360 into one of -180 to 180, so that 350 reads as -10 and can be compared
// with a limit by its size.
float Signed(float degrees) { return engine::math::DeltaAngle(0, degrees); }

}  // namespace

void TrailerController::Start() {
  ImplementController::Start();
  // The fold state restored from the save (or the template), applied before the first frame.
  if (engine::HingeJoint* hinge = HJa.get()) {
    // Taking the joint's own spring first keeps its other values, as later only the target in JSa
    // is changed.
    JSa = hinge->spring();
    if (extension_status) {
      JSa.target_position = HJa_maxangle;
      ApplyHinge();
    }
  }
  if (HydraulicController* hc = HydraulicA.get()) {
    const bool whole = !hc->transforms.empty() &&
                       std::all_of(hc->transforms.begin(), hc->transforms.end(), [](const auto& t) { return t; });
    // Logged for an empty list as well as for a missing entry; the fold state is forced either
    // way.
    if (!whole) engine::log::Warning("Hydr start error");
    if (extension_status)
      hc->ForceIn();
    else
      hc->ForceOut();
  }
  if (lowboy_outriggers.size() == 2) SetOutriggers(extension_status);
}

// Callers change JSa first and then call this, which copies the whole spring to the joint and
// switches the spring on, without which the target would have no effect.
void TrailerController::ApplyHinge() {
  if (engine::HingeJoint* hinge = HJa.get()) {
    hinge->SetUseSpring(true);
    hinge->SetSpring(JSa);
  }
}

void TrailerController::SetOutriggers(bool narrow) {
  if (lowboy_outriggers.size() != 2) return;
  const float x = narrow ? kOutriggerNarrow : kOutriggerWide;
  for (std::size_t i = 0; i < 2; ++i) {
    engine::Transform* t = lowboy_outriggers[i].get();
    if (!t) continue;
    const Vector3 p = t->local_position();
    // Only x changes, mirrored about the middle: narrow puts the pair at -0.923 and 0.923, wide at
    // -1.6 and 1.6. A missing outrigger is skipped and the other still moves.
    t->SetLocalPosition({i == 0 ? -x : x, p.y, p.z});
  }
}

// One folded part is enough. The hinge is judged by its commanded target and not by its present
// angle, so it reads as folded as soon as the fold is ordered: with HJa_maxangle at -90, a target
// of -90 is folded and 0 is not.
bool TrailerController::Folded() const {
  const HydraulicController* hc = HydraulicA.get();
  const engine::Transform* left = lowboy_outriggers.empty() ? nullptr : lowboy_outriggers.front().get();
  return (hc && hc->go_in) || (left && std::fabs(left->local_position().x) < kOutriggerFoldedWithin) ||
         (HJa && std::fabs(JSa.target_position - HJa_maxangle) < kHingeFoldedWithin);
}

void TrailerController::Update() {
  ImplementController::Update();
  const float dt = time().delta_time();
  ImplementHost* host = LC.get();

  // 1. A copy owned elsewhere follows the owner's hinge target.
  if (InMultiplayer() && PV && !PV->IsSceneView() && !PV->IsMine())
    if (engine::HingeJoint* hinge = HJa.get(); hinge && !(hinge->spring().target_position == JSa.target_position))
      ApplyHinge();

  // 2. The fold state.
  extension_status = Folded();

  // 3. Buttons. The hauling rules set show_attach_object after this.
  show_fold = show_activate = show_attach_object = false;
  // The mixer wagon's hydraulic follows its mixing in MixerRules, so a fold button would be
  // overruled on the next frame.
  show_fold = ((HydraulicA || HJa) && !is_mixer_wagon) || !lowboy_outriggers.empty();
  show_activate = (is_mixer_wagon || is_pulling_sled) && connected_vehicle;

  // 4. Dirt while the player drives its vehicle.
  const engine::SceneObject* driven = host && host->is_driving() ? host->driven_vehicle() : nullptr;
  // The host must be driving the very vehicle this trailer hangs on. At 10 m/s the dirt then grows
  // by 0.0033 * 2 = 0.0066 per second.
  if (driven && connected_vehicle && driven == &connected_vehicle->object())
    if (const auto* body = driven->GetComponent<engine::RigidBody>())
      dirt_level_ += dt * kDirtRate * std::fabs(body->velocity().Magnitude() / kDirtSpeed);

  SeedTenderSearch();
  MixerRules(dt);
  HeaderTrailerRules();
  hauling::FrameRules(*this);
}

void TrailerController::SeedTenderSearch() {
  // Cleared before the early returns, so that a planter offered in the last frame does not stay on
  // offer once a condition fails.
  show_planter_fill = false;
  nearby_planter.Reset();
  ImplementHost* host = LC.get();
  if (!host || !host->is_driving()) return;
  const HydraulicController* hc = HydraulicA.get();
  const bool conveyor_out = is_seedtender && hc && hc->go_out && !hc->go_in && !hc->progress.empty() &&
                            hc->progress.front() > kConveyorOut;
  if (!conveyor_out && !is_seedfert) return;
  const engine::SceneObject* driven = host->driven_vehicle();
  const bool pulled_here = driven && connected_vehicle && driven == &connected_vehicle->object();
  // A seed tender has to hang on the driven vehicle; a trailer with is_seedfert set is let through
  // without that.
  if (!pulled_here && !is_seedfert) return;
  const Vector3 at = transform().position();
  for (const engine::Ref<engine::SceneObject>& ref : host->implements()) {
    const engine::SceneObject* o = ref.get();
    ImplementController* planter = o ? o->GetComponent<ImplementController>() : nullptr;
    if (!planter || planter == this || planter->equipment_type != EquipmentType::planter) continue;
    // The first planter in the host's list that passes is taken, even if a later one stands
    // nearer.
    if (Vector3::Distance(planter->transform().position(), at) >= kPlanterReach) continue;
    // A seed tender's conveyor reaches any planter; a tank trailer fills only the one it works with.
    if (!conveyor_out && !planter->is_connected) continue;
    nearby_planter = planter;
    show_planter_fill = true;
    // The trailer takes over the planter's kind every frame, so the seed button steps on from what
    // the planter is set to.
    crop_type = planter->crop_type;
    return;
  }
}

void TrailerController::MixerRules(float dt) {
  if (!is_mixer_wagon) return;
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds are crossed.
  storage = std::clamp(storage, 0, std::max(0, max_storage));
  if (mixer_hay == 0 && mixer_straw == 0 && mixer_feed == 0 && mixer_silage == 0) storage = 0;
  HydraulicController* hc = HydraulicA.get();
  const bool mixing = connected_vehicle && is_active && mixer_auger;
  if (mixing) mixer_auger->Rotate(Vector3::Up(), kAugerSpeed * dt, engine::Space::Self);
  // Driven every frame from the mixing state: out while mixing, and back in as soon as the wagon
  // is switched off or unhitched.
  if (hc) field_work::Drive(*hc, !mixing);
}

void TrailerController::HeaderTrailerRules() {
  if (!is_header_trailer) return;
  if (!attached_header) {
    // A header carried until it was destroyed leaves its joint holding nothing.
    if (TrailerHeaderJoint) {
      TrailerHeaderJoint->SetEnabled(false);
      scene().Destroy(TrailerHeaderJoint.get());
      TrailerHeaderJoint.Reset();
    }
    const engine::Transform* seat = header_trailer_alignment.get();
    ImplementHost* host = LC.get();
    if (!seat || !host) return;
    for (const engine::Ref<engine::SceneObject>& ref : host->implements()) {
      const engine::SceneObject* o = ref.get();
      ImplementController* header = o ? o->GetComponent<ImplementController>() : nullptr;
      if (!header || header->equipment_type != EquipmentType::harvester || header->is_connected) continue;
      // Taken within 2 m but let go only beyond 10 m. The gap keeps a header that shifts on its
      // seat from being dropped and caught again: at 5 m a carried one stays, while a free one is
      // not picked up.
      if (Vector3::Distance(header->transform().position(), seat->position()) >= kHeaderSeatReach) continue;
      // One header per seat: a second one near it would only toggle the first off again.
      AttachDetachHeaderToTrailer(*header);
      return;
    }
    return;
  }
  const engine::Transform* seat = header_trailer_alignment.get();
  // A header that has been connected elsewhere is let go at once, so that this joint does not hold
  // it against its new machine.
  if (attached_header->is_connected || !seat ||
      Vector3::Distance(attached_header->transform().position(), seat->position()) > kHeaderLostReach)
    AttachDetachHeaderToTrailer(*attached_header);
}

void TrailerController::AttachDetachHeaderToTrailer(ImplementController& header) {
  // The joint alone decides which way the toggle goes. While one exists, `header` is ignored and
  // the carried header is released.
  if (!TrailerHeaderJoint) {
    const engine::Transform* seat = header_trailer_alignment.get();
    engine::RigidBody* body = header.attachment_rb.get();
    if (!seat || !body) return;
    // Moved before the joint is made, because a fixed joint keeps the two bodies in the pose they
    // have when it joins them.
    header.transform().SetPositionAndRotation(seat->position(), seat->rotation());
    auto* joint = object().AddComponent<engine::FixedJoint>();
    joint->SetConnectedBody(body);
    TrailerHeaderJoint = joint;
    attached_header = &header;
    return;
  }
  // Disabled first so that it lets go now, as the destroyed component may last until the end of
  // the frame.
  TrailerHeaderJoint->SetEnabled(false);
  scene().Destroy(TrailerHeaderJoint.get());
  TrailerHeaderJoint.Reset();
  attached_header.Reset();
}

void TrailerController::LateUpdate() {
  // An empty trailer forgets its load, except a silage wagon's or mixer's kind and the seed of a
  // seed tender or tank trailer.
  const auto crop = static_cast<CropType>(crop_type);
  if (storage <= 0 && !is_seedtender && !is_seedfert && crop != CropType::none && crop != CropType::silage &&
      crop != CropType::feed) {
    crop_type = static_cast<int>(CropType::none);
    moisture_level = 0;
  }
}

void TrailerController::FixedUpdate() { KeepUpright(); }

void TrailerController::KeepUpright() {
  if (!keep_upright || is_connected || connected_trailer) return;
  engine::RigidBody* body = attachment_rb.get();
  if (!body) return;
  const Vector3 e = body->rotation().EulerAngles();
  // Pitch and roll are dropped in one step and the heading is kept. A roll given as 300 is -60,
  // past the limit of 50, so the trailer is stood up; one given as 320 is -40 and left alone.
  if (std::fabs(Signed(e.x)) > kUprightLimit || std::fabs(Signed(e.z)) > kUprightLimit)
    body->MoveRotation(engine::Quaternion::Euler(0, e.y, 0));
}

void TrailerController::Action1() {
  if (HydraulicController* hc = HydraulicA.get()) field_work::Drive(*hc, !hc->go_in);
  if (engine::HingeJoint* hinge = HJa.get()) {
    // With a folded target of -90, a joint at -90 is sent to 0 and a joint at 0 is sent to -90.
    // The joint's own target is read here, not the one in JSa.
    JSa.target_position = hinge->spring().target_position <= kHingeOpenAbove ? 0.0f : HJa_maxangle;
    ApplyHinge();
  }
  if (lowboy_outriggers.size() == 2 && lowboy_outriggers.front()) {
    // Judged by the left outrigger, whose x is negative: -1.6 is below -1.55 and so wide, while
    // -0.923 or anything between the two counts as narrow and goes wide.
    const bool narrow_now = !(lowboy_outriggers.front()->local_position().x < kOutriggerWideBelow);
    SetOutriggers(!narrow_now);
  }
}

void TrailerController::Action2() {
  if ((!is_seedtender && !is_seedfert) || !show_planter_fill || !nearby_planter) return;
  const CropType next = NextSeed(static_cast<CropType>(crop_type), IsDrill(*nearby_planter));
  crop_type = static_cast<int>(next);
  // The planter has to be changed too, or SeedTenderSearch would copy its old kind back on the
  // next frame.
  nearby_planter->crop_type = crop_type;
}

void TrailerController::Action3() {
  if ((is_seedtender || is_seedfert) && show_planter_fill && nearby_planter &&
      nearby_planter->storage < nearby_planter->max_storage)
    FillPlanter(*nearby_planter);
  if (is_mixer_wagon) is_active = !is_active;
  // A 0 means tie only while nothing is held; with a load aboard the same press releases it.
  if (can_haul_bales) AttachDetachObjectsToTrailer(0, false);
}

void TrailerController::AttachDetachObjectsToTrailer(int detach, bool is_rpc) {
  hauling::AttachDetach(*this, detach, is_rpc);
}

void TrailerController::SyncAttachObjectsTrailer(const engine::CallInfo& info, int detach) {
  // Passing true marks a repeated press, which AttachDetach does not send on again; otherwise
  // devices would keep echoing it.
  if (load_area::AcceptPress(*this, info, hauling::kTrailerCall, detach)) AttachDetachObjectsToTrailer(detach, true);
}

void TrailerController::FillPlanter(ImplementController& planter) {
  const auto crop = static_cast<CropType>(crop_type);
  // The kind is settled before storage or money is looked at, so it changes even when no seed is
  // bought. Corn becomes wheat for a drill, and wheat becomes corn for a planter.
  if (IsDrill(planter)) {
    if (!DrillSeed(crop)) crop_type = static_cast<int>(CropType::wheat);
  } else if (!PlanterSeed(crop)) {
    crop_type = static_cast<int>(CropType::corn);
  }
  planter.crop_type = crop_type;
  const int missing = planter.max_storage - planter.storage;
  ImplementHost* host = LC.get();
  if (missing <= 0 || !host) return;
  const double cost = missing * kSeedPrice;

  if (InMultiplayer() && !IsMasterHere()) {
    // The master decides the charge; the seed goes in once it has taken it.
    engine::Ref<ImplementController> target(&planter);
    // The answer may come after the planter is gone, so the callback holds a Ref and looks it up
    // again. The max keeps a late answer from lowering the storage.
    host->BuyFromMaster(static_cast<float>(cost), [target](bool accepted) {
      ImplementController* p = target.get();
      if (accepted && p) p->storage = std::max(p->storage, p->max_storage);
    });
    return;
  }
  if (host->SubtractMoney(cost)) {
    planter.storage = planter.max_storage;
    return;
  }
  // Short of money: what it pays for. The tank never loses seed by a fill, and the seed goes in
  // only once it is paid.
  const int old = planter.storage;
  // Counts the level the money reaches, not the units bought. With 10 in hand and 50 units in the
  // tank, 10 / 0.333 + 50 gives 80, and the 30 new units cost 9.99.
  const double affordable = std::trunc(host->player_money() / kSeedPrice + old);
  // Clamped while still a double, because a very large balance would not fit an int.
  int n = static_cast<int>(std::clamp(affordable, 0.0, static_cast<double>(planter.max_storage)));
  n = std::max(n, old);
  // A charge of exactly the whole money is refused, so one unit fewer is tried then.
  for (int tries = 0; tries < 2 && n > old; ++tries, --n) {
    if (host->SubtractMoney((n - old) * kSeedPrice)) {
      planter.storage = n;
      return;
    }
  }
}

engine::NetArgs TrailerController::SyncArgs() const {
  const HydraulicController* hc = HydraulicA.get();
  const engine::Transform* left = lowboy_outriggers.empty() ? nullptr : lowboy_outriggers.front().get();
  // The hinge is left out of this flag, unlike in Folded, because its target angle travels as a
  // value of its own.
  const bool folded = (hc && hc->go_in) || (left && std::fabs(left->local_position().x) < kOutriggerFoldedWithin);
  // The order and types must match the parameters of SyncTrailerData. The crop is clamped before
  // the cast, which would otherwise wrap 256 round to 0.
  return {engine::ToNetValue(is_active),
          engine::ToNetValue(static_cast<std::uint8_t>(std::clamp(crop_type, 0, 255))),
          engine::ToNetValue(storage),
          engine::ToNetValue(moisture_level),
          engine::ToNetValue(dirt_level_),
          engine::ToNetValue(age),
          engine::ToNetValue(folded),
          engine::ToNetValue(JSa.target_position)};
}

void TrailerController::SyncTrailerData(const engine::CallInfo& info, bool active, std::uint8_t crop,
                                        int storage_value, float moisture, float dirt, float age_value,
                                        bool hydraulic, float spring_target) {
  if (!field_work::FromOwner(*this, info)) return;
  // A copy that is not connected here stays inactive, whatever the message says.
  is_active = active && is_connected;
  // A number above harvested_corn is ignored and the present crop stays.
  if (crop <= static_cast<std::uint8_t>(CropType::harvested_corn)) crop_type = crop;
  moisture_level = field_work::Received(moisture, 0, 100, moisture_level);
  dirt_level_ = field_work::Received(dirt, 0, 1, dirt_level_);
  age = field_work::Received(age_value, 0, 1e12f, age);
  // The master keeps its own load.
  if (!IsMasterHere()) storage = max_storage > 0 ? std::clamp(storage_value, 0, max_storage) : std::max(0, storage_value);
  if (HydraulicController* hc = HydraulicA.get()) field_work::Drive(*hc, hydraulic);
  // A NaN or infinite angle must not reach the joint's spring, so the old target is kept then.
  if (HJa && std::isfinite(spring_target)) {
    JSa.target_position = spring_target;
    ApplyHinge();
  }
  if (lowboy_outriggers.size() == 2) SetOutriggers(hydraulic);
}

const engine::CallTableBase& TrailerController::Calls() const {
  // Built on the first call and shared by all trailers. The names are what a message is matched
  // by, and hauling sends its presses under the same kTrailerCall.
  static const auto table =
      engine::CallTable<TrailerController>()
          .Add(std::string(kSyncCall), &TrailerController::SyncTrailerData)
          .Add(std::string(hauling::kTrailerCall), &TrailerController::SyncAttachObjectsTrailer);
  return table;
}

}  // namespace game
