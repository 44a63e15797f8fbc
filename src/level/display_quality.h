#pragma once
// The display settings chosen at start-up from the panel's full pixel height.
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

}  // namespace game
