#pragma once
// The menu's pages built as the game builds them, on a small scene: a level controller, the
// interface controller with a home lot of three spaces on flat ground, and helpers that put
// machines and implements on the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/ui_tree.h"
#include "support/temp_data_folder.h"
#include "ui/field_map_panel.h"
#include "ui/interface_controller.h"
#include "ui/market_panel.h"
#include "ui/menu_tabs.h"
#include "ui/map_seat.h"
#include "ui/weather_panel.h"
#include "vehicles/equipment_options.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"

namespace game::test {

// Records what the map asked of the player.
class RecordingSeat final : public engine::Component, public MapSeat {
 public:
  std::vector<int> driven;
  int exits = 0;
  bool MapDriveVehicle(int index) override {
    driven.push_back(index);
    return true;
  }
  void ExitVehicle() override { ++exits; }
};

struct MenuScene {
  test_support::TempDataFolder data;  // the level's start-up saves its preferences
  engine::Engine engine;
  LevelController* level = nullptr;
  InterfaceController* ui = nullptr;
  FieldMapPanel* map = nullptr;
  MarketPanel* market = nullptr;
  WeatherPanel* weather = nullptr;
  MenuTabs* menu = nullptr;
  RecordingSeat* seat = nullptr;
  std::vector<engine::Transform*> spaces;

  MenuScene() {
    engine.SetDataFolder(data.Path());
    engine::SceneObject* lo = engine.scene().CreateObject("LevelController");
    lo->SetTag(kLevelControllerTag);
    level = lo->AddComponent<LevelController>();
    seat = lo->AddComponent<RecordingSeat>();
    engine::SceneObject* uo = engine.scene().CreateObject("InterfaceController");
    ui = uo->AddComponent<InterfaceController>();
    ui->LC = level;
    engine::SceneObject* lot = engine.scene().CreateObject("HomeLotSpaces");
    level->homeLotSpaces = &lot->transform();
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject* s = engine.scene().CreateObject("Space" + std::to_string(i), &lot->transform());
      s->transform().SetPosition({100.0f + 12.0f * static_cast<float>(i), 20, 50});
      spaces.push_back(&s->transform());
    }
    engine::SceneObject* ground = engine.scene().CreateObject("Ground");
    ground->transform().SetPosition({112, 19.5f, 50});
    ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});

    map = uo->AddComponent<FieldMapPanel>();
    map->LC = level;
    map->IC = ui;
    map->seat = seat;
    market = uo->AddComponent<MarketPanel>();
    market->LC = level;
    weather = uo->AddComponent<WeatherPanel>();
    weather->LC = level;
    menu = uo->AddComponent<MenuTabs>();
    menu->map = map;
    menu->market = market;
    menu->weather = weather;
    menu->Build(tree());
    // The level starts (and lists the scene's machines, none) before a test adds its own.
    engine.Step(0.02f);
  }

  engine::UiTree& tree() { return engine::UiTree::Of(engine); }
  const engine::Widget& W(const char* name) {
    const engine::Widget* w = tree().Find(name);
    if (!w) throw std::runtime_error(std::string("no widget ") + name);
    return *w;
  }
  bool Shown(const char* name) { return tree().Shown(W(name)); }

  // Opens the menu on a tab, as the player's clicks do.
  void Open(const char* tab_button) {
    if (!menu->MenuPanel->active) {
      ASSERT_TRUE(tree().Click("MenuButton"));
    }
    ASSERT_TRUE(tree().Click(tab_button));
  }

  // A vehicle of the catalogue at world (x, z), in the level's list.
  VehicleController* Vehicle(float x, float z, int base_cost = 10000, std::string tag = "Vehicles/Test_Tractor") {
    engine::SceneObject* o = engine.scene().CreateObject("Vehicle" + std::to_string(level->Vehicles.size()));
    o->SetTag(kVehicleTag);
    o->transform().SetPosition({x, 0, z});
    auto* eo = o->AddComponent<EquipmentOptions>();
    eo->EquipmentTag = std::move(tag);
    eo->EquipmentName = "Test Tractor";
    eo->base_cost = base_cost;
    auto* vc = o->AddComponent<VehicleController>();
    vc->vertical_offset = 1;
    level->AddVehicle(*o);
    return vc;
  }
  ImplementController* Implement(float x, float z, int base_cost = 4000, std::string tag = "Implements/Test_Disc") {
    engine::SceneObject* o = engine.scene().CreateObject("Implement" + std::to_string(level->Implements.size()));
    o->SetTag(kImplementTag);
    o->transform().SetPosition({x, 0, z});
    auto* eo = o->AddComponent<EquipmentOptions>();
    eo->EquipmentTag = std::move(tag);
    eo->EquipmentName = "Test Disc";
    eo->base_cost = base_cost;
    auto* ic = o->AddComponent<ImplementController>();
    ic->EO = eo;
    level->AddImplement(*o);
    return ic;
  }
};

}  // namespace game::test
