/*
 * Each frame Update passes the level's listed equipment to ReturnIfFallen, which moves a fallen
 * piece to a home lot space and then settles its wheels. AddFallenEquipment supplies both
 * references: without a level nothing is checked, and without an interface nothing is moved.
 */
#include "world/fallen_equipment.h"

#include "level/level_controller.h"
#include "platform/core/scene_object.h"
#include "ui/interface_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"

namespace game {
namespace {

// The wheels of a machine or implement moved by hand: on, their ground reference at the body,
// their contacts forgotten.
void SettleWheels(engine::SceneObject& equipment) {
  VehicleParent* vp = nullptr;
  if (auto* vc = equipment.GetComponent<VehicleController>()) vp = vc->VP.get();
  else if (auto* ic = equipment.GetComponent<ImplementController>()) vp = ic->VP.get();
  if (!vp) return;
  vp->EnableWheels();
  if (vp->norm) vp->norm->SetPosition(equipment.transform().position());
  vp->WheelsTeleport();
}

}  // namespace

bool FallenEquipment::ReturnIfFallen(engine::SceneObject& equipment) {
  const engine::Vector3 at = equipment.transform().position();
  // Strictly below zero on one axis is enough: (5, -0.1, 5) has fallen, (0, 0, 0) has not.
  if (!(at.x < 0 || at.y < 0 || at.z < 0)) return false;
  engine::Transform* space = interface ? interface->FindHomeLotSpace() : nullptr;
  if (!space) return false;
  InterfaceController::PlaceAtHomeLotSpace(equipment.transform(), *space, kLift);
  // This follows the move because the wheels' ground reference is taken from the new position.
  SettleWheels(equipment);
  return true;
}

void FallenEquipment::Update() {
  LevelController* l = level.get();
  if (!l) return;
  for (const auto& list : {&l->Vehicles, &l->Implements})
    for (const auto& ref : *list)
      if (engine::SceneObject* o = ref.get()) ReturnIfFallen(*o);
}

void AddFallenEquipment(LevelController& level, InterfaceController& interface) {
  auto* rule = level.object().AddComponent<FallenEquipment>();
  rule->level = level;
  rule->interface = interface;
}

}  // namespace game
