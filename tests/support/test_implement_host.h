#pragma once
// What implements and hitches read of a level, for tests without the game scene: a list of
// implements, the mode, the player's place, and a count of the returns home asked for (none is
// ever free). Put on an object tagged "LevelController" (AddTestImplementHost).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "vehicles/implement_host.h"

namespace game::test {

class TestImplementHost final : public engine::Component, public ImplementHost {
 public:
  std::vector<engine::Ref<engine::SceneObject>> list;
  bool multiplayer = false;
  engine::Ref<engine::NetworkView> mc_view;
  engine::Vector3 player;
  int sent_home = 0;
  FieldController* tile = nullptr;  // the tile under every point
  float crop_moisture = 0;
  // The player's seat (none: on foot) and the farm's money, which pays as the level's does.
  engine::Ref<engine::SceneObject> driven;
  double money = 0;
  int purchases_asked = 0;  // BuyFromMaster calls, each answered with `master_takes`
  bool master_takes = false;

  const std::vector<engine::Ref<engine::SceneObject>>& implements() const override { return list; }
  void AddImplement(engine::SceneObject& o) override { list.emplace_back(o); }
  void RemoveImplement(const engine::SceneObject& o) override {
    std::erase_if(list, [&](const auto& r) { return r.get() == &o; });
  }
  FieldController* FieldTileAt(const engine::Vector3&) const override { return tile; }
  bool playing_multiplayer() const override { return multiplayer; }
  bool is_driving() const override { return static_cast<bool>(driven); }
  const engine::SceneObject* driven_vehicle() const override { return driven.get(); }
  engine::Vector3 player_position() const override { return player; }
  engine::Vector3 camera_position() const override { return player; }
  bool ResetEquipmentHome(engine::SceneObject&) override {
    ++sent_home;
    return false;
  }
  engine::NetworkView* multiplayer_view() const override { return mc_view.get(); }
  float global_crop_moisture() const override { return crop_moisture; }
  double player_money() const override { return money; }
  bool SubtractMoney(double amount) override {
    if (!(amount < money)) return false;
    money -= amount;
    return true;
  }
  void BuyFromMaster(float, std::function<void(bool)> answer) override {
    ++purchases_asked;
    answer(master_takes);
  }
};

inline TestImplementHost* AddTestImplementHost(engine::Scene& scene) {
  engine::SceneObject* level = scene.CreateObject("LevelController");
  level->SetTag("LevelController");
  return level->AddComponent<TestImplementHost>();
}

}  // namespace game::test
