#pragma once
// The wandering of a cattle object: it walks to a target inside its pen that its building gives,
// stands there 30 to 60 s in one of two idle poses, and keeps its feet on the ground. It never
// touches the animal's record, and runs on plain frame time, whatever the day speed. The building
// may route the walk through a point of its pen (NextLeg), so that it does not cut across a corner
// outside the fence.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector2.h"

namespace game {

// What a dairy cow asks of the dairy: a target (world x, z) from where she stands.
class DairyWaypoints {
 public:
  virtual engine::Vector2 GetNewWaypoint(engine::Vector2 current_pos) = 0;
  // Where to walk first on the way from `from` to `target`: a point the straight way can take
  // without leaving the yard. The target itself when the straight way stays inside.
  virtual engine::Vector2 NextLeg(engine::Vector2 from, engine::Vector2 target) {
    (void)from;
    return target;
  }

 protected:
  ~DairyWaypoints() = default;
};

// What an animal of the feedlot or the pastures asks of its building: a target (world x, z) in
// pen `barn_number`.
class PenWaypoints {
 public:
  virtual engine::Vector2 GetNewWaypoint(int barn_number) = 0;
  // Where to walk first on the way from `from` to `target` in pen `barn_number`, so that a pen of
  // more than one rectangle is not left at its inner corner. The target itself when the straight
  // way stays inside.
  virtual engine::Vector2 NextLeg(int barn_number, engine::Vector2 from, engine::Vector2 target) {
    (void)barn_number;
    (void)from;
    return target;
  }

 protected:
  ~PenWaypoints() = default;
};

class AnimalAI : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kAnimals;
  static constexpr float kArrived = 1;  // metres from the target, level, at which it stops
  static constexpr float kMinIdle = 30, kMaxIdle = 60;  // seconds standing at a target
  static constexpr float kWalkPose = 0.5f;
  // Seconds between ground snaps while walking; the second pasture's uneven ground every 0.1 s.
  static constexpr float kSnapInterval = 5, kRoughSnapInterval = 0.1f;
  static constexpr float kSnapLift = 20, kSnapLength = 30;  // the downward ray, metres
  static constexpr int kRoughPasture = 1;

  float walk_speed = 1;  // metres per second (template value)
  // The pose the animator blends: 0 and 1 the two idle poses, 0.5 walking.
  float cow_blend = 0;
  float future_task = 0;  // the idle pose to take at the target, 0 or 1
  int barn_number = 0;    // given by the pasture and the feedlot; the dairy leaves the template's
  engine::Vector2 current_waypoint;  // the target
  engine::Vector2 leg;               // the point walked to now: the target, or a point on the way
  float task_timer = -1;     // seconds of standing left; below 0 the next frame picks a target
  float raycast_timer = 0;   // seconds since the last ground snap; drawn in 0..1 when it wakes
  // The building that keeps the animal: the creating one sets its own and leaves the others.
  engine::Ref<DairyWaypoints> DFC;
  engine::Ref<PenWaypoints> FLC;
  engine::Ref<PenWaypoints> BC;

  // Walking to its target (as against standing at it, or not yet given one).
  bool walking() const;

  void Awake() override;
  void Update() override;

 private:
  void NewTask();
  engine::Vector2 NextLeg(engine::Vector2 from) const;
  void SnapToGround();
};

}  // namespace game
