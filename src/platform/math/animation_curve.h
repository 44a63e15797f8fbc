#pragma once
// A curve of keyframes with cubic Hermite interpolation between neighbouring keys.
//
// Between keys k0 and k1, with d = k1.time - k0.time and s = (t - k0.time) / d:
//   value = h00(s) k0.value + h10(s) d k0.out_tangent + h01(s) k1.value + h11(s) d k1.in_tangent
// (h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2).
// An infinite tangent on either side makes the segment a step holding k0.value.
// Before the first key the curve holds the first value, after the last the last value.
#include <memory>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float in_tangent = 0;   // slope arriving at the key
  float out_tangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(const AnimationCurve&) = default;
  AnimationCurve(AnimationCurve&&) noexcept = default;
  AnimationCurve& operator=(const AnimationCurve&) = default;
  AnimationCurve& operator=(AnimationCurve&&) noexcept = default;
  ~AnimationCurve();  // out of line: inlined into big tables of curves it trips a false uninitialised-use warning
  // Keys in any order; they are sorted by time (keys at equal times keep their order).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line through (t0, v0) and (t1, v1); one key when t0 == t1.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // A smooth step from (t0, v0) to (t1, v1) with flat ends; one key when t0 == t1.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The curve `make` returns, made once, for the defaults of parts built by the hundred: their
  // copies share one set of keys (see Own) until one of them is changed. One curve per `make`:
  //   AnimationCurve c = AnimationCurve::Once([] { return AnimationCurve::Linear(0, 0, 1, 1); });
  template <class Make>
  static const AnimationCurve& Once(Make make) {
    static const AnimationCurve curve = make();
    return curve;
  }

  // The curve's value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;

  // Inserts the key in time order and returns its index; -1 (and no change) when a key at that
  // time exists.
  int AddKey(const Keyframe& key);
  // As above, with tangents that follow the neighbouring keys (SmoothTangents).
  int AddKey(float time, float value);
  // Sets both tangents of key `index` to the slope between its neighbours (one-sided at the
  // ends; 0 for a lone key). Out-of-range indices are ignored.
  void SmoothTangents(int index);

  const std::vector<Keyframe>& keys() const;
  int length() const { return data_ ? static_cast<int>(data_->keys.size()) : 0; }
  // Time of the first and last key; both 0 for a curve without keys.
  float StartTime() const { return length() ? data_->first_time : 0.0f; }
  float EndTime() const { return length() ? data_->last_time : 0.0f; }

 private:
  // What Evaluate needs of keys i and i + 1, side by side, gathered whenever the keys change
  // (curves are read every step and changed rarely). Only copies and the span: the value is
  // worked out from them with the same operations in the same order as from the keys.
  struct Segment {
    float end = 0;    // the second key's time
    float start = 0;  // the first key's time
    float span = 0;   // end - start
    float v0 = 0, m0 = 0;  // the first key's value and out-tangent
    float v1 = 0, m1 = 0;  // the second key's value and in-tangent
    bool hold = false;     // an infinite tangent: a step holding v0
  };
  // The segments of a short curve (most have four keys or fewer) are kept with its header.
  static constexpr int kInlineSegments = 3;
  struct Data {
    // What a read touches comes first, together.
    int segment_count = -1;  // one fewer than the keys: -1 without keys, 0 for one
    float first_time = 0, first_value = 0;
    float last_time = 0, last_value = 0;
    Segment inline_segments[kInlineSegments];
    std::vector<Keyframe> keys;
    std::vector<Segment> more;  // all the segments, when more than fit inline
    void Gather();
  };
  // Copies of a curve share its keys until one of them is changed: the machines built from one
  // template read one copy of each of its curves, which stays in the cache, every step.
  Data& Own();
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
