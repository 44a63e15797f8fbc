/*
 * Gives the vehicles' hitches, implements, balers and load carriers their view of the level. Two
 * components on the level controller's object answer through the host interfaces; they keep no
 * game state of their own but read and change the level's lists, money and fields through
 * references. AddFarmEquipment creates the multiplayer controller with its network view first,
 * then the hosts, and fills in their references. Until a reference is set, the queries give
 * neutral answers such as an empty list, null or zero.
 */
#include "world/farm_equipment.h"

#include <algorithm>
#include <cmath>

#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "multiplayer/multiplayer_controller.h"
#include "platform/core/scene.h"
#include "platform/net/network_view.h"
#include "ui/interface_controller.h"
#include "vehicles/bale_host.h"
#include "vehicles/equipment_options.h"
#include "vehicles/implement_host.h"
#include "vehicles/load_host.h"
#include "vehicles/trailer_hauling.h"
#include "vehicles/vehicle_controller.h"

namespace game {

namespace {

// The list getters return references, so their empty fallback has to outlive the call; a local
// vector would dangle.
const std::vector<engine::Ref<engine::Transform>> kNoLoads;

// What the hitches and implements read of the level, on the level controller's object.
class LevelImplementHost final : public engine::Component, public ImplementHost {
 public:
  engine::Ref<LevelController> level;
  engine::Ref<InterfaceController> interface;
  engine::Ref<engine::NetworkView> multiplayer;
  engine::Ref<MultiplayerController> mc;

  // This is the level's own list, not a copy: adding or removing an implement while looping over
  // it can invalidate the loop's iterators.
  const std::vector<engine::Ref<engine::SceneObject>>& implements() const override {
    static const std::vector<engine::Ref<engine::SceneObject>> kNone;
    return level ? level->Implements : kNone;
  }
  void AddImplement(engine::SceneObject& implement) override {
    if (level) level->AddImplement(implement);
  }
  void RemoveImplement(const engine::SceneObject& implement) override {
    // Matches by object identity and drops every entry for the implement; one that isn't listed
    // changes nothing.
    if (level) std::erase_if(level->Implements, [&](const auto& ref) { return ref.get() == &implement; });
  }
  FieldController* FieldTileAt(const engine::Vector3& p) const override {
    // Written as a negated range test so that a NaN coordinate is turned away too, before the
    // casts below. The upper bounds are exclusive: 1024 would give row or column 4, outside the 4
    // by 4 grid.
    if (!level || !(p.x >= 0 && p.x < 1024 && p.z >= 0 && p.z < 1024)) return nullptr;
    // Tiles are 256 units square and numbered along z first, then x: x = 300, z = 520 gives 4 * 1
    // + 2 = 6.
    const int n = 4 * static_cast<int>(std::floor(p.x / 256)) + static_cast<int>(std::floor(p.z / 256));
    return level->FieldControllers[static_cast<std::size_t>(n)].get();
  }
  bool playing_multiplayer() const override { return level && level->playing_multiplayer; }
  bool is_driving() const override { return level && level->is_driving; }
  const engine::SceneObject* driven_vehicle() const override {
    const VehicleController* vc = level ? level->current_vehicle.get() : nullptr;
    return vc ? &vc->object() : nullptr;
  }
  // Falls back from the player to the camera, and from there to the origin, so a caller can't tell
  // a missing player from one standing at those places.
  engine::Vector3 player_position() const override {
    return level && level->Player ? level->Player->transform().position() : camera_position();
  }
  engine::Vector3 camera_position() const override {
    return level && level->PlayerCamera ? level->PlayerCamera->transform().position() : engine::Vector3{};
  }
  bool ResetEquipmentHome(engine::SceneObject& implement) override {
    InterfaceController* ic = interface.get();
    engine::Transform* space = ic ? ic->FindHomeLotSpace() : nullptr;
    // Checked before anything is changed, so with no space found the implement stays where it is,
    // still tied down.
    if (!space) return false;
    hauling::Untie(*this, implement);  // a tied-down implement leaves its trailer's load
    const auto* eo = implement.GetComponent<EquipmentOptions>();
    InterfaceController::PlaceAtHomeLotSpace(implement.transform(), *space, eo ? eo->vertical_offset : 0.0f);
    return true;
  }
  engine::NetworkView* multiplayer_view() const override { return multiplayer.get(); }
  float global_crop_moisture() const override { return level ? level->globalCropMoisture : 0.0f; }
  double player_money() const override { return level ? level->PlayerMoney : 0.0; }
  bool SubtractMoney(double amount) override { return level && level->SubtractMoney(amount); }
  // With no multiplayer controller the answer comes at once, as a refusal, before this call
  // returns; callers must be ready for the callback to run inside it.
  void BuyFromMaster(float cost, std::function<void(bool)> answer) override {
    if (MultiplayerController* m = mc.get())
      m->RequestPurchase(cost, std::move(answer));
    else
      answer(false);
  }
};

// The level's bale lists, where the balers enter the bales they make, and the lists of loose loads
// and machines the spears and hauling trailers look through.
class LevelBaleHost final : public engine::Component, public BaleHost, public LoadHost {
 public:
  engine::Ref<LevelController> level;

  const std::vector<engine::Ref<engine::Transform>>& bales(harvest::BaleKind kind) const override {
    const LevelController* l = level.get();
    if (!l) return kNoLoads;
    switch (kind) {
      case harvest::BaleKind::round_hay: return l->RoundBalesHay;
      case harvest::BaleKind::round_straw: return l->RoundBalesStraw;
      case harvest::BaleKind::square_hay: return l->SquareBalesHay;
      case harvest::BaleKind::square_straw: return l->SquareBalesStraw;
    }
    // Reached only by a value outside the four kinds.
    return kNoLoads;
  }
  const std::vector<engine::Ref<engine::Transform>>& logs(LogSize size) const override {
    const LevelController* l = level.get();
    if (!l) return kNoLoads;
    switch (size) {
      case LogSize::small: return l->SmallLogs;
      case LogSize::medium: return l->MediumLogs;
      case LogSize::large: return l->LargeLogs;
    }
    return kNoLoads;
  }
  const std::vector<engine::Ref<engine::SceneObject>>& vehicles() const override {
    static const std::vector<engine::Ref<engine::SceneObject>> kNone;
    return level ? level->Vehicles : kNone;
  }

  // Appends without looking for the bale first, so listing one twice enters it twice. The append
  // may reallocate the list that bales() hands out by reference.
  void ListBale(harvest::BaleKind kind, engine::Transform& bale) override {
    LevelController* l = level.get();
    if (!l) return;
    switch (kind) {
      case harvest::BaleKind::round_hay: l->RoundBalesHay.emplace_back(&bale); break;
      case harvest::BaleKind::round_straw: l->RoundBalesStraw.emplace_back(&bale); break;
      case harvest::BaleKind::square_hay: l->SquareBalesHay.emplace_back(&bale); break;
      case harvest::BaleKind::square_straw: l->SquareBalesStraw.emplace_back(&bale); break;
    }
  }
};

}  // namespace

void AddFarmEquipment(engine::Scene& scene, LevelController& level) {
  engine::SceneObject* mc_object = scene.CreateObject("MultiplayerController");
  auto* view = mc_object->AddComponent<engine::NetworkView>();
  view->scene_view_id = kMultiplayerViewId;
  auto* mc = mc_object->AddComponent<MultiplayerController>();
  mc->LC = level;
  mc->PV = view;

  auto* host = level.object().AddComponent<LevelImplementHost>();
  host->level = level;
  // Looked up once, here: the interface controller must already be in the scene, or
  // ResetEquipmentHome will keep returning false.
  host->interface = scene.FindObjectOfType<InterfaceController>();
  host->multiplayer = view;
  host->mc = mc;
  level.object().AddComponent<LevelBaleHost>()->level = level;
}

}  // namespace game
