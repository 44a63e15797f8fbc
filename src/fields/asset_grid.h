#pragma once
// A rectangular grid as a tile asset stores it: element [i, j] at i * cols + j, so the second
// index runs fastest. For a field tile, i is the x cell and j the z cell.
#include <cassert>
#include <cstddef>
#include <vector>

namespace game {

template <class T>
struct AssetGrid {
  int rows = 0;
  int cols = 0;
  std::vector<T> values;

  AssetGrid() = default;
  AssetGrid(int rows_, int cols_, T fill = T{})
      : rows(rows_), cols(cols_), values(static_cast<std::size_t>(rows_) * cols_, fill) {}

  std::size_t Index(int i, int j) const {
    assert(i >= 0 && i < rows && j >= 0 && j < cols);
    return static_cast<std::size_t>(i) * cols + j;
  }
  T At(int i, int j) const { return values[Index(i, j)]; }
  T& At(int i, int j) { return values[Index(i, j)]; }

  friend bool operator==(const AssetGrid&, const AssetGrid&) = default;
};

}  // namespace game
