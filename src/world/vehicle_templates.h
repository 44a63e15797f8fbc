#pragma once
// The machines of the farm as templates under "Vehicles/...": bodies with wheels, engines and
// transmissions and hitches, and the vehicle controller with its fuel, load and lights; one table
// entry per machine.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/core_types.h"
#include "vehicles/implement_types.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_definition.h"
#include "world/loader_parts.h"

namespace game {

// A hitch of a machine: its type and point in the machine's frame; `on_lift` puts it at the end of
// the machine's three-point lift (its point is then in the lift's frame, the lift lowered).
struct HitchDefinition {
  HitchType type = HitchType::tongue;
  engine::Vector3 point;
  bool on_lift = false;
};

// A three-point lift: arms on a pivot across the machine, raised and lowered by its hydraulics.
struct LiftDefinition {
  engine::Vector3 pivot;           // in the machine's frame
  engine::Vector3 raised_angles;   // local Euler degrees
  engine::Vector3 lowered_angles;
  float speed = 1;  // blend rate per second
};

// The game side of a machine: what its VehicleController starts with.
struct MachineDefinition {
  VehicleController::VehicleType type = VehicleController::VehicleType::tractor;
  float max_fuel = 0;  // litres
  // Game hours (at day speed 1, daytime) a full tank lasts at full throttle and full load; sets
  // the consumption rate (FuelRateFor).
  float full_load_hours = 10;
  float start_fuel = 1;  // share of the tank a new machine comes with
  float mud_capability = 0;
  bool grain_heap = false;    // a combine's visible grain heap in its tank
  engine::Vector3 lights_at;  // the work lights, from the object's origin
};

// Real seconds of one game hour of daytime at day speed 1.
float GameHourSeconds();
// The consumption rate at which a full tank of `max_fuel` lasts `hours` game hours at full load
// (engine at its top speed, torque at or above 1.25: FuelBurned's factor 1.5).
float FuelRateFor(float max_fuel, float hours);

// One machine: the facts the dealership and the equipment files read, and what its factory builds.
struct VehicleTemplate {
  std::string path;          // "Vehicles/..."; also the definition's name
  std::string display_name;
  int price = 0;             // whole money units
  int capacity = 0;          // units its body carries; 0 for a machine without one
  VehicleDefinition definition;
  std::vector<HitchDefinition> hitches;
  std::optional<LiftDefinition> lift;
  MachineDefinition machine;
  // A front loader: the machine's own (a skid steer) or a tractor's option.
  std::optional<LoaderDefinition> loader;
};

// Every machine of the table, in table order.
const std::vector<VehicleTemplate>& VehicleTemplates();

// The machine every device is given once, on its first load (kGiftVehiclePath): a skid-steer loader
// of its own path.
const VehicleTemplate& GiftVehicleTemplate();

// Registers one machine as a template of kind "vehicle" with its facts (mass from its definition).
// Refused (logged with the template's path, false) when the definition check finds a fault, the
// path is not under "Vehicles/" or it has no display name; nothing is registered then.
bool RegisterVehicleTemplate(engine::TemplateRegistry& templates, const VehicleTemplate& machine);

// Registers every machine of the table and the gift machine, and names the wheels' hard-collider layer.
void RegisterVehicleTemplates(engine::Engine& engine);

}  // namespace game
