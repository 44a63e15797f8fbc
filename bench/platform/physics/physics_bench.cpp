// One fixed step of a busy farm: 40 machines on the terrain among static buildings, each a body
// of several colliders that casts four wheel rays into the shared five-hit buffer, springs
// itself up from the hits and turns an orientation object, so every machine's casts follow a
// transform change (the sync before each query does real work).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"

namespace engine {
namespace {

// Times fixed physics steps over a farm that keeps moving from one iteration to the next. Farm
// builds the terrain first, because buildings and machines are placed by its sampled height, then
// lets everything settle before the measurement. In each step a WheelRig turns its orientation
// object, casts its four rays and pushes its body up from what they hit. The hit buffer is shared
// by all the rigs.
constexpr int kWheelLayer = 9;
// Each cast overwrites the buffer, so its hits must be used before the next ray.
RaycastHit g_wheel_hits[5];  // the level's shared buffer

struct WheelRig final : Component {
  RigidBody* rb = nullptr;
  Transform* norm = nullptr;
  Vector3 wheels[4] = {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}};
  void FixedUpdate() override {
    Physics& physics = Physics::Of(engine());
    norm->SetPositionAndRotation(transform().position(), transform().rotation());
    const Vector3 down = transform().rotation() * Vector3::Down();
    for (const Vector3& w : wheels) {
      const Vector3 origin = transform().TransformPoint(w);
      // The mask leaves out the wheel layer, so the wheel spheres cannot stop the rays.
      const int n = physics.RaycastNonAlloc(origin, down, g_wheel_hits, 1.5f, ~LayerMask::Of(kWheelLayer));
      for (int i = 0; i < n; ++i) {
        if (g_wheel_hits[i].transform.get() == &transform()) continue;  // own colliders
        // The shorter the distance, the harder the push: a hit at 1.1 m gives 0.4 * 20 = 8 upwards
        // along the machine's own axis, and one at the full 1.5 m gives none. The break keeps it
        // to one push per wheel.
        const float compression = 1.5f - g_wheel_hits[i].distance;
        rb->AddForceAtPosition(-down * (compression * 20.0f), origin, ForceMode::Acceleration);
        break;
      }
    }
    rb->AddRelativeForce({0, 0, 1.5f}, ForceMode::Acceleration);
  }
};

struct Farm {
  Engine engine;
  Farm() {
    Scene& scene = engine.scene();
    auto field = std::make_shared<HeightFieldData>();
    field->columns = field->rows = 257;
    field->size_x = field->size_z = 1024;
    // x runs fastest, so the samples are stored row by row. Heights stay between 15 and 25.
    for (int z = 0; z < 257; ++z)
      for (int x = 0; x < 257; ++x) field->heights.push_back(20 + 3 * std::sin(x * 0.05f) + 2 * std::cos(z * 0.07f));
    SceneObject* ground = scene.CreateObject("Terrain");
    ground->SetLayer(kGroundLayer);
    ground->AddComponent<Terrain>()->SetData(field);
    ground->AddComponent<TerrainCollider>();
    Terrain* terrain = ground->GetComponent<Terrain>();
    for (int i = 0; i < 300; ++i) {  // buildings, fences, props
      SceneObject* o = scene.CreateObject("Building");
      const Vector3 at{float(50 + (i % 20) * 45), 0, float(600 + (i / 20) * 25)};
      // Half the box height of 4 is added, so the base rests at the sampled ground height.
      o->transform().SetPosition({at.x, terrain->SampleHeight(at) + 2, at.z});
      o->AddComponent<BoxCollider>()->SetSize({6, 4, 8});
    }
    for (int i = 0; i < 40; ++i) {
      SceneObject* v = scene.CreateObject("Tractor");
      const Vector3 at{float(100 + (i % 8) * 30), 0, float(100 + (i / 8) * 40)};
      // At 1.4 m above the ground the 1.5 m rays already reach it on level terrain, so the springs
      // act from the start.
      v->transform().SetPosition({at.x, terrain->SampleHeight(at) + 1.4f, at.z});
      v->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
      auto* cab = scene.CreateObject("Cab", &v->transform());
      cab->transform().SetLocalPosition({0, 1, -0.5f});
      cab->AddComponent<BoxCollider>()->SetSize({1.5f, 1.2f, 1.5f});
      for (int w = 0; w < 4; ++w) {
        auto* wheel = scene.CreateObject("Wheel", &v->transform());
        wheel->SetLayer(kWheelLayer);
        // Odd w is the right side and w below 2 the front, the same order as WheelRig::wheels.
        wheel->transform().SetLocalPosition({w % 2 ? 1.0f : -1.0f, -0.3f, w < 2 ? 1.5f : -1.5f});
        wheel->AddComponent<SphereCollider>()->SetRadius(0.45f);
      }
      auto* rb = v->AddComponent<RigidBody>();
      rb->SetMass(3);
      rb->SetDrag(0.3f);
      rb->SetAngularDrag(2);
      auto* rig = v->AddComponent<WheelRig>();
      rig->rb = rb;
      // The orientation object is not a child of the machine, so the rig must copy the pose to it
      // in each step.
      rig->norm = &scene.CreateObject("Tractor's Normal Orientation")->transform();
    }
    // 50 steps of 0.02 s are one second of simulated time.
    for (int i = 0; i < 50; ++i) engine.Step(0.02f);  // settle
  }
};

void BM_FixedStepFortyMachines(benchmark::State& state) {
  Farm farm;
  for (auto _ : state) farm.engine.Step(0.02f);
  state.SetLabel("40 bodies x 4 wheel rays, 300 static colliders, 257x257 terrain");
}
BENCHMARK(BM_FixedStepFortyMachines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
