/*
 * Moves each chicken straight towards its spot, turned to face it, and draws a new spot once its
 * eating time runs out. Awake must run first, as it sizes the per-chicken lists that Update
 * indexes.
 */
#include "farm/chicken_controller.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/vector3.h"
#include "platform/random/random.h"

namespace game {

void ChickenController::NewSpot(std::size_t chicken) {
  if (waypoints.empty()) return;
  const int n = static_cast<int>(waypoints.size());
  targets[chicken] = waypoints[static_cast<std::size_t>(engine().random().Range(0, n))];
}

void ChickenController::Awake() {
  targets.resize(chickens.size());
  timers.resize(chickens.size(), 0);
  anims.assign(chickens.size(), {});
  for (std::size_t i = 0; i < chickens.size(); ++i) NewSpot(i);
}

void ChickenController::Update() {
  const float dt = time().delta_time();
  for (std::size_t i = 0; i < chickens.size() && i < targets.size(); ++i) {
    engine::Transform* chicken = chickens[i].get();
    const engine::Transform* spot = targets[i].get();
    // A flock without spots, or a spot removed from the scene, leaves the chicken standing.
    if (!chicken || !spot) continue;
    const engine::Vector3 to = spot->position();
    chicken->LookAt(to);
    if (engine::Vector3::Distance(chicken->position(), to) < kAtSpot) {
      timers[i] -= dt;
      // The draw may return the same spot; the timer then stays spent, and the next frame draws
      // again.
      if (timers[i] <= 0) NewSpot(i);
      anims[i] = kEatClip;
    } else {
      // Refilled on each walking frame, so the full 10 s begin on arrival.
      timers[i] = kEatTime;
      anims[i] = kWalkClip;
      chicken->SetPosition(engine::Vector3::MoveTowards(chicken->position(), to, kWalkSpeed * dt));
    }
  }
}

}  // namespace game
