// The field map's overlay: the colour of a farmland cell under each colouring, and where one
// quadrant's cells land in the 512 × 512 picture.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "ui/field_map_paint.h"

namespace game::test {
namespace {

using engine::Color32;
using L = FieldLayer;

// Each row of the table feeds one cell to FarmlandColor, and type picks which of the other values
// matters. The partial colours scale by 255 and drop the fraction: growth 500 of 1000 gives 127.5,
// so 127. Moisture counts from 15 up to 40, so 20 gives 5/25 of 255, which is 51. The rows at 1000
// and 1001 pin the step from green to the ripe colour.
TEST(FieldMapColourTest, EachColouringOfAFarmlandCell) {
  struct Case {
    const char* what;
    int type;
    std::uint16_t growth;
    CropType crop;
    std::uint16_t fertilized, moisture;
    Color32 expected;
  };
  const Case cases[] = {
      {"nothing grown is clear", 0, 0, CropType::none, 0, 40, {0, 0, 0, 0}},
      {"half grown, truncated", 0, 500, CropType::corn, 0, 40, {0, 127, 0, 127}},
      {"exactly 1000 is pure green", 0, 1000, CropType::corn, 0, 40, {0, 255, 0, 255}},
      {"1001 is ripe", 0, 1001, CropType::corn, 0, 40, {168, 144, 112, 255}},
      {"corn", 1, 0, CropType::corn, 0, 40, {255, 235, 4, 255}},
      {"soybeans", 1, 0, CropType::soybeans, 0, 40, {0, 0, 255, 255}},
      {"wheat", 1, 0, CropType::wheat, 0, 40, {168, 144, 112, 255}},
      {"barley", 1, 0, CropType::barley, 0, 40, {255, 0, 0, 255}},
      {"hay", 1, 0, CropType::hay, 0, 40, {0, 255, 0, 255}},
      {"grass shows no crop", 1, 0, CropType::grass, 0, 40, {0, 0, 0, 0}},
      {"a swath shows no crop", 1, 0, CropType::hay_mound, 0, 40, {0, 0, 0, 0}},
      {"harvested corn shows no crop", 1, 0, CropType::harvested_corn, 0, 40, {0, 0, 0, 0}},
      {"half fertilised", 2, 0, CropType::none, 5, 40, {127, 0, 0, 127}},
      {"fertiliser 10 is full red", 2, 0, CropType::none, 10, 40, {255, 0, 0, 255}},
      {"a marker line's 90 more is no redder", 2, 0, CropType::none, 95, 40, {255, 0, 0, 255}},
      {"moisture 15 is clear", 3, 0, CropType::none, 0, 15, {0, 0, 0, 0}},
      {"below 15 too", 3, 0, CropType::none, 0, 3, {0, 0, 0, 0}},
      {"moisture 40 is full blue", 3, 0, CropType::none, 0, 40, {0, 0, 255, 255}},
      {"deep snow no bluer", 3, 0, CropType::none, 0, 140, {0, 0, 255, 255}},
      {"moisture 20 a fifth", 3, 0, CropType::none, 0, 20, {0, 0, 51, 51}},
  };
  for (const Case& c : cases) {
    // The start colour matches no expected value, so a call that returns true without writing out
    // still fails the comparison.
    Color32 out(9, 9, 9, 9);
    ASSERT_TRUE(FarmlandColor(c.type, c.growth, c.crop, c.fertilized, c.moisture, out)) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
  }
  // 4 and -1 lie just outside the colourings 0 to 3. The other arguments are ones that would give
  // a visible colour, so an unchanged kept shows that the number alone decided.
  Color32 kept(9, 9, 9, 9);
  EXPECT_FALSE(FarmlandColor(4, 1000, CropType::corn, 10, 40, kept));
  EXPECT_FALSE(FarmlandColor(-1, 1000, CropType::corn, 10, 40, kept));
  EXPECT_EQ(kept, Color32(9, 9, 9, 9)) << "no colouring of that number";
}

// The 16 field tiles of the map, each at its place, all ground plain grass until a test lays
// farmland.
class MapTiles : public ::testing::Test {
 protected:
  engine::Engine engine;
  std::array<FieldController*, kFieldTiles> tiles{};
  // The filler has alpha 4, not 0, so a pixel that the painter forgets to clear can be told from a
  // cleared one.
  std::vector<Color32> colors = std::vector<Color32>(kFieldMapPixels, Color32(1, 2, 3, 4));

  void SetUp() override {
    for (int n = 0; n < kFieldTiles; ++n) {
      auto* t = engine.scene().CreateObject("Tile" + std::to_string(n))->AddComponent<FieldController>();
      // Tiles run along z first, then x: tile 6 sits at x 256, z 512. Farmland inverts this
      // numbering, so the two must change together. The y of map_offset holds world z.
      t->map_offset = {256.0f * static_cast<float>(n / 4), 256.0f * static_cast<float>(n % 4)};
      tiles[static_cast<std::size_t>(n)] = t;
    }
  }
  // An array of plain pointers does not convert to an array of pointers to const, so the entries
  // are copied one by one. The caller gets its own array and can null an entry without touching
  // tiles.
  std::array<const FieldController*, kFieldTiles> View() const {
    std::array<const FieldController*, kFieldTiles> v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = tiles[i];
    return v;
  }
  // Farmland at world (x, z) with these values.
  void Farmland(int x, int z, CropType crop, std::uint16_t growth) {
    // x and z must be within 0 to 1023, as nothing checks them here. For (700, 900) the index is 4
    // * 2 + 3 = 11, the tile at (512, 768), and the cell inside it is (188, 132).
    FieldController& t = *tiles[static_cast<std::size_t>(4 * (x / 256) + z / 256)];
    const auto lock = t.cells.LockForEdit();
    const int cx = x - static_cast<int>(t.map_offset.x), cz = z - static_cast<int>(t.map_offset.y);
    t.cells.SetGrowthData(lock, cx, cz, L::ground_type, 2);
    t.cells.SetFoliageType(lock, cx, cz, crop);
    t.cells.SetGrowthData(lock, cx, cz, L::growth_percentage, growth);
  }
  // The picture is stored row by row, with world x as the column and world z as the row, both
  // counted from the quadrant's origin.
  Color32 Pixel(int column, int row) const {
    return colors[static_cast<std::size_t>(row) * kFieldMapSide + static_cast<std::size_t>(column)];
  }
};

TEST_F(MapTiles, EachQuadrantPaintsItsOwnFourTiles) {
  // One corn cell in each quadrant, at (10, 20) metres into it, and one at its far corner.
  for (int q = 0; q < kFieldMapQuadrants; ++q) {
    const MapQuadrantOrigin o = QuadrantOrigin(q);
    Farmland(o.x0 + 10, o.z0 + 20, CropType::corn, 0);
    // Column 300 + q differs per quadrant, so a cell taken from the wrong quadrant shows up in the
    // wrong column. Being past 255 both ways, it also falls in the tile diagonally opposite the
    // corn's.
    Farmland(o.x0 + 300 + q, o.z0 + 511, CropType::soybeans, 0);
  }
  for (int q = 0; q < kFieldMapQuadrants; ++q) {
    // Refilling before each quadrant keeps the previous picture from satisfying the checks or
    // adding to the count.
    std::fill(colors.begin(), colors.end(), Color32(1, 2, 3, 4));
    EXPECT_TRUE(PaintFieldMap(q, 1, View(), colors)) << q;
    EXPECT_EQ(Pixel(10, 20), Color32(255, 235, 4, 255)) << "quadrant " << q << ": column x, row z";
    EXPECT_EQ(Pixel(300 + q, 511), Color32(0, 0, 255, 255)) << q;
    EXPECT_EQ(Pixel(20, 10), Color32(0, 0, 0, 0)) << q << ": rows and columns not swapped";
    // This is the column where the next quadrant has its soybeans; for q = 3 it wraps round to
    // 300, quadrant 0's.
    EXPECT_EQ(Pixel(300 + (q + 1) % 4, 511), Color32(0, 0, 0, 0)) << q << ": another quadrant's cell";
    const auto painted = std::count_if(colors.begin(), colors.end(), [](Color32 c) { return c.a != 0; });
    EXPECT_EQ(painted, 2) << q << ": every other pixel cleared";
  }
}

TEST_F(MapTiles, LegendAndUnknownColouring) {
  // This has to run before Farmland is called, while the map still has none. The result reports
  // whether farmland was coloured in the requested quadrant, not whether the picture was written.
  EXPECT_FALSE(PaintFieldMap(3, 0, View(), colors)) << "no farmland: no legend";
  Farmland(700, 900, CropType::wheat, 1001);
  EXPECT_TRUE(PaintFieldMap(3, 0, View(), colors));
  EXPECT_EQ(Pixel(700 - 512, 900 - 512), Color32(168, 144, 112, 255));
  EXPECT_FALSE(PaintFieldMap(0, 0, View(), colors)) << "the farmland lies in quadrant 3";

  // A colouring of no known number leaves farmland pixels as they were; the rest is cleared.
  colors.assign(kFieldMapPixels, Color32(7, 7, 7, 7));
  EXPECT_FALSE(PaintFieldMap(3, 9, View(), colors));
  // The same false result as for an empty quadrant, yet the buffer has changed: the farmland pixel
  // (188, 388) keeps its 7s while plain grass at (0, 0) is cleared.
  EXPECT_EQ(Pixel(700 - 512, 900 - 512), Color32(7, 7, 7, 7));
  EXPECT_EQ(Pixel(0, 0), Color32(0, 0, 0, 0));
}

TEST_F(MapTiles, MissingTilesAndBadArgumentsPaintSafely) {
  Farmland(100, 100, CropType::barley, 0);
  auto view = View();
  // World (100, 100) lies in tile 0, so dropping that entry removes the only farmland and the
  // result turns false.
  view[0] = nullptr;
  EXPECT_FALSE(PaintFieldMap(0, 1, view, colors));
  EXPECT_EQ(Pixel(100, 100), Color32(0, 0, 0, 0)) << "a missing tile paints clear";
  colors.assign(kFieldMapPixels, Color32(5, 5, 5, 5));
  // View() is built afresh and holds tile 0 again, so barley is there to paint in quadrant 0. The
  // bad quadrant numbers, and below them the buffer of 100 pixels, are thus what makes these calls
  // return false.
  EXPECT_FALSE(PaintFieldMap(4, 1, View(), colors));
  EXPECT_FALSE(PaintFieldMap(-1, 1, View(), colors));
  std::vector<Color32> small(100);
  EXPECT_FALSE(PaintFieldMap(0, 1, View(), small));
  EXPECT_EQ(Pixel(100, 100), Color32(5, 5, 5, 5)) << "refused: nothing painted";
}

}  // namespace
}  // namespace game::test
