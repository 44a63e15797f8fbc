#pragma once
// A main camera at the origin looking along +z, and a machine-like object with a two-level
// LodObjectSkinnedMeshCustom: each level a body (plain renderer, slot 0) and wheels (skinned
// renderer, slot 1), whose meshes are declared among the resources with chosen load frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/resources.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "visibility/lod_object_skinned_mesh_custom.h"

namespace game::test {

struct LevelParts {
  engine::MeshRenderer* body = nullptr;
  engine::MeshFilter* body_filter = nullptr;
  engine::SkinnedMeshRenderer* wheels = nullptr;
};

class VisibilityFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    engine::SceneObject* cam = scene().CreateObject("Camera");
    cam->SetTag(std::string(engine::kMainCameraTag));
    camera = cam->AddComponent<engine::Camera>();
  }

  engine::Scene& scene() { return engine.scene(); }
  engine::Resources& resources() { return engine::Resources::Of(engine); }

  // Declares "Meshes/<level>/Body" and ".../Wheels" with `load_frames`.
  void DeclareLevelMeshes(int level, int load_frames) {
    for (const char* part : {"Body", "Wheels"}) {
      const std::string path = MeshPath(level, part);
      resources().AddMesh(path, [path] { return engine::Mesh::Box(path, {}, {1, 1, 1}); }, load_frames);
    }
  }
  static std::string MeshPath(int level, const char* part) { return "Meshes/" + std::to_string(level) + "/" + part; }

  // The object at `z` with levels below 60 and 400 (relative distance).
  LodObjectSkinnedMeshCustom* AddLodObject(float z) {
    // Built inactive, as a template is: it wakes with its levels set.
    machine = scene().CreateObject("Machine");
    machine->SetActive(false);
    machine->transform().SetPosition({0, 0, z});
    auto* lod = machine->AddComponent<LodObjectSkinnedMeshCustom>();
    const float distances[2] = {60, 400};
    for (int level = 0; level < 2; ++level) {
      LodStructureMeshString& l = lod->lods[static_cast<std::size_t>(level)];
      l.distance = distances[level];
      engine::SceneObject* body = scene().CreateObject("Body" + std::to_string(level), &machine->transform());
      parts[level].body = body->AddComponent<engine::MeshRenderer>();
      parts[level].body_filter = body->AddComponent<engine::MeshFilter>();
      parts[level].body->SetEnabled(false);
      engine::SceneObject* wheels = scene().CreateObject("Wheels" + std::to_string(level), &machine->transform());
      parts[level].wheels = wheels->AddComponent<engine::SkinnedMeshRenderer>();
      parts[level].wheels->SetEnabled(false);
      l.lod.mrs[0] = parts[level].body;
      l.lod.mfs[0] = parts[level].body_filter;
      l.lod.smrs[1] = parts[level].wheels;
      l.lod.resource_strings[0] = MeshPath(level, "Body");
      l.lod.resource_strings[1] = MeshPath(level, "Wheels");
    }
    return lod;
  }
  LodObjectSkinnedMeshCustom* AddActiveLodObject(float z) {
    LodObjectSkinnedMeshCustom* lod = AddLodObject(z);
    machine->SetActive(true);
    return lod;
  }

  // Whether the level's renderers are on with their meshes.
  bool Shown(int level) const {
    const LevelParts& p = parts[level];
    return p.body->enabled() && p.body_filter->mesh && p.wheels->enabled() && p.wheels->shared_mesh;
  }
  // Whether the level's renderers are off and hold no mesh.
  bool Cleared(int level) const {
    const LevelParts& p = parts[level];
    return !p.body->enabled() && !p.body_filter->mesh && !p.wheels->enabled() && !p.wheels->shared_mesh;
  }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Steps until `done` holds; false when it does not within `max_frames`.
  bool FramesUntil(const std::function<bool()>& done, int max_frames = 50) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      engine.Step(kFrame);
    }
    return done();
  }
  void CameraAt(float z) { camera->transform().SetPosition({0, 0, z}); }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine::SceneObject* machine = nullptr;
  LevelParts parts[2];
};

}  // namespace game::test
