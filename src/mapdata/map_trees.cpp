/*
 * Works out where the map's trees stand and how big each one is, from the map data alone. Woods
 * trees come from a jittered lattice laid over each tile and are kept only where the tile's type
 * grid says woods; group trees are stepped along a line of points in parallel rows. Both take
 * their jitter and size from one integer hash of the tree's indices and a salt, so no generator
 * state is kept and equal input gives equal trees.
 */
#include "mapdata/map_trees.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "mapdata/map_ground.h"

namespace game {
namespace {

// A repeatable number in [0, 1) for a lattice point: the trees stand where they stood last time.
double Hash01(std::int64_t x, std::int64_t z, std::uint32_t salt) {
  std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(z) * 0xC2B2AE3D27D4EB4Full ^
                    (static_cast<std::uint64_t>(salt) << 32);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  // The top 53 bits are what a double holds exactly; divided by 2^53 they give at most 1 - 2^-53,
  // so 1 itself cannot come out.
  return static_cast<double>(h >> 11) / 9007199254740992.0;
}

constexpr float kSmallestTree = 0.45f, kTreeScaleSpan = 0.8f;

const MapArea* FindArea(const FarmMap& map, std::string_view name) {
  for (const MapArea& a : map.areas)
    if (a.name == name) return &a;
  return nullptr;
}

// A repeatable number for the string `name`, to salt one group's jitter.
std::uint32_t NameSalt(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

std::vector<MapTree> WoodsTrees(const FarmMap& map, double spacing) {
  const MapArea* one = FindArea(map, kWoodsOneArea);
  const MapArea* two = FindArea(map, kWoodsTwoArea);
  std::vector<MapTree> trees;
  const double step = std::max(spacing, 1.0);
  const auto lattice = static_cast<std::int64_t>(kTileCells / step);
  for (int n = 0; n < kMapTiles; ++n) {
    const engine::Vector2 offset = TileMapOffset(n);
    const FieldTileAssets grids = BuildTileGrids(map, n);
    for (std::int64_t j = 0; j < lattice; ++j)
      for (std::int64_t i = 0; i < lattice; ++i) {
        // The indices run on across tiles, so that tiles do not repeat one another's jitter: with
        // 28 points a side, i = 3 in the second column hashes as 31.
        const std::int64_t gx = i + lattice * (n / kMapTilesPerSide), gz = j + lattice * (n % kMapTilesPerSide);
        // A tree keeps to the middle 70% of its lattice square: at 9 m spacing, i = 2 gives 19.35
        // to 25.65 m, and lattice neighbours stay at least 2.7 m apart.
        const double lx = (static_cast<double>(i) + 0.15 + 0.7 * Hash01(gx, gz, 1)) * step;
        const double lz = (static_cast<double>(j) + 0.15 + 0.7 * Hash01(gx, gz, 2)) * step;
        const int cx = std::clamp(static_cast<int>(lx), 0, kTileCells - 1), cz = std::clamp(static_cast<int>(lz), 0, kTileCells - 1);
        if (grids.type.At(cx, cz) != static_cast<std::uint8_t>(GroundType::Woods)) continue;
        MapTree t{offset.x + lx, offset.y + lz, static_cast<float>(kSmallestTree + kTreeScaleSpan * Hash01(gx, gz, 3)), 0};
        // The first woods wins where the outlines overlap; an area the map lacks leaves its trees
        // at 0.
        if (one && InPolygon(one->outline, {t.x, t.z})) t.woods = 1;
        else if (two && InPolygon(two->outline, {t.x, t.z})) t.woods = 2;
        trees.push_back(t);
      }
  }
  return trees;
}

std::vector<MapTree> TreeGroupTrees(const MapTreeGroup& group) {
  std::vector<MapTree> trees;
  if (group.line.empty()) return trees;
  const std::uint32_t salt = NameSalt(group.name);
  const double step = std::max(group.spacing, 1.0);
  const int rows = std::max(group.rows, 1);
  std::int64_t n = 0;  // the tree's number in the group, for its jitter
  const auto plant = [&](double x, double z) {
    // At most 15% of a step either way: 1.5 m for a step of 10 m.
    const double jx = (Hash01(n, 0, salt) - 0.5) * 0.3 * step, jz = (Hash01(n, 1, salt) - 0.5) * 0.3 * step;
    const float scale = kGroupTreeSmallest + (kGroupTreeLargest - kGroupTreeSmallest) * static_cast<float>(Hash01(n, 2, salt));
    trees.push_back({x + jx, z + jz, scale, 0});
    ++n;
  };
  if (group.line.size() < 2) {
    plant(group.line[0].x, group.line[0].z);
    return trees;
  }
  for (int row = 0; row < rows; ++row) {
    // Rows spread evenly either side of the line; every other row starts half a step on.
    const double side = (static_cast<double>(row) - static_cast<double>(rows - 1) / 2) * group.row_gap;
    double carried = row % 2 ? step / 2 : 0;  // distance into the next segment before its first tree
    for (std::size_t k = 0; k + 1 < group.line.size(); ++k) {
      const MapPoint a = group.line[k], b = group.line[k + 1];
      const double dx = b.x - a.x, dz = b.z - a.z, length = std::sqrt(dx * dx + dz * dz);
      if (length <= 0) continue;
      const double ux = dx / length, uz = dz / length;  // along; (uz, -ux) is the line's right
      double at = carried;
      for (; at <= length + 1e-9; at += step) plant(a.x + ux * at + uz * side, a.z + uz * at - ux * side);
      // Spacing runs on round corners: with a step of 10 m, a 25 m segment takes trees at 0, 10
      // and 20, and the next segment starts at 5.
      carried = at - length;
    }
  }
  return trees;
}

}  // namespace game
