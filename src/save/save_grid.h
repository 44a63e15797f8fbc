#pragma once
// A two-dimensional grid as save files hold it: `length0` rows of `length1` values, the first index
// in the outer loop (values[a * length1 + b] is element [a, b]).
#include <cstddef>
#include <vector>

namespace game {

template <class T>
struct SaveGrid {
  int length0 = 0;
  int length1 = 0;
  std::vector<T> values;

  SaveGrid() = default;
  SaveGrid(int l0, int l1, T fill = T{})
      : length0(l0), length1(l1), values(static_cast<std::size_t>(l0) * static_cast<std::size_t>(l1), fill) {}

  T& At(int a, int b) { return values[static_cast<std::size_t>(a) * length1 + b]; }
  const T& At(int a, int b) const { return values[static_cast<std::size_t>(a) * length1 + b]; }
  bool operator==(const SaveGrid&) const = default;
};

}  // namespace game
