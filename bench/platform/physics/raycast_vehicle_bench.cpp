// The yardstick for the machines' step: Bullet's own raycast vehicle, built with Bullet directly,
// doing the work of bench_world's BM_StepTwentyDrivingMachines (20 four-wheeled 6 t cars driving
// and steering on the same 257 x 257 height field, every wheel grounded, one fixed step a frame).
// Only this bench sees Bullet; the game reaches physics through the facade.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "measured_loop.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kSamples = 257;
constexpr float kSize = 1024;

struct RaycastVehicleScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<float> heights;
  std::unique_ptr<btHeightfieldTerrainShape> ground_shape;
  std::unique_ptr<btRigidBody> ground;  // the vehicle raycaster stands only on rigid bodies
  btBoxShape chassis_box{btVector3(1.0f, 0.5f, 2.2f)};
  btCompoundShape chassis_shape;
  btDefaultVehicleRaycaster raycaster{&world};
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<std::unique_ptr<btDefaultMotionState>> states;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> cars;

  RaycastVehicleScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // The height field of bench_world, its (0, 0) sample at the world origin.
    for (int z = 0; z < kSamples; ++z)
      for (int x = 0; x < kSamples; ++x) heights.push_back(20 + 1.5f * std::sin(x * 0.05f) + std::cos(z * 0.07f));
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    ground_shape = std::make_unique<btHeightfieldTerrainShape>(kSamples, kSamples, heights.data(), *lo, *hi, 1, false);
    ground_shape->setLocalScaling(btVector3(kSize / (kSamples - 1), 1, kSize / (kSamples - 1)));
    ground_shape->buildAccelerator();
    ground = std::make_unique<btRigidBody>(0, nullptr, ground_shape.get());
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(kSize / 2, (*lo + *hi) / 2, kSize / 2)));
    world.addRigidBody(ground.get());

    btTransform raised = btTransform::getIdentity();
    raised.setOrigin(btVector3(0, 0.6f, 0));
    chassis_shape.addChildShape(raised, &chassis_box);
    tuning.m_maxSuspensionForce = 1e5f;  // 6 t on four springs
    for (int i = 0; i < 20; ++i) {
      const float x = float(100 + (i % 5) * 40), z = float(100 + (i / 5) * 40);
      const float y = 20 + 1.5f * std::sin(x * (kSamples - 1) / kSize * 0.05f) + std::cos(z * (kSamples - 1) / kSize * 0.07f) + 1.2f;
      const btTransform start(btQuaternion(btVector3(0, 1, 0), btScalar(0.1745f * i)), btVector3(x, y, z));
      const btScalar mass = 6000;
      btVector3 inertia;
      chassis_shape.calculateLocalInertia(mass, inertia);
      states.push_back(std::make_unique<btDefaultMotionState>(start));
      bodies.push_back(std::make_unique<btRigidBody>(mass, states.back().get(), &chassis_shape, inertia));
      btRigidBody* body = bodies.back().get();
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body);
      cars.push_back(std::make_unique<btRaycastVehicle>(tuning, body, &raycaster));
      btRaycastVehicle* car = cars.back().get();
      car->setCoordinateSystem(0, 1, 2);
      world.addVehicle(car);
      for (int w = 0; w < 4; ++w) {
        const btVector3 at(w % 2 ? 0.9f : -0.9f, 0.3f, w < 2 ? 1.5f : -1.5f);
        btWheelInfo& info = car->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.6f, 0.5f, tuning, w < 2);
        info.m_suspensionStiffness = 20;
        info.m_wheelsDampingRelaxation = 2.3f;
        info.m_wheelsDampingCompression = 4.4f;
        info.m_frictionSlip = 1.5f;
        info.m_rollInfluence = 0.1f;
      }
    }
  }

  ~RaycastVehicleScene() {
    for (auto& car : cars) world.removeVehicle(car.get());
    for (auto& body : bodies) world.removeRigidBody(body.get());
    world.removeRigidBody(ground.get());
  }

  void Drive() {
    // Circles of about 15 m at up to 20 km/h, so that every car stays on its own patch of ground.
    for (auto& car : cars) {
      const float force = car->getCurrentSpeedKmHour() < 20 ? 8000.0f : 0.0f;
      for (int w = 2; w < 4; ++w) car->applyEngineForce(force, w);
      for (int w = 0; w < 2; ++w) car->setSteeringValue(0.2f, w);
    }
  }

  void Step() {
    Drive();
    world.stepSimulation(kDt, 0, kDt);
  }

  int GroundedWheels() const {
    int n = 0;
    for (const auto& car : cars)
      for (int w = 0; w < car->getNumWheels(); ++w) n += car->getWheelInfo(w).m_raycastInfo.m_isInContact;
    return n;
  }
};

void BM_StepTwentyRaycastVehicles(benchmark::State& state) {
  RaycastVehicleScene scene;
  for (int i = 0; i < 100; ++i) scene.Step();  // settle and get rolling
  bench::BeginMeasuredLoop();
  for (auto _ : state) scene.Step();
  bench::EndMeasuredLoop();
  const int grounded = scene.GroundedWheels();
  if (grounded != 80) state.SkipWithError("not every wheel is on the ground");
  state.counters["grounded_wheels"] = grounded;
}
BENCHMARK(BM_StepTwentyRaycastVehicles)->Unit(benchmark::kMicrosecond);

}  // namespace
