/*
 * Walks one animal between waypoints and lets it stand for a while at each. Update drives it all:
 * a negative `task_timer` asks NewTask for a target, a stand time and a standing pose; the animal
 * then walks to `leg`, on to `current_waypoint`, and counts the timer down there until it falls
 * below 0 again. The targets and the points on the way come from whichever building link is set,
 * dairy first, then feedlot, then pasture.
 */
#include "farm/animal_ai.h"

#include "platform/core/engine.h"
#include "platform/core/layer_mask.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics.h"
#include "platform/random/random.h"

namespace game {
namespace {

// Height is left out, so slopes do not affect arrival; the y of a 2D waypoint is the world's z.
float LevelDistance(const engine::Vector3& at, engine::Vector2 target) {
  return engine::Vector2::Distance({at.x, at.z}, target);
}

}  // namespace

bool AnimalAI::walking() const {
  // A negative timer means no target has been chosen yet. An animal at a point on the way still
  // counts as walking, since `leg` differs from the target until the next update.
  return task_timer >= 0 && (leg != current_waypoint || LevelDistance(transform().position(), leg) > kArrived);
}

// A random start spreads the ground raycasts of many animals over different frames.
void AnimalAI::Awake() { raycast_timer = engine().random().Range(0.0f, 1.0f); }

// Needs one of the three links to be set, as the last branch uses `BC` untested; Update returns
// early when none is.
void AnimalAI::NewTask() {
  const engine::Vector3 at = transform().position();
  if (DairyWaypoints* dairy = DFC.get())
    current_waypoint = dairy->GetNewWaypoint({at.x, at.z});
  else if (PenWaypoints* feedlot = FLC.get())
    current_waypoint = feedlot->GetNewWaypoint(barn_number);
  else
    current_waypoint = BC->GetNewWaypoint(barn_number);
  // NextLeg reads `current_waypoint`, so the target must be chosen first.
  leg = NextLeg({at.x, at.z});
  engine::Random& random = engine().random();
  task_timer = random.Range(kMinIdle, kMaxIdle);
  future_task = static_cast<float>(random.Range(0, 2));
}

engine::Vector2 AnimalAI::NextLeg(engine::Vector2 from) const {
  if (DairyWaypoints* dairy = DFC.get()) return dairy->NextLeg(from, current_waypoint);
  if (PenWaypoints* feedlot = FLC.get()) return feedlot->NextLeg(barn_number, from, current_waypoint);
  if (PenWaypoints* pasture = BC.get()) return pasture->NextLeg(barn_number, from, current_waypoint);
  return current_waypoint;
}

void AnimalAI::SnapToGround() {
  engine::Transform& t = transform();
  const engine::Vector3 at = t.position();
  engine::RaycastHit hit;
  // Only the ground layer is hit, and only the height changes. When the ray finds nothing, the
  // animal keeps its height.
  if (engine::Physics::Of(engine()).Raycast(at + engine::Vector3(0, kSnapLift, 0), engine::Vector3::Down(), hit,
                                           kSnapLength, engine::LayerMask::Of(engine::kGroundLayer)))
    t.SetPosition({at.x, hit.point.y, at.z});
}

void AnimalAI::Update() {
  if (!DFC && !FLC && !BC) return;
  if (task_timer < 0) {
    NewTask();
    return;
  }
  const float dt = time().delta_time();
  // The clamp stops a long frame from overshooting the pose: 0.1 s blends 20 percent of the way,
  // 0.5 s or more all of it.
  const float blend_step = engine::math::Clamp(2 * dt, 0.0f, 1.0f);
  engine::Transform& t = transform();
  const engine::Vector3 at = t.position();
  // At a point on the way it walks on to the target, without standing.
  if (leg != current_waypoint && LevelDistance(at, leg) <= kArrived) leg = current_waypoint;
  if (LevelDistance(at, leg) > kArrived) {
    const engine::Vector3 to(leg.x - at.x, 0, leg.y - at.z);
    t.SetRotation(engine::Quaternion::Slerp(t.rotation(), engine::Quaternion::LookRotation(to), dt));
    // It moves along its own forward direction, not straight at `leg`, so while the rotation is
    // still catching up it walks a curve.
    t.Translate(engine::Vector3::Forward() * (walk_speed * dt), engine::Space::Self);
    cow_blend += (kWalkPose - cow_blend) * blend_step;
    raycast_timer += dt;
    const bool rough = BC && barn_number == kRoughPasture;
    // The rough pasture's interval is an extra condition, so it can only bring a snap forward,
    // never delay it.
    if (raycast_timer > kSnapInterval || (rough && raycast_timer > kRoughSnapInterval)) {
      raycast_timer = 0;
      SnapToGround();
    }
  } else {
    // Runs only while standing, so the length of the walk does not shorten the stand.
    task_timer -= dt;
    cow_blend += (future_task - cow_blend) * blend_step;
  }
}

}  // namespace game
