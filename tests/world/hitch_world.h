#pragma once
// The drive world with what the implements and hitches read of a level: a list of implements
// and the driving state, on an object tagged as the level controller.
#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/implement_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/vehicle_hitches.h"
#include "world/vehicle_scenario.h"

namespace game::test {

class TestImplementHost final : public engine::Component, public ImplementHost {
 public:
  std::vector<engine::Ref<engine::SceneObject>> list;
  bool multiplayer = false;
  engine::Ref<engine::NetworkView> mc_view;
  engine::Vector3 player;

  const std::vector<engine::Ref<engine::SceneObject>>& implements() const override { return list; }
  void AddImplement(engine::SceneObject& o) override { list.emplace_back(o); }
  void RemoveImplement(const engine::SceneObject& o) override {
    std::erase_if(list, [&](const auto& r) { return r.get() == &o; });
  }
  FieldController* FieldTileAt(const engine::Vector3&) const override { return nullptr; }
  bool playing_multiplayer() const override { return multiplayer; }
  bool is_driving() const override { return false; }
  const engine::SceneObject* driven_vehicle() const override { return nullptr; }
  engine::Vector3 player_position() const override { return player; }
  engine::Vector3 camera_position() const override { return player; }
  bool ResetEquipmentHome(engine::SceneObject&) override { return false; }
  engine::NetworkView* multiplayer_view() const override { return mc_view.get(); }
};

class HitchWorld : public DriveWorld {
 public:
  explicit HitchWorld(float slope_degrees = 0) : DriveWorld(slope_degrees) {
    engine::SceneObject* level = engine.scene().CreateObject("LevelController");
    level->SetTag("LevelController");
    host = level->AddComponent<TestImplementHost>();
    engine.Step(kDt);
  }

  // A machine, let settle on its wheels.
  VehicleParent* Machine(std::string_view path, const engine::Vector3& at = {0, 1.5f, 0}, float heading = 0) {
    VehicleParent* vp = Spawn(path, at, heading);
    Run(2, Drive(0), vp);
    return vp;
  }
  static VehicleHitches& HitchesOf(VehicleParent& vp) { return *vp.GetComponent<VehicleHitches>(); }

  // An implement placed with its hitch point `gap` behind (-) or beside the machine's hitch
  // `hitch`, facing the machine's way, let settle.
  ImplementController* ImplementAt(std::string_view path, VehicleParent& vp, int hitch, engine::Vector3 gap = {},
                                   float settle = 2) {
    const engine::Transform& h = *HitchesOf(vp).hitches[static_cast<std::size_t>(hitch)];
    const engine::Quaternion rotation = engine::Quaternion::Euler(0, vp.transform().euler_angles().y, 0);
    engine::SceneObject* o = engine.scene().Instantiate(path, h.position() + engine::Vector3(0, 0.3f, 0), rotation);
    auto* ic = o->GetComponent<ImplementController>();
    engine.Step(kDt);
    // Move it so its hitch point is where asked, at the same height it stands.
    const engine::Vector3 offset = h.position() + rotation * gap - ic->hitch->position();
    o->transform().SetPosition(o->transform().position() + engine::Vector3(offset.x, 0, offset.z));
    host->AddImplement(*o);
    Run(settle, nullptr, nullptr);
    return ic;
  }

  TestImplementHost* host = nullptr;
};

}  // namespace game::test
