// Console commands on the machines: spawn a vehicle template at a pose, and hold a vehicle's
// inputs for a span of game time. Vehicles are numbered in the order `--state` lists them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/console.h"
#include "order/execution_order.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/quaternion.h"
#include "platform/physics/terrain.h"
#include "vehicles/vehicle_parent.h"

namespace app {
namespace {

// Feeds held inputs to the body on its object each frame until `until` (game time); then the
// machine is left parked (no pedals, the parking hint that locks a held parking brake).
class HeldVehicleInputs final : public engine::Component {
 public:
  static constexpr int kExecutionOrder = game::order::kVehicleInput;
  float accel = 0, brake = 0, steer = 0, ebrake = 0;
  bool highrange = false;
  double until = 0;

  void Update() override {
    game::VehicleParent* vp = GetComponent<game::VehicleParent>();
    if (!vp) return;
    const bool holding = time().time_as_double() < until;
    vp->SetAccel(holding ? accel : 0.0f);
    vp->SetBrake(holding ? brake : 0.0f);
    vp->SetSteer(holding ? steer : 0.0f);
    vp->SetEbrake(holding && ebrake > 0 ? ebrake : (vp->accelInput == 0 && vp->brakeInput == 0 ? 0.005f : 0.0f));
    vp->highrange = highrange;
  }
};

// Clearance above the ground a machine is dropped from.
constexpr float kSpawnClearance = 1.0f;

// vehicle-spawn TEMPLATE X Z [HEADING]: the machine stands at (X, ground, Z) facing HEADING degrees.
bool VehicleSpawnCommand(ConsoleContext& context, const ConsoleArgs& args) {
  if (args.size() < 4 || args.size() > 5) {
    engine::log::Error("vehicle-spawn: usage: vehicle-spawn TEMPLATE X Z [HEADING]");
    return false;
  }
  float x = 0, z = 0, heading = 0;
  if (!ParseArg(args, 2, x) || !ParseArg(args, 3, z)) return false;
  if (args.size() > 4 && !ParseArg(args, 4, heading)) return false;
  const std::string& path = args[1];
  if (path.rfind("Vehicles/", 0) != 0 || !context.engine.templates().Contains(path)) {
    engine::log::Error("vehicle-spawn: no vehicle template \"{}\"", path);
    return false;
  }
  engine::Scene& scene = context.engine.scene();
  const engine::Terrain* terrain = engine::Terrain::Active(scene);
  if (terrain) {
    // Off the terrain there is no ground: the machine would fall for ever.
    const engine::Vector3 lo = terrain->transform().position();
    const engine::Vector3 size = terrain->size();
    if (!(x >= lo.x && x <= lo.x + size.x && z >= lo.z && z <= lo.z + size.z)) {
      engine::log::Error("vehicle-spawn: ({}, {}) is off the map, which spans x {}..{} and z {}..{}", x, z, lo.x,
                         lo.x + size.x, lo.z, lo.z + size.z);
      return false;
    }
  }
  const float ground = terrain ? terrain->SampleHeight({x, 0, z}) + terrain->transform().position().y : 0.0f;
  engine::SceneObject* o = scene.Instantiate(path, {x, ground + kSpawnClearance, z}, engine::Quaternion::Euler(0, heading, 0));
  game::VehicleParent* vp = o ? o->GetComponent<game::VehicleParent>() : nullptr;
  if (!vp) {
    engine::log::Error("vehicle-spawn: \"{}\" built no vehicle body", path);
    if (o) scene.Destroy(o);
    return false;
  }
  o->AddComponent<HeldVehicleInputs>();
  const auto bodies = scene.FindObjectsOfType<game::VehicleParent>(true);
  int index = 0;
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i] == vp) index = static_cast<int>(i);
  context.out << nlohmann::json{{"command", "vehicle-spawn"}, {"template", path}, {"index", index},
                                {"position", {x, ground + kSpawnClearance, z}}, {"heading", heading}}
                     .dump()
              << '\n';
  return true;
}

// vehicle-hold INDEX SECONDS ACCEL BRAKE STEER [EBRAKE [RANGE]]: RANGE is "road" or "field".
bool VehicleHoldCommand(ConsoleContext& context, const ConsoleArgs& args) {
  if (args.size() < 6 || args.size() > 8) {
    engine::log::Error("vehicle-hold: usage: vehicle-hold INDEX SECONDS ACCEL BRAKE STEER [EBRAKE [road|field]]");
    return false;
  }
  int index = 0;
  float seconds = 0, accel = 0, brake = 0, steer = 0, ebrake = 0;
  if (!ParseArg(args, 1, index) || !ParseArg(args, 2, seconds) || !ParseArg(args, 3, accel) ||
      !ParseArg(args, 4, brake) || !ParseArg(args, 5, steer))
    return false;
  if (args.size() > 6 && !ParseArg(args, 6, ebrake)) return false;
  bool road = false;
  if (args.size() > 7) {
    if (args[7] != "road" && args[7] != "field") {
      engine::log::Error("vehicle-hold: range \"{}\" is neither road nor field", args[7]);
      return false;
    }
    road = args[7] == "road";
  }
  if (seconds < 0) {
    engine::log::Error("vehicle-hold: a negative time {}", seconds);
    return false;
  }
  const auto bodies = context.engine.scene().FindObjectsOfType<game::VehicleParent>(true);
  if (index < 0 || index >= static_cast<int>(bodies.size())) {
    engine::log::Error("vehicle-hold: no vehicle {} ({} in the scene)", index, bodies.size());
    return false;
  }
  game::VehicleParent* vp = bodies[static_cast<std::size_t>(index)];
  HeldVehicleInputs* held = vp->GetComponent<HeldVehicleInputs>();
  if (!held) held = vp->object().AddComponent<HeldVehicleInputs>();
  // Held and echoed as the body's inputs take them.
  held->accel = std::clamp(accel, -1.0f, 1.0f);
  held->brake = std::clamp(brake, -1.0f, 1.0f);
  held->steer = std::clamp(steer, -1.0f, 1.0f);
  held->ebrake = std::clamp(ebrake, 0.0f, 1.0f);
  if (args.size() > 7) held->highrange = road;
  held->until = context.engine.time().time_as_double() + seconds;
  vp->EnableWheels();  // a parked machine switched off comes back to drive
  context.out << nlohmann::json{{"command", "vehicle-hold"}, {"index", index}, {"seconds", seconds},
                                {"accel", held->accel}, {"brake", held->brake}, {"steer", held->steer},
                                {"ebrake", held->ebrake},
                                {"range", held->highrange ? "road" : "field"}}
                     .dump()
              << '\n';
  return true;
}

const bool kSpawn = RegisterConsoleCommand("vehicle-spawn", "TEMPLATE X Z [HEADING]", VehicleSpawnCommand);
const bool kHold = RegisterConsoleCommand("vehicle-hold", "INDEX SECONDS ACCEL BRAKE STEER [EBRAKE [road|field]]",
                                          VehicleHoldCommand);

}  // namespace
}  // namespace app
