/*
 * Runs the hay tools: mowers, tedders, rakes, balers, grapples and bale spears. The action buttons
 * only set wishes such as fold, raise, is_active and the spring target in JS; Update moves the
 * parts towards them each frame and works out which buttons to show. WorkStep applies the tool to
 * the field tile, and what a baler picks up there collects in storage until the frame step turns
 * it into a bale. The arm, the mower bars and the jaws share the one JS, so its target means
 * whatever hinge the tool has. The owner's state goes out through SyncArgs and comes in on the
 * copies through SyncHayData, where FollowSpring applies the target to the hinges.
 */
#include "vehicles/hay_equipment_controller.h"

#include <algorithm>
#include <cmath>

#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/net/network_client.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/bale_host.h"
#include "vehicles/feeder_hinge.h"
#include "vehicles/field_work.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/load_area.h"
#include "vehicles/load_host.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"

namespace game {

namespace {

using T = HayEquipmentController::HayEquipmentType;

// Turns the part about its own axes by the given degrees, on top of its present rotation. Empty
// list entries are passed over.
void Spin(engine::Transform* t, const engine::Vector3& euler) {
  if (t) t->SetLocalRotation(t->local_rotation() * engine::Quaternion::Euler(euler));
}

// The rake arms' local depth, and how far out each side they stand at work.
constexpr float kRakeArmZ = -1.15259f;
constexpr float kRakeArmReach = 1.5f;
// A received hinge target beyond a full turn is no angle a tool's hinge can take.
constexpr int kMaxSpringTarget = 360;

// Without a network scene no device counts as master.
bool IsMaster(const engine::Component& c) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(c.engine());
  return net && net->client().IsMasterClient();
}

}  // namespace

BaleHost* BaleHost::Find(engine::Scene& scene) {
  engine::SceneObject* level = scene.FindWithTag("LevelController");
  return level ? level->GetComponent<BaleHost>() : nullptr;
}

// The host is found by a cast over the level object's components, so any component class that also
// derives from LoadHost will do; the first one wins.
LoadHost* LoadHost::Find(engine::Scene& scene) {
  engine::SceneObject* level = scene.FindWithTag("LevelController");
  if (!level) return nullptr;
  for (engine::Component* c : level->components())
    if (auto* host = dynamic_cast<LoadHost*>(c)) return host;
  return nullptr;
}

void HayEquipmentController::Awake() {
  ImplementController::Awake();
  work_tick = kWorkTick;
}

void HayEquipmentController::Start() {
  ImplementController::Start();
  // The tool's one spring setting comes from the first of its hinges.
  for (const engine::HingeJoint* hinge : {arm_HJ.get(), grapple_HJa.get(), mowerHJa.get()})
    if (hinge) {
      JS = hinge->spring();
      break;
    }
  // Jaws in a room hold harder, on every device (the jaws of a copy follow its owner's target).
  if (!arm_HJ && grapple_HJa && InMultiplayer()) {
    // JS can be scaled here because, without an arm, it was read from this first jaw.
    JS.spring *= kMultiplayerJawSpring;
    JS.damper *= kMultiplayerJawDamper;
  }
  // The second jaw takes over the first one's whole setting, target included, so the two start out
  // alike.
  ApplySpring(grapple_HJa.get());
  ApplySpring(grapple_HJb.get());
}

// The spring is written only when it differs, which lets FollowSpring call this on every frame.
void HayEquipmentController::ApplySpring(engine::HingeJoint* hinge) const {
  if (hinge && !(hinge->spring() == JS)) hinge->SetSpring(JS);
}

// --- Buttons -----------------------------------------------------------------------------------

void HayEquipmentController::Action1() {
  // This only states the wish; Wings drives the cylinders and reports when the tool is really
  // folded or unfolded.
  if (hcWings) fold = !fold;
  if (arm_HJ) {
    // A reference into JS, so the assignments below change the shared setting. With a maximum of
    // 40 and arm_moved_left false, presses in turn give 40, 0, -40 and 0.
    float& target = JS.target_position;
    if (target > -kArmCentred && target < kArmCentred) {
      // From the centre the arm goes to the other side than last time.
      target = arm_moved_left ? -arm_max_angle : arm_max_angle;
      arm_moved_left = !arm_moved_left;
    } else {
      target = 0;
    }
    ApplySpring(arm_HJ.get());
  }
  if (hay_equipment_type == T::mower && mowerHJa) {
    const bool was_folded = mowerHJa->spring().target_position >= kMowerFoldedFrom;
    JS.target_position = was_folded ? 0 : kMowerFoldedTarget;
    unfolded = was_folded;  // at the press, not at the end of the motion
    ApplySpring(mowerHJa.get());
    ApplySpring(mowerHJb.get());
  }
  // Loader grapples are left out because Action4 works their jaws.
  if (grapple_HJa && !is_loader_grapple()) SetJawTarget(grapple_HJa->spring().target_position >= 1 ? 0 : kGrappleOpen);
}

void HayEquipmentController::Action2() {
  if (unfolded) raise = !raise;
}

// A tool with wings starts or stops only when fully unfolded. The hitch decides which button works
// a spear: threept_3 answers to Action4, every other hitch to this one, matching the two flags in
// SpearFlags.
void HayEquipmentController::Action3() {
  if (!hcWings || unfolded) is_active = !is_active;
  if (is_spear() && hitch_type != HitchType::threept_3) AttachDetachObjectsToSpear(0, false);
}

void HayEquipmentController::Action4() {
  if (is_spear() && hitch_type == HitchType::threept_3) AttachDetachObjectsToSpear(0, false);
  engine::HingeJoint* jaw = grapple_HJa.get();
  if (!jaw) return;
  // The two loader types open in opposite directions, so one counts as open from 1 degree upwards
  // and the other from -1 downwards. A press on open jaws closes them to 0.
  const float target = jaw->spring().target_position;
  if (hay_equipment_type == T::loader_grapple) SetJawTarget(target >= 1 ? 0 : kLoaderGrappleOpen);
  else if (hay_equipment_type == T::wheel_loader_grapple) SetJawTarget(target <= -1 ? 0 : kWheelLoaderGrappleOpen);
}

// --- Grapple jaws ------------------------------------------------------------------------------

void HayEquipmentController::SetJawTarget(float degrees) {
  JS.target_position = degrees;
  ApplySpring(grapple_HJa.get());
  ApplySpring(grapple_HJb.get());
}

void HayEquipmentController::FixGrappleScale() {
  for (engine::HingeJoint* jaw : {grapple_HJa.get(), grapple_HJb.get()}) {
    if (!jaw) continue;
    // The anchor is written by hand only while automatic configuration is off, and switching that
    // back on comes last so the joint takes over again. Writing One and then Zero makes sure at
    // least one write changes the value, whatever it was before.
    jaw->SetAutoConfigureConnectedAnchor(false);
    jaw->SetConnectedAnchor(engine::Vector3::One());
    jaw->SetConnectedAnchor(engine::Vector3::Zero());
    jaw->SetAutoConfigureConnectedAnchor(true);
  }
}

// --- Bale spear --------------------------------------------------------------------------------

bool HayEquipmentController::HoldsAnything() const {
  // Entries are counted, not living bales: a spear whose bale has vanished still holds until
  // Update notices and releases. Bales without a network view or joints already gone do not matter
  // as long as one list has an entry.
  return !attached_objects.empty() || !attachment_FJs.empty() || !attached_PVs.empty();
}

// A bale counts when its position lies inside the reach box; an edge reaching in is not enough.
// The attach step uses the same test, so the button and the press agree on what is near.
bool HayEquipmentController::AnyBaleInReach() const {
  const engine::BoxCollider* reach = spear_bale_bounds.get();
  const LoadHost* level = LoadHost::Find(scene());
  if (!reach || !level) return false;
  for (int k = 0; k < harvest::kBaleKinds; ++k)
    for (const engine::Ref<engine::Transform>& bale : level->bales(static_cast<harvest::BaleKind>(k)))
      if (bale && load_area::Contains(transform(), *reach, bale->position())) return true;
  return false;
}

void HayEquipmentController::SpearFlags() {
  if (!spear_bale_bounds) return;
  // Once it holds something the scan stops: the button stays for the release.
  const bool offer = HoldsAnything() || AnyBaleInReach();
  if (hitch_type == HitchType::threept_3) show_attach_object_rear = offer;
  else show_attach_object = offer;
}

// A detach of 0 is a press: it attaches when the spear is empty and releases when it holds. Any
// other value only releases. `is_rpc` marks a press replayed from another device, which must not
// be sent on again or the devices would keep echoing it.
void HayEquipmentController::AttachDetachObjectsToSpear(int detach, bool is_rpc) {
  const bool holds = HoldsAnything();
  if (detach != 0 || holds) {
    // A replayed attach reaching a spear that holds already: both devices hold, and releasing
    // here would turn the two devices' states round.
    if (is_rpc && detach == 0) return;
    // A release with nothing held ends here and sends no message.
    if (!holds) return;
    load_area::DropJoints(attachment_FJs);
    attached_objects.clear();
    attached_PVs.clear();
    if (InMultiplayer() && !is_rpc && PV) PV->Call(kSpearCall, engine::Target::Others, 1);
    return;
  }
  const engine::BoxCollider* reach = spear_bale_bounds.get();
  const LoadHost* level = LoadHost::Find(scene());
  // The joints are added to this object and need its rigid body, so a tool without one attaches
  // nothing.
  if (!reach || !level || !GetComponent<engine::RigidBody>()) return;
  int views = 0;
  for (int k = 0; k < harvest::kBaleKinds; ++k) {
    for (const engine::Ref<engine::Transform>& ref : level->bales(static_cast<harvest::BaleKind>(k))) {
      engine::Transform* bale = ref.get();
      if (!bale || !load_area::Contains(transform(), *reach, bale->position())) continue;
      engine::RigidBody* body = bale->object().GetComponent<engine::RigidBody>();
      // A bale without a rigid body cannot be joined and is left where it is.
      if (!body) continue;
      attached_objects.emplace_back(bale->object());
      auto* joint = object().AddComponent<engine::FixedJoint>();
      joint->SetConnectedBody(body);
      attachment_FJs.emplace_back(joint);
      if (auto* view = bale->object().GetComponent<engine::NetworkView>()) {
        attached_PVs.emplace_back(view);
        ++views;
      }
    }
  }
  // The message does not name the bales: each device searches its own reach box. It is sent only
  // if at least one attached bale has a network view, since a purely local bale means nothing to
  // the others.
  if (InMultiplayer() && !is_rpc && views > 0 && PV) PV->Call(kSpearCall, engine::Target::Others, 0);
}

// The sender is checked first; an accepted press is then replayed as a remote one.
void HayEquipmentController::SyncAttachObjectsSpear(const engine::CallInfo& info, int detach) {
  if (load_area::AcceptPress(*this, info, kSpearCall, detach)) AttachDetachObjectsToSpear(detach, true);
}

// --- Work steps --------------------------------------------------------------------------------

void HayEquipmentController::AddDirt() {
  const float dirt = kDirtRate * time().delta_time();
  dirt_level_ += dirt;
  // The vehicle pulling the tool gets the same amount of dirt, if it has an EquipmentIdentity.
  if (VehicleHitches* v = connected_vehicle.get())
    if (EquipmentIdentity* vehicle = v->object().GetComponent<EquipmentIdentity>()) vehicle->dirt_level() += dirt;
}

// Returns 0 when there is no hinge, the same as a hinge at 0; only `has_feeder` tells the two
// apart.
float HayEquipmentController::VehicleFeederTarget(bool* has_feeder, bool* is_swather) const {
  const VehicleHitches* v = connected_vehicle.get();
  const FeederHinge* hinge = v ? v->object().GetComponent<FeederHinge>() : nullptr;
  *has_feeder = hinge != nullptr;
  *is_swather = hinge && hinge->machine == harvest::FeederMachine::swather;
  return hinge ? hinge->target() : 0.0f;
}

void HayEquipmentController::Mow() {
  FieldController* tile = FC.get();
  if (!tile) return;
  bool has_feeder = false, swather = false;
  VehicleFeederTarget(&has_feeder, &swather);
  // A swather lays the crop from all its triggers at one point, the first output location. Without
  // that location, or on another vehicle, the crop is mown with no position given.
  const engine::Transform* out = rake_output_locations.empty() ? nullptr : rake_output_locations.front().get();
  const CropType crop = static_cast<CropType>(crop_type);
  for (const engine::Ref<engine::Collider>& trigger : triggers) {
    if (!trigger) continue;
    if (swather && out)
      tile->FieldAction(FieldActionType::swather, crop, *trigger, out->position());
    else
      tile->FieldAction(FieldActionType::mow, crop, *trigger);
  }
  AddDirt();
}

void HayEquipmentController::Ted() {
  FieldController* tile = FC.get();
  if (!tile) return;
  for (const engine::Ref<engine::Collider>& trigger : triggers)
    if (trigger) tile->FieldAction(FieldActionType::ted, static_cast<CropType>(crop_type), *trigger);
  AddDirt();
}

void HayEquipmentController::Rake() {
  FieldController* tile = FC.get();
  if (!tile) return;
  // Trigger i belongs to output location i, so both lists must keep the same order. A trigger
  // without an output still rakes, but passes no position.
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    const engine::Collider* trigger = triggers[i].get();
    const engine::Transform* out = i < rake_output_locations.size() ? rake_output_locations[i].get() : nullptr;
    if (!trigger) continue;
    if (out)
      tile->FieldAction(FieldActionType::rake, static_cast<CropType>(crop_type), *trigger, out->position());
    else
      tile->FieldAction(FieldActionType::rake, static_cast<CropType>(crop_type), *trigger);
  }
  AddDirt();
}

void HayEquipmentController::Bale() {
  FieldController* tile = FC.get();
  if (!tile) return;
  int sum = 0;
  for (const engine::Ref<engine::Collider>& trigger : triggers) {
    if (!trigger) continue;
    // The result's x is the amount and the sign of y names the swath: above 0 hay, below 0 straw,
    // 0 leaves the crop as it was. If triggers disagree, the last one with a sign wins.
    const engine::Vector2 r = tile->FieldAction(FieldActionType::bale, static_cast<CropType>(crop_type), *trigger);
    if (r.y > 0) crop_type = static_cast<int>(CropType::hay_mound_dry);
    else if (r.y < 0) crop_type = static_cast<int>(CropType::straw_mound);
    // Each trigger's amount is cut to a whole number before adding: 2.7 and 0.9 give 2.
    sum += static_cast<int>(std::trunc(r.x));
  }
  if (sum <= 0) return;
  storage += sum;  // may pass max_storage: a round baler keeps the surplus for its next bale
  AddDirt();
}

// A full baler picks up nothing until its bale has left and storage is reduced. Reversing or
// driving in highrange also stops it; a vehicle without a VehicleParent sets no such limit.
bool HayEquipmentController::BalerMayPickUp() const {
  if (storage >= max_storage) return false;
  const VehicleHitches* v = connected_vehicle.get();
  const VehicleParent* body = v ? v->object().GetComponent<VehicleParent>() : nullptr;
  return !body || (!body->reversing && !body->highrange);
}

bool HayEquipmentController::MayMow() const {
  // A mower with hinged bars depends on them alone; the feeder matters only for one on a header
  // hitch.
  if (mowerHJa) return unfolded;
  bool has_feeder = false, swather = false;
  const float target = VehicleFeederTarget(&has_feeder, &swather);
  // The swather's bar cuts with its feeder raised to 0; -15 is its lifted position.
  return hitch_type != HitchType::header || target > FeederHinge::kBarAbove;
}

void HayEquipmentController::WorkStep() {
  switch (hay_equipment_type) {
    case T::mower: {
      if (MayMow()) Mow();
      const VehicleHitches* v = connected_vehicle.get();
      const HitchedVehicleState* driver = v ? v->VC.get() : nullptr;
      // With a hired worker the heading picks the arm's side on each work step, so a side chosen
      // by button lasts only while the heading is in the dead band. This also happens on steps
      // where nothing is mown.
      if (arm_HJ && driver && driver->has_hired_worker()) {
        JS.target_position = harvest::ArmSideTarget(transform().forward(), arm_max_angle, JS.target_position);
        ApplySpring(arm_HJ.get());
      }
      break;
    }
    case T::tedder: Ted(); break;
    case T::rake: Rake(); break;
    case T::baler:
    case T::square_baler:
      if (BalerMayPickUp()) Bale();
      break;
    default: break;  // forage tools, grapples and the spear have their own steps
  }
}

// --- Every frame -------------------------------------------------------------------------------

void HayEquipmentController::Update() {
  ImplementController::Update();
  const float dt = time().delta_time();
  // Runs before the button flags because on a copy it sets the mower's unfolded, which
  // show_activate reads below.
  FollowSpring();
  // Cleared on every frame ahead of the hitch check, so an unhitched tool offers no buttons.
  show_fold = show_raise = show_activate = show_loader_grapple = show_attach_object = show_attach_object_rear = false;
  // A held bale sold or fed lets the others go, on every device that notices, hitched or not.
  if (is_spear() && load_area::AnyGone(attached_objects, attached_PVs)) AttachDetachObjectsToSpear(1, false);
  if (!is_connected) return;
  show_fold = hcWings || arm_HJ || mowerHJa;
  // The conditional picks which flag is set: loader jaws have a button of their own, other jaws
  // use the fold button.
  if (grapple_HJa) (is_loader_grapple() ? show_loader_grapple : show_fold) = true;
  if (is_spear()) {
    SpearFlags();  // and no start button
  } else if (!grapple_HJa) {
    // A tool without wings is always ready to start (its start button works so, too); a hinged
    // mower once its bars are down.
    show_activate = mowerHJa ? unfolded : (!hcWings || unfolded);
  }
  // The bale steps are part of Animate, so a full baler lets its bale out only while it is running
  // and hitched.
  if (is_active) Animate(dt);
  // Wings comes before Raising, which reads the unfolded state set here.
  Wings();
  RakeArms();
  Raising();
}

void HayEquipmentController::FollowSpring() {
  // Goes on only for a networked tool that another device owns. The owner's hinges are set by its
  // own buttons, and following here would be pointless for it.
  if (!InMultiplayer() || !PV || PV->view_id() == engine::kNoView || PV->IsSceneView() || PV->IsMine()) return;
  const float target = JS.target_position;
  if (arm_HJ) {
    // Keeps the memory of the last side as Action1 would have left it, so the next press goes to
    // the correct side if this device takes the tool over. A centred arm leaves it unchanged.
    if (target >= kArmCentred) arm_moved_left = true;
    else if (target <= -kArmCentred) arm_moved_left = false;
    ApplySpring(arm_HJ.get());
  }
  if (hay_equipment_type == T::mower && mowerHJa) {
    // The state message does not carry unfolded, so a copy derives it from the spring target.
    unfolded = target < kMowerFoldedFrom;
    ApplySpring(mowerHJa.get());
    ApplySpring(mowerHJb.get());
  }
  ApplySpring(grapple_HJa.get());
  ApplySpring(grapple_HJb.get());
}

void HayEquipmentController::Wings() {
  if (HydraulicController* wings = hcWings.get()) field_work::MoveAndRead(*wings, fold, folded, unfolded);
}

void HayEquipmentController::RakeArms() {
  const HydraulicController* wings = hcWings.get();
  if (!wings || rake_arms.size() < 2) return;
  // Without progress values the motion counts as finished. Going in at 0.25 puts the arms 1.5 *
  // 0.75 = 1.125 out; going out at 0.25 puts them at 0.375.
  const float p = std::clamp(wings->progress.empty() ? 1.0f : wings->progress.front(), 0.0f, 1.0f);
  // Out to either side at work, both at the middle when folded.
  const float x = kRakeArmReach * (wings->go_in ? 1 - p : p);
  if (engine::Transform* a = rake_arms[0].get()) a->SetLocalPosition({-x, 0, kRakeArmZ});
  if (engine::Transform* b = rake_arms[1].get()) b->SetLocalPosition({x, 0, kRakeArmZ});
}

void HayEquipmentController::Raising() {
  if (HydraulicController* wheels = hcWheels.get()) {
    show_raise = true;
    bool at_in = false, at_out = false;
    // raise counts only on an unfolded tool; until then the cylinders get the same order as with
    // raise off.
    field_work::MoveAndRead(*wheels, !(raise && unfolded), at_in, at_out);
    raised = at_in;
    lowered = at_out;
    return;
  }
  if (!threept_top) return;
  const VehicleHitches* v = connected_vehicle.get();
  const FeederHinge* lift = v ? v->object().GetComponent<FeederHinge>() : nullptr;
  const HydraulicController* hc = lift ? lift->HydraulicA.get() : nullptr;
  // A tool without wheels of its own reads the vehicle's lift, where fully out means raised. For
  // the wheels above it is the other way round: in means raised. Without a lift both flags are
  // false.
  raised = hc && field_work::ReachedOut(*hc);
  lowered = hc && field_work::ReachedIn(*hc);
}

void HayEquipmentController::Animate(float dt) {
  switch (hay_equipment_type) {
    case T::tedder:
      // Neighbouring rotors turn in opposite directions: even entries forwards, odd ones
      // backwards, so the order of the list matters.
      for (std::size_t i = 0; i < hay_wheels.size(); ++i)
        Spin(hay_wheels[i].get(), {0, (i % 2 == 0 ? 1.0f : -1.0f) * kTedderSpin * dt, 0});
      break;
    case T::rake: {
      // The wheels turn with the ground speed: 4 gives 180 degrees a second. Without a VP they
      // stand still.
      const float speed = VP ? VP->velMag : 0.0f;
      for (const auto& w : hay_wheels) Spin(w.get(), {0, 0, speed * 45 * dt});
      break;
    }
    case T::baler:
      for (const auto& w : hay_wheels) Spin(w.get(), {-kBalerSpin * dt, 0, 0});
      RoundBaler(dt);
      break;
    case T::square_baler:
      for (const auto& w : hay_wheels) Spin(w.get(), {-kBalerSpin * dt, 0, 0});
      SquareBaler();
      break;
    default: break;
  }
}

// Any crop other than dry hay shows the straw model. The result may be null, which both balers
// allow for.
engine::SceneObject* HayEquipmentController::BaleModel() const {
  return crop_type == static_cast<int>(CropType::hay_mound_dry) ? round_bale_ref_hay.get() : round_bale_ref_straw.get();
}

// The copy is a plain local object with at most a mesh: it is not created through the network, and
// each device makes and destroys its own.
engine::SceneObject* HayEquipmentController::CopyModel(engine::SceneObject& model) {
  engine::SceneObject* copy = scene().CreateObject(model.name() + "_Forming");
  copy->transform().SetPosition(model.transform().position());
  copy->transform().SetRotation(model.transform().rotation());
  if (const auto* from = model.GetComponent<engine::MeshRenderer>())
    copy->AddComponent<engine::MeshRenderer>()->mesh = from->mesh;
  return copy;
}

void HayEquipmentController::CreateBale(const engine::Vector3& position, const engine::Quaternion& rotation) {
  engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  // Only the master creates the real bale; the other devices receive it from the network layer.
  if (!net || !net->client().IsMasterClient()) return;
  // The kind follows crop_type at this moment, so the callers must create the bale before the crop
  // of the next load can change it.
  const harvest::BaleKind kind =
      harvest::BaleKindOf(hay_equipment_type == T::baler, static_cast<CropType>(crop_type));
  engine::SceneObject* bale = net->Instantiate(harvest::BaleTemplateName(kind), position, rotation);
  if (!bale) {
    engine::log::Error("Baler {}: the bale {} could not be created; its load is kept", object().name(),
                       harvest::BaleTemplateName(kind));
    return;
  }
  ++bales_made;
  if (BaleHost* host = BaleHost::Find(scene())) host->ListBale(kind, bale->transform());
}

void HayEquipmentController::RoundBaler(float dt) {
  HydraulicController* hatch = baler_hatch.get();
  if (storage < max_storage) {
    // The hatch closes while the next load builds up, but not while a bale is still on its way
    // out.
    if (!waitforbale && hatch) {
      hatch->go_in = true;
      hatch->go_out = false;
    }
    return;
  }
  // The copy is made once per bale, before the hatch opens. Without a model this stays null and
  // the steps below use positions of their own.
  if (!round_bale_created)
    if (engine::SceneObject* model = BaleModel()) round_bale_created = CopyModel(*model);
  if (hatch) {
    hatch->go_in = false;
    hatch->go_out = true;
  }
  // waitforbale records that the hatch has been fully open once, so it is not asked again while
  // the bale rolls. A baler without a hatch goes straight on.
  if (!waitforbale) {
    if (hatch && !hatch->Reached()) return;
    waitforbale = true;
  }
  engine::SceneObject* bale = round_bale_created.get();
  const engine::Vector3 origin = transform().position();
  if (bale) {
    // Rolled out backwards; the push fades with the distance and ends at the release point.
    const float d = engine::Vector3::Distance(origin, bale->transform().position());
    // The least push of 0.5 is needed for the bale to arrive: a push that only shrank with the
    // remaining distance would slow down for ever short of the release point.
    const float push = std::max(0.5f, kRoundBaleRelease - d);
    bale->transform().SetPosition(bale->transform().position() - transform().forward() * (push * dt));
  }
  const engine::Vector3 at = bale ? bale->transform().position() : origin - transform().forward() * kRoundBaleRelease;
  // Without a copy the point lies exactly at the release distance and nothing moves it, so the
  // wait applies only when there is a bale to roll.
  if (engine::Vector3::Distance(origin, at) <= kRoundBaleRelease && bale) return;
  // The model the bale was copied from may be missing: the bale is still made, behind the baler.
  const engine::Quaternion rotation = bale ? bale->transform().rotation() : transform().rotation();
  CreateBale(at, rotation);
  if (bale) scene().Destroy(bale);
  round_bale_created = nullptr;
  waitforbale = false;
  // Subtracting keeps the surplus: with a maximum of 100, a load of 112 leaves 12 for the next
  // bale.
  storage -= max_storage;
}

void HayEquipmentController::SquareBaler() {
  engine::SceneObject* hay = round_bale_ref_hay.get();
  engine::SceneObject* straw = round_bale_ref_straw.get();
  // An empty chamber shows neither model.
  if (storage < 1) {
    if (hay) hay->SetActive(false);
    if (straw) straw->SetActive(false);
    return;
  }
  if (!round_bale_created) {
    engine::SceneObject* shown = BaleModel();
    if (hay) hay->SetActive(shown == hay);
    if (straw) straw->SetActive(shown == straw);
    if (shown) {
      engine::SceneObject* copy = CopyModel(*shown);
      copy->transform().SetParent(&transform(), true);
      round_bale_created = copy;
    }
    // Goes on only when there is no model to copy and the load is full; the bale then appears at
    // the exit without having been shown.
    if (round_bale_created || storage < max_storage) return;
  }
  engine::SceneObject* copy = round_bale_created.get();
  if (copy && hay) {
    // The copy slides towards the exit as the load grows: 30 of 120 puts it a quarter of the way.
    // The inner max avoids dividing by a maximum of 0. The path starts at the hay model's place
    // for straw as well.
    const float f = std::clamp(static_cast<float>(storage) / static_cast<float>(std::max(max_storage, 1)), 0.0f, 1.0f);
    copy->transform().SetLocalPosition(engine::Vector3::Lerp(hay->transform().local_position(), sq_bale_exit_pos, f));
  }
  if (storage < max_storage) return;
  const engine::Vector3 at = copy ? copy->transform().position() : transform().TransformPoint(sq_bale_exit_pos);
  const engine::Quaternion rotation = copy ? copy->transform().rotation() : transform().rotation();
  CreateBale(at, rotation);
  if (copy) scene().Destroy(copy);
  round_bale_created = nullptr;
  storage = 0;  // the surplus is dropped with the bale
}

// --- State message ---------------------------------------------------------------------------

engine::NetArgs HayEquipmentController::SyncArgs() const {
  const float target = std::clamp(JS.target_position, static_cast<float>(-kMaxSpringTarget),
                                  static_cast<float>(kMaxSpringTarget));
  // Order and types must match the parameters of SyncHayData, so change the two together. The
  // target is sent in whole degrees, 12.7 as 12. A target that is not a number passes through the
  // clamp, and converting it to int would be undefined, so 0 is sent instead.
  return {engine::ToNetValue(is_active),
          engine::ToNetValue(static_cast<std::uint8_t>(std::clamp(crop_type, 0, 255))),
          engine::ToNetValue(storage),
          engine::ToNetValue(dirt_level_),
          engine::ToNetValue(age),
          engine::ToNetValue(fold),
          engine::ToNetValue(raise),
          engine::ToNetValue(static_cast<int>(std::isfinite(target) ? std::trunc(target) : 0.0f))};
}

void HayEquipmentController::SyncHayData(const engine::CallInfo& info, bool active, std::uint8_t crop,
                                         int storage_value, float dirt, float age_value, bool fold_value,
                                         bool raise_value, int spring_target) {
  // State from anyone but the tool's owner is dropped before it changes anything.
  if (!field_work::FromOwner(*this, info)) return;
  // A tool not hitched on this device does not run, whatever the owner says.
  is_active = active && is_connected;
  // A number above the last known crop is ignored and the old crop stays, so the later casts to
  // CropType get a known value.
  if (crop <= static_cast<int>(CropType::harvested_corn)) crop_type = crop;
  dirt_level_ = field_work::Received(dirt, 0, 1, dirt_level_);
  age = field_work::Received(age_value, 0, 1e12f, age);
  fold = fold_value;
  raise = raise_value;
  // Only stored here; FollowSpring puts it on the hinges in the next Update.
  JS.target_position = static_cast<float>(std::clamp(spring_target, -kMaxSpringTarget, kMaxSpringTarget));
  // A round baler counts its own load on every device; the master keeps its own.
  if (hay_equipment_type != T::baler && !IsMaster(*this)) storage = std::max(0, storage_value);
}

const engine::CallTableBase& HayEquipmentController::Calls() const {
  // Built once and shared by all tools. The spear sends its presses under kSpearCall, so the entry
  // here has to use that same name to be reached.
  static const auto table = engine::CallTable<HayEquipmentController>()
                                .Add(std::string(kSyncCall), &HayEquipmentController::SyncHayData)
                                .Add(std::string(kSpearCall), &HayEquipmentController::SyncAttachObjectsSpear);
  return table;
}

}  // namespace game
