#pragma once
// One named input value: written by input sources (the console now; keyboard, gamepad and touch
// controls with the window), read by the game. A value stays until it is written again.
#include <string>
#include <string_view>

namespace engine {

class VirtualAxis {
 public:
  // `min` <= `max`; a written value is clamped to them. Unbounded axes use the float limits.
  VirtualAxis(std::string name, float min, float max);

  const std::string& name() const { return name_; }
  float GetValue() const { return value_; }
  float min() const { return min_; }
  float max() const { return max_; }

  // Writes `value`, clamped to the axis's range. A value that is not a finite number is refused
  // with a log line naming the axis, and the last value stays: one bad sample must not reach the
  // physics as NaN.
  void Update(float value);

 private:
  std::string name_;
  float min_;
  float max_;
  float value_ = 0;
};

}  // namespace engine
