#pragma once
// One texture pass of a field tile: every cell's texel (field_texel.h) into the working image
// `colors` ([x cell × 256 + z cell]), then the finished image `new_colors` in texel order
// (index z × 256 + x: texel column = x cell, texel row = z cell). The cells are read without the
// edit lock: a texel may show a cell before or after a concurrent change.
#include <span>
#include <stop_token>

#include "fields/field_cells.h"
#include "platform/math/color32.h"

namespace game {

// Both spans hold 65,536 texels. Runs on any thread. False when stopped part-way because `stop`
// was requested (then `new_colors` is left as it was).
bool PaintFieldTexture(const FieldCells& cells, float global_moisture, std::span<engine::Color32> colors,
                       std::span<engine::Color32> new_colors, std::stop_token stop = {});

// new_colors[z × 256 + x] := colors[x × 256 + z].
void ConvertArrayColors(std::span<const engine::Color32> colors, std::span<engine::Color32> new_colors);

}  // namespace game
