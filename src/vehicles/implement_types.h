#pragma once
// The kinds of implement and of hitch, as the templates, the save file and the network carry them
// (by number). Types only.
#include <optional>
#include <string_view>

namespace game {

enum class EquipmentType {
  cultivator = 0,
  planter = 1,
  harvester = 2,
  mower = 3,
  trailer = 4,
  fert_spreader = 5,
  pulling_sled = 6,
  log_grapple = 7,
  anhydrous_trailer = 8,
};

// An implement's hitch, and the type of each hitch of a vehicle.
enum class HitchType {
  tongue = 0,
  threept_2 = 1,
  threept_3 = 2,
  header = 3,
  semi = 4,
  gooseneck = 5,
  skidsteer = 6,
  tractor_loader = 7,
  harvester_hitch = 8,
  belly_hitch = 9,
  sled_hitch = 10,
  snow_plow_large_hitch = 11,
  snow_plow_small_hitch = 12,
  snow_plow_truck_hitch = 13,
  wheel_loader = 14,
  forage_harvester = 15,
  trailer_RGN = 16,
};
inline constexpr int kHitchTypeCount = 17;

// "tongue", "threept_3", ...
std::string_view HitchTypeName(HitchType type);
std::string_view EquipmentTypeName(EquipmentType type);

}  // namespace game
