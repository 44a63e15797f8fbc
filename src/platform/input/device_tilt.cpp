/*
 * Keeps the last steering value reported, creating the holder on first use.
 */
#include "platform/input/device_tilt.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"

namespace engine {

DeviceTilt& DeviceTilt::Of(Engine& engine) {
  if (auto* held = engine.GetSubsystem<DeviceTilt>()) return *held;
  return *engine.AddSubsystem(std::make_unique<DeviceTilt>());
}

void DeviceTilt::SetSteering(float value) {
  // std::clamp would let NaN through, so it is stopped here.
  if (!std::isfinite(value)) return;
  steering_ = std::clamp(value, -1.0f, 1.0f);
}

}  // namespace engine
