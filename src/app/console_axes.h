#pragma once
// Axes the console writes and holds for a span of game time, then writes back to 0: before the
// machines read them (the pedals and steering, the loader's axes), or after the whole frame,
// once the walking player and the cameras have read them (the walk and look axes). One holder
// of each kind per scene, made on first use.
#include <map>
#include <string>
#include <string_view>

#include "app/console.h"
#include "order/execution_order.h"
#include "platform/core/component.h"

namespace app {

class ConsoleAxesHold : public engine::Component {
 public:
  // Writes `value` now (clamped to the axis's range) and holds it until game time `until`.
  void Hold(std::string_view axis, float value, double until);

 protected:
  void ReleaseDue();

 private:
  std::map<std::string, double> until_;
};

class AxesReleasedBeforeMachines final : public ConsoleAxesHold {
 public:
  static constexpr int kExecutionOrder = game::order::kVehicleController - 1;
  void Update() override { ReleaseDue(); }
};

class AxesReleasedAfterFrame final : public ConsoleAxesHold {
 public:
  static constexpr int kExecutionOrder = game::order::kCameras + 1;
  void LateUpdate() override { ReleaseDue(); }
};

AxesReleasedBeforeMachines& MachineAxes(ConsoleContext& context);
AxesReleasedAfterFrame& PlayerAxes(ConsoleContext& context);

}  // namespace app
