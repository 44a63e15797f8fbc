// Every vehicle and implement template carries its levels of detail and its occlusion test: its
// detailed meshes and paint while the camera is near, its plain ones farther off, none once it is
// out of sight.
#include <gtest/gtest.h>

#include <string>

#include "level/template_kind.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/resources.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "visibility/dynamic_oc.h"
#include "visibility/lod_object_skinned_mesh_custom.h"
#include "world/vehicle_scenario.h"
#include "world/vehicle_visibility.h"

namespace game::test {
namespace {

// Whether the level's body and wheels (where it has them) are on with the meshes its resource
// paths name.
bool LevelShown(const LodStructureMeshString& level) {
  const LODSMRMR& l = level.lod;
  const auto* body = l.mrs[0].get();
  const auto* body_mesh = l.mfs[0] ? l.mfs[0]->mesh.get() : nullptr;
  const std::string& path = l.resource_strings[0];
  if (!body || !body->enabled() || !body_mesh || body_mesh->name != path.substr(path.rfind('/') + 1)) return false;
  const auto* wheels = l.smrs[1].get();
  return !wheels || (wheels->enabled() && wheels->shared_mesh);
}

TEST(VehicleVisibilityTest, EveryMachineShowsItsLevelsByDistanceAndHidesOutOfSight) {
  engine::log::CaptureSink sink;
  DriveWorld world;
  engine::SceneObject* cam = world.engine.scene().CreateObject("Camera");
  cam->SetTag(std::string(engine::kMainCameraTag));
  cam->AddComponent<engine::Camera>();
  int machines = 0;
  for (const engine::TemplateInfo* info : world.engine.templates().OfKind("")) {
    if (info->kind != template_kind::kVehicle && info->kind != template_kind::kImplement) continue;
    SCOPED_TRACE(info->path);
    // One at a time on the same spot: each goes before the next comes.
    ++machines;
    engine::SceneObject* root = world.engine.scene().Instantiate(info->path, {0, 1.5f, 0}, {});
    ASSERT_NE(root, nullptr);
    auto* lod = root->GetComponent<LodObjectSkinnedMeshCustom>();
    auto* occlusion = root->GetComponent<DynamicOC>();
    ASSERT_NE(lod, nullptr);
    ASSERT_NE(occlusion, nullptr);
    EXPECT_EQ(occlusion->occ_pts.size(), 5u);
    ASSERT_EQ(lod->GetLodAmount(), 2);

    struct Step {
      engine::Vector3 camera;  // from the machine
      int level;
      bool occluded;
    } steps[] = {
        {{0, 3, -25}, 0, false},
        {{0, 3, -150}, 1, false},
        {{0, 3, -450}, -1, true},
        {{0, 3, -25}, 0, false},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(&s - steps);
      cam->transform().SetPosition(root->transform().position() + s.camera);
      cam->transform().LookAt(root->transform().position());
      world.Run(1, nullptr, nullptr);
      EXPECT_EQ(lod->current_level(), s.level) << s.camera.z;
      EXPECT_EQ(!occlusion->currently_showing, s.occluded) << s.camera.z;
      if (s.level >= 0) { EXPECT_TRUE(LevelShown(lod->lods[static_cast<std::size_t>(s.level)])) << s.camera.z; }
    }
    // The detailed body wears the full paint only while it shows.
    const engine::MeshRenderer* detailed_body = lod->lods[0].lod.mrs[0].get();
    ASSERT_TRUE(detailed_body && detailed_body->material());
    EXPECT_EQ(detailed_body->material()->name(), "Paint");
    cam->transform().SetPosition(root->transform().position() + engine::Vector3(0, 3, -150));
    world.Run(1, nullptr, nullptr);
    EXPECT_FALSE(detailed_body->enabled());
    EXPECT_EQ(detailed_body->material()->name(), "Paint_LOD");
    EXPECT_TRUE(LevelShown(lod->lods[1]));
    world.engine.scene().DestroyImmediate(root);
  }
  EXPECT_GE(machines, 6);
  EXPECT_FALSE(sink.Contains("did not load")) << "every path a machine names is among the resources";
  EXPECT_FALSE(sink.Contains("not among the game's resources"));
}

}  // namespace
}  // namespace game::test
