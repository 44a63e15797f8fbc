#pragma once
// The scenery's tree groups: for each tile holding groups of the map, one piece at the tile's
// corner with a TreeLook over them; each group an object of the map's name whose children are its
// trees, standing on the ground (local scale their size), and its volume a box reaching
// kTreeGroupViewReach beyond its trees. The volume is given as bounds only, no collider: it covers
// the home lot, roads and fields, and no lot check, wheel ray, trigger or contact may meet it.
#include "mapdata/farm_map.h"
#include "platform/core/core_types.h"

namespace game {

// Metres beyond a group's outermost trees from which the camera sees them, and below and above
// their feet.
inline constexpr float kTreeGroupViewReach = 220;
inline constexpr float kTreeGroupViewBelow = 20, kTreeGroupViewAbove = 150;
// Trees this near the camera are left as they are turned.
inline constexpr float kTreeGroupTurnStart = 3;

void AddFarmTreeGroups(engine::Scene& scene, const FarmMap& map = TheFarmMap());

}  // namespace game
