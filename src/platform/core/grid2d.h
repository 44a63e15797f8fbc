#pragma once
// A rectangular grid of `rows` by `cols` values in one block, element [i, j] at i * cols + j, so
// the second index runs fastest. The layout both the field tile assets and the save files use.
#include <cassert>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
struct Grid2D {
  int rows = 0;
  int cols = 0;
  std::vector<T> values;

  Grid2D() = default;
  Grid2D(int rows_, int cols_, T fill = T{})
      : rows(rows_), cols(cols_), values(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), fill) {}

  std::size_t Index(int i, int j) const {
    assert(i >= 0 && i < rows && j >= 0 && j < cols);
    return static_cast<std::size_t>(i) * cols + j;
  }
  const T& At(int i, int j) const { return values[Index(i, j)]; }
  T& At(int i, int j) { return values[Index(i, j)]; }

  friend bool operator==(const Grid2D&, const Grid2D&) = default;
};

}  // namespace engine
