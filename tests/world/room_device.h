#pragma once
// One device of an in-process room: the level controller, the multiplayer controller with its scene
// view, the game's templates and a ground box; and a pair of them joined in one room.
#include <gtest/gtest.h>

#include <memory>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/local_hub.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "world/farm_equipment.h"
#include "world/templates.h"

namespace game::test {

struct Device {
  engine::Engine engine;
  engine::NetworkScene* net = nullptr;
  LevelController* level = nullptr;

  explicit Device(engine::LocalHub& hub) {
    net = engine.AddSubsystem(
        std::make_unique<engine::NetworkScene>(engine, std::make_unique<engine::NetworkClient>(hub.NewClient())));
    RegisterTemplates(engine);
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* lo = scene.CreateObject("LevelController");
      lo->SetTag(kLevelControllerTag);
      level = lo->AddComponent<LevelController>();
      AddFarmEquipment(scene, *level);
      engine::SceneObject* ground = scene.CreateObject("Ground");
      ground->SetLayer(engine::kGroundLayer);
      ground->transform().SetPosition({0, -1, 0});
      ground->AddComponent<engine::BoxCollider>()->SetSize({200, 2, 200});
    });
    level->playing_multiplayer = true;
  }

  // The scene's machines and implements in the level's lists (each device lists what it sees).
  void ListAll() {
    for (engine::SceneObject* o : engine.scene().FindAllWithTag(kVehicleTag)) level->AddVehicle(*o);
    for (engine::SceneObject* o : engine.scene().FindAllWithTag(kImplementTag)) level->AddImplement(*o);
  }
  template <class T>
  T* ByView(int view) const {
    engine::NetworkView* v = net->FindView(view);
    return v ? v->GetComponent<T>() : nullptr;
  }
  engine::NetworkView& McView() const { return *net->FindView(kMultiplayerViewId); }
};

// Two devices in room "ROOM", a the master; stepped together at 0.02 s.
class RoomPair : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Device* d : {&a, &b}) {
      d->net->client().ConnectUsingSettings("test");
      for (int k = 0; k < 20 && !d->net->client().IsConnected(); ++k) Step();
      d->net->client().JoinOrCreateRoom("ROOM");
      for (int k = 0; k < 20 && !d->net->client().InRoom(); ++k) Step();
    }
    ASSERT_TRUE(a.net->client().IsMasterClient());
    ASSERT_TRUE(b.net->client().InRoom());
  }
  static int ViewOf(engine::SceneObject* o) {
    return o ? o->GetComponent<engine::NetworkView>()->view_id() : engine::kNoView;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      hub.Advance(0.02);
      a.engine.Step(0.02f);
      b.engine.Step(0.02f);
    }
  }

  engine::LocalHub hub;
  Device a{hub}, b{hub};
};

}  // namespace game::test
