#include "world/vehicle_templates.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "vehicles/vehicle_layers.h"

namespace game {

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

// Layer of the wheels' hard colliders when the game has not named one.
constexpr int kIgnoreWheelCastLayer = 9;

// Tyre grip by slip: a steep rise to the peak, then a gentle fall as the tyre slides.
AnimationCurve ForwardGrip() {
  return AnimationCurve({{0, 0, 30, 30}, {0.05f, 1, 0, 0}, {0.4f, 0.85f, -0.2f, -0.2f}, {2, 0.75f, 0, 0}});
}
AnimationCurve SidewaysGrip() {
  return AnimationCurve({{0, 0, 40, 40}, {0.04f, 1, 0, 0}, {0.4f, 0.8f, -0.2f, -0.2f}, {2, 0.7f, 0, 0}});
}

// Diesel torque by thousands of rpm: strong low down, falling off at the governed top speed.
AnimationCurve DieselTorque(float peak_k, float top_k) {
  AnimationCurve c;
  c.AddKey(0, 0.55f);
  c.AddKey(peak_k, 1.0f);
  c.AddKey(top_k, 0.85f);
  return c;
}

AxleDefinition Axle(float z, float half_track, float height, float tire, float rim, float travel) {
  AxleDefinition a;
  a.z = z;
  a.half_track = half_track;
  a.height = height;
  a.tire_radius = tire;
  a.rim_radius = rim;
  a.suspension_distance = travel;
  a.forward_friction = 2;
  return a;
}

// A mid-size two-wheel-drive tractor: small steered front wheels, big driven rear wheels, a
// stepless transmission (road range about 40 km/h, field range about half).
VehicleDefinition MidTractor() {
  VehicleDefinition d;
  d.name = "Vehicles/Tractor_Mid_2WD";
  d.mass = 4500;
  d.body_size = {1.6f, 1.6f, 4.0f};
  d.body_center = {0, 0.75f, 0.1f};
  d.center_of_mass = {0, 0.35f, 0};
  AxleDefinition front = Axle(1.3f, 0.9f, 0.0f, 0.55f, 0.35f, 0.2f);
  front.steering = AxleSteering::steered;
  front.steer_degrees = 38;
  front.spring_force = 4.5f;
  front.brake_force = 0.6f;
  AxleDefinition rear = Axle(-1.2f, 0.9f, 0.3f, 0.85f, 0.6f, 0.2f);
  rear.driven = true;
  rear.spring_force = 5.3f;
  rear.brake_force = 1.0f;
  rear.ebrake_force = 2.0f;
  d.axles = {front, rear};
  d.engine.torque_curve = DieselTorque(1.4f, 2.2f);
  d.engine.power = 10;
  ContinuousDefinition cvt;
  cvt.min_ratio = 3.28f;
  cvt.max_ratio = 9.85f;
  d.transmission = cvt;
  d.forward_friction_curve = ForwardGrip();
  d.sideways_friction_curve = SidewaysGrip();
  return d;
}

// A large four-wheel-drive tractor: four equal driven wheels, stepless transmission.
VehicleDefinition LargeTractor() {
  VehicleDefinition d;
  d.name = "Vehicles/Tractor_Large_4WD";
  d.mass = 12000;
  d.body_size = {2.0f, 1.8f, 5.0f};
  d.body_center = {0, 0.9f, 0};
  d.center_of_mass = {0, 0.4f, 0.1f};
  AxleDefinition front = Axle(1.5f, 1.0f, 0.2f, 0.95f, 0.65f, 0.22f);
  front.steering = AxleSteering::steered;
  front.steer_degrees = 35;
  front.driven = true;
  front.brake_force = 1.0f;
  front.ebrake_force = 2.0f;  // the parking brake holds the driveline, so all four wheels
  AxleDefinition rear = front;
  rear.z = -1.5f;
  rear.steering = AxleSteering::none;
  rear.steer_degrees = 0;
  d.axles = {front, rear};
  d.engine.torque_curve = DieselTorque(1.3f, 2.1f);
  d.engine.power = 20;
  ContinuousDefinition cvt;
  cvt.min_ratio = 3.50f;
  cvt.max_ratio = 10.5f;
  d.transmission = cvt;
  d.forward_friction_curve = ForwardGrip();
  d.sideways_friction_curve = SidewaysGrip();
  return d;
}

// A skid-steer loader: four driven wheels on fixed axles, steered by slowing one side.
VehicleDefinition SkidSteer() {
  VehicleDefinition d;
  d.name = "Vehicles/SkidSteer_Loader";
  d.mass = 3500;
  d.body_size = {1.5f, 1.4f, 2.6f};
  d.body_center = {0, 0.8f, 0};
  d.center_of_mass = {0, 0.3f, 0};
  d.skidsteering = true;
  AxleDefinition front = Axle(0.6f, 0.8f, 0.2f, 0.42f, 0.28f, 0.12f);
  front.steering = AxleSteering::skid;
  front.driven = true;
  front.brake_force = 1.0f;
  front.ebrake_force = 2.0f;
  front.forward_friction = 1.5f;
  front.sideways_friction = 0.5f;
  AxleDefinition rear = front;
  rear.z = -0.6f;
  d.axles = {front, rear};
  d.engine.torque_curve = DieselTorque(1.6f, 2.6f);
  d.engine.power = 12;
  GearboxDefinition box;
  box.ratios = {-6.6f, 0, 6.6f};
  box.start_gear = 1;
  box.skid_steer_drive = true;
  d.transmission = box;
  d.steer_curve = AnimationCurve::Linear(0, 1, 10, 0.8f);
  d.forward_friction_curve = ForwardGrip();
  d.sideways_friction_curve = SidewaysGrip();
  return d;
}

// A two-axle truck: steered front, driven rear, automatic gearbox topping out near 100 km/h.
VehicleDefinition Truck() {
  VehicleDefinition d;
  d.name = "Vehicles/Truck";
  d.mass = 9000;
  d.body_size = {2.3f, 2.2f, 7.5f};
  d.body_center = {0, 1.3f, 0.5f};
  d.center_of_mass = {0, 0.5f, 0.2f};
  AxleDefinition front = Axle(2.5f, 1.0f, 0.3f, 0.5f, 0.3f, 0.2f);
  front.steering = AxleSteering::steered;
  front.steer_degrees = 35;
  front.brake_force = 1.0f;
  AxleDefinition rear = Axle(-2.0f, 0.95f, 0.3f, 0.5f, 0.3f, 0.2f);
  rear.driven = true;
  rear.brake_force = 1.0f;
  rear.ebrake_force = 2.0f;
  d.axles = {front, rear};
  d.engine.torque_curve = DieselTorque(1.4f, 2.5f);
  d.engine.power = 1.5f;
  GearboxDefinition box;
  box.ratios = {-5.0f, 0, 5.5f, 3.6f, 2.4f, 1.6f, 1.2f, 0.9f};
  box.start_gear = 1;
  d.transmission = box;
  d.forward_friction_curve = ForwardGrip();
  d.sideways_friction_curve = SidewaysGrip();
  return d;
}

}  // namespace

const std::vector<VehicleDefinition>& VehicleDefinitions() {
  static const std::vector<VehicleDefinition> defs = {MidTractor(), LargeTractor(), SkidSteer(), Truck()};
  return defs;
}

void RegisterVehicleTemplates(engine::Engine& engine) {
  engine::LayerTable& layers = engine.layers();
  if (layers.NameToLayer(kIgnoreWheelCastLayerName) < 0 && layers.LayerToName(kIgnoreWheelCastLayer).empty())
    layers.SetName(kIgnoreWheelCastLayer, std::string(kIgnoreWheelCastLayerName));
  for (const VehicleDefinition& def : VehicleDefinitions())
    engine.templates().Register(def.name, [def](engine::Scene& scene) { return BuildVehicle(scene, def); });
}

}  // namespace game
