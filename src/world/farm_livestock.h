#pragma once
// The farm scene's livestock buildings: the three beef pastures over field tiles 1, 2, 4 and 5
// with their hay feeders, linked into the level controller, and the templates of the cattle
// objects they place.
#include <cstddef>
#include <string_view>

#include "mapdata/farm_map.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace game {

class LevelController;

// The dairy's cow template.
inline constexpr std::string_view kDairyCowTemplate = "Cattle/Dairy_Cow";
// The path of a beef cattle template: breed 0 Angus, 1 Hereford; kind cow 0, steer 1, bull 2,
// calf 3. Empty for any other.
std::string_view CattleTemplatePath(std::size_t breed, std::size_t kind);

// Registers the cattle templates (one per kind and breed; created locally, not through the
// network layer).
void RegisterLivestockTemplates(engine::Engine& engine);

// Adds the buildings; the field tiles must be in the level's FieldControllers already.
void AddFarmLivestock(engine::Scene& scene, LevelController& level, const FarmMap& map = TheFarmMap());

}  // namespace game
