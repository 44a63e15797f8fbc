#pragma once
// 2-D rectangle by its corner (x, y) and size. Contains is half-open: the min edges are inside,
// the max edges are not, so rectangles that share an edge never both contain a point on it.
// A negative width or height spans from x + width to x (or y + height to y).
#include <algorithm>

#include "platform/math/vector2.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}
  static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr Vector2 Position() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Min() const { return {std::min(x, x + width), std::min(y, y + height)}; }
  constexpr Vector2 Max() const { return {std::max(x, x + width), std::max(y, y + height)}; }

  constexpr bool Contains(const Vector2& p) const {
    const Vector2 lo = Min(), hi = Max();
    return lo.x <= p.x && p.x < hi.x && lo.y <= p.y && p.y < hi.y;
  }

  constexpr bool operator==(const Rect& o) const = default;
};

}  // namespace engine
