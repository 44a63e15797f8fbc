#pragma once
// The driver's guidance line: a straight line laid on the ground ahead of the vehicle, across the
// field tile it stands on, at most 400 one-metre steps, 0.1 m above the tile's stored ground
// height. It stays where it was laid; each CreateGPSLine switches it on or off. On the level
// controller's object, drawn by the line renderer beside it.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace game {

class FieldController;

class GPSLine : public engine::Component {
 public:
  static constexpr int kMaxPoints = 400;
  static constexpr float kAboveGround = 0.1f;  // metres

  engine::Ref<engine::LineRenderer> LR;   // taken at start when not given
  std::vector<engine::Vector3> positions;  // world points; empty while off

  // Off when it holds points; otherwise on, with the points sampled from the position and
  // forward direction of `start_trans` across `FC` (none when the start lies off the tile, so
  // that the next call lays it again). Without a tile nothing changes.
  void CreateGPSLine(const engine::Transform& start_trans, const FieldController* FC);
  bool is_on() const;

  void Start() override;
};

}  // namespace game
