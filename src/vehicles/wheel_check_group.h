#pragma once
// A group of wheels whose ground casts take turns with the other groups of their body, one group
// per physics step.
#include <vector>

#include "platform/core/ref.h"

namespace game {

class Wheel;

struct WheelCheckGroup {
  std::vector<engine::Ref<Wheel>> wheels;
  std::vector<engine::Ref<Wheel>> hoverWheels;  // kept for the record; not used

  void Activate();    // sets getContact of each wheel
  void Deactivate();  // clears it
};

}  // namespace game
