// The farm scene's zones: the buildings drawn only near the camera, the tiles' ground meshes, and
// zone boxes that cover the home lot without any lot check, wheel ray or trigger meeting them.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "level/zone_controller.h"
#include "mapdata/map_terrain.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "ui/interface_controller.h"
#include "vehicles/vehicle_layers.h"
#include "world/farm_zones.h"
#include "world/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

// Adds the zone controller and a few helpers to the game fixture. The base constructor has loaded
// the scene before zones is initialised, so the search finds a finished scene; zones is null when
// the scene has no controller.
struct ZoneGame : GameFixture {
  ZoneController* zones = engine.scene().FindObjectOfType<ZoneController>();
  // Finds a building's zone by the name of its group object and gives null when none matches. The
  // pointer leads into mesh_array, so it shows later changes of state but must not be kept if that
  // array is rebuilt.
  const ZoneController::GroupZone* Group(const std::string& name) const {
    for (const auto& g : zones->mesh_array)
      if (g.group && g.group->object().name() == name) return &g;
    return nullptr;
  }
  // Puts the main camera at a height above the terrain at x, z, not at an absolute height, and
  // then runs one frame so the controller can react. Without the step, the flags read afterwards
  // would still belong to the previous camera position.
  void LookFrom(double x, double z, float above = 2) {
    engine::Camera* camera = engine::Camera::main(engine.scene());
    camera->transform().SetPosition(
        {static_cast<float>(x), static_cast<float>(TerrainHeight(TheFarmMap(), x, z)) + above, static_cast<float>(z)});
    engine.Step(1.0f / 30);
  }
  bool IsZoneBox(const engine::SceneObject& o) const {
    return engine.layers().LayerToName(o.layer()) == kBoundaryChecksLayerName;
  }
};

TEST(FarmZones, EveryBuildingIsDrawnOnlyNearTheCamera) {
  ZoneGame w;
  // Fatal, because the lines below and Group() read through this pointer.
  ASSERT_NE(w.zones, nullptr);
  ASSERT_EQ(w.zones->mesh_array.size(), TheFarmMap().buildings.size());
  for (const auto& g : w.zones->mesh_array) EXPECT_EQ(g.boxes.size(), 2u);
  const auto* home = w.Group("Scenery_home barn");
  const auto* sawmill = w.Group("Scenery_sawmill");
  ASSERT_TRUE(home && sawmill);
  struct Case {
    double x, z;
    float above;
    bool home_shown, sawmill_shown;
  };
  // The cases run in order in one scene, so they test switching as well as the resting state: the
  // home barn goes shown, hidden, shown, shown, hidden, and the sawmill hidden, shown, shown,
  // shown, hidden.
  const Case cases[] = {
      {kHomeSpotX, kHomeSpotZ, 2, true, false},
      {790, 905, 2, false, true},
      {560, 640, 2, true, true},       // between the two, within reach of both
      {560, 640, 100, true, true},     // high above: the wider boxes
      {1000, 20, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z << " +" << c.above);
    w.LookFrom(c.x, c.z, c.above);
    EXPECT_EQ(home->shown, c.home_shown);
    EXPECT_EQ(sawmill->shown, c.sawmill_shown);
    // A shown building draws one of its two shapes, a hidden one neither.
    int drawn = 0;
    // Adds 1 for each enabled renderer. Both shapes enabled at once would give 2 and fail, as
    // would a shown building with neither.
    for (const auto& r : sawmill->renderers) drawn += r->enabled();
    EXPECT_EQ(drawn, c.sawmill_shown ? 1 : 0);
  }
}

TEST(FarmZones, TheTilesGroundIsDrawnFromTheHomeSpotAndNotFromTheFarCorner) {
  ZoneGame w;
  ASSERT_EQ(w.zones->field_mesh_array.size(), 16u);
  // Checked before the camera is moved, so this is the state after the fixture's first frame.
  for (const auto& f : w.zones->field_mesh_array) EXPECT_TRUE(f.renderer->enabled()) << f.renderer->object().name();
  w.LookFrom(1000, 1000);
  // One mesh is off while another is on for the same camera, which shows that the tiles are
  // switched one by one and not all together.
  EXPECT_FALSE(w.zones->field_mesh_array[0].renderer->enabled());
  EXPECT_TRUE(w.zones->field_mesh_array[15].renderer->enabled());
}

TEST(FarmZones, NoLotCheckWheelRayOrTriggerMeetsTheZoneBoxes) {
  ZoneGame w;
  const auto* home = w.Group("Scenery_home barn");
  ASSERT_NE(home, nullptr);
  const std::vector<engine::Transform*> spaces = w.level->homeLotSpaces->children();
  ASSERT_FALSE(spaces.empty());
  // The queries below prove something only if they are made inside a zone box, so each space must
  // first be shown to lie in the barn's first box.
  for (const engine::Transform* space : spaces) ASSERT_TRUE(home->boxes[0].Contains(space->position()));

  const auto* ui = w.engine.scene().FindObjectOfType<InterfaceController>();
  ASSERT_NE(ui, nullptr);
  // A zone box taken for an obstacle would make the lot look occupied, and the first space would
  // not be the one returned.
  EXPECT_EQ(ui->FindHomeLotSpace(), spaces.front()) << "every space of a new game is free";
  engine::Physics& physics = engine::Physics::Of(w.engine);
  constexpr float kHalf = InterfaceController::kSpaceHalfWidth;
  for (const engine::Transform* space : spaces) {
    const Vector3 centre = space->position() + Vector3::Up() * InterfaceController::kSpaceLift;
    // Uses the lot check's own box size and lift, but with all layers and with triggers included,
    // so that a zone box cannot go unnoticed because a filter left it out.
    for (const engine::Collider* c : physics.OverlapBox(centre, {kHalf, InterfaceController::kSpaceHalfHeight, kHalf},
                                                        engine::Quaternion::Identity(), engine::LayerMask::All(),
                                                        engine::QueryTriggers::Collide))
      EXPECT_FALSE(w.IsZoneBox(c->object())) << c->object().name();
  }
  // A wheel's ray and a ray that takes triggers too both find the ground inside the boxes.
  const Vector3 at = spaces.front()->position();
  std::array<engine::RaycastHit, 5> hits;
  // The ray starts 3 above the space and is 10 long, so it reaches 7 below it. It uses the wheels'
  // own layer mask and ignores triggers.
  const int n = physics.RaycastNonAlloc(at + Vector3(0, 3, 0), Vector3::Down(), hits, 10,
                                        engine::LayerMask(DefaultWheelCastMask(w.engine.layers())),
                                        engine::QueryTriggers::Ignore);
  // Fatal, because hits[0] holds a collider to read only when something was hit.
  ASSERT_GE(n, 1);
  EXPECT_EQ(hits[0].collider->object().layer(), engine::kGroundLayer);
  engine::RaycastHit any;
  // The same ray with no layer filter and with triggers counted, so a zone box above the ground
  // would be the hit reported here.
  ASSERT_TRUE(physics.Raycast(at + Vector3(0, 3, 0), Vector3::Down(), any, 10, engine::LayerMask::All(),
                              engine::QueryTriggers::Collide));
  EXPECT_FALSE(w.IsZoneBox(any.collider->object())) << any.collider->object().name();
}

}  // namespace
}  // namespace game::test
