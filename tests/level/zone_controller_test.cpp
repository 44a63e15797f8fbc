// Zone culling: groups, level-of-detail objects, field meshes and power lines shown only while the
// camera is inside one of their boxes, the foliage builders run by zone, and unreferenced assets
// freed on the 15 s timer, after a camera jump and after a builder stops.
#include "level/zone_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/lod_manager.h"
#include "platform/render/material.h"
#include "platform/render/resources.h"

namespace game::test {
namespace {

using engine::Bounds;
using engine::Vector3;

// A builder that does no building: it keeps the last stop flag and counts the calls. The count
// lets a test tell a builder that was left alone from one that was told the same value again.
class RecordingBuilder final : public engine::Component, public ZoneFoliageBuilder {
 public:
  bool stop_update = false;
  int writes = 0;
  void SetStopUpdate(bool stop) override {
    stop_update = stop;
    ++writes;
  }
};

constexpr float kFrame = 1.0f / 30;
// Boxes A and B both lie within the first 256 m on x and z, so a move between them changes what is
// shown but not the foliage zone.
const Bounds kBoxA = Bounds::FromMinMax({0, 0, 0}, {10, 10, 10});
const Bounds kBoxB = Bounds::FromMinMax({100, 0, 100}, {110, 10, 110});

// A box parent with one disabled box collider child per box, the way the scene builds them.
engine::Transform& BoxParent(engine::Scene& scene, const std::vector<Bounds>& boxes) {
  // An empty list still gives a parent, only one without children, which is how the tests make a
  // thing that has no box and so is never shown.
  engine::SceneObject* parent = scene.CreateObject("ZoneBoxes");
  for (const Bounds& b : boxes) {
    engine::SceneObject* child = scene.CreateObject("ZoneBox", &parent->transform());
    child->transform().SetPosition(b.center);
    auto* box = child->AddComponent<engine::BoxCollider>();
    // The collider stays disabled throughout, so its box has to be worked out from the position
    // and size set here, not from a live physics shape.
    box->SetEnabled(false);
    box->SetSize(b.Size());
  }
  return parent->transform();
}

// A complete small scene around one controller, with at least one thing of each zoned kind. The
// raw pointers refer to objects held by the scene, so they are good only as long as `engine`
// lives. `engine` must stay the first member, because the initializer of `display` already uses
// it.
struct ZoneWorld {
  engine::Engine engine;
  engine::Display* display = engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
  engine::Camera* camera = nullptr;
  ZoneController* zones = nullptr;
  engine::LodGroup* group = nullptr;                 // boxes A and B
  engine::LodGroup* unzoned_group = nullptr;         // no boxes
  std::array<engine::MeshRenderer*, 2> levels{};     // of `group`
  engine::LodObject* scenery_lod = nullptr;          // box A
  engine::LodObject* unzoned_lod = nullptr;          // no boxes
  engine::MeshRenderer* field_mesh = nullptr;        // box B
  engine::SceneObject* power_line = nullptr;         // its collider's box is A
  std::array<RecordingBuilder*, ZoneController::kFoliageEntries> builders{};

  ZoneWorld() {
    // The layer is named before the scene is built, so the name is already known when the
    // controller comes to life.
    engine.layers().SetName(13, std::string(kBoundaryChecksLayerName));
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* eye = scene.CreateObject("Camera");
      eye->SetTag(std::string(engine::kMainCameraTag));
      eye->transform().SetPosition({5, 5, 5});
      camera = eye->AddComponent<engine::Camera>();

      zones = scene.CreateObject("Zones")->AddComponent<ZoneController>();

      engine::SceneObject* g = scene.CreateObject("Group");
      group = g->AddComponent<engine::LodGroup>();
      for (int i = 0; i < 2; ++i) {
        levels[static_cast<std::size_t>(i)] = scene.CreateObject("Level", &g->transform())->AddComponent<engine::MeshRenderer>();
        // Level 0 reaches to 50 m and level 1 to 1000 m; the visibility test relies on that 50 m
        // switch.
        group->levels.push_back({i == 0 ? 50.0f : 1000.0f, {levels[static_cast<std::size_t>(i)]}});
      }
      // Things and box parents are matched by index in two parallel lists, so each entry added to
      // one list needs its partner added to the other at the same time. This group becomes
      // `mesh_array[0]`.
      zones->lodg.emplace_back(group);
      zones->box_parent.emplace_back(BoxParent(scene, {kBoxA, kBoxB}));

      engine::SceneObject* u = scene.CreateObject("Unzoned");
      unzoned_group = u->AddComponent<engine::LodGroup>();
      unzoned_group->levels.push_back({1000, {scene.CreateObject("Level", &u->transform())->AddComponent<engine::MeshRenderer>()}});
      zones->lodg.emplace_back(unzoned_group);
      // The empty parent keeps the two lists the same length; this group becomes `mesh_array[1]`.
      zones->box_parent.emplace_back(BoxParent(scene, {}));

      scenery_lod = scene.CreateObject("SceneryLod")->AddComponent<engine::LodObject>();
      zones->LOSM.emplace_back(scenery_lod);
      zones->box_parent_LOSM.emplace_back(BoxParent(scene, {kBoxA}));
      unzoned_lod = scene.CreateObject("UnzonedLod")->AddComponent<engine::LodObject>();
      zones->terrain_boundary_meshes_LOB.emplace_back(unzoned_lod);
      zones->tbm_lob_box_parent.emplace_back(BoxParent(scene, {}));

      field_mesh = scene.CreateObject("FieldMesh")->AddComponent<engine::MeshRenderer>();
      zones->field_meshes.emplace_back(field_mesh);
      zones->field_box_parent.emplace_back(BoxParent(scene, {kBoxB}));

      power_line = scene.CreateObject("PowerLine");
      // A power line has no box parent. Its own collider is the box, so placing the object at the
      // centre of A with the size of A makes the two boxes equal.
      power_line->transform().SetPosition(kBoxA.center);
      auto* line_box = power_line->AddComponent<engine::BoxCollider>();
      line_box->SetEnabled(false);
      line_box->SetSize(kBoxA.Size());
      zones->powerline_boundaries.emplace_back(line_box);

      engine::SceneObject* b = scene.CreateObject("Builders");
      for (std::size_t n = 0; n < builders.size(); ++n) {
        builders[n] = b->AddComponent<RecordingBuilder>();
        // The reference is made from the same object twice, once as the component and once as the
        // builder interface it implements.
        zones->Foliage[n] = engine::Ref<ZoneFoliageBuilder>(builders[n], *builders[n]);
      }
    });
    // One frame runs before any test body, with the camera at (5, 5, 5), inside box A and zone (0,
    // 0).
    Step();
  }
  void Step(float dt = kFrame) { engine.Step(dt); }
  // The position is set before the frame runs, so the controller sees the whole move as one step.
  // That is what makes a long move count as a jump.
  void MoveTo(const Vector3& p, float dt = kFrame) {
    camera->transform().SetPosition(p);
    Step(dt);
  }
  // This asks the builders themselves, not the controller's record of them, so the two can be
  // compared.
  std::array<bool, ZoneController::kFoliageEntries> Stopped() const {
    std::array<bool, ZoneController::kFoliageEntries> out{};
    for (std::size_t n = 0; n < out.size(); ++n) out[n] = builders[n]->stop_update;
    return out;
  }
};

// The world point in the middle of zone (a, b), near the ground.
Vector3 InZone(int a, int b) { return {a * 256.0f + 128, 5, b * 256.0f + 128}; }

// Zones are written (a, b), with a along x and b along z. The count and the membership check
// together prove that a mask holds the listed zones and no others.
TEST(ZoneFoliage, MasksHoldEachEntrysOwnZoneAndTheListedOnes) {
  struct Case {
    int entry;
    std::vector<std::array<int, 2>> zones;
  };
  const std::vector<Case> cases = {
      {0, {{0, 0}, {0, 1}}},
      {1, {{1, 0}, {1, 1}, {2, 0}, {2, 1}}},
      {3, {{3, 0}}},
      {4, {{0, 0}, {0, 1}, {0, 2}}},
      {6, {{1, 1}, {2, 1}}},
      {7, {{3, 0}, {3, 1}, {3, 2}}},
      {8, {{0, 1}, {0, 2}}},
      {10, {{2, 2}, {2, 3}}},
      {15, {{3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const ZoneController::ZoneMask mask = ZoneController::FoliageMask(c.entry);
    int set = 0;
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) set += mask[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    EXPECT_EQ(set, static_cast<int>(c.zones.size()));
    for (const auto [a, b] : c.zones) EXPECT_TRUE(mask[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)]) << a << ", " << b;
  }
  // Entry n has its own zone at (n % 4, n / 4): entry 7 belongs to (3, 1), which its mask must
  // contain along with the listed neighbours.
  for (int n = 0; n < ZoneController::kFoliageEntries; ++n)
    EXPECT_TRUE(ZoneController::FoliageMask(n)[static_cast<std::size_t>(n % 4)][static_cast<std::size_t>(n / 4)]) << n;
}

TEST(ZoneFoliage, BuildersRunOnlyInTheirZones) {
  ZoneWorld w;
  struct Case {
    Vector3 camera;
    std::vector<int> running;  // every other entry is stopped
  };
  // A zone is 256 m wide and includes its lower edge. For the last case x = 256 gives a = 1 and z
  // = 511.9 gives b = 1, so it expects the same builders as the middle of (1, 1).
  const std::vector<Case> cases = {
      {InZone(0, 0), {0, 4}},
      {InZone(1, 1), {1, 2, 5, 6}},
      {InZone(2, 1), {1, 2, 5, 6}},
      {InZone(0, 2), {4, 8}},
      {InZone(2, 3), {10, 14}},
      {InZone(3, 2), {7, 11}},
      {{0, 5, 0}, {0, 4}},            // the map's corner lies in zone (0, 0)
      {{256, 5, 511.9f}, {1, 2, 5, 6}},  // a zone's lower edges belong to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.camera.x << ", " << c.camera.z);
    w.MoveTo(c.camera);
    std::array<bool, ZoneController::kFoliageEntries> expected;
    expected.fill(true);
    for (int n : c.running) expected[static_cast<std::size_t>(n)] = false;
    EXPECT_EQ(w.Stopped(), expected);
    // The controller's own record must agree with what the builders were told.
    EXPECT_EQ(w.zones->foliage_stopped, expected);
  }
}

// The map covers 0 up to but not including 1024 m on both axes. The points lie just on or past the
// upper edges and half a metre below zero, where cutting -0.5 / 256 down to 0 would wrongly give a
// zone.
TEST(ZoneFoliage, OffTheMapTheBuildersKeepTheirLastState) {
  ZoneWorld w;
  w.MoveTo(InZone(3, 3));
  const auto before = w.Stopped();
  ASSERT_FALSE(before[15]);
  ASSERT_TRUE(before[0]);
  std::array<int, ZoneController::kFoliageEntries> writes{};
  // The counts are taken after the move to (3, 3), so any later call shows up, even one that
  // repeats the old flag.
  for (std::size_t n = 0; n < writes.size(); ++n) writes[n] = w.builders[n]->writes;
  for (const Vector3& off : {Vector3(1024, 5, 900), Vector3(2000, 5, 100), Vector3(100, 5, -0.5f), Vector3(100, 5, 1024)}) {
    w.MoveTo(off);
    EXPECT_EQ(w.Stopped(), before);
    EXPECT_EQ(w.zones->camera_zone_a, -1);
  }
  for (std::size_t n = 0; n < writes.size(); ++n) EXPECT_EQ(w.builders[n]->writes, writes[n]) << "untouched off the map";
}

// The walk goes from x = 128 through 168, 208 and 248 to 288, which is the first point in zone (1,
// 0). Steps of 40 m stay below the jump distance, so only the stopping builders can have set the
// timer.
TEST(ZoneFoliage, ABuilderStoppingBringsTheFreeingToOneSecondAway) {
  ZoneWorld w;
  w.MoveTo(InZone(0, 0));
  // Along one zone to the next the camera moves 40 m at a time: no jump.
  for (float x = 168; x <= 288; x += 40) w.MoveTo({x, 5, 128});
  // Zone (1, 0): entry 0 and 4 stopped, after running in zone (0, 0).
  ASSERT_TRUE(w.builders[0]->stop_update);
  EXPECT_FLOAT_EQ(w.zones->unload_timer, ZoneController::kStopUnloadTimer);
  // Staying in the zone stops nothing new: the timer runs on from 14 and frees after a second.
  const int unloads = w.zones->unloads;
  // The frames add up to 14.5, then 14.75, then 15.05. Only the last passes 15, so there is
  // exactly one more unload and the timer starts again from 0.
  w.MoveTo({290, 5, 128}, 0.25f);
  w.MoveTo({291, 5, 128}, 0.25f);
  EXPECT_FLOAT_EQ(w.zones->unload_timer, 14.5f);
  w.MoveTo({300, 5, 128}, 0.25f);
  w.MoveTo({301, 5, 128}, 0.3f);
  EXPECT_EQ(w.zones->unloads, unloads + 1);
  EXPECT_FLOAT_EQ(w.zones->unload_timer, 0);
}

// All camera positions here stay in zone (0, 0), so no builder stops and the timer is moved only
// by frames and jumps.
TEST(ZoneUnload, FreesUnreferencedAssetsEvery15SecondsAndSoonerAfterAJump) {
  ZoneWorld w;
  engine::Resources& res = engine::Resources::Of(w.engine);
  res.AddMaterial("Scenery/Paint", [] { return engine::Material("Paint"); });
  // The shared pointer is dropped at once and only a weak one is kept, so the test can see the
  // material go without keeping it alive itself.
  const auto loaded = [&] { return std::weak_ptr<engine::Material>(res.LoadMaterial("Scenery/Paint")); };

  // The timer: freed once it passes 15 s, and not before.
  std::weak_ptr<engine::Material> paint = loaded();
  w.zones->unload_timer = 0;
  // Sixty frames of 0.25 s add up to exactly 15, with no rounding since 0.25 is exact in binary.
  // Reaching 15 is not enough; the timer has to pass it.
  for (int i = 0; i < 60; ++i) w.Step(0.25f);
  EXPECT_FALSE(paint.expired()) << "held by the resources until the timer runs out";
  w.Step(0.25f);
  EXPECT_TRUE(paint.expired());

  // A jump of 60 m with a frame above 0.01 s frees that same frame.
  paint = loaded();
  w.MoveTo({65, 5, 5}, 0.02f);
  EXPECT_TRUE(paint.expired());
  EXPECT_FLOAT_EQ(w.zones->unload_timer, 0);

  // With a shorter frame it frees on the next one.
  paint = loaded();
  // The jump back is again 60 m, but 0.005 s is too short to run the timer out. The following
  // frame of 1/30 s is enough.
  w.MoveTo({5, 5, 5}, 0.005f);
  EXPECT_FALSE(paint.expired());
  w.Step();
  EXPECT_TRUE(paint.expired());

  // 50 m is no jump, and a held asset is never freed.
  const std::shared_ptr<engine::Material> held = res.LoadMaterial("Scenery/Paint");
  // The move is exactly 50 m, so the jump limit itself does not count. The timer was 0 after the
  // last unload and now holds just this frame's 0.1 s.
  w.MoveTo({55, 5, 5}, 0.1f);
  EXPECT_NEAR(w.zones->unload_timer, 0.1f, 1e-5f);
  w.MoveTo({150, 5, 5}, 0.02f);
  EXPECT_FLOAT_EQ(w.zones->unload_timer, 0);
  // Loading again returns the very same object, which shows it stayed in the resources and was not
  // made anew.
  EXPECT_EQ(res.LoadMaterial("Scenery/Paint"), held);

  // A timer at 14 or above is left to run: a jump does not push it back.
  for (int i = 0; i < 58; ++i) w.Step(0.25f);
  ASSERT_GE(w.zones->unload_timer, ZoneController::kJumpTimerBelow);
  const float timer = w.zones->unload_timer;
  w.MoveTo({5, 5, 5}, 0.005f);
  EXPECT_FLOAT_EQ(w.zones->unload_timer, timer + 0.005f);
}

// Box edges count as inside, so 10 is in and 10.01 is out. The height is tested as well as x and
// z.
TEST(ZoneShow, AGroupIsShownExactlyWhileTheCameraIsInsideOneOfItsBoxes) {
  ZoneWorld w;
  struct Case {
    Vector3 camera;
    bool shown;
  };
  const std::vector<Case> cases = {
      {{5, 5, 5}, true},            {{10, 10, 10}, true},  // a corner of box A counts as inside
      {{0, 5, 5}, true},            {{10.01f, 5, 5}, false},
      {{105, 5, 105}, true},        {{105, 10.01f, 105}, false},
      {{50, 5, 50}, false},         {{100, 0, 100}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.camera.x << ", " << c.camera.y << ", " << c.camera.z);
    w.MoveTo(c.camera);
    EXPECT_EQ(w.zones->mesh_array[0].shown, c.shown);
    EXPECT_EQ(w.group->enabled(), c.shown);
    // Shown, the group's own switch picks the level by distance; hidden, no level draws.
    const float d = Vector3::Distance(c.camera, w.group->transform().position());
    // With the group at the origin, (5, 5, 5) is about 8.7 m away and draws level 0, while (105,
    // 5, 105) is about 149 m away and draws level 1.
    EXPECT_EQ(w.levels[0]->enabled(), c.shown && d < 50);
    EXPECT_EQ(w.levels[1]->enabled(), c.shown && d >= 50);
    EXPECT_EQ(w.field_mesh->enabled(), kBoxB.Contains(c.camera));
    EXPECT_EQ(w.power_line->active_self(), kBoxA.Contains(c.camera));
    // The level-of-detail object is under the manager only inside its box.
    EXPECT_EQ(w.scenery_lod->excluded_from_manager(), !kBoxA.Contains(c.camera));
    // The level is checked only outside the box; inside, choosing it is up to the manager.
    if (!kBoxA.Contains(c.camera)) {
      EXPECT_EQ(w.scenery_lod->current_level(), engine::LodObject::kNoLevel);
    }
  }
  // Without boxes: never shown.
  EXPECT_FALSE(w.zones->mesh_array[1].shown);
  EXPECT_FALSE(w.unzoned_group->levels[0].renderers[0]->enabled());
  EXPECT_TRUE(w.unzoned_lod->excluded_from_manager());
  EXPECT_EQ(w.unzoned_lod->current_level(), engine::LodObject::kNoLevel);
}

// The middle of zone (3, 3) is (896, 5, 896), far outside both boxes, so whatever is shown here is
// shown because of `show_all`. It does not reach things without boxes or the foliage builders.
TEST(ZoneShow, ShowAllShowsEveryZonedThingAndKeepsTheFoliageMasks) {
  ZoneWorld w;
  w.zones->show_all = true;
  w.MoveTo(InZone(3, 3));
  EXPECT_TRUE(w.zones->mesh_array[0].shown);
  EXPECT_TRUE(w.group->enabled());
  EXPECT_TRUE(w.field_mesh->enabled());
  EXPECT_TRUE(w.power_line->active_self());
  EXPECT_FALSE(w.scenery_lod->excluded_from_manager());
  EXPECT_FALSE(w.zones->mesh_array[1].shown) << "a group without boxes stays hidden";
  EXPECT_TRUE(w.unzoned_lod->excluded_from_manager());
  EXPECT_TRUE(w.builders[0]->stop_update);
  EXPECT_FALSE(w.builders[15]->stop_update);
}

TEST(ZoneBoxes, AreReadFromTheirShapesAndMeetNoPhysicsQuery) {
  ZoneWorld w;
  ASSERT_EQ(w.zones->mesh_array[0].boxes.size(), 2u);
  // Centres and sizes are small whole numbers, so rebuilding the corners from them is exact and
  // plain equality holds. The boxes keep the order of the parent's children.
  EXPECT_EQ(w.zones->mesh_array[0].boxes[0].Min(), kBoxA.Min());
  EXPECT_EQ(w.zones->mesh_array[0].boxes[1].Max(), kBoxB.Max());
  EXPECT_EQ(w.zones->powerline_bounds[0].Max(), kBoxA.Max());
  // `BoxParent` sets no layer, so the one found here was given to the boxes later.
  for (const engine::Transform* box : w.zones->box_parent[0]->children())
    EXPECT_EQ(w.engine.layers().LayerToName(box->object().layer()), kBoundaryChecksLayerName);

  engine::Physics& physics = engine::Physics::Of(w.engine);
  // The query covers the full volume of box A on all layers with triggers included, so no filter
  // can be the reason that it finds nothing.
  EXPECT_TRUE(physics.OverlapBox(kBoxA.center, kBoxA.extents, engine::Quaternion::Identity(), engine::LayerMask::All(),
                                 engine::QueryTriggers::Collide)
                  .empty());
  engine::RaycastHit hit;
  // The ray starts 50 m above the floor of box A and runs 100 m straight down through it.
  EXPECT_FALSE(physics.Raycast({5, 50, 5}, Vector3::Down(), hit, 100, engine::LayerMask::All(), engine::QueryTriggers::Collide));
}

TEST(ZoneShow, TheLevelOfDetailReachFollowsTheQualityLevel) {
  ZoneWorld w;
  engine::LodManager& lods = engine::LodManager::Of(w.engine);
  std::vector<float> reach;
  for (int level = 0; level < 3; ++level) {
    ASSERT_TRUE(w.display->SetQualityLevel(level, true));
    // The multiplier is compared after a frame has run, as the controller carries the display's
    // value over to the manager while updating.
    w.Step();
    EXPECT_FLOAT_EQ(lods.distance_multiplier, w.display->lod_bias()) << level;
    reach.push_back(lods.distance_multiplier);
  }
  EXPECT_LT(reach.front(), reach.back()) << "a higher quality reaches farther";
}

}  // namespace
}  // namespace game::test
