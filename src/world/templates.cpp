#include "world/templates.h"

#include "world/bale_templates.h"
#include "world/vehicle_templates.h"

namespace game {

void RegisterTemplates(engine::Engine& engine) {
  RegisterVehicleTemplates(engine);
  RegisterBaleTemplates(engine);
}

}  // namespace game
