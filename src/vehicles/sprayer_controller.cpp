/*
 * Sprays the field tile under a hitched implement while product lasts. The buttons flip `fold` and
 * `is_active`; each frame HitchedWork first clears `is_active` where folding or a wrong trailer
 * forbids work, then WorkTick sprays in timed steps, and Booms turns `fold` into joint targets.
 * The joint checks read those targets, not the real angles, so a fold set now stops the work
 * through them in the next frame. Product comes from the implement itself or from the trailer
 * behind, as Tank decides.
 */
#include "vehicles/sprayer_controller.h"

#include <algorithm>

#include "fields/field_controller.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/field_work.h"
#include "vehicles/hydraulic_controller.h"

namespace game {

void SprayerController::Start() {
  ImplementController::Start();
  // Booms reuses this spring and damper with each new target, so they have to be read before it
  // runs.
  if (HJA) JS = HJA->spring();
  if (HJC) JS2 = HJC->spring();
}

void SprayerController::Action1() { fold = !fold; }
void SprayerController::Action3() { is_active = !is_active; }

bool SprayerController::TrailerFits() const {
  const ImplementController* trailer = connected_trailer.get();
  return trailer && trailer->equipment_type == EquipmentType::anhydrous_trailer;
}

// Gives the implement whose `storage` is drawn on. One that needs an anhydrous trailer gets null
// when none or another kind is behind, and HasProduct then reports no product.
ImplementController* SprayerController::Tank() {
  if (!use_anhydrous_trailer) return this;
  return TrailerFits() ? connected_trailer.get() : nullptr;
}

const ImplementController* SprayerController::Tank() const {
  // The cast only shares the choice above; Tank changes nothing, and the result goes back to
  // const.
  return const_cast<SprayerController*>(this)->Tank();
}

bool SprayerController::HasProduct() const {
  const ImplementController* tank = Tank();
  return tank && tank->storage > 0;
}

float SprayerController::InnerTarget() const { return HJA ? HJA->spring().target_position : kInnerOut; }

void SprayerController::Update() {
  ImplementController::Update();
  if (InMultiplayer() && PV && PV->IsSceneView()) return;
  show_fold = show_raise = show_activate = false;
  if (is_connected && connected_vehicle) {
    HitchedWork(time().delta_time());
  } else {
    // Unhitching stops the work, so hitching again does not resume it by itself.
    is_active = false;
    particles_playing = false;
  }
}

void SprayerController::HitchedWork(float dt) {
  show_fold = HJA || HydraulicA;
  if (HJA && InnerTarget() <= kBoomsFolding) is_active = false;
  if (fold && HydraulicA) is_active = false;
  if (use_anhydrous_trailer && !TrailerFits()) is_active = false;

  if (engine::ConfigurableJoint* frame = sprayer_frame.get(); frame && HJA) {
    const bool out = InnerTarget() >= kBoomsOut;
    frame->SetConnectedAnchor(engine::Vector3::MoveTowards(frame->connected_anchor(),
                                                           out ? kFrameWorking : kFrameTransport,
                                                           (out ? kFrameDownSpeed : kFrameUpSpeed) * dt));
  }

  WorkTick(dt);

  if (is_active)
    for (const engine::Ref<engine::Transform>& b : beaters)
      if (b) b->Rotate(engine::Vector3::Up(), dt * kBeaterSpeed);

  show_activate = !HJA || InnerTarget() >= kBoomsOut;
  if (HydraulicController* hc = HydraulicA.get()) field_work::Drive(*hc, fold);
  Booms(dt);

  if (!toolbar_discs.empty() && rb) {
    // The dot product leaves out sideways sliding and turns negative in reverse, which rolls the
    // discs backwards.
    const float forward = engine::Vector3::Dot(rb->velocity(), transform().forward());
    for (const engine::Ref<engine::Transform>& d : toolbar_discs)
      if (d) d->Rotate(engine::Vector3::Right(), kDiscRoll * forward);
  }
}

void SprayerController::WorkTick(float dt) {
  equipment_timer += dt;
  if (!is_active) {
    particles_playing = false;
    return;
  }
  const bool product = HasProduct();
  // The timer restarts only when a step is due with product present; without product it runs on,
  // so once a tick has passed, spraying resumes on the first frame after a refill.
  if (equipment_timer > work_tick && product) {
    if (WorksHere()) {
      Spray();
      ++work_steps;
      particles_playing = true;
    }
    equipment_timer = 0;
  } else if (!product) {
    particles_playing = false;
  }
}

void SprayerController::Booms(float /*dt*/) {
  if (!HJA) return;
  const float inner = fold ? kBoomFolded : kInnerOut;
  const float outer = fold ? kBoomFolded : kOuterOut;
  const auto set = [](engine::HingeJoint* joint, const engine::JointSpring& base, float target) {
    // Joints already at the target are left alone, so the spring is written once per change and
    // not every frame.
    if (!joint || joint->spring().target_position == target) return;
    joint->SetSpring({base.spring, base.damper, target});
  };
  set(HJA.get(), JS, inner);
  set(HJB.get(), JS, inner);
  if (HJC) {
    set(HJC.get(), JS2, outer);
    set(HJD.get(), JS2, outer);
  }
}

void SprayerController::Spray() {
  FieldController* tile = FC.get();
  if (!tile || triggers.empty()) return;
  const int sprayed =
      field_work::RunTriggers(*tile, FieldActionType::spray, static_cast<CropType>(crop_type), triggers);
  if (sprayed <= 0) return;
  // The anhydrous trailer (when one is behind) else its own tank; a step may take more than is
  // left, but a tank never reads below empty.
  ImplementController* tank = use_anhydrous_trailer && connected_trailer ? connected_trailer.get() : this;
  // With 5 left and 8 sprayed the tank ends at 0, not -3.
  tank->storage = std::max(0, tank->storage - sprayed);
  const float dirt = time().delta_time() * kDirtRate;
  field_work::AddDirt(*this, dirt, dirt);
}

engine::NetArgs SprayerController::SyncArgs() const {
  // Only this implement's own `storage` is sent, not the trailer's. The order has to match the
  // parameters of SyncSprayerData.
  return {engine::ToNetValue(is_active), engine::ToNetValue(storage), engine::ToNetValue(dirt_level_),
          engine::ToNetValue(age), engine::ToNetValue(fold)};
}

void SprayerController::SyncSprayerData(const engine::CallInfo& info, bool active, int storage_value, float dirt,
                                        float age_value, bool fold_value) {
  if (!field_work::FromOwner(*this, info)) return;
  is_active = active && is_connected;
  storage = std::max(0, storage_value);
  dirt_level_ = field_work::Received(dirt, 0, 1, dirt_level_);
  age = field_work::Received(age_value, 0, 1e12f, age);
  fold = fold_value;
}

const engine::CallTableBase& SprayerController::Calls() const {
  static const auto table =
      engine::CallTable<SprayerController>().Add(std::string(kSyncCall), &SprayerController::SyncSprayerData);
  return table;
}

}  // namespace game
