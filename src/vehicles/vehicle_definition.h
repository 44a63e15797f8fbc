#pragma once
// What a machine template says about a machine: body, axles, engine, transmission and steering.
// BuildVehicle checks it and makes the object tree of components from it.
#include <string>
#include <variant>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/math/animation_curve.h"
#include "platform/math/vector3.h"

namespace game {

enum class AxleSteering {
  none,     // fixed wheels
  steered,  // turned by the steering over +-steer_degrees
  skid,     // not turned; the steering amount slows one side (skid steering)
};

struct AxleDefinition {
  float z = 0;            // along the body from the object's origin, metres (forward positive)
  float half_track = 0.9f;  // from the middle to each wheel's centre
  float height = 0;       // top of the spring above the object's origin
  float tire_radius = 0;
  float rim_radius = 0;
  float tire_width = 0.4f;
  float rim_width = 0.3f;
  float suspension_distance = 0;  // spring travel
  float spring_force = 5;         // m/s² at full compression
  float spring_dampening = 0.5f;
  float brake_force = 1;
  float ebrake_force = 0;  // 0: no parking brake on this axle
  float axle_friction = 0.1f;
  float forward_friction = 1;
  float sideways_friction = 1;
  bool driven = false;
  AxleSteering steering = AxleSteering::none;
  float steer_degrees = 0;  // full lock of a steered axle
  float ackermann = 0;
};

struct EngineDefinition {
  engine::AnimationCurve torque_curve;  // by thousands of rpm; the last key is the top speed
  float power = 1;
  float inertia = 0.5f;
};

struct GearboxDefinition {
  std::vector<float> ratios;  // reverse first, then neutral, then forward gears
  int start_gear = 0;         // usually neutral
  bool automatic = true;
  bool skid_steer_drive = false;
  float shift_delay = 20;  // hundredths of a second
  float shift_threshold = 0.5f;
};

struct ContinuousDefinition {
  float min_ratio = 1;  // the scene's range; the road range uses its low end
  float max_ratio = 3;
  float low_range_amount = 0.5f;
  bool can_reverse = true;
  bool skidsteersteering = false;
};

struct VehicleDefinition {
  std::string name{};  // the template's path, for messages
  float mass = 0;
  engine::Vector3 body_size;    // the body's box collider
  engine::Vector3 body_center;  // its centre, from the object's origin
  engine::Vector3 center_of_mass;
  float drag = 0;
  float angular_drag = 0.05f;
  std::vector<AxleDefinition> axles;  // front first
  EngineDefinition engine;
  std::variant<GearboxDefinition, ContinuousDefinition> transmission;
  bool skidsteering = false;
  bool brake_is_reverse = true;
  bool hold_ebrake_park = true;
  float steer_rate = 0.1f;
  engine::AnimationCurve steer_curve = engine::AnimationCurve::Linear(0, 1, 30, 0.1f);
  engine::AnimationCurve forward_friction_curve;
  engine::AnimationCurve sideways_friction_curve;
  float friction_smoothness = 0.5f;
  float feedback_rpm_bias = 0.8f;  // how much of the wheels' ground speed flows back to the engine
};

// Empty when the definition can be built; otherwise what is wrong with it.
std::string CheckVehicleDefinition(const VehicleDefinition& def);

// The machine's root object (a rigid body with VehicleParent and VehicleAssist, an engine, a
// transmission, steering and a suspension with a wheel per axle end). Wheels are numbered front
// pair first (left, right), or for a skid-steer machine the left side first. Refused (logged,
// null) when CheckVehicleDefinition finds a fault.
engine::SceneObject* BuildVehicle(engine::Scene& scene, const VehicleDefinition& def);

}  // namespace game
