/*
 * Builds the field tiles and the terrain in a bare engine, without the rest of the game scene, and
 * compares them with the farm map they are made from. The fixture's constructor does the building
 * and runs one frame, and the tests then only read the result through the tiles array, which is
 * indexed by tile number. The last test ties the two halves together: the physics ground, the
 * height stored in the tile's cell and the map's terrain height must agree at the same point.
 */
#include "world/field_tiles.h"

#include <gtest/gtest.h>

#include "fields/field_controller.h"
#include "mapdata/map_terrain.h"
#include "platform/core/engine.h"
#include "platform/core/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "support/build_assets.h"

namespace game {
namespace {

class FieldTilesTest : public ::testing::Test {
 protected:
  FieldTilesTest() {
    engine.scene().Build([&](engine::Scene& s) {
      tiles = AddFieldTiles(s, test_support::BuildFieldAssetsDir());
      AddFarmTerrain(s);
    });
    engine.Step(0.02f);
  }
  engine::Engine engine;
  // Filled by the constructor body, after this initialiser has set the pointers to null. The
  // objects belong to the engine's scene.
  std::array<FieldController*, kFieldTiles> tiles{};
};

TEST_F(FieldTilesTest, SixteenTilesInTileOrderWithTheMapsValues) {
  const FarmMap& map = TheFarmMap();
  for (int n = 0; n < kFieldTiles; ++n) {
    SCOPED_TRACE(n);
    const FieldController* t = tiles[static_cast<std::size_t>(n)];
    ASSERT_NE(t, nullptr);
    const MapTile& desc = map.tiles[static_cast<std::size_t>(n)];
    EXPECT_EQ(t->mask_name, TileMaskName(n));
    EXPECT_EQ(t->map_offset, TileMapOffset(n));
    // A round trip: a point 128 in from the tile's offset on both axes must lead back to the same
    // tile number.
    EXPECT_EQ(FieldTileNumberAt(t->map_offset.x + 128, t->map_offset.y + 128), n);
    EXPECT_EQ(t->no_field, desc.no_field);
    EXPECT_EQ(t->start_crop, desc.start_crop);
    EXPECT_EQ(t->purchase_price, desc.purchase_price);
    EXPECT_EQ(t->is_purchased, desc.is_purchased);
    EXPECT_TRUE(t->start_finished);
    EXPECT_TRUE(t->validate());
    // A sign on every tile for sale, shown only while it is not owned.
    ASSERT_EQ(static_cast<bool>(t->purchase_transform), desc.purchase_price > 0);
    if (t->purchase_transform) {
      // An owned tile that has a price still has its sign, but switched off.
      EXPECT_EQ(t->purchase_transform->object().active_self(), !desc.is_purchased);
      EXPECT_EQ(TileAt(t->purchase_transform->position().x, t->purchase_transform->position().z), n);
    }
    if (!desc.no_field && desc.start_crop != CropType::none) {
      EXPECT_GT(t->CropCounts()[static_cast<int>(desc.start_crop)], 1000);
    }
  }
}

TEST_F(FieldTilesTest, BoundaryPointsRunInAscendingOrderAroundTheFields) {
  for (const FieldController* t : tiles) {
    if (t->no_field) {
      EXPECT_FALSE(t->WaypointBottom);
      continue;
    }
    SCOPED_TRACE(t->mask_name);
    ASSERT_TRUE(t->WaypointBottom && t->WaypointTop && t->WaypointLeft && t->WaypointRight);
    // Measures the gap along one axis only, x for bottom and top and z for left and right. Two
    // points in the same place give 0 and fail; a gap of 10 passes, with 0.001 allowed for
    // rounding.
    const auto ascending = [](const engine::Transform& parent, bool along_x) {
      EXPECT_GE(parent.child_count(), 2);
      for (int i = 1; i < parent.child_count(); ++i) {
        const engine::Vector3 a = parent.GetChild(i - 1)->position(), b = parent.GetChild(i)->position();
        const float step = along_x ? b.x - a.x : b.z - a.z;
        EXPECT_GT(step, 0);
        EXPECT_LE(step, 10.0f + 1e-3f);
      }
    };
    ascending(*t->WaypointBottom, true);
    ascending(*t->WaypointTop, true);
    ascending(*t->WaypointLeft, false);
    ascending(*t->WaypointRight, false);
    EXPECT_LT(t->WaypointBottom->GetChild(0)->position().z, t->WaypointTop->GetChild(0)->position().z);
  }
}

TEST_F(FieldTilesTest, TheTerrainIsSolidGroundAtTheCellsHeights) {
  const FarmMap& map = TheFarmMap();
  // Only the first entry names std::pair; the type of the list comes from it, so the others can be
  // plain braces.
  for (const auto& [x, z] : {std::pair{296, 331}, {10, 10}, {700, 900}, {1000, 20}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(z));
    engine::RaycastHit hit;
    // Falls from 500 to -500 and meets the ground layer only.
    ASSERT_TRUE(engine::Physics::Of(engine).Raycast({static_cast<float>(x), 500, static_cast<float>(z)}, {0, -1, 0}, hit,
                                                    1000, engine::LayerMask::Of(engine::kGroundLayer)));
    const FieldController* t = tiles[static_cast<std::size_t>(TileAt(x, z))];
    const auto cell = t->CellAt(static_cast<float>(x), static_cast<float>(z));
    // Cells store height in hundredths, so 1234 means 12.34. The tolerance is just over one such
    // unit.
    EXPECT_NEAR(hit.point.y, t->cells.growth_data(cell.x, cell.z, FieldLayer::height) / 100.0f, 0.011f);
    EXPECT_NEAR(hit.point.y, TerrainHeight(map, x, z), 0.011f);
  }
}

}  // namespace
}  // namespace game
