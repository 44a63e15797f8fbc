#pragma once
// A decorative flock: each chicken walks to a feeding spot drawn among the scene's spots, eats
// there 10 s and walks to the next. Plain frame time; no animal records.
#include <cstddef>
#include <string_view>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class ChickenController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kAnimals;
  static constexpr float kWalkSpeed = 0.25f;  // metres per second
  static constexpr float kAtSpot = 0.5f;      // metres from its spot at which a chicken eats
  static constexpr float kEatTime = 10;       // seconds at a spot
  static constexpr std::string_view kWalkClip = "Walk", kEatClip = "Eat";

  // Scene values: the chickens and the feeding spots.
  std::vector<engine::Ref<engine::Transform>> chickens;
  std::vector<engine::Ref<engine::Transform>> waypoints;
  // One per chicken: its spot, its eating time left (s), and the clip its player cross-faded in
  // last (empty before the first frame). Sized to the chickens when the flock wakes.
  std::vector<engine::Ref<engine::Transform>> targets;
  std::vector<float> timers;
  std::vector<std::string_view> anims;

  void Awake() override;
  void Update() override;

 private:
  void NewSpot(std::size_t chicken);
};

}  // namespace game
