#pragma once
// A two-dimensional grid as save files hold it: `rows` of `cols` values, the first index in the
// outer loop (element [a, b] at a * cols + b).
#include "platform/core/grid2d.h"

namespace game {

template <class T>
using SaveGrid = engine::Grid2D<T>;

}  // namespace game
