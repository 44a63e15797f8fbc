#pragma once
// A feed wagon's unloading auger that lines itself up with the feed bin the wagon is parked at.
// While `bin_top` is set (by the wagon's loading trigger) the base turns toward the bin and the
// tube pitches toward it, and `distance` is how far the outlet is from the bin; the wagon unloads
// only with the outlet within kUnloadDistance. Once the outlet is more than kLoseDistance away the
// bin is dropped and the auger eases back to rest.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Transform;
}

namespace game {

class AugerLineup : public engine::Component {
 public:
  static constexpr float kNoBinDistance = 10;  // m, `distance` without a bin
  static constexpr float kLoseDistance = 8;    // m
  static constexpr float kUnloadDistance = 1;  // m, the loading trigger's test (CanUnload)
  static constexpr float kTubeRate = 10;       // the tube eases this many times faster than the base

  // --- Scene values.
  engine::Ref<engine::Transform> auger_base;  // turns (yaw)
  engine::Ref<engine::Transform> auger_tube;  // pitches
  engine::Ref<engine::Transform> auger_end;   // the outlet

  // --- Runtime state.
  engine::Ref<engine::Transform> bin_top;  // the bin the wagon is parked at, or null
  float distance = kNoBinDistance;         // m, outlet to bin

  // Whether the outlet is near enough to the bin to unload into it.
  bool CanUnload() const { return bin_top && distance <= kUnloadDistance; }

  void Update() override;
};

}  // namespace game
