#pragma once
// The field map's overlay: one quadrant of the world (512 m × 512 m, four field tiles) painted
// into a 512 × 512 colour array, one pixel a cell, farmland coloured by growth, crop, fertiliser
// or moisture and everything else transparent.
#include <array>
#include <cstdint>
#include <span>

#include "fields/field_types.h"
#include "platform/math/color32.h"

namespace game {

class FieldController;

inline constexpr int kFieldMapSide = 512;  // pixels of the overlay, metres of a quadrant
inline constexpr int kFieldMapQuadrants = 4;
inline constexpr std::size_t kFieldMapPixels = static_cast<std::size_t>(kFieldMapSide) * kFieldMapSide;

// How the fields tab colours farmland.
enum class MapFieldType : int { growth = 0, crop_type = 1, fertilizer = 2, moisture = 3 };

// The world x and z where quadrant q (0 to 3) begins: q mod 2 steps along x, q div 2 along z.
struct MapQuadrantOrigin {
  int x0 = 0, z0 = 0;
};
constexpr MapQuadrantOrigin QuadrantOrigin(int quadrant) {
  return {kFieldMapSide * (quadrant % 2), kFieldMapSide * (quadrant / 2)};
}

// Per channel a + (b − a) × t, t clamped to 0..1, truncated toward zero.
engine::Color32 LerpColor32(engine::Color32 a, engine::Color32 b, float t);

// The colour of one farmland cell's values under `field_type`; false for a type that is no
// colouring (the pixel keeps its colour).
bool FarmlandColor(int field_type, std::uint16_t growth_percentage, CropType crop, std::uint16_t fertilized,
                   std::uint16_t moisture, engine::Color32& out);

// Paints quadrant `quadrant` from the 16 tiles (indexed by tile number; a missing tile paints
// transparent) into `colors`: entry r × 512 + c is world (x0 + c, z0 + r). A cell that is not
// farmland (ground type 2) becomes (0, 0, 0, 0). Returns whether some farmland cell took a colour
// of `field_type`, which is when that colouring's legend shows. `colors` must hold kFieldMapPixels;
// any other size, or a quadrant outside 0..3, paints nothing and returns false.
bool PaintFieldMap(int quadrant, int field_type, const std::array<const FieldController*, kFieldTiles>& tiles,
                   std::span<engine::Color32> colors);

}  // namespace game
