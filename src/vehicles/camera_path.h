#pragma once
// A short camera flight along waypoints in the frame of the object that holds the path (the
// vehicle): a position from 0 (first waypoint) to 1 (last), moved by the signed speed factor
// each frame while playing, and the target transform placed on the path at that position.
// Waypoints are spaced evenly in position; between two the pose is blended linearly.
#include <optional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace game {

struct CameraWaypoint {
  engine::Vector3 position;  // in the path's frame
  engine::Vector3 rotation;  // Euler degrees in the path's frame; unused with a look-at target
  engine::Ref<engine::Transform> look_at;  // may be null
};

class CameraPath {
 public:
  std::vector<CameraWaypoint> waypoints;  // two or more for a flight
  float seconds = 1.5f;                   // a whole flight at a speed factor of 1
  float speed = 1;                        // its sign sets the direction
  float position = 0;                     // 0..1
  bool playing = false;
  engine::Ref<engine::Transform> target;  // the camera it moves

  void Rewind() { position = 0; }
  void Play() { playing = true; }
  // Moves the position by `dt` (stopping at either end) and places the target. `frame` is the
  // path's frame (the vehicle's transform). Nothing while stopped; a non-positive or
  // non-finite `dt` moves nothing.
  void Step(const engine::Transform& frame, float dt);
  // Places the target at the current position.
  void Apply(const engine::Transform& frame) const;
  // The pose at `at` (0..1) in the path's frame; nothing without waypoints.
  std::optional<std::pair<engine::Vector3, engine::Quaternion>> PoseAt(const engine::Transform& frame, float at) const;
};

}  // namespace game
