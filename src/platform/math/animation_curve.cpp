#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
  Gather();
}

void AnimationCurve::Gather() {
  const std::size_t n = keys_.size() < 2 ? 0 : keys_.size() - 1;
  segment_count_ = static_cast<int>(keys_.size()) - 1;
  first_time_ = keys_.empty() ? 0.0f : keys_.front().time;
  first_value_ = keys_.empty() ? 0.0f : keys_.front().value;
  last_time_ = keys_.empty() ? 0.0f : keys_.back().time;
  last_value_ = keys_.empty() ? 0.0f : keys_.back().value;
  const bool fits = n <= kInlineSegments;
  more_.resize(fits ? 0 : n);
  Segment* out = fits ? inline_ : more_.data();
  for (std::size_t i = 0; i < n; ++i) {
    const Keyframe& k0 = keys_[i];
    const Keyframe& k1 = keys_[i + 1];
    out[i] = {k1.time, k0.time, k1.time - k0.time, k0.value, k0.out_tangent, k1.value, k1.in_tangent,
              !std::isfinite(k0.out_tangent) || !std::isfinite(k1.in_tangent)};
  }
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
  if (segment_count_ < 0) return 0.0f;  // no keys
  if (!(time > first_time_)) return first_value_;  // NaN holds the first value too
  if (time >= last_time_) return last_value_;
  // The segment ending after `time`; there is one since time < the last key's time, and it
  // starts at or before it since time > the first key's. A scan finds it sooner among the few
  // keys of most curves.
  constexpr int kScannedSegments = 8;
  const Segment* g = segment_count_ <= kInlineSegments ? inline_ : more_.data();
  if (segment_count_ <= kScannedSegments)
    while (!(time < g->end)) ++g;
  else
    g = std::upper_bound(g, g + segment_count_, time, [](float t, const Segment& x) { return t < x.end; });
  if (g->hold) return g->v0;
  const float d = g->span;
  const float s = (time - g->start) / d;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * g->v0 + h10 * d * g->m0 + h01 * g->v1 + h11 * d * g->m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto inserted = keys_.insert(at, key);  // may reallocate: take begin() after it
  const int index = static_cast<int>(inserted - keys_.begin());
  Gather();
  return index;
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
  Gather();
}

}  // namespace engine
