/*
 * Moves the loader by giving hinge springs new target angles, so physics does the actual motion.
 * Both angles have one pair of commanded values: the player's axes change it on the device in
 * control, while elsewhere it eases toward the pair last received. Start has to copy the joints'
 * springs before the first Update, because those copies are written back whole with just the
 * target changed.
 */
#include "vehicles/loader_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/virtual_input.h"
#include "platform/math/mathf.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/hinge_joint.h"
#include "platform/render/material.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_host.h"

namespace game {

namespace {

// The joint's limits, or the angle itself for a joint without any.
float ClampToLimits(const engine::HingeJoint& joint, float angle) {
  if (!joint.use_limits()) return angle;
  // The limits are sorted first because std::clamp needs its low bound not above its high one;
  // limits of 30 and -10 still give the range -10 to 30.
  const float lo = std::min(joint.min_limit(), joint.max_limit());
  const float hi = std::max(joint.min_limit(), joint.max_limit());
  return std::clamp(angle, lo, hi);
}

}  // namespace

ImplementController* LoaderController::connected_implement() const {
  const VehicleController* vc = VC.get();
  const VehicleHitches* hitches = vc ? vc->hitching.get() : nullptr;
  if (!hitches) return nullptr;
  if (hitches->loader_implement) return hitches->loader_implement.get();
  ImplementController* main = hitches->connected_implement.get();
  // The main hitch counts only when the implement's own hitch type says it belongs on a machine
  // loader, so a tongue implement pulled by a tractor gives null here.
  const bool machine_loader = main && (main->hitch_type == HitchType::skidsteer || main->hitch_type == HitchType::wheel_loader);
  return machine_loader ? main : nullptr;
}

void LoaderController::Start() {
  if (!VC) VC = object().root().GetComponent<VehicleController>();
  if (!PV) PV = GetComponent<engine::NetworkView>();
  // With this fallback the loader shares the vehicle's view, the case Message excludes before it
  // transfers ownership.
  if (!PV) PV = object().root().GetComponent<engine::NetworkView>();
  if (engine::HingeJoint* j = loader_arms_joint.get()) loader_arms_joint_spring = j->spring();
  if (engine::HingeJoint* j = bucket_attacher_joint.get()) bucket_attacher_joint_spring = j->spring();
}

bool LoaderController::InMultiplayer() const {
  const VehicleController* vc = VC.get();
  if (const VehicleHost* host = vc ? vc->host() : nullptr) return host->playing_multiplayer();
  // Outside a level: in a room of the network, unless it is the offline one.
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  return net && net->client().InRoom() && !net->client().OfflineMode();
}

void LoaderController::Update() {
  const float dt = time().delta_time();
  const bool multiplayer = InMultiplayer();
  VehicleController* vc = VC.get();
  // Runs before the driving test so that ownership still follows the vehicle while nobody here
  // drives it.
  if (multiplayer) Message(dt);
  if (!vc || (!multiplayer && !vc->is_driving)) return;
  if (engine::Material* m = mat.get()) m->SetFloat("_DirtCutoff", vc->dirt_level);

  const bool owned = PV && PV->IsMine();
  if (multiplayer && !owned) {
    // At 20 degrees a second and a 0.02 s frame the arms close at most 0.4 degrees of the gap, and
    // MoveTowards stops at the received angle instead of passing it.
    loader_angle = engine::math::MoveTowards(loader_angle, loader_angle_mp, loader_speed * dt);
    bucket_angle = engine::math::MoveTowards(bucket_angle, bucket_angle_mp, bucket_speed * dt);
  }
  ApplyJoints();
  if (!multiplayer || (vc->is_driving && owned)) ReadAxes(dt);
  if (engine::Transform* bar = z_bar.get()) {
    // The absolute value swings the bar the same way for either tilt, and a zero maximum gives no
    // swing instead of a division by zero. With maxima of 30 for the bar and 60 for the tool, a
    // tool at -30 turns the bar 15 degrees.
    const float ratio = z_bar_max_angle_bucket != 0 ? std::abs(bucket_angle / z_bar_max_angle_bucket) : 0.0f;
    bar->SetLocalEulerAngles({z_bar_max_angle * ratio, 0, 0});
  }
}

void LoaderController::Message(float dt) {
  const VehicleController* vc = VC.get();
  engine::NetworkView* view = PV.get();
  // The loader's view goes with its vehicle's: whoever takes the vehicle owns the loader.
  if (const engine::NetworkView* vehicle = vc ? vc->PV.get() : nullptr;
      view && vehicle && vehicle != view && vehicle->IsMine() && !view->IsMine())
    view->TransferToLocalPlayer();
  if (!vc || !view || !view->IsMine() || view->view_id() == engine::kNoView) return;
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  const bool master = net && net->client().IsMasterClient();
  // An owner that is not the master keeps counting even when parked; a parked master's timer just
  // pauses at its value.
  if (!master || vc->is_driving) mpSyncImplementDataTimer += dt;
  if (mpSyncImplementDataTimer <= kSyncPeriod) return;
  mpSyncImplementDataTimer = 0;
  // The angles may be one frame's input past the joint limits, as Message runs before ApplyJoints;
  // the receiver clamps its own copy.
  view->Call(kSyncCall, engine::Target::Others, loader_angle, bucket_angle);
}

void LoaderController::ApplyJoints() {
  if (engine::HingeJoint* arms = loader_arms_joint.get()) {
    loader_angle = ClampToLimits(*arms, loader_angle);
    // The spring is handed over only when the clamped angle differs from the joint's present
    // target.
    if (arms->spring().target_position != loader_angle) {
      loader_arms_joint_spring.target_position = loader_angle;
      arms->SetSpring(loader_arms_joint_spring);
    }
  }
  if (engine::HingeJoint* carrier = bucket_attacher_joint.get();
      carrier && carrier->spring().target_position != bucket_angle) {
    bucket_angle = ClampToLimits(*carrier, bucket_angle);
    bucket_attacher_joint_spring.target_position = bucket_angle;
    carrier->SetSpring(bucket_attacher_joint_spring);
  }
}

void LoaderController::ReadAxes(float dt) {
  const GamepadMode* mode = input_mode.get();
  // When neither source gives a mode, the bumper test below is skipped and the axes are read
  // directly.
  if (!mode)
    if (const VehicleController* vc = VC.get(); vc && vc->host()) mode = vc->host()->gamepad_mode();
  if (mode && mode->gamepad_in_use() && !mode->left_bumper_held()) return;
  const engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  const float y = input.GetAxis(engine::axis::kLoaderY);
  const float x = input.GetAxis(engine::axis::kLoaderX);
  // Input beyond the dead zone is used unscaled: an axis of 0.5 at 20 degrees a second over 0.02 s
  // adds 0.2 degrees.
  if (std::abs(y) > kAxisDeadZone) loader_angle += y * loader_speed * dt;
  if (std::abs(x) > kAxisDeadZone) bucket_angle += x * bucket_speed * dt;
}

void LoaderController::SyncLoaderPosition(const engine::CallInfo& info, float l_angle, float b_angle) {
  if (!PV || info.sender.actor != PV->Owner()) {
    engine::log::Warning("{} of loader {} from player {} ignored: the loader is player {}'s", kSyncCall,
                         object().root().name(), info.sender.actor, PV ? PV->Owner() : engine::kNoActor);
    return;
  }
  // A NaN let in here would spread through the easing into the commanded angle and on to the
  // joint's spring.
  if (!std::isfinite(l_angle) || !std::isfinite(b_angle)) {
    engine::log::Warning("{} of loader {} from player {} ignored: its angles are not numbers", kSyncCall,
                         object().root().name(), info.sender.actor);
    return;
  }
  // Only the targets change here; Update moves the loader toward them, so a late message causes no
  // jump.
  loader_angle_mp = l_angle;
  bucket_angle_mp = b_angle;
}

const engine::CallTableBase& LoaderController::Calls() const {
  // Built on the first call and shared by every loader, so it must hold nothing that belongs to
  // one instance.
  static const auto table =
      engine::CallTable<LoaderController>().Add(std::string(kSyncCall), &LoaderController::SyncLoaderPosition);
  return table;
}

}  // namespace game
