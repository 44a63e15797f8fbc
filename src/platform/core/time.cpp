/*
 * Advances the scaled, unscaled and fixed clocks. BeginFrame moves the scaled clock on by one
 * capped frame, then BeginFixedStep lets the fixed clock catch up one step per call until it
 * returns false.
 */
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

bool Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    log::Warning("Time scale {} refused: it must be finite and not negative", scale);
    return false;
  }
  time_scale_ = scale;
  return true;
}

bool Time::SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0001f) {
    log::Warning("Fixed step of {} s refused: it must be above 0.0001 s", seconds);
    return false;
  }
  fixed_delta_time_ = seconds;
  return true;
}

bool Time::SetMaximumDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    log::Warning("Maximum frame time of {} s refused: it must be above 0", seconds);
    return false;
  }
  maximum_delta_time_ = seconds;
  return true;
}

void Time::BeginFrame(float unscaled_dt) {
  if (!std::isfinite(unscaled_dt) || unscaled_dt < 0) {
    log::Warning("Frame time {} s counted as 0", unscaled_dt);
    unscaled_dt = 0;
  }
  ++frame_count_;
  unscaled_delta_time_ = unscaled_dt;
  unscaled_time_ += unscaled_dt;
  // The cap comes after the scaling and leaves unscaled time alone: at scale 1, a 0.5 s frame adds
  // 0.5 s unscaled but only 1/3 s of game time by default.
  delta_time_ = std::min(unscaled_dt * time_scale_, maximum_delta_time_);
  time_ += delta_time_;
  in_fixed_step_ = false;
}

bool Time::BeginFixedStep() {
  // The tolerance keeps a step from being lost to rounding when frame times are whole multiples.
  const double step = fixed_delta_time_;
  // With a 0.02 s step and 0.05 s of game time, two steps run; the third would end at 0.06, so
  // 0.01 s stays owed to later frames.
  if (fixed_time_ + step > time_ + step * 1e-6) return false;
  fixed_time_ += step;
  ++fixed_step_count_;
  in_fixed_step_ = true;
  return true;
}

}  // namespace engine
