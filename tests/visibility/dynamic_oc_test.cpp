#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/box_collider.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "visibility/dynamic_oc.h"
#include "visibility_fixture.h"

namespace game::test {
namespace {

class Occlusion : public VisibilityFixture {
 protected:
  // An occlusion test on the object at `at`, with one sample point `point_height` above it,
  // testing every frame against the ground layer.
  DynamicOC* AddTested(const engine::Vector3& at, float point_height = 0.5f) {
    engine::SceneObject* o = scene().CreateObject("Tested");
    o->transform().SetPosition(at);
    engine::SceneObject* point = scene().CreateObject("Point", &o->transform());
    point->transform().SetLocalPosition({0, point_height, 0});
    auto* oc = o->AddComponent<DynamicOC>();
    oc->occ_pts.emplace_back(&point->transform());
    oc->lmask = engine::LayerMask::Of(engine::kGroundLayer);
    oc->resolution = 1;
    tested = o;
    return oc;
  }

  // A ground-layer wall across the view 5 m in front of the camera.
  engine::SceneObject* AddWall() {
    engine::SceneObject* wall = scene().CreateObject("Wall");
    wall->SetLayer(engine::kGroundLayer);
    wall->transform().SetPosition({0, 0, 5});
    wall->AddComponent<engine::BoxCollider>()->SetSize({200, 200, 1});
    return wall;
  }

  // Flat ground at height 0 from (-50, -50) over 600 m, with a 30 m ridge across it at z = 150.
  void AddRidgedTerrain() {
    auto field = std::make_shared<engine::HeightFieldData>();
    field->columns = field->rows = 61;
    field->size_x = field->size_z = 600;
    field->heights.assign(61 * 61, 0.0f);
    for (int x = 0; x < 61; ++x) field->heights[20 * 61 + x] = 30;  // row 20: z = -50 + 200
    engine::SceneObject* ground = scene().CreateObject("Ground");
    ground->SetLayer(engine::kGroundLayer);
    ground->transform().SetPosition({-50, 0, -50});
    ground->AddComponent<engine::Terrain>()->SetData(field);
    ground->AddComponent<engine::TerrainCollider>();
  }

  engine::SceneObject* tested = nullptr;
};

TEST_F(Occlusion, NearIsShownFarIsHiddenAndBetweenTheLineDecides) {
  struct Case {
    float z;  // the object's distance ahead (negative: behind the camera)
    bool wall;
    bool no_mask;  // nothing blocks the line
    bool shown;
  } cases[] = {
      {10, true, false, true},      // within 10 m: no line test
      {10.5f, true, false, false},  // the wall hides it
      {10.5f, true, true, true},    // a wall on a layer the mask leaves out hides nothing
      {10.5f, false, false, true},
      {200, false, false, true},
      {400, true, false, true},     // exactly 400 m: shown
      {400.1f, false, false, false},
      {-100, false, false, false},  // behind the camera
  };
  for (const Case& c : cases) {
    engine::SceneObject* wall = c.wall ? AddWall() : nullptr;
    DynamicOC* oc = AddTested({0, 0, c.z});
    if (c.no_mask) oc->lmask = engine::LayerMask::None();
    Frames(2);
    EXPECT_TRUE(oc->check_occ) << c.z;
    EXPECT_EQ(oc->show, c.shown) << c.z << (c.wall ? " behind the wall" : "");
    EXPECT_EQ(oc->currently_showing, c.shown) << c.z;
    scene().DestroyImmediate(tested);
    if (wall) scene().DestroyImmediate(wall);
  }
}

TEST_F(Occlusion, PointsOutsideTheWidenedViewAreNotSeen) {
  // At 100 m ahead the picture (60 degrees high, 16:9) spans +-57.7 m up and down; 10 % beyond
  // the edge is still in view.
  const float half_height = 100 * std::tan(30.0f * 3.14159265f / 180);
  struct Case {
    float up;
    bool shown;
  } cases[] = {{0, true}, {half_height * 1.19f, true}, {half_height * 1.21f, false}};
  for (const Case& c : cases) {
    DynamicOC* oc = AddTested({0, 0, 100}, c.up);
    Frames(2);
    EXPECT_EQ(oc->show, c.shown) << c.up;
    if (c.shown) {
      EXPECT_NEAR(oc->pos.z, 100, 1e-3f);
    }
    scene().DestroyImmediate(tested);
  }
}

TEST_F(Occlusion, TheTerrainBetweenCameraAndMachineHidesIt) {
  AddRidgedTerrain();
  camera->transform().SetPosition({0, 2, 0});
  struct Case {
    engine::Vector3 at;
    bool shown;
  } cases[] = {
      {{0, 0, 100}, true},    // before the ridge
      {{0, 0, 250}, false},   // behind it
      {{0, 60, 250}, true},   // high enough to be seen over it
      {{120, 0, 100}, true},  // to the side, before it
  };
  for (const Case& c : cases) {
    camera->transform().LookAt(c.at);
    DynamicOC* oc = AddTested(c.at, 1.5f);
    Frames(2);
    EXPECT_EQ(oc->currently_showing, c.shown) << c.at.x << " " << c.at.y << " " << c.at.z;
    scene().DestroyImmediate(tested);
  }
}

TEST_F(Occlusion, TestsEveryResolutionFramesAndShowsNothingBetween) {
  DynamicOC* oc = AddTested({0, 0, 50});
  oc->resolution = 5;
  std::vector<int> test_frames;
  for (int frame = 0; frame < 16; ++frame) {
    engine.Step(kFrame);
    if (oc->check_occ) {
      test_frames.push_back(frame);
      EXPECT_TRUE(oc->show);
    } else {
      EXPECT_FALSE(oc->show) << "frame " << frame;
    }
  }
  ASSERT_GE(test_frames.size(), 3u);
  EXPECT_LE(test_frames.front(), 4) << "the first test within the first five frames";
  for (std::size_t i = 1; i < test_frames.size(); ++i) EXPECT_EQ(test_frames[i] - test_frames[i - 1], 5);

  // Lowered at run time below the count reached, it still tests.
  oc->frame_count = 4;
  oc->resolution = 2;
  engine.Step(kFrame);
  EXPECT_TRUE(oc->check_occ);
}

TEST_F(Occlusion, AHiddenMachineLeavesItsLevelsAndComesBackUnderTheManager) {
  DeclareLevelMeshes(0, 1);
  DeclareLevelMeshes(1, 1);
  LodObjectSkinnedMeshCustom* lod = AddLodObject(30);
  auto* oc = machine->AddComponent<DynamicOC>();
  engine::SceneObject* point = scene().CreateObject("Point", &machine->transform());
  oc->occ_pts.emplace_back(&point->transform());
  oc->resolution = 1;
  machine->SetActive(true);
  ASSERT_TRUE(FramesUntil([&] { return Shown(0); }));
  EXPECT_EQ(oc->LOSMC.get(), lod);

  camera->transform().SetEulerAngles({0, 180, 0});  // looking away
  Frames(2);
  EXPECT_FALSE(oc->currently_showing);
  EXPECT_TRUE(lod->excluded_from_manager());
  EXPECT_EQ(lod->current_level(), engine::LodObject::kNoLevel);
  Frames(40, 0.1f);
  EXPECT_TRUE(Cleared(0)) << "meshes gone 3 s after it was hidden";

  camera->transform().SetEulerAngles({0, 0, 0});
  ASSERT_TRUE(FramesUntil([&] { return Shown(0); }));
  EXPECT_FALSE(lod->excluded_from_manager());

  // While driven: everything at level 0 whatever the distance; new wheels reload level 1.
  oc->SetEnabled(false);
  oc->UpdateWheels();
  EXPECT_TRUE(lod->excluded_from_manager());
  ASSERT_TRUE(FramesUntil([&] { return Shown(1); }));
  oc->ShowAll();
  EXPECT_FALSE(lod->excluded_from_manager());
  ASSERT_TRUE(FramesUntil([&] { return Shown(0); }));
}

}  // namespace
}  // namespace game::test
