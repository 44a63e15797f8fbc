/*
 * Turns a position into grid coordinates, picks the cell and interpolates linearly over one of its
 * two triangles.
 */
#include "platform/physics/height_field.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SampleHeightField(const HeightFieldData& f, float x, float z) {
  // A grid without a full cell, or whose sample count does not match, cannot be interpolated.
  // Written as !(size > 0), the test catches NaN too.
  if (f.columns < 2 || f.rows < 2 || f.heights.size() != std::size_t(f.columns) * std::size_t(f.rows) ||
      !(f.size_x > 0) || !(f.size_z > 0))
    return f.heights.empty() ? 0.0f : f.heights[0];
  const float gx = std::clamp(x / f.size_x * float(f.columns - 1), 0.0f, float(f.columns - 1));
  const float gz = std::clamp(z / f.size_z * float(f.rows - 1), 0.0f, float(f.rows - 1));
  // The last cell starts at columns - 2: with 5 columns, gx = 4 gives ix = 3 and u = 1, so ix + 1
  // stays in the row.
  const int ix = std::min(int(gx), f.columns - 2);
  const int iz = std::min(int(gz), f.rows - 2);
  const float u = gx - float(ix), v = gz - float(iz);
  auto h = [&](int cx, int cz) { return f.heights[std::size_t(cz) * std::size_t(f.columns) + std::size_t(cx)]; };
  const float h00 = h(ix, iz), h10 = h(ix + 1, iz), h01 = h(ix, iz + 1), h11 = h(ix + 1, iz + 1);
  // Each cell is split along the diagonal from (x + 1, z) to (x, z + 1).
  if (u + v <= 1) return h00 + (h10 - h00) * u + (h01 - h00) * v;
  // Measured back from h11. Where u + v = 1 both formulas give h10 * u + h01 * v, so the triangles
  // meet without a step.
  return h11 + (h01 - h11) * (1 - u) + (h10 - h11) * (1 - v);
}

}  // namespace engine
