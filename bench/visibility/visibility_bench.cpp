// One frame of what is drawn where for many machines: each one's occlusion test (every fifth
// frame, staggered; five sample points, each a line test against a hilly 1 km terrain) and the
// level-of-detail manager choosing its level, with the detailed meshes loading and going as a
// camera circles among them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/resources.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "visibility/dynamic_oc.h"
#include "visibility/lod_object_skinned_mesh_custom.h"

namespace game {
namespace {

// Builds one hilly scene, scatters machines over it and times whole engine steps while a camera
// circles among them. The height formula is shared by the terrain samples, the machines' positions
// and the camera, so they agree on where the ground is. Meshes are registered before any machine
// names them, and the camera exists before the first step. The timed loop goes on from the angle
// the warm-up reached.
constexpr float kFrame = 1.0f / 30;

// Hills of 12 m every 100 m or so: enough to hide a machine from a camera on the ground.
float Height(float x, float z) { return 20 + 12 * std::sin(x / 4 * 0.06f) * std::cos(z / 4 * 0.05f); }

// 257 samples a side make 256 gaps of 4 m, which is the 1024 m size. Heights are stored row by
// row, x running fastest, so sample (x, z) sits at z * 257 + x.
void AddTerrain(engine::Scene& scene) {
  auto field = std::make_shared<engine::HeightFieldData>();
  field->columns = field->rows = 257;
  field->size_x = field->size_z = 1024;
  for (int z = 0; z < 257; ++z)
    for (int x = 0; x < 257; ++x) field->heights.push_back(Height(4.0f * x, 4.0f * z));
  engine::SceneObject* ground = scene.CreateObject("Terrain");
  ground->SetLayer(engine::kGroundLayer);
  ground->AddComponent<engine::Terrain>()->SetData(field);
  ground->AddComponent<engine::TerrainCollider>();
}

// The root stays inactive until its levels, sample points and mask are filled in, so its
// components never become active half built.
void AddMachine(engine::Scene& scene, const engine::Vector3& at) {
  engine::SceneObject* root = scene.CreateObject("Machine");
  root->SetActive(false);
  root->transform().SetPosition(at);
  auto* lod = root->AddComponent<LodObjectSkinnedMeshCustom>();
  for (int level = 0; level < 2; ++level) {
    LodStructureMeshString& l = lod->lods[static_cast<std::size_t>(level)];
    l.distance = level == 0 ? 60.0f : 400.0f;
    engine::SceneObject* body = scene.CreateObject("Body", &root->transform());
    l.lod.mrs[0] = body->AddComponent<engine::MeshRenderer>();
    l.lod.mfs[0] = body->AddComponent<engine::MeshFilter>();
    l.lod.smrs[1] = scene.CreateObject("Wheels", &root->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    // Slot numbers pair up: string 0 names the mesh for the renderer and filter in slot 0, string
    // 1 the one for the skinned renderer in slot 1. The names must match those registered in the
    // benchmark.
    l.lod.resource_strings[0] = "Meshes/Body" + std::to_string(level);
    l.lod.resource_strings[1] = "Meshes/Wheels" + std::to_string(level);
  }
  auto* oc = root->AddComponent<DynamicOC>();
  for (const engine::Vector3 p : {engine::Vector3(0, 2, 0), engine::Vector3(-1, 2, 2), engine::Vector3(1, 2, 2),
                                  engine::Vector3(-1, 2, -2), engine::Vector3(1, 2, -2)}) {
    engine::SceneObject* point = scene.CreateObject("Point", &root->transform());
    point->transform().SetLocalPosition(p);
    oc->occ_pts.emplace_back(&point->transform());
  }
  // The same layer the terrain is put on.
  oc->lmask = engine::LayerMask::Of(engine::kGroundLayer);
  root->SetActive(true);
}

void BM_VisibilityFrame(benchmark::State& state) {
  engine::log::CaptureSink quiet;
  engine::Engine engine;
  engine::Resources& res = engine::Resources::Of(engine);
  // The lambda keeps only the pointer, which stays valid because it points to a string literal.
  for (const char* part : {"Meshes/Body0", "Meshes/Wheels0", "Meshes/Body1", "Meshes/Wheels1"})
    res.AddMesh(part, [part] { return engine::Mesh::Box(part, {}, {2, 2, 4}, 4); }, 3);
  AddTerrain(engine.scene());
  engine::SceneObject* cam = engine.scene().CreateObject("Camera");
  cam->SetTag(std::string(engine::kMainCameraTag));
  cam->AddComponent<engine::Camera>();
  const int machines = static_cast<int>(state.range(0));
  engine::Random& random = engine.random();
  for (int i = 0; i < machines; ++i) {
    const float x = random.Range(112.0f, 912.0f), z = random.Range(112.0f, 912.0f);
    AddMachine(engine.scene(), {x, Height(x, z), z});
  }
  float angle = 0;
  const auto move_camera = [&] {
    angle += 0.01f;
    const float x = 512 + 250 * std::cos(angle), z = 512 + 250 * std::sin(angle);
    cam->transform().SetPosition({x, Height(x, z) + 3, z});
    // The target lies half a radian ahead on the circle, about 124 m away, but takes its height
    // from the ground under the camera, so the gaze stays nearly level.
    cam->transform().LookAt({512 + 250 * std::cos(angle + 0.5f), Height(x, z) + 2, 512 + 250 * std::sin(angle + 0.5f)});
  };
  for (int i = 0; i < 30; ++i) {
    move_camera();
    engine.Step(kFrame);
  }
  for (auto _ : state) {
    move_camera();
    engine.Step(kFrame);
  }
  // A snapshot after the last step, so it varies with where the iteration count leaves the camera.
  int hidden = 0;
  for (const DynamicOC* oc : engine.scene().FindObjectsOfType<DynamicOC>()) hidden += oc->currently_showing ? 0 : 1;
  state.counters["hidden"] = hidden;
}
BENCHMARK(BM_VisibilityFrame)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
