/*
 * Turns the farm map into meshes, texels and boxes in one pass, then recolours tiles on demand.
 * The build fills the terrain and ground grids tile by tile, numbers the trees before merging
 * their meshes, and last sets the buildings on the ground. Composing a tile later reads only the
 * stored texels and types, so the map is not needed again. Texels, types and field data share one
 * index order, which has to stay the same in all three.
 */
#include "viewer/farm_scenery.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fields/ground_type.h"
#include "mapdata/map_ground.h"
#include "mapdata/map_terrain.h"
#include "mapdata/map_trees.h"
#include "platform/math/quaternion.h"

namespace game {
namespace {

constexpr engine::Color kBuildingColors[] = {
    {0.62f, 0.16f, 0.12f},  // barn red
    {0.82f, 0.80f, 0.74f},  // white boards
    {0.55f, 0.58f, 0.60f},  // sheet metal
    {0.52f, 0.40f, 0.28f},  // timber
};

}  // namespace

TreeShape TreeShapeAt(const engine::Vector3& foot, float scale) {
  const engine::Quaternion upright = engine::Quaternion::Euler(90, 0, 0);  // the cylinder's z to the vertical
  const float k = scale;
  // Scale applies before rotation, so the trunk's length sits in z although it ends up vertical.
  // The lift is half that length: at scale 2 the trunk is 6 m long and its centre 3 m up.
  return {engine::Matrix4x4::TRS(foot + engine::Vector3(0, 1.5f * k, 0), upright, engine::Vector3(0.25f * k, 0.25f * k, 3.0f * k)),
          engine::Matrix4x4::TRS(foot + engine::Vector3(0, 2.2f * k, 0), engine::Quaternion::Identity(),
                                 engine::Vector3(2.2f * k, 7.0f * k, 2.2f * k))};
}

engine::TriangleMesh TreeTrunkMesh() { return engine::UnitCylinderMesh(6); }
engine::TriangleMesh TreeCrownMesh() { return engine::UnitConeMesh(7); }

engine::Color32 GroundColor(std::uint8_t type) {
  switch (static_cast<GroundType>(type)) {
    case GroundType::Grass: return {84, 132, 52};
    case GroundType::Field: return {112, 84, 56};
    case GroundType::Lawn: return {98, 152, 64};
    case GroundType::Woods: return {58, 82, 40};
    case GroundType::Track: return {142, 124, 94};
    case GroundType::Road: return {66, 66, 70};
    case GroundType::Yard: return {128, 122, 112};
    case GroundType::Building: return {100, 98, 96};
  }
  // Reached by a value outside the enum, which is drawn as grass.
  return {84, 132, 52};
}

FarmScenery BuildFarmScenery(const FarmMap& map, const SceneryOptions& options) {
  FarmScenery s;
  const auto height = [&map](double x, double z) { return TerrainHeight(map, x, z); };
  for (int n = 0; n < kMapTiles; ++n) {
    const engine::Vector2 offset = TileMapOffset(n);
    s.terrain[n] = engine::HeightGridMesh(offset.x, offset.y, kTileCells, options.terrain_quads, height);
    const FieldTileAssets grids = BuildTileGrids(map, n);
    auto& texels = s.ground_texels[n];
    auto& types = s.ground_types[n];
    texels.resize(static_cast<std::size_t>(kTileCells) * kTileCells);
    types.resize(texels.size());
    for (int z = 0; z < kTileCells; ++z)
      for (int x = 0; x < kTileCells; ++x) {
        // The type is stored beside its colour because composing needs to know which cells are
        // field ground, and the colour alone is no key for that.
        const std::uint8_t type = grids.type.At(x, z);
        types[static_cast<std::size_t>(z) * kTileCells + x] = type;
        texels[static_cast<std::size_t>(z) * kTileCells + x] = GroundColor(type);
      }
  }
  // The fellable trees are numbered within their woods as the game numbers its trees (map_trees).
  std::array<int, 3> next_index{};
  // Indices follow the order in which the trees arrive, so skipping or sorting trees here would
  // renumber them. Slot 0 of the counters stays unused because copse trees get -1; the array's
  // size allows woods numbers up to 2.
  for (const MapTree& t : WoodsTrees(map, options.tree_spacing))
    s.trees.push_back({t.x, t.z, t.scale, t.woods, t.woods > 0 ? next_index[static_cast<std::size_t>(t.woods)]++ : -1});

  const engine::TriangleMesh cylinder = TreeTrunkMesh();
  const engine::TriangleMesh cone = TreeCrownMesh();
  // Each tree's two unit meshes are appended already transformed, either to the copses' shared
  // pair or to those of its chunk.
  for (const TreeInstance& t : s.trees) {
    const float ground = static_cast<float>(TerrainHeight(map, t.x, t.z));
    const TreeShape shape = TreeShapeAt({static_cast<float>(t.x), ground, static_cast<float>(t.z)}, t.scale);
    engine::TriangleMesh* trunks = &s.trunks;
    engine::TriangleMesh* crowns = &s.crowns;
    if (t.woods > 0) {
      // A new chunk starts at a change of woods or when the last one is full: the tree with index
      // 32 opens a second chunk with first = 32. This keeps the indices within a chunk unbroken,
      // which first and count rely on; copse trees in between do no harm, as they use up no index.
      if (s.woods_chunks.empty() || s.woods_chunks.back().woods != t.woods || s.woods_chunks.back().count == WoodsChunk::kTrees)
        s.woods_chunks.push_back({.woods = t.woods, .first = t.index});
      // Taken after the push, which may move the chunks in memory. The mesh pointers set from it
      // are likewise good for this tree only.
      WoodsChunk& chunk = s.woods_chunks.back();
      ++chunk.count;
      trunks = &chunk.trunks;
      crowns = &chunk.crowns;
    }
    trunks->Append(cylinder, shape.trunk);
    crowns->Append(cone, shape.crown);
  }

  for (std::size_t i = 0; i < map.buildings.size(); ++i) {
    const MapRect& r = map.buildings[i].footprint;
    // The absolute value allows footprint corners in either order.
    const double w = std::abs(r.x1 - r.x0), d = std::abs(r.z1 - r.z0);
    const double cx = (r.x0 + r.x1) / 2, cz = (r.z0 + r.z1) / 2;
    // On the lowest corner, so no side floats over a slope.
    double ground = TerrainHeight(map, cx, cz);
    for (double x : {r.x0, r.x1})
      for (double z : {r.z0, r.z1}) ground = std::min(ground, TerrainHeight(map, x, z));
    // Height follows the shorter side within 4 to 12 m: a 10 by 20 m footprint gives 6 m, a 5 m
    // wide one is raised from 3 to 4, and a 30 m wide one is cut from 18 to 12.
    const float h = static_cast<float>(std::clamp(std::min(w, d) * 0.6, 4.0, 12.0));
    // The box is placed by its centre, hence the half height above the ground. Colours repeat in
    // map order, so the fifth building has the first one's colour.
    s.buildings.push_back({engine::Matrix4x4::TRS({static_cast<float>(cx), static_cast<float>(ground) + h / 2, static_cast<float>(cz)},
                                                  engine::Quaternion::Identity(),
                                                  {static_cast<float>(w), h, static_cast<float>(d)}),
                           kBuildingColors[i % std::size(kBuildingColors)]});
  }
  return s;
}

engine::Color32 FieldGroundColor(engine::Color32 texel) {
  constexpr engine::Color kSoil{0.42f, 0.30f, 0.20f}, kStubble{0.80f, 0.68f, 0.36f}, kGrass{0.30f, 0.56f, 0.20f},
      kSprout{0.46f, 0.52f, 0.26f}, kYoung{0.40f, 0.64f, 0.24f}, kGrown{0.34f, 0.52f, 0.16f};
  engine::Color c;
  // The order of the tests matters: zero red covers stubble, grass and bare soil, told apart by
  // green, and the soil branch takes whatever the first two leave.
  if (texel.r == 0 && texel.g == 0) {
    c = kStubble;  // ripe, harvested, straw
  } else if (texel.r == 0 && texel.g >= 192) {
    c = kGrass;
  } else if (texel.r == 0) {
    c = kSoil;  // nothing growing
  } else {
    // A crop's red falls from 255 as it grows towards ripe (127 at full growth); grass just cut
    // or sown reads 255 too.
    const float t = std::clamp((255.0f - static_cast<float>(texel.r)) / 128.0f, 0.0f, 1.0f);
    // Red 239 gives t = 0.125, halfway from sprout to young; red 191 gives 0.5, a third of the way
    // from young to grown. Reds below 127 stay at grown.
    c = t < 0.25f ? engine::Color::Lerp(kSprout, kYoung, t * 4) : engine::Color::Lerp(kYoung, kGrown, (t - 0.25f) / 0.75f);
  }
  const float shade = static_cast<float>(texel.b) / 204.0f;
  // Blue above 204 brightens, up to 1.25 times at 255. The clamp comes before the cast because
  // converting a float outside the byte's range is undefined.
  const auto byte = [shade](float v) { return static_cast<std::uint8_t>(std::clamp(v * shade * 255.0f, 0.0f, 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

void ComposeTileTexels(const FarmScenery& scenery, int tile, std::span<const engine::Color32> field,
                       std::vector<engine::Color32>& out) {
  const auto& ground = scenery.ground_texels[static_cast<std::size_t>(tile)];
  const auto& types = scenery.ground_types[static_cast<std::size_t>(tile)];
  out.assign(ground.begin(), ground.end());
  // Without a field texture, or with one of another size, the tile keeps its plain ground; the
  // loop below indexes both by the same cell and needs equal lengths.
  if (field.size() != out.size()) return;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (IsFieldGround(types[i])) out[i] = FieldGroundColor(field[i]);
}

}  // namespace game
