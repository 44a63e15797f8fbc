/*
 * Turns hitch and equipment kinds into text by using the enum number as an index into a fixed
 * table.
 */
#include "vehicles/implement_types.h"

#include <array>

namespace game {

std::string_view HitchTypeName(HitchType type) {
  // Entry order must follow the enum's numbers; a raised kHitchTypeCount without a matching name
  // yields an empty string.
  static constexpr std::array<std::string_view, kHitchTypeCount> kNames = {
      "tongue",       "threept_2",   "threept_3",          "header",
      "semi",         "gooseneck",   "skidsteer",          "tractor_loader",
      "harvester_hitch", "belly_hitch", "sled_hitch",      "snow_plow_large_hitch",
      "snow_plow_small_hitch", "snow_plow_truck_hitch", "wheel_loader", "forage_harvester",
      "trailer_RGN"};
  // A negative value wraps to a huge index, so one test covers both ends: 16 gives "trailer_RGN",
  // 17 "unknown".
  const auto i = static_cast<std::size_t>(type);
  return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

std::string_view EquipmentTypeName(EquipmentType type) {
  static constexpr std::array<std::string_view, 9> kNames = {
      "cultivator", "planter", "harvester", "mower", "trailer", "fert_spreader", "pulling_sled", "log_grapple",
      "anhydrous_trailer"};
  const auto i = static_cast<std::size_t>(type);
  return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

}  // namespace game
