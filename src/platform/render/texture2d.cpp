/*
 * Stores a texture's texels row by row in one vector, sized once in the constructor; the
 * whole-texture write demands exactly that size, while the single-texel calls check their
 * coordinates instead.
 */
#include "platform/render/texture2d.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

Texture2D::Texture2D(int width, int height, std::string name) : name_(std::move(name)) {
  if (width < 0 || height < 0) {
    log::Error("Texture \"{}\" of {} x {} texels refused: a size is negative", name_, width, height);
    // Both sizes stay 0 and no texels exist, so GetPixel then finds every position off the
    // texture.
    return;
  }
  width_ = width;
  height_ = height;
  // Widened before multiplying, so the product is not taken in int.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 0));
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != pixels_.size()) {
    log::Error("Texture \"{}\": {} texels given for {} x {}", name_, pixels.size(), width_, height_);
    return false;
  }
  std::copy(pixels.begin(), pixels.end(), pixels_.begin());
  return true;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

}  // namespace engine
