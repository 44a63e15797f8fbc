#pragma once
// The loading volumes of the farm: those of the buildings (the grain platform, which this also
// places, the elevator's pits, milk intake and feed spout, the dairy's, feedlot's, hog barns' and
// pastures' stores, the hay-sale and sawmill drop-offs) and those the machine, implement and bale
// templates carry (a combine's unloading auger and the volume that swings it out, a truck's bed
// and spout, a grain cart's top and spout, every bale).
#include <string_view>

#include "mapdata/farm_map.h"
#include "platform/core/core_types.h"

namespace game {

class LevelController;

// The grain platform in the farmyard: where its intake and its unloading volume stand.
inline constexpr MapPoint kGrainPlatformIntake{308, 440};
inline constexpr MapPoint kGrainPlatformUnload{326, 440};
// The elevator's grain pit and milk intake west of its bins, the feed spout east of them.
inline constexpr MapPoint kElevatorGrainPit{740, 930};
inline constexpr MapPoint kElevatorMilkIntake{740, 950};
inline constexpr MapPoint kElevatorFeedSpout{761, 939};
// The drop-offs: bales sold at the livestock yard, logs at the sawmill.
inline constexpr MapPoint kHaySaleDropOff{805, 332};
inline constexpr MapPoint kSawmillDropOff{800, 900};

// Names the "LoadingTriggers" layer (which touches only itself) when the game has not yet.
void NameLoadingTriggersLayer(engine::Engine& engine);

// The grain platform and the buildings' volumes; after the buildings are in the scene.
void AddFarmLoadingTriggers(engine::Scene& scene, LevelController& level, const FarmMap& map = TheFarmMap());

// The volumes of a built machine, implement or bale template, by its resource path (nothing for
// a template without any).
void AddTemplateLoadingTriggers(engine::Scene& scene, engine::SceneObject& root, std::string_view path);

}  // namespace game
