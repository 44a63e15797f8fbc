#pragma once
// A machine's front loader as template data, and its builder: arms on a hinge across the machine,
// a tool carrier on a hinge at the arms' end (the hitches' Feeder, which the tool is fixed to),
// the tool's hitch point on the carrier, the z-bar, and the LoaderController that springs both
// hinges to the commanded angles. A tractor's loader is an equipment option: built folded away
// (inactive) and fitted by EquipmentOptions::SetLoader; a skid steer's is the machine itself.
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"
#include "vehicles/implement_types.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class VehicleController;
class VehicleHitches;

struct LoaderDefinition {
  HitchType hitch_type = HitchType::tractor_loader;  // of the tool hitch on the carrier
  bool option = true;  // fitted through the equipment options (off when bought)
  engine::Vector3 arm_pivot;    // in the machine's frame
  engine::Vector3 carrier_pivot;  // in the arms' frame (their far end)
  engine::Vector3 tool_hitch;   // in the carrier's frame
  engine::Vector3 arm_size;     // the arms' box, centred between the pivots
  float arm_mass = 300, carrier_mass = 80;  // kg
  // About their centres of mass. About the hinge axis (x) it is large, the arms' as taken about
  // their pivot since their mass lies far out, so that the springs may be stiff (the physics
  // softens a stiff spring on a body of little inertia to stay stable); about the other axes it
  // is the parts' own, so the machine does not turn heavier.
  engine::Vector3 arm_inertia{2500, 150, 150}, carrier_inertia{600, 60, 60};
  // Arm lift (up positive) and tool tilt (lip down positive), degrees, and their command rates.
  float arm_min = -10, arm_max = 55;
  float tilt_min = -45, tilt_max = 90;
  float loader_speed = 20, bucket_speed = 40;
  engine::JointSpring arm_spring{.spring = 2.0e6f, .damper = 1.5e5f};
  engine::JointSpring tilt_spring{.spring = 6.0e5f, .damper = 4.0e4f};
  float z_bar_max_angle = 30, z_bar_max_angle_bucket = 60;
  // What a snow bucket reads of the loader.
  float loader_angle_move_snow = 5, bucket_angle_fill_snow = -10, bucket_angle_dump_snow = 35;
  float loader_scale = 1;
};

// Builds the loader on a machine with hitches and its controller; returns the loader's object.
engine::SceneObject& AddLoader(engine::Scene& scene, engine::SceneObject& root, const LoaderDefinition& loader,
                               VehicleHitches& hitches, VehicleController& vc);

}  // namespace game
