/*
 * Turns the map description into ground types and heights for the cells of one tile, and checks
 * that the description is consistent. The ForCellsOf helpers reduce polygons, roads and rectangles
 * to visits to one tile's cells; the painting in BuildTileGrids and the overlap checks in
 * ValidateFarmMap both use them, so they agree on which cells a shape covers. A cell belongs to a
 * shape when its centre point does. ValidateTreeGroups instead reads finished type grids, since
 * trees must stand clear of what is finally drawn.
 */
#include "mapdata/map_ground.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <set>

#include "mapdata/map_terrain.h"
#include "mapdata/map_trees.h"

namespace game {
namespace {

constexpr double kFieldEdgeMargin = 4;  // metres of grass a field keeps from its tile's edges
// Metres a tree group's tree keeps from anything but grass and lawn (fields, yards, buildings,
// woods, road surfaces), from a road's verge and from the map's edges.
constexpr double kTreeGroupClearance = 4;

std::uint8_t Value(GroundType t) { return static_cast<std::uint8_t>(t); }

// Needs at least one point, as the box starts from the first. `grow` widens it on all four sides.
MapRect BoundsOf(const std::vector<MapPoint>& points, double grow = 0) {
  MapRect b{points[0].x, points[0].z, points[0].x, points[0].z};
  for (const auto& p : points) {
    b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
    b.z0 = std::min(b.z0, p.z), b.z1 = std::max(b.z1, p.z);
  }
  return {b.x0 - grow, b.z0 - grow, b.x1 + grow, b.z1 + grow};
}


double DistanceToLine(const std::vector<MapPoint>& line, MapPoint p) {
  // Stays infinite for a line with fewer than two points, so such a road covers no cell.
  double best = INFINITY;
  for (std::size_t k = 0; k + 1 < line.size(); ++k) {
    const MapPoint a = line[k], b = line[k + 1];
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double len2 = dx * dx + dz * dz;
    // t is how far along the segment the nearest point lies, from 0 at a to 1 at b; a zero-length
    // segment would divide by zero, so it uses a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
    // Clamping measures from the end point when p lies beyond the segment, which gives roads round
    // ends and round outer bends.
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (a.x + t * dx), ez = p.z - (a.z + t * dz);
    best = std::min(best, std::sqrt(ex * ex + ez * ez));
  }
  return best;
}

// Calls visit(i, j, world point) for each cell of `tile` whose centre lies in `box`.
template <class Visit>
void ForCellsIn(int tile, const MapRect& box, Visit visit) {
  const int ox = kTileCells * (tile / kMapTilesPerSide), oz = kTileCells * (tile % kMapTilesPerSide);
  // Rounding inwards keeps only centres inside the box: x 175.5 to 194.5 gives cells 176 to 194. A
  // box outside this tile leaves i1 below i0 or j1 below j0, so nothing is visited and callers can
  // pass every shape to every tile.
  const int i0 = std::max(0, static_cast<int>(std::ceil(box.x0)) - ox);
  const int i1 = std::min(kTileCells - 1, static_cast<int>(std::floor(box.x1)) - ox);
  const int j0 = std::max(0, static_cast<int>(std::ceil(box.z0)) - oz);
  const int j1 = std::min(kTileCells - 1, static_cast<int>(std::floor(box.z1)) - oz);
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) visit(i, j, MapPoint{static_cast<double>(ox + i), static_cast<double>(oz + j)});
}

template <class Visit>
void ForCellsOfPolygon(int tile, const std::vector<MapPoint>& poly, Visit visit) {
  ForCellsIn(tile, BoundsOf(poly), [&](int i, int j, MapPoint p) {
    if (InPolygon(poly, p)) visit(i, j);
  });
}

// `extra` widens the road by that much on each side (its verges).
template <class Visit>
void ForCellsOfRoad(int tile, const MapRoad& road, double extra, Visit visit) {
  const double reach = road.width / 2 + extra;
  ForCellsIn(tile, BoundsOf(road.line, reach), [&](int i, int j, MapPoint p) {
    if (DistanceToLine(road.line, p) <= reach) visit(i, j);
  });
}

template <class Visit>
void ForCellsOfRect(int tile, const MapRect& r, Visit visit) {
  ForCellsIn(tile, r, [&](int i, int j, MapPoint) { visit(i, j); });
}

const char* GroundName(GroundType g) {
  switch (g) {
    case GroundType::Grass: return "grass";
    case GroundType::Field: return "field";
    case GroundType::Lawn: return "lawn";
    case GroundType::Woods: return "woods";
    case GroundType::Track: return "track";
    case GroundType::Road: return "road";
    case GroundType::Yard: return "yard";
    case GroundType::Building: return "building";
  }
  return "unknown";
}

// Each tree of every tree group stands on the map with only grass or lawn within the clearance,
// and keeps it from every road's verge too (verges are grass).
template <class Report>
void ValidateTreeGroups(const FarmMap& map, Report report) {
  // Building a grid paints the whole tile and computes all its heights, so each is made once, on
  // first use.
  std::array<std::optional<TypeGrid>, kMapTiles> types;  // built for the tiles the groups reach
  const auto type_at = [&](int x, int z) {
    const int tile = TileAt(x, z);
    auto& grid = types[static_cast<std::size_t>(tile)];
    if (!grid) grid = BuildTileGrids(map, tile).type;
    return static_cast<GroundType>(grid->At(x % kTileCells, z % kTileCells));
  };
  for (const MapTreeGroup& group : map.tree_groups) {
    const std::vector<MapTree> trees = TreeGroupTrees(group);
    if (trees.empty()) report(fmt::format("tree group {} has no tree", group.name));
    for (const MapTree& t : trees) {
      const MapPoint at{t.x, t.z};
      // Written as a negated test so that a NaN coordinate, which fails every comparison, is also
      // reported.
      if (!(t.x >= kTreeGroupClearance && t.z >= kTreeGroupClearance && t.x + kTreeGroupClearance < kMapSize &&
            t.z + kTreeGroupClearance < kMapSize)) {
        report(fmt::format("tree group {}: a tree at ({:.1f}, {:.1f}) is off the map or within {} m of its edge",
                           group.name, t.x, t.z, kTreeGroupClearance));
        // The skip is needed: for the remaining trees each point checked below lies within 0 to
        // 1023, so TileAt cannot return -1, which type_at would use as an array index.
        continue;
      }
      // The verge is painted as grass, so the ground test below cannot see it. A tree must be at
      // least 4 + 3 + 4 = 11 m from a public road's centre line.
      for (const MapRoad& road : map.roads)
        if (DistanceToLine(road.line, at) < road.width / 2 + road.verge + kTreeGroupClearance)
          report(fmt::format("tree group {} stands on road {} or its verge", group.name, road.name));
      const MapRect reach{t.x - kTreeGroupClearance, t.z - kTreeGroupClearance, t.x + kTreeGroupClearance,
                          t.z + kTreeGroupClearance};
      for (int x = static_cast<int>(std::ceil(reach.x0)); x <= static_cast<int>(std::floor(reach.x1)); ++x)
        for (int z = static_cast<int>(std::ceil(reach.z0)); z <= static_cast<int>(std::floor(reach.z1)); ++z) {
          const double dx = x - t.x, dz = z - t.z;
          // Cuts the square of cells down to a circle: an offset of (3, 3) gives 18 > 16 and is
          // skipped, while (4, 0) gives 16 and counts.
          if (dx * dx + dz * dz > kTreeGroupClearance * kTreeGroupClearance) continue;
          const GroundType g = type_at(x, z);
          if (g != GroundType::Grass && g != GroundType::Lawn)
            report(fmt::format("tree group {} stands within {} m of {} ground", group.name, kTreeGroupClearance,
                               GroundName(g)));
        }
    }
  }
}

}  // namespace

bool InPolygon(const std::vector<MapPoint>& poly, MapPoint p) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const MapPoint a = poly[i], b = poly[j];
    // Counts the edges crossed going east from p; an odd number means inside. The uneven z test
    // counts a shared corner once and skips level edges, which would divide by zero. It also makes
    // shapes half-open: Rect(8, 8, 150, 120) holds x 8 to 149 and z 8 to 119, so two rectangles
    // sharing an edge share no cell.
    if ((a.z > p.z) != (b.z > p.z) && p.x < a.x + (p.z - a.z) * (b.x - a.x) / (b.z - a.z)) inside = !inside;
  }
  return inside;
}

FieldTileAssets BuildTileGrids(const FarmMap& map, int tile) {
  FieldTileAssets out{HeightGrid(kTileCells, kTileCells), TypeGrid(kTileCells, kTileCells, Value(GroundType::Grass))};
  TypeGrid& type = out.type;
  const auto paint = [&type](std::uint8_t v) { return [&type, v](int i, int j) { type.At(i, j) = v; }; };
  for (const auto& area : map.areas) ForCellsOfPolygon(tile, area.outline, paint(Value(area.ground)));
  for (const auto& field : map.fields)
    if (field.tile == tile) ForCellsOfPolygon(tile, field.outline, paint(Value(GroundType::Field)));
  // Verges keep fields and woods off the road, but a road entering a yard runs straight in.
  for (const auto& road : map.roads)
    ForCellsOfRoad(tile, road, road.verge, [&type](int i, int j) {
      if (type.At(i, j) != Value(GroundType::Yard)) type.At(i, j) = Value(GroundType::Grass);
    });
  // A separate pass after all the verges, so that one road's verge cannot cut across another's
  // surface at a junction.
  for (const auto& road : map.roads) ForCellsOfRoad(tile, road, 0, paint(Value(road.surface)));
  for (const auto& b : map.buildings) ForCellsOfRect(tile, b.footprint, paint(Value(GroundType::Building)));

  const int ox = kTileCells * (tile / kMapTilesPerSide), oz = kTileCells * (tile % kMapTilesPerSide);
  // Heights are taken at world positions, so the ground carries on from one tile to the next.
  for (int i = 0; i < kTileCells; ++i)
    for (int j = 0; j < kTileCells; ++j) out.height.At(i, j) = TerrainHeightCm(map, ox + i, oz + j);
  return out;
}

std::vector<std::string> ValidateFarmMap(const FarmMap& map) {
  std::vector<std::string> problems;
  std::set<std::string> seen;  // one line per pair of features
  const auto report = [&](std::string line) {
    // The cell checks can find the same clash thousands of times; insert reports whether the line
    // is new, and only then is it kept.
    if (seen.insert(line).second) problems.push_back(std::move(line));
  };

  std::array<int, kMapTiles> fields_on_tile{};
  for (const auto& field : map.fields) {
    if (field.tile < 0 || field.tile >= kMapTiles || field.outline.size() < 3) {
      report(fmt::format("field {}: no tile {} or fewer than three corners", field.name, field.tile));
      continue;
    }
    // Counted only after the range check above, since the tile number is used as an index here and
    // below.
    ++fields_on_tile[field.tile];
    if (map.tiles[field.tile].no_field) report(fmt::format("field {} lies on no_field tile {}", field.name, field.tile));
    const double ox = kTileCells * (field.tile / kMapTilesPerSide), oz = kTileCells * (field.tile % kMapTilesPerSide);
    for (const auto& p : field.outline) {
      if (p.x < ox + kFieldEdgeMargin || p.x > ox + kTileCells - kFieldEdgeMargin || p.z < oz + kFieldEdgeMargin ||
          p.z > oz + kTileCells - kFieldEdgeMargin)
        report(fmt::format("field {}: corner ({}, {}) outside tile {} or within {} m of its edge", field.name, p.x,
                           p.z, field.tile, kFieldEdgeMargin));
    }
  }
  for (int t = 0; t < kMapTiles; ++t)
    if (!map.tiles[t].no_field && fields_on_tile[t] == 0) report(fmt::format("field tile {} has no field", t));

  // Cell by cell: which field covers each cell, then what else lands on a field cell.
  for (int tile = 0; tile < kMapTiles; ++tile) {
    // Holds the index in map.fields of the field on each cell, or -1 for none, stored at i *
    // kTileCells + j.
    std::vector<int> owner(static_cast<std::size_t>(kTileCells) * kTileCells, -1);
    for (std::size_t f = 0; f < map.fields.size(); ++f) {
      const auto& field = map.fields[f];
      if (field.tile != tile || field.outline.size() < 3) continue;
      int cells = 0;
      ForCellsOfPolygon(tile, field.outline, [&](int i, int j) {
        int& o = owner[static_cast<std::size_t>(i) * kTileCells + j];
        if (o >= 0) report(fmt::format("fields {} and {} overlap", map.fields[o].name, field.name));
        // The later field takes an overlapping cell, so the checks below name that one.
        o = static_cast<int>(f);
        ++cells;
      });
      // A sliver lying between cell centres has a valid outline but would paint nothing.
      if (cells == 0) report(fmt::format("field {} covers no cell", field.name));
    }
    const auto check = [&](std::string what) {
      // The returned visitor owns its label, because the parameter is gone once check returns; the
      // grid of owners is shared by reference.
      return [&, what = std::move(what)](int i, int j) {
        const int o = owner[static_cast<std::size_t>(i) * kTileCells + j];
        if (o >= 0) report(fmt::format("{} runs over field {}", what, map.fields[o].name));
      };
    };
    for (const auto& area : map.areas) ForCellsOfPolygon(tile, area.outline, check(fmt::format("area {}", area.name)));
    // Verges count here because painting them would turn field cells back into grass.
    for (const auto& road : map.roads) ForCellsOfRoad(tile, road, road.verge, check(fmt::format("road {}", road.name)));
    for (const auto& b : map.buildings) ForCellsOfRect(tile, b.footprint, check(fmt::format("building {}", b.name)));
  }
  ValidateTreeGroups(map, report);
  return problems;
}

}  // namespace game
