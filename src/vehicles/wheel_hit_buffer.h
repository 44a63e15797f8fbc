#pragma once
// The one buffer of hits every wheel's ground cast in the scene writes into: each cast takes at
// most five hits, so no cast allocates. The game scene holds one; a machine outside it casts
// into a buffer of its own.
#include <array>
#include <span>

#include "platform/core/component.h"
#include "platform/physics/raycast_hit.h"

namespace game {

inline constexpr int kWheelHitCount = 5;
using WheelHitSpan = std::span<engine::RaycastHit, kWheelHitCount>;

class WheelHitBuffer : public engine::Component {
 public:
  std::array<engine::RaycastHit, kWheelHitCount> hits{};
};

}  // namespace game
