/*
 * Runs a crop header hitched to a machine: on work ticks it cuts what lies under its trigger
 * volumes into that machine's tank, and each frame it folds, spins its parts and follows the
 * ground. The buttons only flip the fold and active flags; Update then acts on them, and
 * CanHarvest gates each tick before Harvest runs. The tank and the feeder hinge are looked up on
 * the hitched vehicle at each use, never kept, so both read as null once it is unhitched.
 */
#include "vehicles/header_controller.h"

#include <cmath>

#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "vehicles/feeder_hinge.h"
#include "vehicles/field_work.h"
#include "vehicles/harvest_rules.h"
#include "vehicles/header_carrier.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"

namespace game {

namespace {

// Spin rates of the moving parts, degrees a second.
constexpr float kAugerSpin = 480;
constexpr float kTineWheelSpin = 180;
constexpr float kTineSpin = -180;

// The turn is multiplied on the right, so it is about the part's own x axis however the part is
// tilted. An unset part is skipped.
void SpinAboutRight(engine::Transform* t, float degrees) {
  if (t) t->SetLocalRotation(t->local_rotation() * engine::Quaternion::Euler({degrees, 0, 0}));
}

}  // namespace

void HeaderController::Awake() {
  // The base goes first, so the harvest tick set below is the value that stands.
  ImplementController::Awake();
  work_tick = kHarvestTick;
}

HeaderCarrier* HeaderController::carrier() const {
  const VehicleHitches* v = connected_vehicle.get();
  return is_connected && v ? v->object().GetComponent<HeaderCarrier>() : nullptr;
}

FeederHinge* HeaderController::feeder() const {
  const VehicleHitches* v = connected_vehicle.get();
  return is_connected && v ? v->object().GetComponent<FeederHinge>() : nullptr;
}

void HeaderController::Action1() {
  // Without a hydraulic controller the flag stays put, since nothing could move the wings.
  if (HC) fold = !fold;
}

void HeaderController::Action3() {
  if (is_connected && connected_vehicle) is_active = !is_active;
}

bool HeaderController::CanHarvest() const {
  const HeaderCarrier* tank = carrier();
  const FeederHinge* hinge = feeder();
  if (!tank || !hinge) return false;
  // A vehicle without a VehicleParent is not held to the gear and direction rule.
  if (const VehicleParent* body = connected_vehicle->object().GetComponent<VehicleParent>())
    if (body->reversing || body->highrange) return false;
  HeaderCarrier& t = *carrier();
  // Both tests are strict: a tank exactly at capacity refuses, and so does a hinge target equal to
  // kHarvestBelow.
  return t.tank_storage() < t.tank_capacity() && hinge->target() < FeederHinge::kHarvestBelow;
}

void HeaderController::WorkStep() {
  if (CanHarvest()) Harvest();
}

void HeaderController::Harvest() {
  FieldController* tile = FC.get();
  HeaderCarrier* tank = carrier();
  if (!tile || !tank) return;
  const float crop_moisture = LC ? LC->global_crop_moisture() : 0.0f;
  const engine::Vector3 straw = tank->straw_output();
  // The tank's count is raised only after the loop, so the running total is storage_before + sum.
  // With 100 stored and volumes giving 20 then 30, the second is mixed against 120 and the tank
  // ends at 150.
  const int storage_before = tank->tank_storage();
  int sum = 0;
  for (const engine::Ref<engine::Collider>& trigger : triggers) {
    const engine::Collider* volume = trigger.get();
    // Asked again for each volume, because an earlier one in the same tick may have changed the
    // tank's crop.
    const std::optional<FieldActionType> action = harvest::HeaderAction(is_corn_header, tank->tank_crop());
    if (!volume || !action) continue;
    const CropType filter = *action == FieldActionType::harvest_wsb ? CropType::none : tank->tank_crop();
    const engine::Vector2 result = tile->FieldAction(*action, filter, *volume, straw);
    if (*action == FieldActionType::harvest_wheat) harvest_debug = result;
    const harvest::TriggerHarvest taken = harvest::ReadHarvest(is_corn_header, tank->tank_crop(), result.x, result.y);
    if (!taken.counted) continue;
    // Weighed against all the tank holds so far, this tick's earlier volumes too.
    tank->tank_moisture() = harvest::MixMoisture(tank->tank_moisture(), storage_before + sum,
                                                 static_cast<float>(taken.amount), crop_moisture);
    tank->tank_crop() = taken.crop;
    sum += taken.amount;
  }
  // Set before the early return, so a tick that cuts nothing reads 0.
  last_harvest = sum;
  if (sum <= 0) return;
  tank->tank_storage() += sum;
  const float dirt = kDirtRate * time().delta_time();
  dirt_level_ += dirt;
  tank->carrier_dirt() += dirt;
  tank->ShowChaff();
}

void HeaderController::Update() {
  ImplementController::Update();
  const float dt = time().delta_time();
  // Cleared before the hitch test, so an unhitched header offers no buttons.
  show_fold = show_raise = show_activate = false;
  if (!is_connected || !connected_vehicle) {
    is_active = false;
    return;
  }
  if (HydraulicController* wings = HC.get()) {
    show_fold = true;
    // Folding wins over the start button: a folded header is stopped again on the next Update.
    if (fold) is_active = false;
    wings->go_in = fold;
    wings->go_out = !fold;
  }
  show_activate = true;
  if (is_active) Spin(dt);
  // Runs whether or not the header is active, so the height is also kept before cutting starts.
  KeepHeight();
}

void HeaderController::Spin(float dt) {
  SpinAboutRight(auger.get(), kAugerSpin * dt);
  SpinAboutRight(auger2.get(), kAugerSpin * dt);
  SpinAboutRight(auger3.get(), kAugerSpin * dt);
  SpinAboutRight(tine_wheel.get(), kTineWheelSpin * dt);
  for (const engine::Ref<engine::Transform>& t : tines) SpinAboutRight(t.get(), kTineSpin * dt);
}

void HeaderController::KeepHeight() {
  FeederHinge* hinge = feeder();
  // Without a feeder hinge joint nothing would carry the header up or down: the probes would only
  // drive the target away from the cutting range.
  if (!hinge || !hinge->HJ) return;
  engine::Physics& physics = engine::Physics::Of(engine());
  std::array<std::optional<float>, 3> heights;
  for (std::size_t i = 0; i < base_position.size(); ++i) {
    const engine::Transform* probe = base_position[i].get();
    if (!probe) return;
    const engine::Vector3 at = probe->position();
    engine::RaycastHit hit;
    // The ray starts above the probe so that one sunk slightly into the ground still finds the
    // surface: a probe at 9.9 over ground at 10 gives -0.1. A miss leaves its slot empty.
    if (physics.Raycast(at + engine::Vector3(0, kProbeLift, 0), {0, -1, 0}, hit, kProbeReach,
                        engine::LayerMask::Of(kGroundLayer)))
      heights[i] = at.y - hit.point.y;
  }
  if (const int amount = harvest::ClearanceAdjust(heights)) hinge->AdjustHeader(amount);
}

engine::NetArgs HeaderController::SyncArgs() const {
  // Order and types must match the parameters of SyncHeaderData.
  return {engine::ToNetValue(is_active), engine::ToNetValue(dirt_level_), engine::ToNetValue(age),
          engine::ToNetValue(fold)};
}

void HeaderController::SyncHeaderData(const engine::CallInfo& info, bool active, float dirt, float age_value,
                                      bool fold_value) {
  if (!field_work::FromOwner(*this, info)) return;
  // An active flag from the owner counts only while the header is hitched on this device too.
  is_active = active && is_connected;
  dirt_level_ = field_work::Received(dirt, 0, 1, dirt_level_);
  age = field_work::Received(age_value, 0, 1e12f, age);
  if (HC) fold = fold_value;
}

const engine::CallTableBase& HeaderController::Calls() const {
  // Built on the first call and shared by all headers.
  static const auto table =
      engine::CallTable<HeaderController>().Add(std::string(kSyncCall), &HeaderController::SyncHeaderData);
  return table;
}

}  // namespace game
