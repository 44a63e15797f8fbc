#pragma once
// Game time of one engine. Seconds are "scaled" (game time, slowed or paused by the time scale)
// unless named unscaled. Headless, real time is the sum of the frame times handed to
// Engine::Step, so a run is deterministic.
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float kDefaultFixedDeltaTime = 0.02f;
  static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

  // Scaled seconds of this frame; inside fixed hooks (FixedUpdate, physics, triggers and routines
  // waiting for a fixed step) the fixed step.
  float delta_time() const { return in_fixed_step_ ? fixed_delta_time_ : delta_time_; }
  float unscaled_delta_time() const { return unscaled_delta_time_; }
  float fixed_delta_time() const { return fixed_delta_time_; }
  // Scaled seconds since start; inside fixed hooks the time of the current fixed step.
  float time() const { return static_cast<float>(time_as_double()); }
  double time_as_double() const { return in_fixed_step_ ? fixed_time_ : time_; }
  float fixed_time() const { return static_cast<float>(fixed_time_); }
  float unscaled_time() const { return static_cast<float>(unscaled_time_); }
  double unscaled_time_as_double() const { return unscaled_time_; }
  float realtime_since_startup() const { return unscaled_time(); }
  // Scaled seconds since the last scene load.
  float time_since_level_load() const { return static_cast<float>(time_as_double() - level_load_time_); }
  // Frames begun so far; 1 during the first Engine::Step.
  std::int64_t frame_count() const { return frame_count_; }
  // Fixed steps begun so far.
  std::int64_t fixed_step_count() const { return fixed_step_count_; }
  float time_scale() const { return time_scale_; }
  float maximum_delta_time() const { return maximum_delta_time_; }
  bool in_fixed_step() const { return in_fixed_step_; }

  // 0 pauses game time (no fixed steps run); negative or non-finite values are refused.
  bool SetTimeScale(float scale);
  // The fixed step is never 0: values not above 0.0001 s are refused (logged, old value kept).
  bool SetFixedDeltaTime(float seconds);
  // Cap on one frame's scaled time (and so on the fixed steps one frame runs); must be > 0.
  bool SetMaximumDeltaTime(float seconds);

 private:
  friend class Engine;
  // Starts a frame of `unscaled_dt` real seconds (a negative or non-finite value counts as 0).
  void BeginFrame(float unscaled_dt);
  // Starts the next fixed step owed by this frame, if one is owed.
  bool BeginFixedStep();
  void EndFixedStep() { in_fixed_step_ = false; }
  void MarkLevelLoad() { level_load_time_ = time_; }

  float delta_time_ = 0;
  float unscaled_delta_time_ = 0;
  float fixed_delta_time_ = kDefaultFixedDeltaTime;
  float maximum_delta_time_ = kDefaultMaximumDeltaTime;
  float time_scale_ = 1;
  double time_ = 0;
  double fixed_time_ = 0;
  double unscaled_time_ = 0;
  double level_load_time_ = 0;
  std::int64_t frame_count_ = 0;
  std::int64_t fixed_step_count_ = 0;
  bool in_fixed_step_ = false;
};

}  // namespace engine
