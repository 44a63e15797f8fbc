#pragma once
// The engine's virtual-axis layer: named float axes that input sources write and the game reads.
// One table per engine (made on first use, owned by it as a subsystem), so games side by side in
// one process never share input. Main thread only.
//
// The game's axes are registered with their ranges when the table is made:
//   "Throttle", "Brake"                                   0..1
//   "Steering", "Walk_X", "Walk_Y", "Look_X", "Look_Y",
//   "Loader_X", "Loader_Y"                                -1..1
//   "CameraClick", "CameraReset"                          0..1 (0 or 1 by convention)
//   "PinchValue"                                          unbounded
// Any other name (a touch control's own axis, say "Horizontal") is registered unbounded the first
// time it is asked for. Axes are never removed: a VirtualAxis& taken from Axis() stays valid as
// long as the engine.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine_subsystem.h"
#include "platform/input/virtual_axis.h"

namespace engine {

class Engine;

namespace axis {
inline constexpr std::string_view kThrottle = "Throttle";
inline constexpr std::string_view kBrake = "Brake";
inline constexpr std::string_view kSteering = "Steering";
inline constexpr std::string_view kWalkX = "Walk_X";
inline constexpr std::string_view kWalkY = "Walk_Y";
inline constexpr std::string_view kLookX = "Look_X";
inline constexpr std::string_view kLookY = "Look_Y";
inline constexpr std::string_view kLoaderX = "Loader_X";
inline constexpr std::string_view kLoaderY = "Loader_Y";
inline constexpr std::string_view kCameraClick = "CameraClick";
inline constexpr std::string_view kCameraReset = "CameraReset";
inline constexpr std::string_view kPinchValue = "PinchValue";
}  // namespace axis

class VirtualInput final : public EngineSubsystem {
 public:
  VirtualInput();

  // The table of `engine`.
  static VirtualInput& Of(Engine& engine);

  // The registered axis of that name, registered (unbounded) first when there is none. What a
  // source keeps to write, or a reader keeps to read, every frame.
  VirtualAxis& Axis(std::string_view name);
  // The registered axis, or nullptr.
  const VirtualAxis* Find(std::string_view name) const;

  // The axis's value; 0 for a name never registered (nothing is registered by reading).
  float GetAxis(std::string_view name) const;
  // Writes an axis (registering it when new), clamped to its range; see VirtualAxis::Update.
  void SetAxis(std::string_view name, float value);

  // Every registered axis, by name.
  const std::map<std::string, std::unique_ptr<VirtualAxis>, std::less<>>& axes() const { return axes_; }

 private:
  VirtualAxis& Register(std::string_view name, float min, float max);

  std::map<std::string, std::unique_ptr<VirtualAxis>, std::less<>> axes_;
};

}  // namespace engine
