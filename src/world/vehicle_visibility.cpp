#include "world/vehicle_visibility.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/core/layer_mask.h"
#include "platform/core/scene.h"
#include "platform/math/color.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/resources.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "visibility/dynamic_oc.h"
#include "visibility/lod_object_skinned_mesh_custom.h"
#include "visibility/material_loader.h"

namespace game {
namespace {

using engine::Vector3;

// Detail of the generated meshes: face cuts of the body's box and sides of a wheel.
constexpr int kDetailedBodyCuts = 8;
constexpr int kDetailedWheelSides = 32;
constexpr int kPlainWheelSides = 8;
// A detailed mesh takes a few frames to come from storage; a plain one is quick.
constexpr int kDetailedLoadFrames = 3;
constexpr int kPlainLoadFrames = 1;
// Sample points stand this far above the body's top, clear of its collider.
constexpr float kSampleLift = 0.05f;

constexpr const char* kBodyDetailed = "Body_LOD0";
constexpr const char* kWheelsDetailed = "Wheels_LOD0";
constexpr const char* kBodyPlain = "Body_LOD1";
constexpr const char* kWheelsPlain = "Wheels_LOD1";
constexpr const char* kPaint = "Paint";
constexpr const char* kPaintPlain = "Paint_LOD";

std::string MachineName(const std::string& template_path) {
  const auto slash = template_path.find('/');
  return slash == std::string::npos ? template_path : template_path.substr(slash + 1);
}

// Every wheel of the machine as one mesh, at the spring's full travel below each axle's top.
engine::Mesh Wheels(std::string name, const std::vector<AxleDefinition>& axles, int sides) {
  engine::Mesh all{.name = std::move(name)};
  for (const AxleDefinition& a : axles) {
    for (const float side : {-1.0f, 1.0f}) {
      const Vector3 centre(side * a.half_track, a.height - a.suspension_distance, a.z);
      engine::Mesh wheel = engine::Mesh::Cylinder({}, centre, a.tire_radius, a.tire_width, sides);
      const auto first = static_cast<std::uint32_t>(all.vertices.size());
      all.vertices.insert(all.vertices.end(), wheel.vertices.begin(), wheel.vertices.end());
      for (const std::uint32_t index : wheel.triangles) all.triangles.push_back(first + index);
    }
  }
  return all;
}

engine::Material Paint(std::string name, bool full) {
  engine::Material m(std::move(name));
  m.SetColor("_Color", full ? engine::Color(0.75f, 0.1f, 0.08f, 1) : engine::Color(0.7f, 0.12f, 0.1f, 1));
  m.SetFloat("_Glossiness", full ? 0.6f : 0.2f);
  return m;
}

// A child of the root carrying a renderer of one level.
engine::SceneObject* Part(engine::SceneObject& root, const char* name) {
  return root.scene().CreateObject(name, &root.transform());
}

}  // namespace

std::string MachineMeshPath(const std::string& template_path, const std::string& part) {
  return "Meshes/" + MachineName(template_path) + "/" + part;
}
std::string MachineMaterialPath(const std::string& template_path, const std::string& part) {
  return "Materials/" + MachineName(template_path) + "/" + part;
}

void RegisterMachineVisuals(engine::Engine& engine, const MachineShape& shape) {
  engine::Resources& res = engine::Resources::Of(engine);
  const std::string& path = shape.template_path;
  if (res.HasMesh(MachineMeshPath(path, kBodyDetailed))) return;
  const auto body = [&shape](std::string name, int cuts) {
    return [=, center = shape.body_center, size = shape.body_size] { return engine::Mesh::Box(name, center, size, cuts); };
  };
  res.AddMesh(MachineMeshPath(path, kBodyDetailed), body(kBodyDetailed, kDetailedBodyCuts), kDetailedLoadFrames);
  res.AddMesh(MachineMeshPath(path, kBodyPlain), body(kBodyPlain, 1), kPlainLoadFrames);
  if (!shape.axles.empty()) {
    const auto wheels = [&shape](std::string name, int sides) {
      return [=, axles = shape.axles] { return Wheels(name, axles, sides); };
    };
    res.AddMesh(MachineMeshPath(path, kWheelsDetailed), wheels(kWheelsDetailed, kDetailedWheelSides), kDetailedLoadFrames);
    res.AddMesh(MachineMeshPath(path, kWheelsPlain), wheels(kWheelsPlain, kPlainWheelSides), kPlainLoadFrames);
  }
  res.AddMaterial(MachineMaterialPath(path, kPaint), [] { return Paint(kPaint, true); });
  res.AddMaterial(MachineMaterialPath(path, kPaintPlain), [] { return Paint(kPaintPlain, false); });
}

void AddMachineVisibility(engine::SceneObject& root, const MachineShape& shape) {
  const std::string& template_path = shape.template_path;
  RegisterMachineVisuals(root.engine(), shape);
  engine::Resources& res = engine::Resources::Of(root.engine());
  auto plain_paint = res.LoadMaterial(MachineMaterialPath(template_path, kPaintPlain));

  auto* lod = root.AddComponent<LodObjectSkinnedMeshCustom>();
  const std::array<const char*, 2> bodies{kBodyDetailed, kBodyPlain};
  const std::array<const char*, 2> wheel_sets{kWheelsDetailed, kWheelsPlain};
  const std::array<float, 2> distances{kDetailDistance, kPlainDistance};
  for (std::size_t level = 0; level < 2; ++level) {
    LodStructureMeshString& l = lod->lods[level];
    l.distance = distances[level];
    // Slot 0: the body, a plain renderer; slot 1: the wheels, a skinned one. Both start off and
    // empty: the level's load switches them on.
    engine::SceneObject* body = Part(root, bodies[level]);
    auto* mr = body->AddComponent<engine::MeshRenderer>();
    mr->materials.push_back(plain_paint);
    mr->SetEnabled(false);
    l.lod.mrs[0] = mr;
    l.lod.mfs[0] = body->AddComponent<engine::MeshFilter>();
    l.lod.resource_strings[0] = MachineMeshPath(template_path, bodies[level]);
    if (level == 0) {
      auto* swap = body->AddComponent<MaterialLoader>();
      swap->mr = mr;
      swap->full_material_path = MachineMaterialPath(template_path, kPaint);
      swap->lod_material_path = MachineMaterialPath(template_path, kPaintPlain);
    }
    if (shape.axles.empty()) continue;  // a carried implement: no wheels
    auto* smr = Part(root, wheel_sets[level])->AddComponent<engine::SkinnedMeshRenderer>();
    smr->materials.push_back(plain_paint);
    smr->SetEnabled(false);
    l.lod.smrs[1] = smr;
    l.lod.resource_strings[1] = MachineMeshPath(template_path, wheel_sets[level]);
  }

  // Sample points: the four corners and the middle of the body's top.
  auto* occlusion = root.AddComponent<DynamicOC>();
  const Vector3 top = shape.body_center + Vector3(0, shape.body_size.y * 0.5f + kSampleLift, 0);
  const float hx = shape.body_size.x * 0.5f, hz = shape.body_size.z * 0.5f;
  const std::array<Vector3, 5> points{top, top + Vector3(-hx, 0, hz), top + Vector3(hx, 0, hz),
                                      top + Vector3(-hx, 0, -hz), top + Vector3(hx, 0, -hz)};
  for (std::size_t i = 0; i < points.size(); ++i) {
    engine::SceneObject* p = root.scene().CreateObject("OcclusionPoint_" + std::to_string(i), &root.transform());
    p->transform().SetLocalPosition(points[i]);
    occlusion->occ_pts.emplace_back(&p->transform());
  }
  // Only the ground hides a machine: the farm's buildings have no colliders, and machines would
  // hide each other behind their own bodies.
  occlusion->lmask = engine::LayerMask::Of(engine::kGroundLayer);
}

}  // namespace game
