#include "world/level_prompts.h"

#include "level/level_controller.h"
#include "platform/core/scene_object.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_look.h"

namespace game {
namespace {

float Distance(const engine::Transform& a, const engine::Transform& b) {
  return engine::Vector3::Distance(a.position(), b.position());
}

bool IsFuelTruck(const VehicleController& v) {
  const auto* look = v.GetComponent<VehicleLook>();
  return v.VT == VehicleController::VehicleType::truck && look && look->is_repair_fuel_truck;
}

}  // namespace

void AddLevelPrompts(LevelController& level) { level.object().AddComponent<LevelPrompts>()->level = level; }

void LevelPrompts::Update() {
  LevelController* l = level.get();
  if (!l) return;
  l->show_fuel = false;
  l->show_fill_planter = false;
  l->show_fill_fertilizer = false;
  if (!l->is_driving) return;
  CheckFuel();
  CheckFertilizerSeed();
}

void LevelPrompts::CheckFuel() {
  LevelController& l = *level;
  const VehicleController* driven = l.current_vehicle.get();
  if (!driven) return;
  for (const auto& hydrant : l.fuel_hydrants)
    if (hydrant && Distance(driven->transform(), *hydrant) < kReach) {
      l.show_fuel = true;
      return;
    }
  if (IsFuelTruck(*driven)) {
    l.show_fuel = driven->fuel_level <= kFuelTruckSelfLevel;
    return;
  }
  for (const auto& ref : l.Vehicles) {
    const engine::SceneObject* o = ref.get();
    const VehicleController* truck = o ? o->GetComponent<VehicleController>() : nullptr;
    if (truck && truck != driven && IsFuelTruck(*truck) && Distance(driven->transform(), truck->transform()) < kReach) {
      l.show_fuel = true;
      return;
    }
  }
}

void LevelPrompts::CheckFertilizerSeed() {
  LevelController& l = *level;
  const VehicleController* driven = l.current_vehicle.get();
  const VehicleHitches* h = driven ? driven->hitching.get() : nullptr;
  const ImplementController* hitched = h ? h->connected_implement.get() : nullptr;
  if (!hitched) return;
  const ImplementController* second = hitched->connected_trailer.get();
  const bool takes_fertiliser = (hitched->equipment_type == EquipmentType::anhydrous_trailer ||
                                 hitched->equipment_type == EquipmentType::fert_spreader) &&
                                hitched->max_storage > 0;
  for (const auto& ref : l.Implements) {
    engine::SceneObject* o = ref.get();
    ImplementController* source = o ? o->GetComponent<ImplementController>() : nullptr;
    if (!source || source == hitched) continue;
    if (source->is_seedfert && takes_fertiliser && Distance(hitched->transform(), source->transform()) < kReach) {
      l.show_fill_fertilizer = true;
      l.nearest_seed_fert = source;
    }
    if (source->is_seedfert && second && second->equipment_type == EquipmentType::anhydrous_trailer &&
        Distance(second->transform(), source->transform()) < kReach) {
      l.show_fill_fertilizer = true;
      l.nearest_seed_fert = source;
    }
    if (hitched->equipment_type == EquipmentType::planter && source->show_planter_fill) {
      l.show_fill_planter = true;
      l.nearest_seed_fert = source;
    }
  }
}

}  // namespace game
