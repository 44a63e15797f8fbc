/*
 * Checks where a camera projects world points, when registered assets load and are freed, which
 * detail level an object gets from its distance to the camera, and how large generated meshes are.
 * Tests with an engine set up assets or scene objects first, then call Step, then read the result,
 * because mesh loads finish and levels are chosen during a Step. Resources and LodManager are
 * looked up per engine, so each test works on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/lod_group.h"
#include "platform/render/lod_manager.h"
#include "platform/render/lod_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/resources.h"

namespace engine {
namespace {

// The returned camera is the viewpoint distances are measured from; the level tests move it to
// change what an object shows.
Camera* AddMainCamera(Scene& scene, const Vector3& at) {
  SceneObject* o = scene.CreateObject("Camera");
  o->SetTag(std::string(kMainCameraTag));
  o->transform().SetPosition(at);
  return o->AddComponent<Camera>();
}

TEST(Camera, ProjectsWorldPointsIntoTheViewport) {
  Engine engine;
  Camera* camera = AddMainCamera(engine.scene(), {0, 0, 0});
  camera->aspect = 2;
  // This is half the visible height at depth 10, about 5.77. With aspect 2 half the width is twice
  // that, so (-2 * top, -top) lands exactly on the viewport corner (0, 0).
  const float top = 10 * std::tan(30.0f * 3.14159265f / 180);  // 60 degrees high
  struct Case {
    Vector3 euler, world, expected;  // the camera's Euler degrees
  } cases[] = {
      {{0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
      {{0, 0, 0}, {0, top, 10}, {0.5f, 1, 10}},
      {{0, 0, 0}, {-2 * top, -top, 10}, {0, 0, 10}},
      {{0, 0, 0}, {2 * top, 0, 10}, {1, 0.5f, 10}},
      {{0, 0, 0}, {0, 0, -5}, {0.5f, 0.5f, -5}},  // behind: depth below 0
      {{0, 90, 0}, {10, 0, 0}, {0.5f, 0.5f, 10}},  // turned to face +x
      {{0, 90, 0}, {0, 0, 10}, {0, 0, 0}},         // now beside the camera: depth 0
  };
  for (const Case& c : cases) {
    camera->transform().SetEulerAngles(c.euler);
    const Vector3 v = camera->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
    // Only depth is checked for points beside or behind the camera. The x and y in those rows are
    // fillers, as a perspective division by depth 0 has no usable result.
    if (c.expected.z > 0) {
      EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.world.x << "," << c.world.y << "," << c.world.z;
      EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.world.x << "," << c.world.y << "," << c.world.z;
    }
  }
}

TEST(Resources, MeshesLoadInTheBackgroundAfterTheirLoadFrames) {
  Engine engine;
  Resources& res = Resources::Of(engine);
  // The last argument is the number of frames the load takes. Slow is done after the third Step,
  // while Quick, which leaves it out, is done after the first.
  ASSERT_TRUE(res.AddMesh("Meshes/Slow", [] { return Mesh::Box("slow", {}, {1, 1, 1}); }, 3));
  ASSERT_TRUE(res.AddMesh("Meshes/Quick", [] { return Mesh::Box("quick", {}, {1, 1, 1}); }));
  auto slow = res.LoadMeshAsync("Meshes/Slow");
  auto quick = res.LoadMeshAsync("Meshes/Quick");
  EXPECT_FALSE(slow->done());
  EXPECT_FALSE(quick->done());
  engine.Step(0.02f);
  EXPECT_TRUE(quick->done());
  ASSERT_TRUE(quick->mesh());
  EXPECT_EQ(quick->mesh()->name, "quick");
  EXPECT_FALSE(slow->done());
  engine.Step(0.02f);
  EXPECT_FALSE(slow->done());
  engine.Step(0.02f);
  ASSERT_TRUE(slow->done());
  // A plain box has 6 faces of 2 triangles, which makes 12.
  EXPECT_EQ(slow->mesh()->triangle_count(), 12);
  // A second load of a loaded mesh hands out the same mesh.
  auto again = res.LoadMeshAsync("Meshes/Quick");
  engine.Step(0.02f);
  EXPECT_EQ(again->mesh(), quick->mesh());
}

TEST(Resources, UnknownPathsLoadNothingAndSayWhich) {
  Engine engine;
  log::CaptureSink sink;
  Resources& res = Resources::Of(engine);
  auto request = res.LoadMeshAsync("Meshes/Missing");
  engine.Step(0.02f);
  // A failed load still finishes, so done() alone does not promise a mesh; callers must also check
  // mesh() for null.
  EXPECT_TRUE(request->done());
  EXPECT_EQ(request->mesh(), nullptr);
  EXPECT_EQ(res.LoadMaterial("Materials/Missing"), nullptr);
  EXPECT_EQ(res.LoadTexture("Textures/Missing"), nullptr);
  EXPECT_EQ(sink.Lines().size(), 3u);
  EXPECT_TRUE(sink.Contains("Meshes/Missing"));
  EXPECT_TRUE(sink.Contains("Materials/Missing"));
  EXPECT_TRUE(sink.Contains("Textures/Missing"));

  // An empty path and a load time of 0 frames are both refused.
  EXPECT_FALSE(res.AddMesh("", [] { return Mesh{}; }));
  EXPECT_FALSE(res.AddMesh("Meshes/NoFrames", [] { return Mesh{}; }, 0));
  ASSERT_TRUE(res.AddMaterial("Materials/Paint", [] { return Material("paint"); }));
  EXPECT_FALSE(res.AddMaterial("Materials/Paint", [] { return Material("other"); })) << "declared twice";
  // The refused second declaration leaves the first one in force.
  EXPECT_EQ(res.LoadMaterial("Materials/Paint")->name(), "paint");
}

TEST(Resources, UnloadFreesOnlyWhatNothingHolds) {
  Engine engine;
  Resources& res = Resources::Of(engine);
  res.AddMesh("Meshes/Held", [] { return Mesh::Box("held", {}, {1, 1, 1}); });
  res.AddMesh("Meshes/Dropped", [] { return Mesh::Box("dropped", {}, {1, 1, 1}); });
  res.AddMaterial("Materials/Paint", [] { return Material("paint"); });
  auto held = res.LoadMeshAsync("Meshes/Held");
  auto dropped = res.LoadMeshAsync("Meshes/Dropped");
  engine.Step(0.02f);
  std::shared_ptr<const Mesh> kept = held->mesh();
  // With both requests gone, `kept` is the only outside holder of one mesh and nothing holds the
  // other.
  held.reset();
  dropped.reset();
  auto paint = res.LoadMaterial("Materials/Paint");
  EXPECT_EQ(res.LoadMaterial("Materials/Paint"), paint) << "one loaded asset for every caller";
  EXPECT_EQ(res.loaded_mesh_count(), 2);

  // Only the dropped mesh goes: `kept` holds the other mesh and `paint` the material.
  EXPECT_EQ(res.UnloadUnusedAssets(), 1);
  EXPECT_TRUE(res.IsMeshLoaded("Meshes/Held"));
  EXPECT_FALSE(res.IsMeshLoaded("Meshes/Dropped"));
  paint.reset();
  kept.reset();
  // The 2 counts one mesh and one material, while loaded_mesh_count() counts meshes alone.
  EXPECT_EQ(res.UnloadUnusedAssets(), 2);
  EXPECT_EQ(res.loaded_mesh_count(), 0);
}

// Keeps every distance the manager hands it and picks level 0 below 50, 1 below 100.
class RecordingLod : public LodObject {
 public:
  std::vector<float> distances;
  int changes = 0;
  void SetNewRelativeDistance(float d) override {
    LodObject::SetNewRelativeDistance(d);
    distances.push_back(d);
    // A distance of 30 gives level 0 and 80 gives level 1; from 100 on there is no level.
    SetCurrentLevel(d < 50 ? 0 : d < 100 ? 1 : kNoLevel);
  }
  void OnLodLevelChanged() override { ++changes; }
};

TEST(LodManager, MeasuresObjectsUnderItsControlAtTheEndOfEachFrame) {
  Engine engine;
  Camera* camera = AddMainCamera(engine.scene(), {0, 0, 0});
  SceneObject* near = engine.scene().CreateObject("Near");
  near->transform().SetPosition({0, 0, 30});
  auto* a = near->AddComponent<RecordingLod>();
  SceneObject* far = engine.scene().CreateObject("Far");
  far->transform().SetPosition({0, 0, 80});
  auto* b = far->AddComponent<RecordingLod>();
  // Adding the component is enough to register it; no Step has run yet.
  EXPECT_EQ(LodManager::Of(engine).registered_count(), 2);

  engine.Step(0.02f);
  EXPECT_EQ(a->current_level(), 0);
  EXPECT_EQ(a->changes, 0) << "already at level 0: no change";
  EXPECT_EQ(b->current_level(), 1);
  EXPECT_FLOAT_EQ(b->absolute_distance(), 80);

  // The multiplier stretches every level; an excluded object keeps what it was given.
  LodManager::Of(engine).distance_multiplier = 2;
  b->SetExcludedFromManager(true);
  // If the manager still measured b, its distance of 130 halved to 65 would put it back at level
  // 1. Keeping no level, with one recorded distance, shows it was skipped.
  b->SetCurrentLevel(LodObject::kNoLevel);
  camera->transform().SetPosition({0, 0, -50});
  engine.Step(0.02f);
  // The camera is now 30 + 50 = 80 away, and the multiplier 2 divides that to 40.
  EXPECT_FLOAT_EQ(a->relative_distance(), 40);
  EXPECT_EQ(b->current_level(), LodObject::kNoLevel);
  EXPECT_EQ(b->distances.size(), 1u);

  // A disabled object leaves the manager; a destroyed one is dropped.
  a->SetEnabled(false);
  EXPECT_EQ(LodManager::Of(engine).registered_count(), 1);
  engine.scene().Destroy(far);
  engine.Step(0.02f);
  EXPECT_EQ(LodManager::Of(engine).registered_count(), 0);
}

TEST(LodGroup, ShowsTheLevelForTheCameraDistanceOrTheForcedOne) {
  Engine engine;
  Camera* camera = AddMainCamera(engine.scene(), {0, 0, 0});
  SceneObject* o = engine.scene().CreateObject("Shed");
  o->transform().SetPosition({0, 0, 20});
  auto* detailed = engine.scene().CreateObject("Detailed", &o->transform())->AddComponent<MeshRenderer>();
  auto* plain = engine.scene().CreateObject("Plain", &o->transform())->AddComponent<MeshRenderer>();
  auto* group = o->AddComponent<LodGroup>();
  // Each level pairs the distance at which it ends with the renderers it shows.
  group->levels = {{30, {detailed}}, {100, {plain}}};

  struct Case {
    float camera_z;
    int level;
    bool detailed_on, plain_on;
  } cases[] = {{0, 0, true, false}, {-10, 1, false, true}, {-79.9f, 1, false, true}, {-80, -1, false, false}};
  // The group stands at z 20, so the cameras are 20, 30, 99.9 and 100 away. A limit belongs to the
  // next level: exactly 30 already shows level 1, and exactly 100 shows nothing.
  for (const Case& c : cases) {
    camera->transform().SetPosition({0, 0, c.camera_z});
    engine.Step(0.02f);
    EXPECT_EQ(group->current_level(), c.level) << c.camera_z;
    EXPECT_EQ(detailed->enabled(), c.detailed_on) << c.camera_z;
    EXPECT_EQ(plain->enabled(), c.plain_on) << c.camera_z;
  }

  // The last case left the camera 100 away, where no level applies, so a visible renderer can only
  // come from the forced level.
  ASSERT_TRUE(group->ForceLevel(0));
  engine.Step(0.02f);
  EXPECT_TRUE(detailed->enabled()) << "forced level 0 while the camera is far";
  log::CaptureSink sink;
  // Two levels exist, so index 2 is out of range; it is refused with one log line.
  EXPECT_FALSE(group->ForceLevel(2));
  EXPECT_EQ(sink.Lines().size(), 1u);
  group->ReleaseLevel();
  engine.Step(0.02f);
  // After the release distance decides again, and at 100 the detailed renderer is off.
  EXPECT_FALSE(detailed->enabled());
}

TEST(Mesh, GeneratedShapesSpanWhatTheyWereAskedFor) {
  const Mesh box = Mesh::Box("box", {1, 2, 3}, {2, 4, 6}, 3);
  // Three segments per edge give 9 cells on each of 6 faces, two triangles apiece: 108.
  EXPECT_EQ(box.triangle_count(), 6 * 3 * 3 * 2);
  EXPECT_EQ(box.bounds().Min(), Vector3(0, 0, 0));
  EXPECT_EQ(box.bounds().Max(), Vector3(2, 4, 6));
  const Mesh wheel = Mesh::Cylinder("wheel", {0, 1, 0}, 1, 0.5f, 16);
  EXPECT_EQ(wheel.triangle_count(), 16 * 4);
  EXPECT_NEAR(wheel.bounds().Size().x, 0.5f, 1e-5f);
  // The wheel's centre is at height 1 and its radius is 1, so its top is at 2; the 0.5 is its
  // width along x.
  EXPECT_NEAR(wheel.bounds().Max().y, 2, 1e-5f);
  // An index equal to the vertex count would already point past the end.
  for (const std::uint32_t i : wheel.triangles) EXPECT_LT(i, wheel.vertices.size());
}

}  // namespace
}  // namespace engine
