#pragma once
// Per-machine switches of a suspension's flags, set once when the suspension starts (so one
// suspension setup can serve steered and fixed, driven and free axles).
#include <vector>

#include "platform/core/component.h"

namespace game {

// The flags by property number.
enum class SuspensionProperty {
  steerEnable = 0,
  steerInvert = 1,
  driveEnable = 2,
  driveInvert = 3,
  ebrakeEnable = 4,
  skidSteerBrake = 5,
};

struct SuspensionPropertyValue {
  SuspensionProperty property = SuspensionProperty::steerEnable;
  bool value = false;
};

class SuspensionPropertyList : public engine::Component {
 public:
  std::vector<SuspensionPropertyValue> properties;  // applied in order
};

}  // namespace game
