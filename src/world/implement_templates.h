#pragma once
// The implements and trailers of the farm as templates under "Implements/...", one table entry
// each: body, hitch, wheels of a towed one, jack, folding wings, load, work tick and colours.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "vehicles/implement_types.h"
#include "vehicles/vehicle_definition.h"

namespace game {

// A wing folded up about its pivot (a hinge along the implement, z).
struct WingDefinition {
  engine::Vector3 pivot;     // in the implement's frame
  engine::Vector3 in_angles;  // folded, local Euler degrees
  engine::Vector3 out_angles;  // unfolded
  float speed = 1;             // blend rate per second
};

struct ImplementTemplate {
  std::string path;  // "Implements/..."
  std::string display_name;
  int price = 0;
  int capacity = 0;  // max_storage: units of load; 0 for none
  float mass = 0;    // kg, empty
  engine::Vector3 body_size;
  engine::Vector3 body_center;
  EquipmentType equipment_type = EquipmentType::cultivator;
  HitchType hitch_type = HitchType::tongue;
  engine::Vector3 hitch;  // its hitch point, in its frame
  std::optional<engine::Vector3> threept_top;
  float working_width = 0;  // metres, unfolded
  float work_tick = 0.1f;   // s
  float drag_active_increase = 0;
  float mass_storage_increase = 0;  // kg at a full load
  std::vector<AxleDefinition> axles;  // a towed implement's wheels; none for a carried one
  std::optional<engine::Vector3> jack;  // the jack's foot, lowered
  float jack_lift = 0.4f;               // how far the jack rises when hitched
  std::vector<WingDefinition> wings;
  bool has_lights = false;
  std::vector<engine::Color> main_colors;
  std::vector<engine::Color> secondary_colors;
};

const std::vector<ImplementTemplate>& ImplementTemplates();

// Empty when the template can be built; otherwise what is wrong with it.
std::string CheckImplementTemplate(const ImplementTemplate& t);

// Registers one implement as a template of kind "implement"; refused (logged, false) when the
// check finds a fault.
bool RegisterImplementTemplate(engine::TemplateRegistry& templates, const ImplementTemplate& t);
void RegisterImplementTemplates(engine::Engine& engine);

}  // namespace game
