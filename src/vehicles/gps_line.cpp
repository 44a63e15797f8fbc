/*
 * Switches the guidance line on and off, sampling its points from the field tile in a single pass
 * when it goes on. The stored points decide what a call does: if there are any, they are cleared,
 * otherwise a new line is laid.
 */
#include "vehicles/gps_line.h"

#include <algorithm>

#include "fields/field_cells.h"
#include "fields/field_controller.h"
#include "fields/field_types.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/line_renderer.h"

namespace game {

void GPSLine::Start() {
  if (!LR)
    if (auto* lr = GetComponent<engine::LineRenderer>()) LR = *lr;
}

bool GPSLine::is_on() const {
  const engine::LineRenderer* lr = LR.get();
  return lr ? lr->enabled() : !positions.empty();
}

void GPSLine::CreateGPSLine(const engine::Transform& start_trans, const FieldController* FC) {
  engine::LineRenderer* lr = LR.get();
  if (!positions.empty()) {
    positions.clear();
    if (lr) {
      lr->SetPositions({});
      lr->SetEnabled(false);
    }
    return;
  }
  if (!FC) return;
  if (lr) lr->SetEnabled(true);
  const engine::Vector3 start = start_trans.position();
  const engine::Vector3 forward = start_trans.forward();
  const float x0 = FC->map_offset.x;
  const float z0 = FC->map_offset.y;
  constexpr int kLast = FieldCells::kSide - 1;
  for (int i = 0; i < kMaxPoints; ++i) {
    const float x = start.x + static_cast<float>(i) * forward.x;
    const float z = start.z + static_cast<float>(i) * forward.z;
    // The line ends at the first point off the tile. z may run up to kSide, past the last cell, so
    // the clamps below are needed before the unchecked read.
    if (!(x > x0 && x < x0 + kLast) || !(z > z0 && z < z0 + FieldCells::kSide)) break;
    const int cx = std::clamp(engine::math::RoundToInt(std::clamp(x - x0, 0.0f, float(kLast))), 0, kLast);
    const int cz = std::clamp(engine::math::RoundToInt(std::clamp(z - z0, 0.0f, float(kLast))), 0, kLast);
    // Stored heights are hundredths of a metre: 250 gives 2.5, and the point lies at 2.6.
    const float ground = static_cast<float>(FC->cells.growth_data_unchecked(cx, cz, FieldLayer::height)) / 100.0f;
    positions.push_back({x, ground + kAboveGround, z});
  }
  if (lr) lr->SetPositions(positions);
}

}  // namespace game
