#pragma once
// Sprayers, fertiliser spreaders and the anhydrous toolbar: they spray the cells under their
// trigger volumes every 0.1 s from their own tank (`storage`) or, with `use_anhydrous_trailer`,
// from the anhydrous trailer hitched behind them. Booms fold on hinge springs (HJA to HJD) or on a
// hydraulic part set (HydraulicA); beaters spin while working and toolbar discs roll with the
// ground speed.
#include <vector>

#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"
#include "vehicles/implement_controller.h"

namespace engine {
class Collider;
class ConfigurableJoint;
class HingeJoint;
}  // namespace engine

namespace game {

class HydraulicController;

class SprayerController : public ImplementController {
 public:
  static constexpr float kWorkTick = 0.1f;  // s
  static constexpr float kDirtRate = 0.005f;  // per second of work step, implement and vehicle
  // Boom targets, degrees: folded, inner out, outer out. Work needs the inner target at
  // kBoomsOut or more and stops at kBoomsFolding or less.
  static constexpr float kBoomFolded = 0, kInnerOut = 90, kOuterOut = 179.8f;
  static constexpr float kBoomsOut = 80, kBoomsFolding = 40;
  static constexpr float kBeaterSpeed = 720;  // degrees per second
  static constexpr float kDiscRoll = 3;       // degrees per frame per m/s
  // The boom frame's connected anchor, booms out and folded, and how fast it goes there (m/s).
  static constexpr engine::Vector3 kFrameWorking{0, 1.4f, -1.5f}, kFrameTransport{0, 1.8f, -1.5f};
  static constexpr float kFrameDownSpeed = 0.5f, kFrameUpSpeed = 1;

  // --- Scene values.
  std::vector<engine::Ref<engine::Collider>> triggers;
  engine::Ref<HydraulicController> HydraulicA;  // in = folded; may be absent
  std::vector<engine::Ref<engine::Transform>> beaters;
  std::vector<engine::Ref<engine::Transform>> toolbar_discs;
  engine::Ref<engine::HingeJoint> HJA, HJB, HJC, HJD;
  engine::Ref<engine::ConfigurableJoint> sprayer_frame;
  bool use_anhydrous_trailer = false;

  // --- Runtime state.
  engine::JointSpring JS, JS2;
  // The spray particles as the interface would draw them.
  bool particles_playing = false;

  SprayerController() { equipment_type = EquipmentType::fert_spreader; work_tick = kWorkTick; }

  void Action1() override;  // fold or unfold
  void Action3() override;  // start or stop

  // Product is there to spray: the anhydrous trailer's or its own.
  bool HasProduct() const;
  // The tank the product comes out of: the anhydrous trailer with use_anhydrous_trailer (null
  // when none hangs behind), else this one.
  ImplementController* Tank();
  const ImplementController* Tank() const;
  // One work step: spray under every trigger; what was taken comes off the tank.
  void Spray();

  const engine::CallTableBase& Calls() const override;
  void Start() override;
  void Update() override;

 protected:
  bool OwnWorkTick() const override { return true; }
  engine::NetArgs SyncArgs() const override;

 private:
  void SyncSprayerData(const engine::CallInfo& info, bool active, int storage_value, float dirt, float age_value,
                       bool fold_value);
  void HitchedWork(float dt);
  void WorkTick(float dt);
  void Booms(float dt);
  float InnerTarget() const;
  bool TrailerFits() const;
};

}  // namespace game
