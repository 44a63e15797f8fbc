#pragma once
// The harvest implements as templates under "Implements/...", one table entry each: the combine's
// grain platform and corn head, the swather's cutting bar, a mower, a tedder, a rake, the round
// and square balers, the bale spears and the loader's bale grapple. Each is a body, a hitch, its
// work volumes and the parts its controller moves.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"
#include "vehicles/hay_equipment_controller.h"
#include "vehicles/implement_types.h"
#include "vehicles/vehicle_definition.h"
#include "world/implement_templates.h"

namespace game {

// A grapple jaw: a body of its own on a hinge to the tool, built closed (its hinge's zero).
struct JawDefinition {
  engine::Vector3 pivot;  // the hinge, in the tool's frame
  BoxDefinition box;      // the jaw's solid, from the pivot
  float mass = 0;         // kg
  engine::Vector3 axis{-1, 0, 0};  // so that positive targets swing the jaw's free end up
  float min_angle = 0, max_angle = 0;  // degrees
  engine::JointSpring spring;
};

struct HarvestTemplate {
  std::string path;  // "Implements/..."
  std::string display_name;
  int price = 0;
  float mass = 0;  // kg
  engine::Vector3 body_size, body_center;
  HitchType hitch_type = HitchType::threept_2;
  engine::Vector3 hitch;  // its hitch point, in its frame
  // A combine header (grain or corn), else a hay tool of `hay_type`.
  bool header = false;
  bool corn_header = false;
  HayEquipmentController::HayEquipmentType hay_type = HayEquipmentController::HayEquipmentType::mower;
  int capacity = 0;  // a baler's load per bale
  std::vector<BoxDefinition> triggers;        // work volumes; their span across is the working width
  std::vector<engine::Vector3> outputs;    // where each volume lays its windrow (rake, swather bar)
  std::vector<engine::Vector3> spinners;   // augers, rotors, wheels and pick-ups
  std::vector<WingDefinition> wings;       // folding wings
  bool rake_arms = false;                  // a folding rake's rotors ride on two sliding arms
  std::optional<WingDefinition> tailgate;  // a round baler's
  engine::Vector3 bale_model_at;           // a baler's bale inside it
  std::vector<AxleDefinition> axles;       // a towed tool's wheels
  std::optional<engine::Vector3> jack;
  std::vector<BoxDefinition> frame;         // more solid boxes of the body (a grapple's back and fork)
  std::optional<BoxDefinition> spear_reach;  // a bale spear's reach, in its frame
  std::vector<JawDefinition> jaws;           // a grapple's jaws, jaw a first
};

const std::vector<HarvestTemplate>& HarvestTemplates();

// Empty when the template can be built; otherwise what is wrong with it.
std::string CheckHarvestTemplate(const HarvestTemplate& t);

void RegisterHarvestTemplates(engine::Engine& engine);

}  // namespace game
