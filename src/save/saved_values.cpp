/*
 * Vets numbers loaded from a save: the amount, number and crop checks log a bad value and return a
 * usable one, while the pose check only answers yes or no.
 */
#include "save/saved_values.h"

#include "platform/core/log.h"

namespace game {

bool FinitePose(const SavedTransform& t) {
  const auto finite = [](auto... v) { return (std::isfinite(v) && ...); };
  const auto& p = t.local_position;
  const auto& r = t.local_rotation;
  const auto& s = t.local_scale;
  if (!finite(p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z)) return false;
  // The squared length is tested, so a rotation shorter than about 0.001 is refused; it need not
  // be normalized.
  return r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w > 1e-6f;
}

CropType CropFromSave(std::int32_t value, std::string_view what) {
  // Relies on none and harvested_corn being the lowest and highest crops; one added outside them
  // would load as none.
  if (value >= static_cast<std::int32_t>(CropType::none) && value <= static_cast<std::int32_t>(CropType::harvested_corn))
    return static_cast<CropType>(value);
  engine::log::Error("{}: crop {} is no crop; the load is taken as none", what, value);
  return CropType::none;
}

namespace {

// NaN fails both comparisons and would pass through, so the float caller tests for it first. With
// max 500, 620 gives 500 and -3 gives 0.
template <class T>
T ClampAmount(T value, std::optional<T> max, std::string_view what) {
  if (value < 0) {
    engine::log::Error("{}: {} is below 0; 0 is taken", what, value);
    return 0;
  }
  if (max && value > *max) {
    engine::log::Error("{}: {} is above {}; {} is taken", what, value, *max, *max);
    return *max;
  }
  return value;
}

}  // namespace

float CheckedAmount(float value, float current, std::optional<float> max, std::string_view what) {
  if (!std::isfinite(value)) {
    engine::log::Error("{}: {} is not a number; {} is kept", what, value, current);
    return current;
  }
  return ClampAmount(value, max, what);
}

std::int32_t CheckedAmount(std::int32_t value, std::optional<std::int32_t> max, std::string_view what) {
  return ClampAmount(value, max, what);
}

float CheckedFinite(float value, float current, std::string_view what) {
  if (std::isfinite(value)) return value;
  engine::log::Error("{}: {} is not a number; {} is kept", what, value, current);
  return current;
}

}  // namespace game
