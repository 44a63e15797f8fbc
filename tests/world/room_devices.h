#pragma once
// Two devices of the game in one in-process room: each an engine with the level controller, the
// multiplayer controller's scene view, the game's templates and, unless a test asks otherwise, a
// ground box. Device a creates the room and is its master; b joins it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/local_hub.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/ui_tree.h"
#include "support/temp_data_folder.h"
#include "ui/interface_controller.h"
#include "vehicles/implement_controller.h"
#include "world/farm_equipment.h"
#include "world/interface_panels.h"
#include "world/templates.h"

namespace game::test {

// What each device of a room carries besides the level and its equipment.
struct RoomOptions {
  bool interface = false;  // an interface controller linked with the level
  bool panels = false;     // the interface's panels too (implies the interface)
  bool ground = true;      // a 200 m ground box under the origin
};

// Connects every client and puts them in one room, the first as its master; `step` advances the
// hub and the devices by one frame.
template <class StepFn>
void JoinOneRoom(std::initializer_list<engine::NetworkScene*> nets, StepFn step) {
  for (engine::NetworkScene* n : nets) {
    n->client().ConnectUsingSettings("test");
    for (int k = 0; k < 20 && !n->client().IsConnected(); ++k) step();
    n->client().JoinOrCreateRoom("ROOM");
    for (int k = 0; k < 20 && !n->client().InRoom(); ++k) step();
  }
}

struct RoomDevice {
  engine::Engine engine;
  engine::NetworkScene* net = nullptr;
  LevelController* level = nullptr;
  InterfaceController* ic = nullptr;

  RoomDevice(engine::LocalHub& hub, const test_support::TempDataFolder& data, RoomOptions options = {}) {
    engine.SetDataFolder(data.Path());
    net = engine.AddSubsystem(
        std::make_unique<engine::NetworkScene>(engine, std::make_unique<engine::NetworkClient>(hub.NewClient())));
    RegisterTemplates(engine);
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* lo = scene.CreateObject("LevelController");
      lo->SetTag(kLevelControllerTag);
      level = lo->AddComponent<LevelController>();
      if (options.interface || options.panels) {
        ic = scene.CreateObject("InterfaceController")->AddComponent<InterfaceController>();
        ic->LC = level;
        level->IC = ic;
      }
      AddFarmEquipment(scene, *level);
      if (options.panels) AddInterfacePanels(scene, *level, *ic);
      if (options.ground) {
        engine::SceneObject* ground = scene.CreateObject("Ground");
        ground->SetLayer(engine::kGroundLayer);
        ground->transform().SetPosition({0, -1, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({200, 2, 200});
      }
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
  bool Has(int view) const { return net->FindView(view) != nullptr; }
  engine::NetworkView& McView() const { return *net->FindView(kMultiplayerViewId); }
  engine::UiTree& tree() { return engine::UiTree::Of(engine); }
};

class RoomTest : public ::testing::Test {
 protected:
  explicit RoomTest(RoomOptions options = {}) : a{hub, data, options}, b{hub, data, options} {}

  void SetUp() override {
    JoinOneRoom({a.net, b.net}, [this] { Step(); });
    ASSERT_TRUE(a.net->client().IsMasterClient());
    ASSERT_TRUE(b.net->client().InRoom());
  }
  // Spawns `path` through the network layer of `d`; its view id (kNoView when it failed).
  static int SpawnOn(RoomDevice& d, const char* path, const engine::Vector3& at) {
    return ViewOf(d.net->Instantiate(path, at, {}));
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

  test_support::TempDataFolder data;
  engine::LocalHub hub;
  RoomDevice a, b;
};

}  // namespace game::test
