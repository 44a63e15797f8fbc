#pragma once
// The one-time gift machine: the first load on a device (single player or a room's master) places
// it on a free home lot space. It is this device's own object, never sent to the other players.
#include <string_view>

namespace game {

class LevelController;
class SaveWorld;

inline constexpr std::string_view kGiftVehiclePath = "Vehicles/HVXA_SSD";
inline constexpr std::string_view kGiftSpawnedKey = "DRGL_SPAWNED";  // preference: 1 once it is placed

// Gives the gift when the preference says it was not given yet; the preference is set and written
// only when the machine was created. True when it was created by this call.
bool GiveGiftVehicle(LevelController& level, SaveWorld& world);

}  // namespace game
