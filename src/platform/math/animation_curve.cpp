#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({{t0, v0, 0, 0}});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({{t0, v0, 0, 0}});
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN holds the first value too
  if (time >= keys_.back().time) return keys_.back().value;
  // First key after `time`; there is one before it since time > the first key's time, and one
  // after it since time < the last key's. A scan finds it sooner among the few keys of most curves.
  constexpr std::size_t kScannedKeys = 8;
  auto next = keys_.begin() + 1;
  if (keys_.size() <= kScannedKeys)
    while (!(time < next->time)) ++next;
  else
    next = std::upper_bound(next, keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  const float d = k1.time - k0.time;
  if (!std::isfinite(k0.out_tangent) || !std::isfinite(k1.in_tangent)) return k0.value;
  const float s = (time - k0.time) / d;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * d * k0.out_tangent + h01 * k1.value + h11 * d * k1.in_tangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto inserted = keys_.insert(at, key);  // may reallocate: take begin() after it
  return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  const int index = AddKey(Keyframe{time, value, 0, 0});
  SmoothTangents(index);
  return index;
}

void AnimationCurve::SmoothTangents(int index) {
  if (index < 0 || index >= length()) return;
  const Keyframe& a = keys_[std::max(index - 1, 0)];
  const Keyframe& b = keys_[std::min(index + 1, length() - 1)];
  const float slope = b.time > a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
  keys_[index].in_tangent = keys_[index].out_tangent = slope;
}

}  // namespace engine
