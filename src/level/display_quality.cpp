#include "level/display_quality.h"

namespace game {

DisplayQuality ChooseDisplayQuality(int width, int height) {
  DisplayQuality q;
  if (height >= 1200) {
    q = {width, height, 2, 0.05f, 250.0f, 2, 2, true};
  } else if (height >= 800) {
    // In whole numbers, so the truncation is exact.
    const int scaled = static_cast<int>(static_cast<long long>(width) * 1080 / height);
    q = {scaled, 1080, 1, 0.1f, 175.0f, 1, 1, false};
  } else {
    q = {width, height, 0, 0.3f, 100.0f, 0, 2, false};
    if (height >= 491) {
      q.width = static_cast<int>(static_cast<long long>(width) * 3 / 4);
      q.height = static_cast<int>(static_cast<long long>(height) * 3 / 4);
    }
  }
  return q;
}

}  // namespace game
