/*
 * Keeps a table of named axes, filled with the game's own when it is made. Writing goes through
 * Axis, which registers an unknown name, while reading goes through Find, which never adds one.
 */
#include "platform/input/virtual_input.h"

#include <limits>

#include "platform/core/engine.h"

namespace engine {
namespace {

struct AxisRange {
  std::string_view name;
  float min;
  float max;
};

// The largest finite float, so clamping to it changes no finite value.
constexpr float kUnbounded = std::numeric_limits<float>::max();

constexpr AxisRange kGameAxes[] = {
    {axis::kThrottle, 0, 1},     {axis::kBrake, 0, 1},        {axis::kSteering, -1, 1},
    {axis::kWalkX, -1, 1},       {axis::kWalkY, -1, 1},       {axis::kLookX, -1, 1},
    {axis::kLookY, -1, 1},       {axis::kLoaderX, -1, 1},     {axis::kLoaderY, -1, 1},
    {axis::kCameraClick, 0, 1},  {axis::kCameraReset, 0, 1},  {axis::kPinchValue, -kUnbounded, kUnbounded},
};

}  // namespace

VirtualInput::VirtualInput() {
  for (const AxisRange& a : kGameAxes) Register(a.name, a.min, a.max);
}

VirtualInput& VirtualInput::Of(Engine& engine) {
  if (auto* held = engine.GetSubsystem<VirtualInput>()) return *held;
  return *engine.AddSubsystem(std::make_unique<VirtualInput>());
}

VirtualAxis& VirtualInput::Register(std::string_view name, float min, float max) {
  auto axis = std::make_unique<VirtualAxis>(std::string(name), min, max);
  // Taken before the pointer moves into the map; the axis itself stays where it is on the heap.
  VirtualAxis& held = *axis;
  // Needs a name not yet in the map: emplace would keep the old entry and drop the new axis.
  // Axis() looks the name up first for this reason.
  axes_.emplace(std::string(name), std::move(axis));
  return held;
}

VirtualAxis& VirtualInput::Axis(std::string_view name) {
  if (auto it = axes_.find(name); it != axes_.end()) return *it->second;
  return Register(name, -kUnbounded, kUnbounded);
}

const VirtualAxis* VirtualInput::Find(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? nullptr : it->second.get();
}

float VirtualInput::GetAxis(std::string_view name) const {
  const VirtualAxis* a = Find(name);
  return a ? a->GetValue() : 0.0f;
}

void VirtualInput::SetAxis(std::string_view name, float value) { Axis(name).Update(value); }

}  // namespace engine
