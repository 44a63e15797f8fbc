#pragma once
// What is drawn of a vehicle or implement, for its entry in `--state`.
#include <nlohmann/json.hpp>

#include "platform/core/scene_object.h"

namespace app {

// `lod_level` (the level of detail shown, -1 none), `lod_meshes_loaded` (per level, whether its
// meshes are in place) and `occluded` (the last occlusion test found it hidden: behind the ground,
// out of view or too far); null where the machine has no such part.
void WriteVisibilityState(const engine::SceneObject& machine, nlohmann::json& entry);

}  // namespace app
