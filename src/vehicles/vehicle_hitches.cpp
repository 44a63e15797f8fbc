/*
 * Joins implements to a vehicle with physics joints and lets them go again. While someone drives,
 * Update looks for an implement near a free hitch; ConnectImplement checks it, freezes both
 * bodies, has Join pose them and build the joints, and a routine unfreezes them a moment later.
 * Release undoes this for whichever of the three slots holds the implement: the main one, the
 * loader's or the forage harvester's header. The slots share the joint members, so what may be
 * destroyed depends on what else can be hitched. In multiplayer the side that acts sends the call
 * on, and mp_sync marks a call that must not be sent again.
 */
#include "vehicles/vehicle_hitches.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/core/transform.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/hay_equipment_controller.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/bucket_controller.h"
#include "vehicles/loader_controller.h"
#include "vehicles/trailer_hauling.h"

namespace game {

namespace {

using engine::Vector3;

// The heavy-header rule: a header above this mass on a vehicle below the other drags its Feeder.
constexpr float kHeavyHeaderMass = 2100;  // kg
constexpr float kLightVehicleMass = 7500;  // kg
// Angular limit about Z of the drawbar joint, degrees.
constexpr float kDrawbarRollLimit = 10;

// Drops the height, so a shift made from it moves a body over the ground without lifting or
// sinking it.
Vector3 Horizontal(const Vector3& v) { return {v.x, 0, v.z}; }

// Drops a joint at once (its bodies are free from now) and removes its component.
template <class J>
void DestroyJoint(engine::Ref<J>& joint) {
  // A null joint is fine, which lets Release call this for joints the hitch at hand never made.
  if (J* j = joint.get()) {
    j->SetEnabled(false);
    j->scene().Destroy(j);
  }
  joint.Reset();
}

// The body on the implement's own object, which may be null and need not be attachment_rb, the
// body the joints hold.
engine::RigidBody* RootBody(const ImplementController& implement) {
  return implement.object().GetComponent<engine::RigidBody>();
}

// A loader grapple's jaws take their anchors again once the loader has scaled the tool.
void FixGrappleScale(ImplementController& implement) {
  auto* hay = dynamic_cast<HayEquipmentController*>(&implement);
  if (hay && hay->hay_equipment_type == HayEquipmentController::HayEquipmentType::loader_grapple)
    hay->FixGrappleScale();
}

}  // namespace

void VehicleHitches::Awake() {
  // Links already set are kept; the searches fill only the empty ones.
  if (!LC)
    if (ImplementHost* host = ImplementHost::Find(scene()))
      LC = engine::Ref<ImplementHost>(host, *dynamic_cast<engine::Component*>(host));
  if (!rb) rb = GetComponent<engine::RigidBody>();
  if (!PV) PV = GetComponent<engine::NetworkView>();
}

void VehicleHitches::Start() {}

// Without a host there is nobody to ask, and the vehicle acts as in single player.
bool VehicleHitches::InMultiplayer() const { return LC && LC->playing_multiplayer(); }

// Gives -1 only for a vehicle without hitches. The last match wins and no match falls back to 0:
// with tongue, threept_3, tongue, a tongue implement gets 2 and a header gets 0.
int VehicleHitches::HitchFor(HitchType type) const {
  if (hitches.empty()) return -1;
  int found = 0;
  for (std::size_t i = 0; i < hitches.size() && i < hitch_types.size(); ++i)
    if (hitch_types[i] == type) found = static_cast<int>(i);
  return found;
}

bool VehicleHitches::Holds(const ImplementController& implement) const {
  return connected_implement.get() == &implement || fh_connected_implement.get() == &implement ||
         loader_implement.get() == &implement;
}

// Loader tools and forage headers have slots of their own, so either can hang on the vehicle
// beside a main implement. The pointer is to the member itself, and ConnectImplement fills the
// slot through it.
engine::Ref<ImplementController>* VehicleHitches::SlotFor(HitchType type) {
  if (type == HitchType::tractor_loader) return &loader_implement;
  if (type == HitchType::forage_harvester) return &fh_connected_implement;
  return &connected_implement;
}

ImplementController* VehicleHitches::FindImplement() {
  // Cleared before any early return, so an implement found last frame is not offered once it is
  // out of reach.
  nearby_implement.Reset();
  if (hitches.empty() || !LC) return nullptr;
  const bool loader_free = loader_attached && !loader_implement;
  const bool header_free = is_forage_harvester && !fh_connected_implement;
  // A full main slot ends the search unless the loader or the header slot can still take
  // something.
  if (connected_implement && !loader_free && !header_free) return nullptr;
  for (std::size_t h = 0; h < hitches.size() && h < hitch_types.size(); ++h) {
    const engine::Transform* point = hitches[h].get();
    if (!point) continue;
    const HitchType type = hitch_types[h];
    if (type == HitchType::tractor_loader && !loader_free) continue;
    if (type == HitchType::forage_harvester && !header_free) continue;
    // Reached with a full main slot when one of the special slots is free; the ordinary hitches
    // are then passed over.
    if (type != HitchType::tractor_loader && type != HitchType::forage_harvester && connected_implement) continue;
    for (const engine::Ref<engine::SceneObject>& ref : LC->implements()) {
      const engine::SceneObject* o = ref.get();
      ImplementController* implement = o ? o->GetComponent<ImplementController>() : nullptr;
      // A second implement stays behind its front one, even while that one stands free.
      if (!implement || implement->connected_vehicle || implement->is_second_implement ||
          implement->hitch_type != type || !implement->hitch)
        continue;
      // Takes the first one within reach, in the order of the hitches and then of the implement
      // list, which need not be the closest.
      if (Vector3::Distance(implement->hitch->position(), point->position()) < kFindDistance) {
        nearby_implement = implement;
        return implement;
      }
    }
  }
  return nullptr;
}

// True when the implement hangs on this vehicle afterwards, including when it already did. Every
// refusal comes before the first change or network call, so a refused hitch leaves both sides as
// they were.
bool VehicleHitches::ConnectImplement(ImplementController& implement, bool mp_sync) {
  const int index = HitchFor(implement.hitch_type);
  if (index < 0) return false;  // a vehicle without hitches ignores it
  if (VehicleHitches* other = implement.connected_vehicle.get(); other && other != this) {
    engine::log::Warning("Hitch of {} to {} refused: it hangs on {}", implement.object().name(), object().name(),
                         other->object().name());
    return false;
  }
  if (Holds(implement)) return true;
  // Taken from the hitch rather than the implement: HitchFor may have fallen back to hitch 0, and
  // slot and joint must agree with the hitch really used.
  const HitchType type = hitch_types[static_cast<std::size_t>(index)];
  engine::Ref<ImplementController>* slot = SlotFor(type);
  if (*slot) {
    engine::log::Warning("Hitch of {} to {} refused: its {} slot holds {}", implement.object().name(),
                         object().name(), HitchTypeName(type), (*slot)->object().name());
    return false;
  }
  if (!implement.hitch || !implement.attachment_rb) {
    engine::log::Warning("Hitch of {} to {} refused: the implement has no hitch point or body",
                         implement.object().name(), object().name());
    return false;
  }
  if (InMultiplayer() && !mp_sync) {
    // The acting player takes over the implement's view before the others are told to repeat the
    // hitch.
    if (implement.PV) implement.PV->TransferToLocalPlayer();
    SendReplay(kConnectCall, implement, false);
    if (const engine::NetworkScene* net = engine::NetworkScene::Of(engine()))
      implement.RecordHitchRequest(net->client().LocalActor(), this);
  }
  // Both bodies are frozen while Join moves them and makes the joints, so that gravity and
  // contacts cannot pull them apart in between.
  if (rb) rb->SetKinematic(true);
  if (engine::RigidBody* body = RootBody(implement)) body->SetKinematic(true);
  Join(implement, index);
  *slot = &implement;
  nearby_implement.Reset();
  implement.connected_vehicle = this;
  implement.is_connected = true;
  if (auto* bucket = implement.GetComponent<BucketController>()) bucket->SetVehicleBody(rb.get());
  // The routine finds the implement through its slot, so the slot has to be filled by the time the
  // wait ends.
  StartRoutine(DisableKinematic());
  return true;
}

// Relies on ConnectImplement for a valid index, a hitch point and an attachment body. Each case
// poses the implement first and makes the joint after, because the anchors are worked out from
// where the parts stand at that moment.
void VehicleHitches::Join(ImplementController& implement, int hitch_index) {
  engine::Transform& vehicle = transform();
  engine::Transform& hitch = *hitches[static_cast<std::size_t>(hitch_index)];
  engine::Transform& tool = implement.transform();
  engine::RigidBody& attach = *implement.attachment_rb;
  const HitchType type = hitch_types[static_cast<std::size_t>(hitch_index)];

  // The vehicle's body travels (at the next physics step) to put its hitch over the implement's.
  auto vehicle_shift = [&] {
    if (rb) rb->MovePosition(rb->position() + Horizontal(implement.hitch->position() - hitch.position()));
  };
  // The implement jumps to put its hitch on the vehicle's. Where it does, the vehicle stays: both
  // moving would leave the two hitch points apart by the gap they closed.
  auto implement_snap = [&] { tool.SetPosition(tool.position() + (hitch.position() - implement.hitch->position())); };
  auto hinge = [&](engine::SceneObject& on, const Vector3& anchor, const Vector3& connected) {
    auto* j = on.AddComponent<engine::HingeJoint>();
    j->SetAnchor(anchor);
    // Switched off before the connected anchor is set, as the physics would otherwise work out an
    // anchor of its own.
    j->SetAutoConfigureConnectedAnchor(false);
    j->SetConnectedAnchor(connected);
    j->SetConnectedBody(&attach);
    return j;
  };
  auto fixed = [&](engine::SceneObject& on) {
    auto* j = on.AddComponent<engine::FixedJoint>();
    j->SetConnectedBody(&attach);
    return j;
  };
  // Joint anchors are given in each body's own space, so the implement's hitch is converted into
  // that of the attachment body.
  auto connected_hitch = [&] { return attach.transform().InverseTransformPoint(implement.hitch->position()); };
  // On a vehicle without a Feeder the fixed joint sits on the vehicle itself.
  engine::SceneObject& feeder_object = Feeder ? Feeder->object() : object();
  // The loader tools: the Feeder square to the vehicle, the tool at the hitch's yaw and roll, and
  // the Feeder pitched as the tool's hitch point is.
  auto loader_pose = [&](float feeder_extra_pitch) {
    // Squared before the hitch's angles are read, since a hitch that rides on the Feeder would
    // bring the old pitch along.
    if (Feeder) Feeder->transform().SetLocalRotation(engine::Quaternion::Identity());
    const Vector3 e = hitch.euler_angles();
    tool.SetRotation(engine::Quaternion::Euler(0, e.y, e.z));
    // Brings an angle from the range 0 to 360 into -180 to 180: a hitch point at 350 gives -10,
    // not a pitch of almost a full turn.
    const float p = engine::math::DeltaAngle(0, implement.hitch->local_euler_angles().x);
    if (Feeder) Feeder->transform().SetLocalEulerAngles({p + feeder_extra_pitch, 0, 0});
    if (LoaderController* loader = GetComponentInChildren<LoaderController>()) loader->bucket_angle = p;
    // Comes after the Feeder has been pitched, because that can move the hitch point the tool is
    // to meet.
    implement_snap();
    FJ = fixed(feeder_object);
  };

  switch (type) {
    // Here the vehicle moves and the implement stays. The move takes effect only at the next
    // physics step, but the anchors are in local space and so remain right.
    case HitchType::threept_2:
      vehicle_shift();
      HJ = hinge(object(), vehicle.InverseTransformPoint(hitch.position()), connected_hitch());
      break;
    // The lift goes out first, then the implement takes the vehicle's rotation and jumps to the
    // hitch. The lower hinge alone would let it swing; the second one, at the top link, holds its
    // pitch.
    case HitchType::threept_3: {
      if (HydraulicA) HydraulicA->ForceOut();
      tool.SetRotation(vehicle.rotation());
      implement_snap();
      HJ = hinge(object(), vehicle.InverseTransformPoint(hitch.position()), connected_hitch());
      engine::Transform* base = threept_top_base.get();
      engine::Transform* end = threept_top_end.get();
      // If either end of the link or the implement's top point is missing, the implement hangs on
      // the lower hinge only.
      if (base && end && implement.threept_top) {
        const Vector3 top = implement.threept_top->position();
        // Looks from the implement's top point back to the base, so the link's forward axis points
        // away from the implement.
        base->SetRotation(engine::Quaternion::LookRotation(base->position() - top, vehicle.up()));
        end->SetPosition(top);
        // The top-link base is part of the vehicle's body: its hinge sits on the vehicle.
        HJ2 = hinge(object(), vehicle.InverseTransformPoint(end->position()),
                    attach.transform().InverseTransformPoint(top));
      }
      break;
    }
    // Held rigidly by the Feeder, so it moves as the Feeder does. A 2500 kg header on a 7000 kg
    // vehicle also raises the Feeder's drag; on an 8000 kg vehicle it does not.
    case HitchType::header: {
      tool.SetRotation(hitch.rotation());
      implement_snap();
      FJ = fixed(feeder_object);
      if (Feeder && attach.mass() > kHeavyHeaderMass && rb && rb->mass() < kLightVehicleMass)
        Feeder->SetDrag(kHeavyHeaderDrag);
      break;
    }
    case HitchType::semi:
      if (implement.object().name().find("RGN") != std::string::npos) {
        // Only a trailer with this text in its name is turned and moved to the hitch, and only
        // level with the ground; other semi trailers are joined where they stand.
        tool.SetRotation(vehicle.rotation());
        tool.SetPosition(tool.position() + Horizontal(hitch.position() - implement.hitch->position()));
      }
      [[fallthrough]];
    case HitchType::tongue:
    case HitchType::gooseneck:
    case HitchType::sled_hitch: {
      // Acts as a ball joint: the hitch points stay together, pitch and yaw are free, and roll
      // stops at 10 degrees either way.
      auto* j = object().AddComponent<engine::ConfigurableJoint>();
      j->SetAnchor(vehicle.InverseTransformPoint(hitch.position()));
      j->SetAutoConfigureConnectedAnchor(false);
      // Kept as a member because JointCare later steers the joint's connected anchor back to this
      // value.
      connected_anchor_pos = connected_hitch();
      j->SetConnectedAnchor(connected_anchor_pos);
      j->SetConnectedBody(&attach);
      // Joined bodies ignore each other by default; with this on, a trailer swung round sharply
      // meets the vehicle instead of passing through it.
      j->SetEnableCollision(true);
      j->SetLinearMotion(engine::JointMotion::Locked, engine::JointMotion::Locked, engine::JointMotion::Locked);
      j->SetAngularMotion(engine::JointMotion::Free, engine::JointMotion::Free, engine::JointMotion::Limited);
      j->SetAngularZLimit(kDrawbarRollLimit);
      CJ = j;
      break;
    }
    case HitchType::skidsteer:
    case HitchType::wheel_loader:
      loader_pose(0);
      break;
    case HitchType::tractor_loader:
      // Scaled before the pose, since scaling shifts the tool's hitch point and the snap has to
      // use the final place. Release sets the scale back to one.
      tool.SetLocalScale(Vector3(loader_scale, loader_scale, loader_scale));
      // The Feeder gets 13 degrees more than the tool's own pitch: a hitch point at 350 gives
      // bucket_angle -10 and a Feeder pitch of 3.
      loader_pose(13);
      FixGrappleScale(implement);
      break;
    case HitchType::belly_hitch:
    case HitchType::snow_plow_large_hitch:
    case HitchType::snow_plow_small_hitch:
    case HitchType::snow_plow_truck_hitch: {
      tool.SetRotation(hitch.rotation());
      implement_snap();
      // A snow plow goes on the front half of an articulated vehicle, so it turns with the
      // steering; a belly hitch stays on the vehicle's own object.
      engine::SceneObject& on =
          type != HitchType::belly_hitch && articulated_front ? articulated_front->object() : object();
      // Uses FJ2, not FJ, so it is independent of the joint that loader tools and headers share.
      FJ2 = fixed(on);
      break;
    }
    case HitchType::forage_harvester:
      tool.SetRotation(hitch.rotation());
      implement_snap();
      FJ = fixed(feeder_object);
      break;
    case HitchType::harvester_hitch:
    case HitchType::trailer_RGN:
      break;  // held by nothing here
  }
}

engine::Routine VehicleHitches::DisableKinematic() {
  // The implement may be released during the wait. Its slot is then empty and skipped below, and
  // Release has already unfrozen it.
  co_await engine::Wait(kFreezeSeconds);
  if (rb) rb->SetKinematic(false);
  // Every slot's body is let go, whichever hitch started this routine: a second hitch within the
  // freeze starts a second routine, and no body is left kinematic.
  for (engine::Ref<ImplementController>* slot : {&connected_implement, &fh_connected_implement, &loader_implement}) {
    ImplementController* implement = slot->get();
    if (!implement) continue;
    if (engine::RigidBody* body = RootBody(*implement)) body->SetKinematic(false);
    // Loader tools are only unfrozen; the implements in the other two slots also have their
    // physics reset after the jump.
    if (slot != &loader_implement) implement->ResetVehiclePhysics();
  }
  if (threept_top_base && HydraulicA) {
    // Brings back in the lift that Join forced out for hitching.
    HydraulicA->go_in = true;
    HydraulicA->go_out = false;
  }
}

void VehicleHitches::SendReplay(std::string_view call, const ImplementController& implement, bool to_master) const {
  ImplementHost* host = LC.get();
  engine::NetworkView* mc = host ? host->multiplayer_view() : nullptr;
  const int vehicle_id = PV ? PV->view_id() : engine::kNoView;
  const int implement_id = implement.PV ? implement.PV->view_id() : engine::kNoView;
  // Done before the checks below, so the view goes to the master even when the call itself cannot
  // be sent.
  if (to_master && implement.PV) implement.PV->TransferToMaster();
  // A missing view or id only costs the message; the hitch or release on this side still goes
  // ahead.
  if (!mc || vehicle_id == engine::kNoView || implement_id == engine::kNoView) {
    engine::log::Warning("{} of {} not sent: no multiplayer view or no view ids", call, object().name());
    return;
  }
  mc->Call(call, engine::Target::Others, vehicle_id, implement_id);
}

// Tells the others first, then drops the joints, unfreezes the body and clears the links on both
// sides. The slot decides which joints go.
void VehicleHitches::Release(ImplementController& implement, engine::Ref<ImplementController>& slot, bool mp_sync) {
  if (InMultiplayer() && !mp_sync) {
    SendReplay(kDisconnectCall, implement, true);
    if (const engine::NetworkScene* net = engine::NetworkScene::Of(engine()))
      implement.ForgetHitchRequest(net->client().LocalActor());
  }
  // A loader tool hangs on FJ alone, so the joints of a main implement behind the vehicle are left
  // in place.
  if (&slot == &loader_implement) {
    DestroyJoint(FJ);
    implement.transform().SetLocalScale(Vector3::One());
    FixGrappleScale(implement);
  } else {
    // A worker cannot go on without the implement; putting down a loader tool does not dismiss
    // one.
    if (VC && VC->has_hired_worker()) VC->DismissHiredWorker();
    DestroyJoint(CJ);
    DestroyJoint(FJ2);
    // With feeder_hinge set, HJ carries the Feeder rather than an implement and has to outlive the
    // release.
    if (!feeder_hinge) {
      DestroyJoint(HJ);
      DestroyJoint(HJ2);
    }
    // FJ may belong to another slot's implement. A forage harvester that drops its main implement
    // keeps FJ for the header, and a vehicle with a loader keeps it for the loader tool, unless
    // its first hitch is itself of a loader type, where the main implement hangs on FJ.
    const bool skid_first = !hitch_types.empty() && (hitch_types.front() == HitchType::skidsteer ||
                                                     hitch_types.front() == HitchType::wheel_loader);
    const bool main = &slot == &connected_implement;
    if ((!main || !is_forage_harvester) && (!loader_attached || skid_first)) DestroyJoint(FJ);
  }
  // A body still frozen from the hitch is let go now.
  if (engine::RigidBody* body = RootBody(implement)) body->SetKinematic(false);
  slot.Reset();
  implement.connected_vehicle.Reset();
  implement.is_connected = false;
  if (auto* bucket = implement.GetComponent<BucketController>()) bucket->ForgetVehicleBody();
}

// Lets go of one implement per call and returns it, or null. The main implement goes before a
// forage header; a loader tool goes only when no main implement is hitched and none is waiting
// nearby.
ImplementController* VehicleHitches::DisconnectImplement(bool mp_sync) {
  if (hitches.empty()) return nullptr;
  ImplementController* released = nullptr;
  if (loader_attached && loader_implement && !connected_implement && !nearby_implement) {
    released = loader_implement.get();
    Release(*released, loader_implement, mp_sync);
  } else if (connected_implement) {
    released = connected_implement.get();
    Release(*released, connected_implement, mp_sync);
  } else if (fh_connected_implement) {
    released = fh_connected_implement.get();
    Release(*released, fh_connected_implement, mp_sync);
  }
  // Takes back the extra drag a heavy header may have set; it runs even when nothing was released.
  if (Feeder) Feeder->SetDrag(kFeederDrag);
  return released;
}

// Releases this very implement whatever else is hitched, without the order of preference the other
// overload follows; false when no slot holds it.
bool VehicleHitches::DisconnectImplement(ImplementController& implement, bool mp_sync) {
  for (engine::Ref<ImplementController>* slot : {&loader_implement, &connected_implement, &fh_connected_implement}) {
    if (slot->get() != &implement) continue;
    Release(implement, *slot, mp_sync);
    if (Feeder) Feeder->SetDrag(kFeederDrag);
    return true;
  }
  return false;
}

void VehicleHitches::AttachDetachToTrailer() {
  // Only unties: a vehicle that is not tied down returns here unchanged.
  if (!is_attached_trailer) return;
  // Tied down on a hauling trailer: it leaves that trailer's load and joint too.
  if (ImplementHost* host = LC.get()) hauling::Untie(*host, object());
  if (engine::Joint* j = TrailerJoint.get()) {
    j->SetEnabled(false);
    scene().Destroy(j);
  }
  TrailerJoint.Reset();
  // VehicleController copies this flag in its next Update, which then brings back the engine and
  // the usual wheel rules.
  is_attached_trailer = false;
  attached_to_trailer.Reset();
}

void VehicleHitches::Update() {
  // The hitch button's implement, while someone drives the vehicle.
  if (VC && (VC->is_driving() || VC->has_hired_worker()))
    FindImplement();
  // Runs without a driver too, since the joints of a parked vehicle need the same care.
  JointCare(time().delta_time());
}

void VehicleHitches::JointCare(float dt) {
  // The hinge of a two-point hitch follows the hitch as the lift moves it.
  if (engine::HingeJoint* hj = HJ.get(); hj && connected_implement && !feeder_hinge)
    for (std::size_t i = 0; i < hitches.size() && i < hitch_types.size(); ++i)
      if (hitch_types[i] == HitchType::threept_2 && hitches[i])
        hj->SetAnchor(transform().InverseTransformPoint(hitches[i]->position()));
  // A lowboy's gooseneck on a semi hitch: stiff in every direction while nothing rides behind the
  // deck hitch, free to pitch and swing once a deck is hitched there.
  if (engine::ConfigurableJoint* cj = CJ.get(); cj && !hitch_types.empty() && hitch_types.front() == HitchType::semi) {
    const ImplementController* front = connected_implement.get();
    if (front && front->wagon_hitch && front->wagon_hitch->object().name().find("lowboy") != std::string::npos) {
      const bool behind = static_cast<bool>(front->connected_trailer);
      // The joint's present state serves as the memory of the last switch, so the motions change
      // only when a deck is hitched or let go, not every frame.
      const bool x_free = cj->angular_motion(0) == engine::JointMotion::Free;
      if (!behind && x_free) {
        cj->SetAngularMotion(engine::JointMotion::Limited, engine::JointMotion::Limited, engine::JointMotion::Limited);
      } else if (behind && cj->angular_motion(0) == engine::JointMotion::Limited) {
        cj->SetAngularMotion(engine::JointMotion::Free, engine::JointMotion::Free, engine::JointMotion::Limited);
      }
      if ((!behind && x_free) || (behind && !x_free)) {
        // Zero limits make a limited axis fully stiff. After the switch to free, pitch and swing
        // ignore theirs and only the roll limit still holds.
        cj->SetAngularXLimits(0, 0);
        cj->SetAngularYLimit(0);
        cj->SetAngularZLimit(0);
      }
    }
  }
  // The drawbar's connected anchor drifts to where it should be.
  if (engine::ConfigurableJoint* cj = CJ.get()) {
    const Vector3 now = cj->connected_anchor();
    // The exact comparison works as a stop, because MoveTowards lands on its target once the rest
    // is shorter than one step. Moving in steps of kAnchorDriftSpeed * dt avoids a jolt through
    // the joint.
    if (!(now == connected_anchor_pos)) {
      cj->SetAutoConfigureConnectedAnchor(false);
      cj->SetConnectedAnchor(Vector3::MoveTowards(now, connected_anchor_pos, kAnchorDriftSpeed * dt));
    }
  }
}

}  // namespace game
