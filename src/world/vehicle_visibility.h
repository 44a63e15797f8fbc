#pragma once
// What a machine shows and when: its level-of-detail meshes (a detailed body and wheels below
// kDetailDistance, plain ones out to the occlusion's 400 m), the body's full paint held only while
// the detailed body shows, and the occlusion test with its sample points on the body's top.
#include <string>

#include "platform/core/core_types.h"
#include "vehicles/vehicle_definition.h"

namespace game {

// Metres (relative distance) below which a machine shows its detailed level, and its plain one.
inline constexpr float kDetailDistance = 60;
inline constexpr float kPlainDistance = 400;

// The resource path of a machine's mesh or material: "Meshes/<name>/<part>" for the template
// "Vehicles/<name>".
std::string VehicleMeshPath(const std::string& template_path, const std::string& part);
std::string VehicleMaterialPath(const std::string& template_path, const std::string& part);

// Declares the machine's meshes and materials among the engine's resources (once per template).
void RegisterVehicleVisuals(engine::Engine& engine, const std::string& template_path, const VehicleDefinition& def);

// Adds the renderers of both levels, the level-of-detail component, the material swap and the
// occlusion test (with its sample points) to a machine's root object built from `def`.
void AddVehicleVisibility(engine::SceneObject& root, const std::string& template_path, const VehicleDefinition& def);

}  // namespace game
