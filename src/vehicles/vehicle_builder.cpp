/*
 * Checks a vehicle definition and assembles the machine from it as one root object with child
 * objects for engine, transmission and steering, plus the wheels. BuildVehicle runs the check
 * before it creates anything, so a refused definition leaves the scene untouched, and the later
 * steps rely on what was checked. The parts are linked through shared DriveForce components: the
 * motor outputs to the drive the transmission reads, and the transmission outputs to the drives of
 * the driven suspensions.
 */
#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/axle_builder.h"
#include "vehicles/continuous_transmission.h"
#include "vehicles/drive_force.h"
#include "vehicles/gas_motor.h"
#include "vehicles/gearbox_transmission.h"
#include "vehicles/steering_control.h"
#include "vehicles/suspension.h"
#include "vehicles/vehicle_assist.h"
#include "vehicles/vehicle_definition.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"

namespace game {

using engine::Vector3;

namespace {
// Infinity and NaN fail too, so neither can reach the physics through a checked value.
bool Positive(float f) { return std::isfinite(f) && f > 0; }
}  // namespace

// Returns the first fault found as text for the log, or an empty string when the definition can be
// built.
std::string CheckVehicleDefinition(const VehicleDefinition& def) {
  if (!Positive(def.mass)) return fmt::format("mass {} must be above 0", def.mass);
  if (!Positive(def.body_size.x) || !Positive(def.body_size.y) || !Positive(def.body_size.z))
    return "the body's box needs a size above 0 on every axis";
  if (def.axles.empty()) return "it has no axle";
  for (std::size_t i = 0; i < def.axles.size(); ++i) {
    const AxleDefinition& a = def.axles[i];
    if (!Positive(a.tire_radius)) return fmt::format("axle {}: tyre radius {} must be above 0", i, a.tire_radius);
    if (!Positive(a.rim_radius) || a.rim_radius > a.tire_radius)
      return fmt::format("axle {}: rim radius {} must be above 0 and at most the tyre radius", i, a.rim_radius);
    if (!Positive(a.suspension_distance))
      return fmt::format("axle {}: suspension distance {} must be above 0", i, a.suspension_distance);
    // The sign is dropped before the test, so an axle may have a negative wheel angle; only 0 or a
    // non-finite angle is refused.
    if (a.steering == AxleSteering::steered && !Positive(std::fabs(a.steer_degrees)))
      return fmt::format("axle {}: a steered axle needs a wheel angle other than 0", i);
    if (!Positive(a.half_track)) return fmt::format("axle {}: half track {} must be above 0", i, a.half_track);
  }
  if (!Positive(def.engine.torque_curve.EndTime()))
    return "the torque curve must end at an engine speed above 0";
  if (const auto* g = std::get_if<GearboxDefinition>(&def.transmission)) {
    bool forward = false;
    // Reverse and neutral entries may stand anywhere in the list; one ratio above 0 is enough. An
    // empty list fails here as well, which BuildVehicle needs for its maxGear.
    for (float r : g->ratios) forward = forward || r > 0;
    if (!forward) return "the gearbox has no forward gear";
    // An automatic shifts up at T of the way from the upper gear's low end to the current gear's
    // top and down at T of the way back: below one half the two points cross and it hunts.
    if (!(g->shift_threshold >= 0.5f))
      return fmt::format("shift threshold {} must be at least 0.5, or the gearbox shifts down above where it "
                         "shifts up", g->shift_threshold);
  } else {
    // std::get throws if the variant holds another alternative, so a new kind of transmission
    // needs its own branch both here and in BuildVehicle.
    const auto& c = std::get<ContinuousDefinition>(def.transmission);
    if (!Positive(c.min_ratio) || c.max_ratio < c.min_ratio)
      return fmt::format("stepless ratios {}..{} must be above 0 and in order", c.min_ratio, c.max_ratio);
  }
  bool driven = false;
  for (const AxleDefinition& a : def.axles) driven = driven || a.driven;
  if (!driven) return "no axle is driven";
  return {};
}

engine::SceneObject* BuildVehicle(engine::Scene& scene, const VehicleDefinition& def) {
  if (const std::string fault = CheckVehicleDefinition(def); !fault.empty()) {
    engine::log::Error("Vehicle template \"{}\" refused: {}", def.name, fault);
    return nullptr;
  }
  // Only the part after the last slash names the object: "Tractors/Small" becomes "Small". Without
  // a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  engine::SceneObject* root = scene.CreateObject(def.name.substr(def.name.find_last_of('/') + 1));
  root->SetTag("Vehicle");
  auto* rb = root->AddComponent<engine::RigidBody>();
  rb->SetMass(def.mass);
  rb->SetDrag(def.drag);
  rb->SetAngularDrag(def.angular_drag);
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->SetSize(def.body_size);
  box->SetCenter(def.body_center);
  auto* vp = root->AddComponent<VehicleParent>();
  vp->centerOfMassOffset = def.center_of_mass;
  vp->brakeIsReverse = def.brake_is_reverse;
  vp->holdEbrakePark = def.hold_ebrake_park;
  vp->skidsteering = def.skidsteering;
  // The assist keeps its default settings, so of its forces only downforce is on. Its Start reads
  // the body's angular drag as the value to restore, hence the drag is set above.
  root->AddComponent<VehicleAssist>();

  // Drivetrain: engine -> transmission -> the driven suspensions.
  engine::SceneObject* engine_object = scene.CreateObject("Engine", &root->transform());
  auto* engine_drive = engine_object->AddComponent<DriveForce>();
  auto* motor = engine_object->AddComponent<GasMotor>();
  motor->targetDrive = engine_drive;
  motor->torqueCurve = def.engine.torque_curve;
  motor->power = def.engine.power;
  motor->inertia = def.engine.inertia;
  motor->ignition = true;
  vp->engine = motor;

  engine::SceneObject* box_object = scene.CreateObject("Transmission", &root->transform());
  auto* box_drive = box_object->AddComponent<DriveForce>();
  Transmission* transmission = nullptr;
  if (const auto* g = std::get_if<GearboxDefinition>(&def.transmission)) {
    auto* gearbox = box_object->AddComponent<GearboxTransmission>();
    for (float r : g->ratios) gearbox->gears.push_back({r, 0, 0});
    gearbox->startGear = g->start_gear;
    // An index, not a count: five ratios give a maxGear of 4.
    gearbox->maxGear = static_cast<int>(g->ratios.size()) - 1;
    gearbox->automatic = g->automatic;
    gearbox->skidSteerDrive = g->skid_steer_drive;
    gearbox->shiftDelay = g->shift_delay;
    gearbox->shiftThreshold = g->shift_threshold;
    // Only the gearbox is made known to the motor this way; with a stepless transmission the
    // motor's field keeps its default.
    motor->transmission = gearbox;
    transmission = gearbox;
  } else {
    const auto& c = std::get<ContinuousDefinition>(def.transmission);
    auto* cvt = box_object->AddComponent<ContinuousTransmission>();
    cvt->automatic = true;  // the ratio follows the engine's feedback
    cvt->minRatio = c.min_ratio;
    cvt->maxRatio = c.max_ratio;
    cvt->low_range_amount = c.low_range_amount;
    cvt->canReverse = c.can_reverse;
    cvt->skidsteersteering = c.skidsteersteering;
    transmission = cvt;
  }
  // This drive is the joint between the two parts: the motor writes to it as an output, and the
  // transmission takes it as input and returns the wheels' feedback through it. Both lines must
  // name the same component.
  transmission->targetDrive = box_drive;
  motor->outputDrives.push_back(box_drive);

  engine::SceneObject* steering_object = scene.CreateObject("Steering", &root->transform());
  auto* steering = steering_object->AddComponent<SteeringControl>();
  steering->steerRate = def.steer_rate;
  steering->steerCurve = def.steer_curve;

  // Wheels: front pair first (left, right), or for skid steering the whole left side first, so
  // that wheels 0 and 1 are the side that negative steering slows.
  const WheelSetup setup{.forward_friction_curve = def.forward_friction_curve,
                         .sideways_friction_curve = def.sideways_friction_curve,
                         .friction_smoothness = def.friction_smoothness,
                         .feedback_rpm_bias = def.feedback_rpm_bias,
                         .skidsteering = def.skidsteering};
  // The order of the ends matters beyond the layout. outputDrives receives driven wheels only, and
  // SetOutputDrives picks the side to slow by position in that list: entries 0 and 1 against 2 and
  // 3. An undriven axle therefore shifts the positions of the wheels after it.
  for (const AxleEnd& end : AddAxleWheels(scene, *root, def.axles, setup)) {
    if (end.axle->steering != AxleSteering::none) steering->steeredWheels.push_back(end.suspension);
    if (end.axle->driven) transmission->outputDrives.push_back(end.suspension->targetDrive);
  }
  return root;
}

}  // namespace game
