#pragma once
// A finished tire mark: its strip mesh stays for fadeTime seconds, then fades and is destroyed.
#include <cstdint>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace game {

// The strip of one mark, in the mark object's local space: pairs of left and right edge points,
// two triangles per segment.
struct TireMarkMesh {
  std::vector<engine::Vector3> vertices;
  std::vector<std::uint32_t> triangles;
  std::vector<engine::Vector2> uv;
  std::vector<engine::Color> colors;
};

class TireMark : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kTireMarks;
  float fadeTime = 0;  // seconds left before fading starts
  bool fading = false;
  float alpha = 1;
  TireMarkMesh mesh;
  std::vector<engine::Color> colors;  // the mesh's colours as they fade

  void Update() override;
};

}  // namespace game
