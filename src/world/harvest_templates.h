#pragma once
// The harvest implements as templates under "Implements/...", one table entry each: the combine's
// grain platform and corn head, the swather's cutting bar, a mower, a tedder, a rake and the round
// and square balers. Each is a body, a hitch, its work volumes and the parts its controller moves.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/math/vector3.h"
#include "vehicles/hay_equipment_controller.h"
#include "vehicles/implement_types.h"
#include "vehicles/vehicle_definition.h"
#include "world/implement_templates.h"

namespace game {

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
};

const std::vector<HarvestTemplate>& HarvestTemplates();

// Empty when the template can be built; otherwise what is wrong with it.
std::string CheckHarvestTemplate(const HarvestTemplate& t);

void RegisterHarvestTemplates(engine::Engine& engine);

}  // namespace game
