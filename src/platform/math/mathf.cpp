#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>

#include "platform/math/vector3.h"

namespace engine::math {
namespace {
int SaturatingInt(float integral) {
  if (std::isnan(integral)) return 0;
  // 2^31 is exact in float; every float below it converts without overflow.
  if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (integral <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(integral);
}
}  // namespace

float MoveTowards(float current, float target, float max_delta) {
  if (std::fabs(target - current) <= max_delta) return target;
  return current + Sign(target - current) * max_delta;
}

float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float max_delta) {
  const float d = DeltaAngle(current, target);
  if (-max_delta < d && d < max_delta) return target;
  return MoveTowards(current, current + d, max_delta);
}

namespace {
// One step of the critically damped spring of SmoothDamp, for scalars and vectors alike.
// `change` is current - target, already capped at max_speed x smooth_time.
template <class T>
T SpringStep(const T& goal, const T& change, T& velocity, float smooth_time, float delta_time) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * delta_time;
  // Pade-style approximation of exp(-x), accurate for the x of a frame.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const T temp = (velocity + change * omega) * delta_time;
  velocity = (velocity - temp * omega) * decay;
  return goal + (change + temp) * decay;
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed, float delta_time) {
  if (!(delta_time > 0.0f)) return current;
  const float max_change = max_speed * std::max(0.0001f, smooth_time);
  const float change = Clamp(current - target, -max_change, max_change);
  const float output = SpringStep(current - change, change, velocity, smooth_time, delta_time);
  if ((target - current > 0.0f) == (output > target)) {
    velocity = 0.0f;
    return target;
  }
  return output;
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Round(float f) {
  // On |f|, so that |f| - floor(|f|) is exact (Sterbenz for |f| >= 1, floor 0 below); halves to
  // even are symmetric, so the sign is put back afterwards.
  const float a = std::fabs(f);
  const float lower = std::floor(a);
  const float frac = a - lower;
  float r;
  if (frac < 0.5f) r = lower;
  else if (frac > 0.5f) r = lower + 1.0f;
  else r = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
  return std::copysign(r, f);
}

float Floor(float f) { return std::floor(f); }
float Ceil(float f) { return std::ceil(f); }
int RoundToInt(float f) { return SaturatingInt(Round(f)); }
int FloorToInt(float f) { return SaturatingInt(std::floor(f)); }
int CeilToInt(float f) { return SaturatingInt(std::ceil(f)); }

}  // namespace engine::math

namespace engine {

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smooth_time,
                            float max_speed, float delta_time) {
  if (!(delta_time > 0.0f)) return current;
  const float max_change = max_speed * std::max(0.0001f, smooth_time);
  Vector3 change = current - target;
  const float sq = change.SqrMagnitude();
  if (sq > max_change * max_change) change = change / std::sqrt(sq) * max_change;
  const Vector3 output = math::SpringStep(current - change, change, velocity, smooth_time, delta_time);
  if (Dot(target - current, output - target) > 0.0f) {
    velocity = Zero();
    return target;
  }
  return output;
}

}  // namespace engine
