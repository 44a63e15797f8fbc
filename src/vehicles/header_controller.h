#pragma once
// A combine header, hitched to a combine's header hitch: while started and lowered it cuts the
// crop under its trigger volumes into the combine's tank every 0.05 s, keeps itself a few
// centimetres over the ground through the combine's feeder hinge, folds its wings and spins its
// augers and reel. A corn head takes corn only; a grain platform wheat, soybeans or barley, and
// once its tank holds one of them only that one.
#include <array>
#include <vector>

#include "platform/math/vector2.h"
#include "vehicles/implement_controller.h"

namespace engine {
class Collider;
}

namespace game {

class FeederHinge;
class HeaderCarrier;
class HydraulicController;

class HeaderController : public ImplementController {
 public:
  // Seconds between harvesting ticks.
  static constexpr float kHarvestTick = 0.05f;
  // Dirt the header and the combine gather per second of cutting.
  static constexpr float kDirtRate = 0.0033f;
  // Ground probes: cast from this high above each probe, this far down, against the ground's layer.
  static constexpr float kProbeLift = 1;
  static constexpr float kProbeReach = 4;
  static constexpr int kGroundLayer = 8;
  static constexpr float kTooLow = 0.05f, kTooHigh = 0.1f;

  // --- Scene values.
  bool is_corn_header = false;
  std::vector<engine::Ref<engine::Collider>> triggers;
  engine::Ref<engine::Transform> auger, auger2, auger3, tine_wheel;
  std::vector<engine::Ref<engine::Transform>> tines;
  std::array<engine::Ref<engine::Transform>, 3> base_position;
  engine::Ref<HydraulicController> HC;  // folding wings, when it folds

  // --- Runtime state.
  engine::Vector2 harvest_debug;  // the last wheat result (amount, code), for inspection
  int last_harvest = 0;           // what the last tick put in the tank

  void Action1() override;  // fold, with wings
  void Action3() override;  // start or stop, while hitched
  // One tick: each trigger's field action into the carrier's tank.
  void Harvest();

  // The carrier and its feeder hinge while hitched; null otherwise.
  HeaderCarrier* carrier() const;
  FeederHinge* feeder() const;

  // CallReceiver: its own "SyncImplementData" (active, dirt, age, fold).
  const engine::CallTableBase& Calls() const override;

  void Awake() override;
  void Update() override;

 protected:
  // A tick when the combine is not reversing, not in road range, has room in its tank and holds
  // the header below kHarvestBelow.
  void WorkStep() override;
  engine::NetArgs SyncArgs() const override;

 private:
  void SyncHeaderData(const engine::CallInfo& info, bool active, float dirt, float age_value, bool fold_value);
  void Spin(float dt);
  void KeepHeight();
  bool CanHarvest() const;
};

}  // namespace game
