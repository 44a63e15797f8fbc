#pragma once
// How many physical pixels the display has, system bars included, for the start-up's choice of
// resolution and quality.
namespace engine {
class Display;
}

namespace game {

class DeviceDisplay {
 public:
  // Starts from the engine's current screen resolution; the panel's full size replaces it when
  // the platform can tell. A failing query logs "Hardware query failed: " and the reason and
  // keeps the current resolution (0 x 0 without a display).
  static void GetRealHardwareResolution(const engine::Display* display, int& width, int& height);
};

}  // namespace game
