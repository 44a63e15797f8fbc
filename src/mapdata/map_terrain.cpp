#include "mapdata/map_terrain.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// A value in [-1, 1] for each lattice point of a noise layer.
double Lattice(std::int64_t ix, std::int64_t iz, std::uint32_t seed) {
  std::uint32_t h = seed;
  h ^= static_cast<std::uint32_t>(ix) * 0x27D4EB2Du;
  h = (h ^ (h >> 15)) * 0x85EBCA6Bu;
  h ^= static_cast<std::uint32_t>(iz) * 0x165667B1u;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  h ^= h >> 16;
  return static_cast<double>(h) / 2147483647.5 - 1.0;
}

// 6t^5 - 15t^4 + 10t^3: flat at both ends, so the layers join without creases.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double ValueNoise(const MapNoiseLayer& layer, double x, double z) {
  const double u = x / layer.wavelength, v = z / layer.wavelength;
  const double fu = std::floor(u), fv = std::floor(v);
  const auto iu = static_cast<std::int64_t>(fu), iv = static_cast<std::int64_t>(fv);
  const double a = Fade(u - fu), b = Fade(v - fv);
  const double n00 = Lattice(iu, iv, layer.seed), n10 = Lattice(iu + 1, iv, layer.seed);
  const double n01 = Lattice(iu, iv + 1, layer.seed), n11 = Lattice(iu + 1, iv + 1, layer.seed);
  const double n0 = n00 + (n10 - n00) * a, n1 = n01 + (n11 - n01) * a;
  return layer.amplitude * (n0 + (n1 - n0) * b);
}

double NaturalHeight(const MapTerrain& t, double x, double z) {
  double h = t.base_level + t.rise_x * x / kMapSize + t.rise_z * z / kMapSize;
  for (const auto& layer : t.noise) h += ValueNoise(layer, x, z);
  for (const auto& hill : t.hills) {
    const double dx = x - hill.centre.x, dz = z - hill.centre.z;
    const double q = (dx * dx + dz * dz) / (hill.radius * hill.radius);
    if (q < 1) h += hill.height * (1 - q) * (1 - q);
  }
  return h;
}

}  // namespace

double TerrainHeight(const FarmMap& map, double x, double z) {
  const double natural = NaturalHeight(map.terrain, x, z);
  double h = natural;
  // Inside a pad the ground is at its level. Outside, it is shifted by as much as the pad's nearest
  // edge point was raised or cut, fading out over the falloff: the bank is only as steep as that
  // amount demands, and beyond it the ground keeps its natural slope.
  for (const auto& pad : map.pads) {
    const MapRect& r = pad.area;
    const double qx = std::clamp(x, r.x0, r.x1), qz = std::clamp(z, r.z0, r.z1);
    const double d = std::sqrt((x - qx) * (x - qx) + (z - qz) * (z - qz));
    if (d >= pad.falloff) continue;
    const double level =
        pad.level ? *pad.level : NaturalHeight(map.terrain, (r.x0 + r.x1) / 2, (r.z0 + r.z1) / 2);
    const double shifted = natural + level - NaturalHeight(map.terrain, qx, qz);
    h += (shifted - h) * (1 - Fade(d / pad.falloff));
  }
  return h;
}

std::uint16_t TerrainHeightCm(const FarmMap& map, int x, int z) {
  const double cm = std::floor(TerrainHeight(map, x, z) * 100 + 0.5);
  return static_cast<std::uint16_t>(std::clamp(cm, 0.0, 65535.0));
}

std::vector<float> TerrainHeightSamples(const FarmMap& map) {
  std::vector<float> samples(static_cast<std::size_t>(kTerrainSamples) * kTerrainSamples);
  for (int x = 0; x < kTerrainSamples; ++x)
    for (int z = 0; z < kTerrainSamples; ++z)
      samples[static_cast<std::size_t>(x) * kTerrainSamples + z] = TerrainHeightCm(map, x, z) / 100.0f;
  return samples;
}

}  // namespace game
