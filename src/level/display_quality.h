#pragma once
// The display settings: those chosen at start-up from the panel's full pixel height, and those of
// the settings page's graphics and resolution levels.
#include <optional>

namespace game {

struct DisplayQuality {
  int width = 0;                // screen resolution, full screen
  int height = 0;
  int quality_level = 0;        // the engine's quality level
  float foliage_interval = 0;   // s, of every field tile's foliage builder
  float foliage_view_distance = 0;  // m
  int interface_quality_level = 0;     // the interface's stored settings levels
  int interface_resolution_level = 0;
  bool highest_quality = false;
};

// 1200 pixels high or more: native at quality 2; 800 to 1199: 1080 high (width scaled) at
// quality 1; below 800: three quarters of the size (from 491 high; smaller panels keep theirs)
// at quality 0. Pixel sizes are truncated.
DisplayQuality ChooseDisplayQuality(int width, int height);

// What a graphics level of the settings sets: 0 low, 1 medium, 2 high; any other level is
// treated as high, with the engine asked for that level as it stands.
struct GraphicsLevel {
  int engine_level = 0;
  float foliage_interval = 0;       // s
  float foliage_view_distance = 0;  // m
  bool highest_quality = false;
};
GraphicsLevel GraphicsLevelOf(int level);

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};
// The screen resolution of a resolution level of the settings on a panel of `width` × `height`:
// 2 native; 1 medium and 0 low 1080 and 720 high from 1200 up, 720 and 540 from 800 up (the width
// scaled alike), three quarters of the size from 491 up. None for a smaller panel at 0 or 1, or
// for a level that is not 0, 1 or 2. Pixel sizes are truncated.
std::optional<PixelSize> ResolutionOf(int level, int width, int height);

}  // namespace game
