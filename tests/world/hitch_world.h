#pragma once
// The drive world with what the implements and hitches read of a level: a list of implements
// and the driving state, on an object tagged as the level controller.
#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/implement_controller.h"
#include "support/test_implement_host.h"
#include "vehicles/vehicle_hitches.h"
#include "world/vehicle_scenario.h"

namespace game::test {

class HitchWorld : public DriveWorld {
 public:
  explicit HitchWorld(float slope_degrees = 0) : DriveWorld(slope_degrees) {
    host = AddTestImplementHost(engine.scene());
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
