/*
 * Looks up whether a seed's planting window is open on a date, keeping no state.
 */
#include "fields/crop_growth.h"

namespace game {

bool PlantingWindowOpen(CropType seed, int month, int day) {
  const bool late = day >= 2;  // the second day of the month
  switch (seed) {
    // Months count from March as 1, so corn opens on April's second day and closes after June's
    // first.
    case CropType::corn: return (month == 2 && late) || month == 3 || (month == 4 && !late);
    case CropType::soybeans: return (month == 2 && late) || month == 3 || month == 4 || (month == 5 && !late);
    case CropType::wheat: return (month == 7 && late) || month == 8;
    case CropType::barley: return (month == 2 && late) || month == 3;
    case CropType::hay: return (month == 2 && late) || (month >= 3 && month <= 7);
    case CropType::grass:
    case CropType::hay_mound:
    case CropType::hay_mound_dry: return true;
    default: return false;
  }
}

}  // namespace game
