#pragma once
// A flat test ground (or a slope) with the game's templates registered, stepped at the fixed
// step, one physics step per frame.
#include <functional>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/gas_motor.h"
#include "vehicles/vehicle_parent.h"
#include "world/field_tiles.h"
#include "world/templates.h"
#include "world/vehicle_templates.h"

namespace game::test {

class DriveWorld {
 public:
  static constexpr float kDt = 0.02f;

  // A terrain 3 km square centred on the origin: flat at height 0, or rising towards +z by
  // `slope_degrees`.
  explicit DriveWorld(float slope_degrees = 0) {
    RegisterTemplates(engine);
    auto field = std::make_shared<engine::HeightFieldData>();
    field->columns = field->rows = 97;
    field->size_x = field->size_z = 3000;
    const float rise = std::tan(slope_degrees * engine::math::Deg2Rad);
    for (int z = 0; z < 97; ++z)
      for (int x = 0; x < 97; ++x) field->heights.push_back(500 + (z * 3000.0f / 96 - 1500) * rise);
    engine::SceneObject* ground = engine.scene().CreateObject("Ground");
    ground->SetLayer(engine::kGroundLayer);
    ground->transform().SetPosition({-1500, -500, -1500});
    ground->AddComponent<engine::Terrain>()->SetData(field);
    ground->AddComponent<engine::TerrainCollider>();
    engine.Step(kDt);
  }



  VehicleParent* Spawn(std::string_view path, const engine::Vector3& at = {0, 1.5f, 0}, float heading = 0) {
    engine::SceneObject* o = engine.scene().Instantiate(path, at, engine::Quaternion::Euler(0, heading, 0));
    return o ? o->GetComponent<VehicleParent>() : nullptr;
  }

  // Steps `seconds` of frames; `inputs` runs before each frame.
  void Run(float seconds, const std::function<void(VehicleParent&)>& inputs, VehicleParent* vp) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (vp && inputs) inputs(*vp);
      engine.Step(kDt);
    }
  }

  static float SpeedKmh(const VehicleParent& vp) { return vp.rb->velocity().Magnitude() * 3.6f; }
  static float ForwardKmh(const VehicleParent& vp) {
    return engine::Vector3::Dot(vp.rb->velocity(), vp.transform().forward()) * 3.6f;
  }

  engine::Engine engine;
};

// The farm map's own terrain (its natural slopes) with the game's templates registered; any
// number of machines, each with its own inputs, stepped together.
class FarmWorld {
 public:
  static constexpr float kDt = DriveWorld::kDt;
  using Inputs = std::function<void(VehicleParent&)>;

  FarmWorld() {
    RegisterTemplates(engine);
    AddFarmTerrain(engine.scene());
    engine.Step(kDt);
  }

  // A machine dropped onto the ground at (x, z), as the console's vehicle-spawn does.
  VehicleParent* Spawn(std::string_view path, float x, float z, float heading = 0) {
    const engine::Terrain* terrain = engine::Terrain::Active(engine.scene());
    const float y = terrain->SampleHeight({x, 0, z}) + terrain->transform().position().y + 1;
    engine::SceneObject* o = engine.scene().Instantiate(path, {x, y, z}, engine::Quaternion::Euler(0, heading, 0));
    VehicleParent* vp = o ? o->GetComponent<VehicleParent>() : nullptr;
    if (vp) machines.push_back({vp, nullptr});
    return vp;
  }
  void Set(VehicleParent* vp, Inputs inputs) {
    for (auto& [m, in] : machines)
      if (m == vp) in = std::move(inputs);
  }
  void SetAll(const Inputs& inputs) {
    for (auto& machine : machines) machine.second = inputs;
  }
  // Steps `seconds` of frames, each machine's inputs before each frame; `each_frame` after it.
  void Run(float seconds, const std::function<void()>& each_frame = nullptr) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      for (auto& [vp, in] : machines)
        if (in) in(*vp);
      engine.Step(kDt);
      if (each_frame) each_frame();
    }
  }

  engine::Engine engine;
  std::vector<std::pair<VehicleParent*, Inputs>> machines;
};

// Full accelerator, no brake, steering as given.
inline std::function<void(VehicleParent&)> Drive(float accel, float steer = 0, float brake = 0) {
  return [=](VehicleParent& vp) {
    vp.SetAccel(accel);
    vp.SetBrake(brake);
    vp.SetSteer(steer);
    vp.SetEbrake(accel == 0 && brake == 0 ? 0.005f : 0.0f);
  };
}

}  // namespace game::test
