/*
 * Out-of-line parts of Vector2: a blend between two vectors and the unsigned angle between them.
 */
#include "platform/math/vector2.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  // Clamping keeps the result between a and b: t = 1.5 gives b.
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  // With a zero vector there is no direction to measure, so the answer is 0.
  if (from.SqrMagnitude() * to.SqrMagnitude() < 1e-30f) return 0.0f;
  // The absolute cross product drops the turning sense, so the result stays in 0..180: (1, 0) to
  // (0, -1) is atan2(1, 0), which is 90.
  return std::atan2(std::fabs(from.x * to.y - from.y * to.x), Dot(from, to)) * kRadToDeg;
}

}  // namespace engine
