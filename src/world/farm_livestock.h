#pragma once
// The farm scene's livestock buildings: the three beef pastures over field tiles 1, 2, 4 and 5
// with their hay feeders, linked into the level controller, and the templates of the cattle
// objects they place.
#include "mapdata/farm_map.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace game {

class LevelController;

// Registers the cattle templates (one per kind and breed; created locally, not through the
// network layer).
void RegisterLivestockTemplates(engine::Engine& engine);

// Adds the buildings; the field tiles must be in the level's FieldControllers already.
void AddFarmLivestock(engine::Scene& scene, LevelController& level, const FarmMap& map = TheFarmMap());

}  // namespace game
