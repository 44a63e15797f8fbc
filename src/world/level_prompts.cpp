/*
 * Recomputes the level's prompt flags from distances between the player or the driven machine and
 * what stands around them. Update picks the driving or the walking checks, then runs the rope,
 * stand and deer checks in either case. Results are left in fields of the LevelController, which
 * also supplies the inputs, such as the current vehicle, the chosen rope ends and the lists of
 * machines and hydrants.
 */
#include "world/level_prompts.h"

#include <algorithm>

#include "farm/deer_stand.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_look.h"
#include "world/player_seat.h"

namespace game {
namespace {

float Distance(const engine::Transform& a, const engine::Transform& b) {
  return engine::Vector3::Distance(a.position(), b.position());
}

// The truck type alone is not enough: the look must carry the repair and fuel mark as well, and a
// vehicle without a VehicleLook never counts.
bool IsFuelTruck(const VehicleController& v) {
  const auto* look = v.GetComponent<VehicleLook>();
  return v.VT == VehicleController::VehicleType::truck && look && look->is_repair_fuel_truck;
}

// Where the player gets in: the machine's door, else its root.
engine::Vector3 DoorOf(const VehicleController& v) { return v.door ? v.door->position() : v.transform().position(); }

}  // namespace

void AddLevelPrompts(LevelController& level) { level.object().AddComponent<LevelPrompts>()->level = level; }

void LevelPrompts::Update() {
  LevelController* l = level.get();
  if (!l) return;
  // These three are cleared here because their checks run only while driving and can return
  // without touching them. Otherwise a prompt raised at the wheel would stay up after the player
  // gets out.
  l->show_fuel = false;
  l->show_fill_planter = false;
  l->show_fill_fertilizer = false;
  const engine::Transform* player = l->PlayerTransform();
  if (l->is_driving) {
    l->nearby_vehicle = nullptr;
    l->show_hydrants = false;
    CheckFuel();
    CheckFertilizerSeed();
  } else if (player) {
    CheckVehicleEntrance(player->position());
    CheckHydrants(player->position());
    CheckChainsaw();
  } else {
    // With neither a driven machine nor a player, the walking checks that would withdraw these
    // prompts do not run, so they are withdrawn here.
    l->nearby_vehicle = nullptr;
    l->show_hydrants = false;
  }
  // The player may be null in these three. Each clears its own flags before looking at the
  // pointer, so a missing player still takes the prompts down.
  CheckRopeConnect(player);
  CheckDeerStands(player);
  CheckHarvestDeer(player);
}

void LevelPrompts::CheckRopeConnect(const engine::Transform* player) {
  LevelController& l = *level;
  l.show_connect_rope = false;
  l.show_disconnect_rope = false;
  const bool tied = PlayerSeat::RopeInUse(l);
  if (l.is_driving) {
    // Driving off forgets ends that were chosen but not tied. A tied rope keeps both, since they
    // are what it hangs between.
    if (!tied) {
      l.tp1 = nullptr;
      l.tp2 = nullptr;
    }
    return;
  }
  if (!player) return;
  const engine::Vector3 at = player->position();
  if (!tied)
    for (engine::Ref<engine::SceneObject>* end : {&l.tp1, &l.tp2})
      if (const engine::SceneObject* p = end->get(); p && engine::Vector3::Distance(p->transform().position(), at) > kRopeForget)
        *end = nullptr;
  // Offered exactly what a press would do: the point the rope button would choose, or untying
  // the rope at one of its ends.
  for (const PlayerSeat::TowPointNear& near : PlayerSeat::TowPointsNear(l, at)) {
    if (PlayerSeat::TakesTowPoint(l, *near.owner, *near.point)) l.show_connect_rope = true;
    // Untying needs both ends chosen and this point to be one of them, on a machine no hired
    // worker is driving. The loop runs on after a match, so different points nearby can raise
    // either flag.
    if (l.tp1 && l.tp2 && (near.point == l.tp1.get() || near.point == l.tp2.get()) && !near.owner->hired_worker)
      l.show_disconnect_rope = true;
  }
}

void LevelPrompts::CheckDeerStands(const engine::Transform* player) {
  LevelController& l = *level;
  l.next_to_stand = false;
  // The flag is already down here, so a player sitting in a stand is not offered one.
  if (l.in_deer_stand || !player) return;
  for (const auto& ref : l.deer_stands)
    if (const DeerStand* stand = ref.get(); stand && stand->entrance &&
                                            engine::Vector3::Distance(stand->entrance->position(), player->position()) < kStandReach) {
      l.next_to_stand = true;
      return;
    }
}

void LevelPrompts::CheckHarvestDeer(const engine::Transform* player) {
  LevelController& l = *level;
  l.next_to_deer = false;
  if (!player) return;
  for (const auto& ref : l.deer_stands) {
    const DeerStand* stand = ref.get();
    const engine::SceneObject* deer = stand ? stand->spawned_deer.get() : nullptr;
    // A spawned deer counts only once its stand marks it dead; a live one standing within reach
    // raises nothing.
    if (deer && stand->dead_deer && engine::Vector3::Distance(deer->transform().position(), player->position()) < kDeerReach) {
      l.next_to_deer = true;
      return;
    }
  }
}

void LevelPrompts::CheckVehicleEntrance(const engine::Vector3& player) {
  LevelController& l = *level;
  l.nearby_vehicle = nullptr;
  for (const auto& ref : l.Vehicles) {
    engine::SceneObject* o = ref.get();
    VehicleController* v = o ? o->GetComponent<VehicleController>() : nullptr;
    // Written as a negated "less than" so that a distance that is not a number is rejected too.
    // The first match in list order is taken: with doors at 0.9 m and 0.4 m, the one listed
    // earlier is offered.
    if (!v || !(engine::Vector3::Distance(DoorOf(*v), player) < kDoorReach)) continue;
    // In a room, a machine someone else drives is not offered; one a hired worker drives is.
    if (l.playing_multiplayer && v->is_mp_driven && !v->hired_worker) continue;
    l.nearby_vehicle = v;
    return;
  }
}

void LevelPrompts::CheckHydrants(const engine::Vector3& player) {
  LevelController& l = *level;
  // With no hydrants this stays at 100 m, which is beyond the hose's reach, so a hose left out is
  // put away below.
  float nearest = kHydrantSearch;
  for (const auto& hydrant : l.fuel_hydrants) {
    if (!hydrant) continue;
    nearest = std::min(nearest, engine::Vector3::Distance(hydrant->position(), player));
    // One hydrant within 3 m settles both decisions below, so a still closer one need not be
    // looked for.
    if (nearest < kHydrantReach) break;
  }
  engine::SceneObject* hose = l.gardenhose.get();
  const bool hose_out = hose && hose->active_self();
  // The two distances keep the prompt from flickering at the edge. At 12 m it shows only if the
  // hose is already out; at 25 m it is gone and the hose is switched off.
  l.show_hydrants = nearest < kHydrantReach || (hose_out && nearest < kHoseReach);
  if (hose_out && nearest > kHoseReach) hose->SetActive(false);
}

void LevelPrompts::CheckChainsaw() {
  LevelController& l = *level;
  engine::SceneObject* saw = l.chainsaw.get();
  const engine::Camera* camera = engine::Camera::main(scene());
  if (!saw || !camera) return;
  // The woods are tested at the camera's position, not the player's. Without a saw or a main
  // camera the saw keeps its present state.
  const engine::Vector3 eye = camera->transform().position();
  const bool in_woods = std::any_of(l.chainsaw_triggers_bounds.begin(), l.chainsaw_triggers_bounds.end(),
                                    [&](const engine::Bounds& b) { return !b.IsEmpty() && b.Contains(eye); });
  // SetActive is called only when the state changes, not on each frame spent inside or outside the
  // woods.
  if (saw->active_self() != in_woods) saw->SetActive(in_woods);
}

void LevelPrompts::CheckFuel() {
  LevelController& l = *level;
  const VehicleController* driven = l.current_vehicle.get();
  if (!driven) return;
  // Hydrants come first and serve any driven machine, so a fuel truck parked at one gets the
  // prompt however full it is.
  for (const auto& hydrant : l.fuel_hydrants)
    if (hydrant && Distance(driven->transform(), *hydrant) < kReach) {
      l.show_fuel = true;
      return;
    }
  if (IsFuelTruck(*driven)) {
    // Away from a hydrant a fuel truck can only draw on itself: a level of 0.8 shows the prompt,
    // 1.2 does not. The return keeps other fuel trucks from being considered for it.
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
  // The implement towed behind the hitched one, or null. It is tested separately below, so an
  // anhydrous trailer behind a planter can still be filled.
  const ImplementController* second = hitched->connected_trailer.get();
  const bool takes_fertiliser = (hitched->equipment_type == EquipmentType::anhydrous_trailer ||
                                 hitched->equipment_type == EquipmentType::fert_spreader) &&
                                hitched->max_storage > 0;
  // The scan does not stop at a match, because a planter towing an anhydrous trailer may raise
  // both fill flags from different sources. The source pointer is not cleared when nothing
  // matches, so read it only while one of those flags is set.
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
    // No distance is measured for seed: the source's own show_planter_fill flag decides, and
    // is_seedfert is not asked for.
    if (hitched->equipment_type == EquipmentType::planter && source->show_planter_fill) {
      l.show_fill_planter = true;
      l.nearest_seed_fert = source;
    }
  }
}

}  // namespace game
