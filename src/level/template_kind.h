#pragma once
// The sorts of object template the game registers, as engine::TemplateInfo::kind names them: the
// level controller's lists, the dealership's catalogue and the equipment files sort by them.
#include <string_view>

namespace game::template_kind {

inline constexpr std::string_view kVehicle = "vehicle";      // drivable machines, "Vehicles/..."
inline constexpr std::string_view kImplement = "implement";  // implements and trailers, "Implements/..."
inline constexpr std::string_view kBale = "bale";            // hay and straw bales, bought at the yard's price
inline constexpr std::string_view kLog = "log";              // felled logs, sold at the sawmill
inline constexpr std::string_view kAnimal = "animal";        // the local objects of cattle, "Cattle/..."
inline constexpr std::string_view kPlayer = "player";        // the marker each player in a room is seen by

}  // namespace game::template_kind
