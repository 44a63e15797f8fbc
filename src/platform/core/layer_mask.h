#pragma once
// Physics and query layers: 32 of them, an object is on exactly one, a mask selects several.
#include <cstdint>

namespace engine {

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;
// The ground (terrain and field surfaces); ground probes cast against this layer alone.
inline constexpr int kGroundLayer = 8;

struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

  // Mask of one layer; an index outside 0..31 gives the empty mask.
  static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask(std::uint32_t{1} << layer) : LayerMask();
  }
  static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask None() { return LayerMask(); }

  constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
