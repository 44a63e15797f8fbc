#pragma once
// A line through world points, drawn while the component is enabled. Headless it only holds the
// points; width and colour are the drawing's.
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace engine {

class LineRenderer final : public Component {
 public:
  float width = 0.1f;  // metres
  Color color{1, 1, 1, 1};

  int position_count() const { return static_cast<int>(positions_.size()); }
  const std::vector<Vector3>& positions() const { return positions_; }
  void SetPositions(std::span<const Vector3> points) { positions_.assign(points.begin(), points.end()); }

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
