/*
 * Fills the two outputs in stages, zero, then current resolution, then panel size, so that each
 * early return leaves the best values known so far.
 */
#include "level/device_display.h"

#include <string>

#include "platform/core/log.h"
#include "platform/display/display.h"

namespace game {

void DeviceDisplay::GetRealHardwareResolution(const engine::Display* display, int& width, int& height) {
  width = height = 0;
  if (!display) {
    engine::log::Error("Hardware query failed: the engine has no display");
    return;
  }
  const engine::ScreenSize current = display->current_resolution();
  width = current.width;
  height = current.height;
  // The query fills a local, so a failed one cannot disturb the stored resolution.
  engine::ScreenSize panel;
  std::string error;
  if (!display->QueryHardwareSize(panel, error)) {
    engine::log::Error("Hardware query failed: {}", error);
    return;
  }
  width = panel.width;
  height = panel.height;
}

}  // namespace game
