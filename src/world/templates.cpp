/*
 * Runs all template registrations in one call, with the fleet last: its rows look up their vehicle
 * and implement templates by path as they are registered, and a row whose base is not there yet is
 * skipped.
 */
#include "world/templates.h"

#include "world/bale_templates.h"
#include "world/farm_loading_triggers.h"
#include "world/farm_livestock.h"
#include "world/harvest_templates.h"
#include "world/implement_templates.h"
#include "world/log_templates.h"
#include "world/player_capsule_template.h"
#include "world/starting_fleet_templates.h"
#include "world/vehicle_templates.h"

namespace game {

void RegisterTemplates(engine::Engine& engine) {
  NameLoadingTriggersLayer(engine);
  RegisterVehicleTemplates(engine);
  RegisterImplementTemplates(engine);
  RegisterHarvestTemplates(engine);
  RegisterBaleTemplates(engine);
  RegisterLogTemplates(engine);
  RegisterLivestockTemplates(engine);
  RegisterPlayerCapsuleTemplate(engine);
  RegisterFleetTemplates(engine);  // after the templates they build
}

}  // namespace game
