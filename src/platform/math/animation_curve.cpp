/*
 * Evaluates a curve through timed keys with cubic Hermite segments. Copies share one Data block
 * until one of them changes: a change first calls Own, then edits the keys, then calls Gather.
 * Gather rebuilds the segments and end values that Evaluate reads, so skipping it after an edit
 * would leave the curve evaluating its old shape.
 */
#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  Data& d = Own();
  d.keys = std::move(keys);
  // Stable, so keys with equal times keep the order they were given in.
  std::stable_sort(d.keys.begin(), d.keys.end(), EarlierKey);
  d.Gather();
}

AnimationCurve::~AnimationCurve() = default;

const std::vector<Keyframe>& AnimationCurve::keys() const {
  static const std::vector<Keyframe> kNone;
  return data_ ? data_->keys : kNone;
}

AnimationCurve::Data& AnimationCurve::Own() {
  // A curve shared with copies gets its own keys before it changes; the copies keep theirs.
  if (!data_ || data_.use_count() > 1) data_ = data_ ? std::make_shared<Data>(*data_) : std::make_shared<Data>();
  return const_cast<Data&>(*data_);
}

void AnimationCurve::Data::Gather() {
  const std::size_t n = keys.size() < 2 ? 0 : keys.size() - 1;
  // Goes to -1 without keys, which Evaluate tests for, and to 0 with one key, while n stops at 0.
  segment_count = static_cast<int>(keys.size()) - 1;
  first_time = keys.empty() ? 0.0f : keys.front().time;
  first_value = keys.empty() ? 0.0f : keys.front().value;
  last_time = keys.empty() ? 0.0f : keys.back().time;
  last_value = keys.empty() ? 0.0f : keys.back().value;
  const bool fits = n <= kInlineSegments;
  more.resize(fits ? 0 : n);
  Segment* out = fits ? inline_segments : more.data();
  for (std::size_t i = 0; i < n; ++i) {
    const Keyframe& k0 = keys[i];
    const Keyframe& k1 = keys[i + 1];
    out[i] = {k1.time, k0.time, k1.time - k0.time, k0.value, k0.out_tangent, k1.value, k1.in_tangent,
              !std::isfinite(k0.out_tangent) || !std::isfinite(k1.in_tangent)};
  }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero below; the curve becomes the constant v0.
  if (t0 == t1) return AnimationCurve({{t0, v0, 0, 0}});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({{t0, v0, 0, 0}});
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  const Data* c = data_.get();
  if (!c || c->segment_count < 0) return 0.0f;  // no keys
  if (!(time > c->first_time)) return c->first_value;  // NaN holds the first value too
  if (time >= c->last_time) return c->last_value;
  // The segment ending after `time`; there is one since time < the last key's time, and it
  // starts at or before it since time > the first key's. A scan finds it sooner among the few
  // keys of most curves.
  constexpr int kScannedSegments = 8;
  // Must use the same limit as Gather, which fills only one of the two stores.
  const Segment* g = c->segment_count <= kInlineSegments ? c->inline_segments : c->more.data();
  if (c->segment_count <= kScannedSegments)
    while (!(time < g->end)) ++g;
  else
    g = std::upper_bound(g, g + c->segment_count, time, [](float t, const Segment& x) { return t < x.end; });
  // A tangent that is not finite makes a step: the start value holds until the next key's time.
  if (g->hold) return g->v0;
  const float d = g->span;
  // The span is not zero here: a segment between two keys of equal time ends no later than the one
  // before it, so the search never picks it.
  const float s = (time - g->start) / d;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so the span scales them to s. EaseInOut(0, 0, 2, 10) at
  // 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
  return h00 * g->v0 + h10 * d * g->m0 + h01 * g->v1 + h11 * d * g->m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const std::vector<Keyframe>& now = keys();
  const auto at = std::lower_bound(now.begin(), now.end(), key, EarlierKey);
  if (at != now.end() && at->time == key.time) return -1;
  // Kept as an offset because Own may switch to a copied key vector, where `at` would not be
  // valid.
  const auto offset = at - now.begin();
  Data& d = Own();
  d.keys.insert(d.keys.begin() + offset, key);
  d.Gather();
  return static_cast<int>(offset);
}

int AnimationCurve::AddKey(float time, float value) {
  const int index = AddKey(Keyframe{time, value, 0, 0});
  // For a duplicate time the index is -1, which SmoothTangents ignores.
  SmoothTangents(index);
  return index;
}

void AnimationCurve::SmoothTangents(int index) {
  if (index < 0 || index >= length()) return;
  Data& d = Own();
  // At either end the key stands in for its missing neighbour, giving a one-sided slope; a lone
  // key gets 0. Between (0, 0) and (4, 8) the slope is 2, whatever the middle key's value.
  const Keyframe& a = d.keys[std::max(index - 1, 0)];
  const Keyframe& b = d.keys[std::min(index + 1, length() - 1)];
  const float slope = b.time > a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
  d.keys[index].in_tangent = d.keys[index].out_tangent = slope;
  d.Gather();
}

}  // namespace engine
