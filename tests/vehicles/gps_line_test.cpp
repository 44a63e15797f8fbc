// The guidance line across a field tile: where it ends at the tile's edges, its length limit,
// its height over the stored ground, and switching it on and off.
#include <gtest/gtest.h>

#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/line_renderer.h"
#include "vehicles/gps_line.h"

namespace game::test {
namespace {

// A tile at (512, 256) whose ground height in centimetres is 1000 + x + 2z, and the line on an
// object of its own.
struct LineWorld {
  engine::Engine engine;
  FieldController* tile = nullptr;
  GPSLine* line = nullptr;
  engine::LineRenderer* renderer = nullptr;
  engine::SceneObject* vehicle = nullptr;

  LineWorld() {
    engine::Scene& scene = engine.scene();
    engine::SceneObject* tile_object = scene.CreateObject("Tile");
    tile_object->SetActive(false);  // cells only: no tile start-up
    tile = tile_object->AddComponent<FieldController>();
    tile->map_offset = {512, 256};
    {
      const auto lock = tile->cells.LockForEdit();
      for (int x = 0; x < FieldCells::kSide; ++x)
        for (int z = 0; z < FieldCells::kSide; ++z)
          tile->cells.SetGrowthData(lock, x, z, FieldLayer::height, static_cast<std::uint16_t>(1000 + x + 2 * z));
    }
    engine::SceneObject* lo = scene.CreateObject("Level");
    renderer = lo->AddComponent<engine::LineRenderer>();
    renderer->SetEnabled(false);
    line = lo->AddComponent<GPSLine>();
    line->LR = renderer;
    vehicle = scene.CreateObject("Vehicle");
  }
  void Lay(engine::Vector3 at, float heading) {
    vehicle->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, heading, 0));
    line->CreateGPSLine(vehicle->transform(), tile);
  }
};

TEST(GPSLine, EndsAtTheTileEdgesAndTheLengthLimit) {
  struct Case {
    const char* name;
    engine::Vector3 start;
    float heading;
    std::size_t points;
    float last_x, last_z;
  };
  // Along +x the last step lies before offset + 255, along +z before offset + 256.
  const Case cases[] = {
      {"east from the middle", {640.5f, 30, 384}, 90, 127, 766.5f, 384},
      {"north from the middle", {640, 30, 384.5f}, 0, 128, 640, 511.5f},
      {"west to the low edge", {520.5f, 30, 300}, 270, 9, 512.5f, 300},
      {"diagonal from a corner, cut at the edge", {513, 30, 257}, 45, 360, 766.85f, 510.85f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineWorld w;
    w.Lay(c.start, c.heading);
    if (c.points) {
      ASSERT_EQ(w.line->positions.size(), c.points);
      EXPECT_NEAR(w.line->positions.back().x, c.last_x, 0.01);
      EXPECT_NEAR(w.line->positions.back().z, c.last_z, 0.01);
    }
    for (const engine::Vector3& p : w.line->positions) {
      EXPECT_GT(p.x, 512);
      EXPECT_LT(p.x, 512 + 255);
      EXPECT_GT(p.z, 256);
      EXPECT_LT(p.z, 256 + 256);
    }
    EXPECT_LE(w.line->positions.size(), static_cast<std::size_t>(GPSLine::kMaxPoints));
    EXPECT_EQ(w.renderer->position_count(), static_cast<int>(w.line->positions.size()));
  }
}

TEST(GPSLine, DiagonalLineIsCutAtTheDiagonalsEnd) {
  LineWorld w;
  w.Lay({513, 30, 257}, 45);
  // The x edge (767) is reached after 254 / cos 45° = 359.2 steps: 360 points of the 400 allowed.
  EXPECT_EQ(w.line->positions.size(), 360u);
}

TEST(GPSLine, LiesTenCentimetresOverTheStoredGround) {
  LineWorld w;
  w.Lay({600, 0, 300}, 0);
  ASSERT_GE(w.line->positions.size(), 3u);
  for (std::size_t i : {std::size_t{0}, std::size_t{1}, w.line->positions.size() - 1}) {
    const engine::Vector3& p = w.line->positions[i];
    const int x = static_cast<int>(p.x) - 512;
    const int z = static_cast<int>(p.z) - 256;
    EXPECT_NEAR(p.y, (1000 + x + 2 * z) / 100.0f + 0.1f, 1e-4) << i;
  }
}

TEST(GPSLine, EachCallSwitchesItAndAStartOffTheTileTriesAgain) {
  LineWorld w;
  w.Lay({600, 0, 300}, 0);
  EXPECT_TRUE(w.renderer->enabled());
  EXPECT_FALSE(w.line->positions.empty());
  w.Lay({600, 0, 300}, 90);
  EXPECT_FALSE(w.renderer->enabled());
  EXPECT_TRUE(w.line->positions.empty());
  EXPECT_EQ(w.renderer->position_count(), 0);

  w.Lay({100, 0, 100}, 0);  // off this tile: switched on with no points
  EXPECT_TRUE(w.renderer->enabled());
  EXPECT_TRUE(w.line->positions.empty());
  w.Lay({600, 0, 300}, 0);  // so the next call lays it rather than switching it off
  EXPECT_TRUE(w.renderer->enabled());
  EXPECT_FALSE(w.line->positions.empty());
}

}  // namespace
}  // namespace game::test
