#pragma once
// A small four-wheeled machine built from a definition, and a flat terrain to stand it on.
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "vehicles/vehicle_definition.h"

namespace game::test {

// Tyres of radius 0.5 (rims 0.3), 0.2 m of travel, every axle driven, the front one steered.
inline VehicleDefinition SmallMachine(int axles = 2) {
  VehicleDefinition d;
  d.name = "Vehicles/Test_Machine";
  d.mass = 1000;
  d.body_size = {1.5f, 1, 3};
  d.body_center = {0, 0.6f, 0};
  for (int i = 0; i < axles; ++i) {
    AxleDefinition a;
    a.z = 0.6f * (axles - 1) - 1.2f * i;  // centred on the origin
    a.tire_radius = 0.5f;
    a.rim_radius = 0.3f;
    a.suspension_distance = 0.2f;
    a.driven = true;
    a.steering = i == 0 ? AxleSteering::steered : AxleSteering::none;
    a.steer_degrees = 30;
    d.axles.push_back(a);
  }
  d.engine.torque_curve = engine::AnimationCurve::Linear(0, 1, 2, 1);
  ContinuousDefinition c;
  c.min_ratio = 0.5f;
  c.max_ratio = 4;
  d.transmission = c;
  return d;
}

// Flat ground at height 0 over 200 m square around the origin, of the given friction.
inline engine::SceneObject* AddFlatGround(engine::Scene& scene, float friction = 0.6f) {
  auto field = std::make_shared<engine::HeightFieldData>();
  field->columns = field->rows = 9;
  field->size_x = field->size_z = 200;
  field->heights.assign(81, 10.0f);
  engine::SceneObject* ground = scene.CreateObject("Ground");
  ground->SetLayer(engine::kGroundLayer);
  ground->transform().SetPosition({-100, -10, -100});
  ground->AddComponent<engine::Terrain>()->SetData(field);
  auto* collider = ground->AddComponent<engine::TerrainCollider>();
  engine::PhysicsMaterial m;
  m.dynamic_friction = friction;
  collider->SetMaterial(m);
  return ground;
}

}  // namespace game::test
