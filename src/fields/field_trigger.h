#pragma once
// The part of an implement's trigger volume that a field action reads: its world-space bounding
// box and its heading.
#include "platform/math/vector3.h"

namespace game {

struct FieldTrigger {
  engine::Vector3 center;   // world centre of the bounding box
  engine::Vector3 extents;  // half sizes of the box, metres
  float yaw = 0;            // degrees about the vertical axis, 0..360
};

}  // namespace game
