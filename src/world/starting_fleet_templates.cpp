/*
 * Holds the table of the starting fleet and registers each row as a template of its own on top of
 * another one. RegisterFleetTemplates copies the base's facts, replaces path and display name, and
 * wraps the base's factory so that what it builds carries the new identity. The base is looked up
 * once, at registration, so it has to be registered before this runs.
 */
#include "world/starting_fleet_templates.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/template_registry.h"
#include "vehicles/equipment_options.h"

namespace game {

const std::vector<FleetTemplate>& FleetTemplates() {
  static const std::vector<FleetTemplate> table{
      {"Vehicles/HVXA_ATV", "Vehicles/Truck", "All-Terrain Vehicle"},
      {"Implements/HVXA_Header_Trailer", "Implements/Header_Trailer", "Starter Header Trailer"},
      {"Vehicles/HVXA_IH1086", "Vehicles/Tractor_Mid_2WD", "Tractor 1086"},
      {"Vehicles/HVXA_JD4455", "Vehicles/Tractor_Large_4WD", "Tractor 4455"},
      {"Vehicles/HVXA_Ford8630", "Vehicles/Tractor_Large_4WD", "Tractor 8630"},
      {"Vehicles/HVXA_Case_2388", "Vehicles/Combine", "Combine 2388"},
      {"Implements/HVXA_3pt_Plow", "Implements/Cultivator_3pt", "Three-Point Plough"},
      {"Implements/HVXA_Grain_Wagon", "Implements/Grain_Wagon", "Starter Grain Wagon"},
      {"Implements/HVXA_Case_Draper", "Implements/Header_Grain_9m", "Draper Header"},
      {"Implements/HVXA_JD1590_Drill", "Implements/Seed_Drill_4m", "Seed Drill 1590"},
  };
  return table;
}

void RegisterFleetTemplates(engine::Engine& engine) {
  engine::TemplateRegistry& templates = engine.templates();
  for (const FleetTemplate& t : FleetTemplates()) {
    const engine::TemplateInfo* base = templates.Info(t.base);
    if (!base) {
      engine::log::Error("Fleet template \"{}\" refused: its base \"{}\" is not registered", t.path, t.base);
      continue;
    }
    // A copy, so every fact not replaced below stays as the base has it. The path and name must be
    // set before the factory, which captures them from here.
    engine::TemplateInfo info = *base;
    info.path = std::string(t.path);
    info.display_name = std::string(t.display_name);
    info.factory = [build = base->factory, path = info.path, name = info.display_name](engine::Scene& scene) {
      engine::SceneObject* root = build(scene);
      if (!root) return root;
      // Named as its own template, so the state and the equipment files name it so.
      root->SetName(path.substr(path.find('/') + 1));
      if (auto* eo = root->GetComponent<EquipmentOptions>()) {
        eo->EquipmentTag = eo->ResourcePath = path;
        eo->EquipmentName = name;
      }
      return root;
    };
    templates.Register(std::move(info));
  }
}

}  // namespace game
