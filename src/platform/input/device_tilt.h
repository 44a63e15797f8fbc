#pragma once
// The device's tilt as a steering control: how far the screen is turned left or right, -1 (fully
// left) to 1 (fully right), as the device layer's tilt control reports it. Device code (the
// window, the console) reports into it between frames; the interface turns it into the
// "Steering" axis while tilt steering is shown. One per engine (made on first use); main thread.
#include "platform/core/engine_subsystem.h"

namespace engine {

class Engine;

class DeviceTilt final : public EngineSubsystem {
 public:
  static DeviceTilt& Of(Engine& engine);

  // A value that is not a finite number is ignored; others are kept to -1..1.
  void SetSteering(float value);
  float Steering() const { return steering_; }

 private:
  float steering_ = 0;
};

}  // namespace engine
