#pragma once
// Kind of ground of a cell, as the tile's type asset holds it (the cell layer ground_type).
// The field rules give 1 to 4 their meaning; every other value grows nothing, and the map uses
// those to tell its kinds of bare ground apart.
#include <cstdint>

namespace game {

enum class GroundType : std::uint8_t {
  Grass = 1,     // pasture, meadow and verges
  Field = 2,     // farmland: can be cultivated, planted and sprayed
  Lawn = 3,      // yards' and gardens' grass; starts short
  Woods = 4,     // woods floor: its grass never grows past half
  Track = 5,     // gravel farm track
  Road = 6,      // paved public road
  Yard = 7,      // farmyard and other built-up yards
  Building = 8,  // under a building
};

constexpr bool IsFieldGround(std::uint8_t t) { return t == static_cast<std::uint8_t>(GroundType::Field); }
constexpr bool IsGrassGround(std::uint8_t t) { return t == 1 || t == 3 || t == 4; }

}  // namespace game
