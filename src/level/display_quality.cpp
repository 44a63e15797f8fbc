/*
 * Maps a panel's pixel size to start-up settings and to the settings page's resolution levels by
 * comparing its height with fixed thresholds. Both paths share ScaledWidth, and start-up takes its
 * foliage values from GraphicsLevelOf.
 */
#include "level/display_quality.h"

namespace game {
namespace {

// `width` for a panel `height` high shown `to` high, truncated; in whole numbers so that the
// truncation is exact.
int ScaledWidth(int width, int height, int to) {
  // Multiplying before dividing keeps the fraction until the end: 1601 x 900 shown 1080 high gives
  // 1729080 / 900 = 1921. The height must not be 0; the callers here pass at least 800.
  return static_cast<int>(static_cast<long long>(width) * to / height);
}

}  // namespace

GraphicsLevel GraphicsLevelOf(int level) {
  switch (level) {
    case 0: return {0, 0.3f, 100.0f, false};
    case 1: return {1, 0.1f, 175.0f, false};
    default: return {level, 0.05f, 250.0f, true};
  }
}

DisplayQuality ChooseDisplayQuality(int width, int height) {
  DisplayQuality q;
  int quality = 0;
  if (height >= 1200) {
    quality = 2;
    // The two zeros are the foliage values, which are filled in after the branches from the chosen
    // quality.
    q = {width, height, quality, 0, 0, 2, 2, true};
  } else if (height >= 800) {
    quality = 1;
    q = {ScaledWidth(width, height, 1080), 1080, quality, 0, 0, 1, 1, false};
  } else {
    q = {width, height, quality, 0, 0, 0, 2, false};
    if (height >= 491) {
      q.width = static_cast<int>(static_cast<long long>(width) * 3 / 4);
      q.height = static_cast<int>(static_cast<long long>(height) * 3 / 4);
    }
  }
  const GraphicsLevel g = GraphicsLevelOf(quality);
  q.foliage_interval = g.foliage_interval;
  q.foliage_view_distance = g.foliage_view_distance;
  return q;
}

std::optional<PixelSize> ResolutionOf(int level, int width, int height) {
  if (level == 2) return PixelSize{width, height};
  if (level != 0 && level != 1) return std::nullopt;
  if (height >= 1200) {
    const int to = level == 1 ? 1080 : 720;
    return PixelSize{ScaledWidth(width, height, to), to};
  }
  if (height >= 800) {
    const int to = level == 1 ? 720 : 540;
    return PixelSize{ScaledWidth(width, height, to), to};
  }
  // For whole numbers this is the same limit as the 491 in ChooseDisplayQuality.
  if (height > 490)
    return PixelSize{static_cast<int>(static_cast<long long>(width) * 3 / 4),
                     static_cast<int>(static_cast<long long>(height) * 3 / 4)};
  return std::nullopt;
}

}  // namespace game
