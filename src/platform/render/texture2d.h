#pragma once
// A two-dimensional texture of four bytes a texel. Headless the pixels are only kept: Apply counts
// the uploads that a renderer would make, and nothing is drawn.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math/color32.h"

namespace engine {

class Texture2D {
 public:
  // A negative size is refused (logged) and gives a 0 × 0 texture. Texels start transparent black.
  Texture2D(int width, int height, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }

  // Texel (x, y) is at index y × width + x; row 0 is the bottom row, as sampled.
  std::span<const Color32> pixels() const { return pixels_; }
  // Replaces every texel. Refused (logged, false, nothing changed) unless `pixels` holds exactly
  // width × height texels.
  bool SetPixels32(std::span<const Color32> pixels);
  // Transparent black off the texture.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);

  // Uploads the texels set since the last upload.
  void Apply() { ++apply_count_; }
  std::uint64_t apply_count() const { return apply_count_; }

 private:
  int width_ = 0, height_ = 0;
  std::string name_;
  std::vector<Color32> pixels_;
  std::uint64_t apply_count_ = 0;
};

}  // namespace engine
