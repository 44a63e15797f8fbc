#pragma once
// Scalar helpers with the game's semantics: angles in degrees, halves rounded to even.
#include <limits>
#include <numbers>

namespace engine::math {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), as a "not zero" threshold; see Approximately.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Moves `current` toward `target` by at most max_delta (a negative max_delta moves away).
float MoveTowards(float current, float target, float max_delta);

// t wrapped into [0, length) (floor-based, so negative t wraps upward); length > 0.
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);

// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates angles the short way round (t clamped); the result is not wrapped to 0..360.
float LerpAngle(float a, float b, float t);
// MoveTowards for angles: the short way round, arriving exactly at `target`.
float MoveTowardsAngle(float current, float target, float max_delta);

// Critically damped spring toward `target` reaching it in about smooth_time seconds, with the
// speed capped at max_speed. `velocity` is the caller's state, updated on each call. Never passes
// the target: on arrival the result is the target and the velocity 0. delta_time <= 0 changes
// nothing.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed, float delta_time);

// Equal within a relative 1e-6 (or 8 x Epsilon near zero).
bool Approximately(float a, float b);

// Nearest integer with halves to the even one: 10.5 -> 10, 11.5 -> 12, -0.5 -> 0, 2.5 -> 2.
// An explicit rule, so it does not depend on the floating-point rounding mode.
float Round(float f);
float Floor(float f);
float Ceil(float f);
// The int versions saturate at the int range; NaN gives 0.
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);

}  // namespace engine::math
