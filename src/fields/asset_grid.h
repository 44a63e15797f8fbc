#pragma once
// A grid as a tile asset stores it. For a field tile, the first index is the x cell and the second
// the z cell.
#include "platform/core/grid2d.h"

namespace game {

template <class T>
using AssetGrid = engine::Grid2D<T>;

}  // namespace game
