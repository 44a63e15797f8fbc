#pragma once
// The ground height of the farm map, shared by the tiles' height assets and the physics terrain.
#include <cstdint>
#include <vector>

#include "mapdata/farm_map.h"

namespace game {

// Ground height in metres at world (x, z): continuous, gentle, and the same on every machine
// (plain arithmetic and square roots only).
double TerrainHeight(const FarmMap& map, double x, double z);

// The height of the whole-metre point (x, z) in centimetres, rounded. A cell's height layer and
// the physics terrain's sample at the same point are both this value.
std::uint16_t TerrainHeightCm(const FarmMap& map, int x, int z);

// The physics terrain: one sample in metres per whole metre from 0 to 1024 on both axes,
// [x * kTerrainSamples + z].
inline constexpr int kTerrainSamples = kMapSize + 1;
std::vector<float> TerrainHeightSamples(const FarmMap& map);

}  // namespace game
