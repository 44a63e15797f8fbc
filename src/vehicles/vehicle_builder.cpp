#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/continuous_transmission.h"
#include "vehicles/drive_force.h"
#include "vehicles/gas_motor.h"
#include "vehicles/gearbox_transmission.h"
#include "vehicles/steering_control.h"
#include "vehicles/suspension.h"
#include "vehicles/tire_mark_create.h"
#include "vehicles/vehicle_assist.h"
#include "vehicles/vehicle_definition.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"

namespace game {

using engine::Vector3;

namespace {
bool Positive(float f) { return std::isfinite(f) && f > 0; }
}  // namespace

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
    if (a.steering == AxleSteering::steered && !Positive(std::fabs(a.steer_degrees)))
      return fmt::format("axle {}: a steered axle needs a wheel angle other than 0", i);
    if (!Positive(a.half_track)) return fmt::format("axle {}: half track {} must be above 0", i, a.half_track);
  }
  if (!Positive(def.engine.torque_curve.EndTime()))
    return "the torque curve must end at an engine speed above 0";
  if (const auto* g = std::get_if<GearboxDefinition>(&def.transmission)) {
    bool forward = false;
    for (float r : g->ratios) forward = forward || r > 0;
    if (!forward) return "the gearbox has no forward gear";
    // An automatic shifts up at T of the way from the upper gear's low end to the current gear's
    // top and down at T of the way back: below one half the two points cross and it hunts.
    if (!(g->shift_threshold >= 0.5f))
      return fmt::format("shift threshold {} must be at least 0.5, or the gearbox shifts down above where it "
                         "shifts up", g->shift_threshold);
  } else {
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
    gearbox->maxGear = static_cast<int>(g->ratios.size()) - 1;
    gearbox->automatic = g->automatic;
    gearbox->skidSteerDrive = g->skid_steer_drive;
    gearbox->shiftDelay = g->shift_delay;
    gearbox->shiftThreshold = g->shift_threshold;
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
  transmission->targetDrive = box_drive;
  motor->outputDrives.push_back(box_drive);

  engine::SceneObject* steering_object = scene.CreateObject("Steering", &root->transform());
  auto* steering = steering_object->AddComponent<SteeringControl>();
  steering->steerRate = def.steer_rate;
  steering->steerCurve = def.steer_curve;

  // Wheels: front pair first (left, right), or for skid steering the whole left side first, so
  // that wheels 0 and 1 are the side that negative steering slows.
  struct End {
    std::size_t axle;
    int side;  // -1 left, +1 right
  };
  std::vector<End> ends;
  if (def.skidsteering) {
    for (int side : {-1, 1})
      for (std::size_t a = 0; a < def.axles.size(); ++a) ends.push_back({a, side});
  } else {
    for (std::size_t a = 0; a < def.axles.size(); ++a)
      for (int side : {-1, 1}) ends.push_back({a, side});
  }
  for (const End& end : ends) {
    const AxleDefinition& a = def.axles[end.axle];
    const std::string tag = fmt::format("{}{}", end.axle, end.side < 0 ? "L" : "R");
    engine::SceneObject* s_object = scene.CreateObject("Suspension_" + tag, &root->transform());
    s_object->transform().SetLocalPosition({end.side * a.half_track, a.height, a.z});
    // The suspension's forward axis is the axle, pointing out of the body.
    s_object->transform().SetLocalRotation(engine::Quaternion::Euler(0, end.side * 90.0f, 0));
    auto* s_drive = s_object->AddComponent<DriveForce>();
    auto* s = s_object->AddComponent<Suspension>();
    s->targetDrive = s_drive;
    s->suspensionDistance = a.suspension_distance;
    s->springForce = a.spring_force;
    s->springDampening = a.spring_dampening;
    s->brakeForce = a.brake_force;
    s->ebrakeForce = a.ebrake_force;
    s->ebrakeEnabled = a.ebrake_force > 0;
    s->camberCurve = engine::AnimationCurve::Linear(0, 0, 1, 0);
    s->driveEnabled = a.driven;
    s->steerRangeMin = a.steering == AxleSteering::steered ? -a.steer_degrees : 0.0f;
    s->steerRangeMax = a.steering == AxleSteering::steered ? a.steer_degrees : 0.0f;
    s->ackermannFactor = a.ackermann;
    s->skidSteerBrake = a.steering == AxleSteering::skid;
    if (a.steering != AxleSteering::none) steering->steeredWheels.push_back(s);
    if (a.driven) transmission->outputDrives.push_back(s_drive);

    engine::SceneObject* w_object = scene.CreateObject("Wheel_" + tag, &s_object->transform());
    w_object->transform().SetLocalPosition({0, -a.suspension_distance * 0.5f, 0});
    auto* w = w_object->AddComponent<Wheel>();
    w->targetDrive = w_object->AddComponent<DriveForce>();
    w->tireRadius = a.tire_radius;
    w->rimRadius = a.rim_radius;
    w->tireWidth = a.tire_width;
    w->rimWidth = a.rim_width;
    w->axleFriction = a.axle_friction;
    w->forwardFriction = a.forward_friction;
    w->sidewaysFriction = a.sideways_friction;
    w->frictionSmoothness = def.friction_smoothness;
    w->feedbackRpmBias = def.feedback_rpm_bias;
    if (def.forward_friction_curve.length() > 0) w->forwardFrictionCurve = def.forward_friction_curve;
    if (def.sideways_friction_curve.length() > 0) w->sidewaysFrictionCurve = def.sideways_friction_curve;
    s->wheel = w;
    // Tracks in the field behind every wheel.
    w_object->AddComponent<TireMarkCreate>()->w = w;
    engine::SceneObject* rim = scene.CreateObject("Rim", &w_object->transform());
    w->rim = rim->transform();
    w->tire = scene.CreateObject("Tire", &rim->transform())->transform();
  }
  return root;
}

}  // namespace game
