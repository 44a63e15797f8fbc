#pragma once
// What a vehicle or implement shows and when: its level-of-detail meshes (a detailed body and
// wheels below kDetailDistance, plain ones out to the occlusion's 400 m), the body's full paint
// held only while the detailed body shows, and the occlusion test with its sample points on the
// body's top.
#include <string>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/math/vector3.h"
#include "vehicles/vehicle_definition.h"

namespace game {

// Metres (relative distance) below which a machine shows its detailed level, and its plain one.
inline constexpr float kDetailDistance = 60;
inline constexpr float kPlainDistance = 400;

// The shape the meshes are made from: the body's box and the wheels of the axles (none for a
// carried implement).
struct MachineShape {
  std::string template_path;  // "Vehicles/..." or "Implements/..."
  engine::Vector3 body_size;
  engine::Vector3 body_center;
  std::vector<AxleDefinition> axles;
};

// The resource path of a machine's mesh or material: "Meshes/<name>/<part>" for the template
// "Vehicles/<name>" or "Implements/<name>".
std::string MachineMeshPath(const std::string& template_path, const std::string& part);
std::string MachineMaterialPath(const std::string& template_path, const std::string& part);

// Declares the machine's meshes and materials among the engine's resources (once per template).
void RegisterMachineVisuals(engine::Engine& engine, const MachineShape& shape);

// Adds the renderers of both levels, the level-of-detail component, the material swap and the
// occlusion test (with its sample points) to a machine's root object of that shape.
void AddMachineVisibility(engine::SceneObject& root, const MachineShape& shape);

}  // namespace game
