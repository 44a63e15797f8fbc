#pragma once
// The parts of a machine the player gets in and out by, laid out from its body: the door on the
// left, the cab camera at the driver's eyes over the body's middle, an outside camera behind it,
// the camera flight from the door to the seat, the front and rear tow points, the beacon and the
// follow camera's limits for its size.
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

struct VehicleDefinition;

// On `root`, which carries the machine's VehicleController.
void AddCabParts(engine::Scene& scene, engine::SceneObject& root, const VehicleDefinition& def);

}  // namespace game
