/*
 * Keeps one float inside a fixed range, whatever is written to it.
 */
#include "platform/input/virtual_axis.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

VirtualAxis::VirtualAxis(std::string name, float min, float max)
    : name_(std::move(name)), min_(std::min(min, max)), max_(std::max(min, max)) {
  // Zero may lie outside the range: an axis of 1 to 5 starts at 1.
  value_ = std::clamp(0.0f, min_, max_);
}

void VirtualAxis::Update(float value) {
  if (!std::isfinite(value)) {
    log::Warning("Input axis \"{}\": refused a value that is not a finite number; it stays at {}", name_, value_);
    return;
  }
  value_ = std::clamp(value, min_, max_);
}

}  // namespace engine
