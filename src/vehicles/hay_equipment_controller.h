#pragma once
// The hay tools: mowers (rigid, or the cutting bar a swather carries on its header hitch),
// tedders, rakes and the round and square balers. One component for all of them, its kind a
// template value. Unlike the other implements a hay tool works on every device where it is
// hitched and started, each against its own copy of the field.
//
// A baler counts what it picks up in `storage`; at `max_storage` a round baler forms a bale,
// opens its tailgate and rolls the bale out, a square baler pushes its growing bale along the
// chute; the finished bale is created through the network layer by the master (offline, single
// player is the master) and listed by the level.
#include <vector>

#include "fields/crop_type.h"
#include "platform/math/vector3.h"
#include "vehicles/harvest_rules.h"
#include "vehicles/implement_controller.h"

namespace engine {
class Collider;
}

namespace game {

class HydraulicController;

class HayEquipmentController : public ImplementController {
 public:
  enum class HayEquipmentType {
    mower = 0,
    tedder = 1,
    rake = 2,
    baler = 3,  // round
    spear = 4,
    loader_grapple = 5,
    pull_forage_harvester = 6,
    square_baler = 7,
    wheel_loader_grapple = 8,
    forage_harvester_header = 9,
  };
  static constexpr float kWorkTick = 0.05f;
  static constexpr float kDirtRate = 0.0033f;  // per second of work
  // A round bale is let go this far (m) from the baler's origin; the push fades to nothing there.
  static constexpr float kRoundBaleRelease = 3;
  // Degrees a second of the pick-up and rollers, and of the tedder rotors.
  static constexpr float kBalerSpin = 600;
  static constexpr float kTedderSpin = 720;

  // --- Scene values.
  HayEquipmentType hay_equipment_type = HayEquipmentType::mower;
  std::vector<engine::Ref<engine::Collider>> triggers;
  std::vector<engine::Ref<engine::Transform>> rake_output_locations;  // one per trigger
  std::vector<engine::Ref<engine::Transform>> hay_wheels;
  engine::Ref<HydraulicController> hcWings;
  engine::Ref<HydraulicController> baler_hatch;
  engine::Ref<engine::SceneObject> round_bale_ref_hay, round_bale_ref_straw;
  engine::Vector3 sq_bale_exit_pos{0, 1.546f, -3.2f};

  // --- Runtime state.
  bool folded = false, unfolded = true;
  engine::Ref<engine::SceneObject> round_bale_created;  // the bale leaving the machine (local)
  bool waitforbale = false;
  int bales_made = 0;  // networked bales this baler created

  bool is_baler() const {
    return hay_equipment_type == HayEquipmentType::baler || hay_equipment_type == HayEquipmentType::square_baler;
  }

  void Action1() override;  // fold, with wings
  void Action2() override;  // raise, while unfolded
  void Action3() override;  // start or stop, unfolded
  // The work steps of each kind.
  void Mow();
  void Ted();
  void Rake();
  void Bale();

  void Awake() override;
  void Update() override;

 protected:
  void WorkStep() override;
  // Every device where it is hitched and started.
  bool WorksHere() const override { return true; }

 private:
  bool BalerMayPickUp() const;
  float VehicleFeederTarget(bool* has_feeder, bool* is_swather) const;
  void AddDirt();
  void Wings();
  void Animate(float dt);
  void RoundBaler(float dt);
  void SquareBaler();
  void CreateBale(const engine::Vector3& position, const engine::Quaternion& rotation);
  engine::SceneObject* CopyModel(engine::SceneObject& model);
  engine::SceneObject* BaleModel() const;
};

}  // namespace game
