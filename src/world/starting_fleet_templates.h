#pragma once
// The templates a new game's starting fleet is created from: each the machine or implement of
// another template of the game under a name of its own, so that the fleet's table names resolve,
// the equipment files store them by that name and a load creates them again under it.
#include <string_view>
#include <vector>

#include "platform/core/core_types.h"

namespace game {

struct FleetTemplate {
  std::string_view path;          // as the fleet's table names it
  std::string_view base;          // the template whose object it builds
  std::string_view display_name;  // as the dealership's map and the equipment lists name it
};

const std::vector<FleetTemplate>& FleetTemplates();

// Registers every fleet template after its base (a missing base is logged and its template skipped).
void RegisterFleetTemplates(engine::Engine& engine);

}  // namespace game
