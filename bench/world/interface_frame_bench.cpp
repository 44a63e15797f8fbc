// One interface frame of the driving screen with everything up: a tractor driven with a
// cultivator on its lift, every machine button, both refill buttons and the loader stick shown,
// the touch controls in touch mode with a finger on the look pad and one on the throttle, the
// sticks set up, and a message queued. Only the interface's frame is timed.
#include <benchmark/benchmark.h>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/ui_tree.h"
#include "ui/interface_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "world/templates.h"
#include "world/vehicle_spawn.h"

namespace game {
namespace {

void BM_InterfaceFrameDriving(benchmark::State& state) {
  engine::Engine engine;
  RegisterTemplates(engine);
  engine::UiTree& tree = engine::UiTree::Of(engine);
  LevelController* level = nullptr;
  InterfaceController* ic = nullptr;
  engine.scene().Build([&](engine::Scene& scene) {
    engine::SceneObject* ground = scene.CreateObject("Ground");
    ground->SetLayer(engine::kGroundLayer);
    ground->transform().SetPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({200, 2, 200});
    engine::SceneObject* lo = scene.CreateObject("LevelController");
    lo->SetTag(kLevelControllerTag);
    level = lo->AddComponent<LevelController>();
    ic = &AddInterfaceController(scene, *level);
  });
  tree.Bind();
  engine::SceneObject* tractor_object = engine.scene().Instantiate("Vehicles/Tractor_Mid_2WD", {0, 1.5f, 0}, {});
  engine::SceneObject* cultivator_object = engine.scene().Instantiate("Implements/Cultivator_3pt", {0, 1, -3}, {});
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 30);
  auto* tractor = tractor_object->GetComponent<VehicleController>();
  auto* cultivator = cultivator_object->GetComponent<ImplementController>();
  TakeSeat(*level, *tractor);
  tractor->hitching->ConnectImplement(*cultivator, false);
  tractor->hitching->loader_attached = true;
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 30);

  // Every flag the buttons follow, held for the timed frames (only the interface runs).
  tractor->show_fold = tractor->show_raise = tractor->show_activate = tractor->show_auger_fold = true;
  cultivator->show_activate = cultivator->show_planter_fill = cultivator->show_planter_marker = true;
  level->show_fuel = level->show_fill_fertilizer = true;
  ic->AddMessage("bench", "Hogs Hungry!", 1e9f);
  tree.Layout();
  const engine::Widget& pad = *tree.Find("vehicleTouchPad");
  tree.Pointer(1, pad.rect.x + pad.rect.width / 2, pad.rect.y + pad.rect.height / 2, engine::UiTree::Phase::down);
  const engine::Widget& throttle = *tree.Find("ThrottleSlider");
  tree.Pointer(2, throttle.rect.x + throttle.rect.width / 2, throttle.rect.y + 10, engine::UiTree::Phase::down);

  ic->InterfaceFrame(1.0f / 60);
  int shown = 0;
  for (const char* b : {"buttonFoldUnfold", "buttonRaiseLower", "buttonActivate", "buttonAuger", "buttonFillPlanter",
                        "buttonMarkers", "buttonRefillFuel", "buttonFillFertilizer", "buttonDisconnectImplement",
                        "joystickLoader", "vehicleTouchPad"})
    shown += tree.Shown(*tree.Find(b)) ? 1 : 0;
  if (shown != 11) {
    state.SkipWithError("the driving screen is not all up");
    return;
  }
  for (auto _ : state) {
    ic->InterfaceFrame(1.0f / 60);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_InterfaceFrameDriving)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
