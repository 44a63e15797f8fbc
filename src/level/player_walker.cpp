/*
 * Moves an on-foot character from virtual input, one step per frame. Start sets the placed
 * character on the ground and hands the look control its body and camera. Update then moves the
 * body along the heading it had before this frame's turn and applies the turn last.
 */
#include "level/player_walker.h"

#include <cmath>

#include "platform/core/layer_mask.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"

namespace game {

engine::Vector3 PlayerWalker::OnGround(const engine::Vector3& at) const {
  engine::RaycastHit hit;
  // With `at` at height 10 the ray runs from 60 down to -40.
  if (!engine::Physics::Of(engine()).Raycast(at + engine::Vector3(0, kGroundProbeHeight, 0), engine::Vector3::Down(), hit,
                                             kGroundProbeLength, engine::LayerMask::Of(engine::kGroundLayer)))
    return at;
  return {at.x, hit.point.y + centre_height, at.z};
}

void PlayerWalker::Start() {
  transform().SetPosition(OnGround(transform().position()));
  if (engine::Transform* c = camera.get()) look.Init(transform(), *c);
}

void PlayerWalker::Update() {
  const float dt = time().delta_time();
  if (!std::isfinite(dt) || dt <= 0) return;
  const engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  float x = input.GetAxis(engine::axis::kWalkX);
  float y = input.GetAxis(engine::axis::kWalkY);
  // A diagonal stick walks no faster than a straight one.
  const float length = std::sqrt(x * x + y * y);
  // Only lengths above 1 shrink, so (1, 1) becomes about (0.71, 0.71) while a gentle (0.3, 0.4)
  // keeps half speed.
  if (length > 1) {
    x /= length;
    y /= length;
  }
  const float look_x = input.GetAxis(engine::axis::kLookX);
  const float look_y = input.GetAxis(engine::axis::kLookY);
  // Standing still the character stays where it was put (a console's camera move, a door).
  if (x == 0 && y == 0 && look_x == 0 && look_y == 0 && !look.smooth) return;
  engine::Transform& self = transform();
  const engine::Quaternion heading = engine::Quaternion::Euler(0, self.euler_angles().y, 0);
  const engine::Vector3 step = (heading * engine::Vector3::Right() * x + heading * engine::Vector3::Forward() * y) *
                               (walk_speed * dt);
  // Turning on the spot skips the ground search and so leaves the height alone.
  if (x != 0 || y != 0) self.SetPosition(OnGround(self.position() + step));
  if (engine::Transform* c = camera.get()) look.LookRotation(self, *c, look_x, look_y, dt);
}

}  // namespace game
