/*
 * Puts trigger boxes at the farm buildings and at the rear of livestock trailers, each with the
 * component that acts on it. AddFarmLoadingZones goes through the controllers linked in the level
 * and skips a building whose link is null, so the links must be set before it runs. Volume makes
 * the bare box, Zone adds the livestock component and its number, and the caller then sets the
 * controller link that tells which building the trigger serves.
 */
#include "world/farm_loading_zones.h"

#include <string>

#include "farm/barn_controller.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/hog_barn_controller.h"
#include "farm/livestock_trigger.h"
#include "farm/livestock_yard_controller.h"
#include "farm/manure_triggers.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "world/implement_templates.h"

namespace game {
namespace {

// A bucket reaches into a pile from its edge; a trailer backs its rear into a zone.
constexpr engine::Vector3 kPileVolume{8, 4, 8};
constexpr engine::Vector3 kZoneVolume{10, 4, 10};

// A trigger box of `size` at `at`'s position, under `parent`.
engine::SceneObject* Volume(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                            const engine::Transform& at, const engine::Vector3& size) {
  // The object hangs under the parent but is placed in world space, so `at` need not belong to
  // that parent. The centre is raised by half the height: a box 4 high stands with its underside
  // at the point.
  engine::SceneObject* o = scene.CreateObject(name, &parent.transform());
  o->transform().SetPosition(at.position() + engine::Vector3(0, size.y / 2, 0));
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(true);
  return o;
}

LivestockTrigger* Zone(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                       const engine::Transform* at, int number) {
  // A missing place gives no zone and a null result, so the callers test the result before they
  // link a controller.
  if (!at) return nullptr;
  auto* zone = Volume(scene, parent, name, *at, kZoneVolume)->AddComponent<LivestockTrigger>();
  zone->barn_number = number;
  return zone;
}

}  // namespace

void AddLivestockTrailerVolume(engine::Scene& scene, engine::SceneObject& root, const ImplementTemplate& t) {
  if (t.trailer.max_animals <= 0) return;
  engine::SceneObject* o = scene.CreateObject("LivestockTrailerVolume", &root.transform());
  // The centre lies on the body's rear face, so the 2 m of depth are half inside and half behind:
  // a body 6 long centred on z 0 gives a box from z -4 to -2.
  o->transform().SetLocalPosition(t.body_center - engine::Vector3(0, 0, t.body_size.z / 2));
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({t.body_size.x, t.body_size.y, 2});
  box->SetTrigger(true);
  o->AddComponent<LivestockTrigger>()->is_trailer = true;
}

void AddFarmLoadingZones(engine::Scene& scene, LevelController& level) {
  if (DairyFarmController* dairy = level.DFC.get()) {
    engine::SceneObject& o = dairy->object();
    if (const engine::Transform* pile = dairy->manure_bunk_pile.get())
      Volume(scene, o, "DairyManurePileTrigger", *pile, kPileVolume)->AddComponent<SolidManureLoadTrigger>()->DFC = dairy;
    if (LivestockTrigger* zone = Zone(scene, o, "DairyLoadingZone", &o.transform(), 0)) zone->DFC = dairy;
  }
  if (FeedLotController* lot = level.FLC.get()) {
    engine::SceneObject& o = lot->object();
    // Pens count from 0 in the arrays and in barn_number, but from 1 in the object names. A pen
    // without a pile still gets its zone.
    for (std::size_t pen = 0; pen < FeedLotController::kPens; ++pen) {
      const std::string n = std::to_string(pen + 1);
      if (const engine::Transform* pile = lot->manure_bunk_pile[pen].get()) {
        auto* trigger = Volume(scene, o, "FeedLotManurePileTrigger" + n, *pile, kPileVolume)
                            ->AddComponent<SolidManureLoadTrigger>();
        trigger->FLC = lot;
        trigger->flc_pile_1 = pen == 0;
        trigger->flc_pile_2 = pen == 1;
      }
      if (LivestockTrigger* zone =
              Zone(scene, o, "FeedLotLoadingZone" + n, lot->feed_mound_root[pen].get(), static_cast<int>(pen)))
        zone->FLC = lot;
    }
  }
  if (HogBarnController* barns = level.HBC.get()) {
    engine::SceneObject& o = barns->object();
    for (int b = 0; b < HogBarnController::kBarns; ++b) {
      const std::string n = std::to_string(b + 1);
      if (LivestockTrigger* zone = Zone(scene, o, "HogBarnLoadingZone" + n, o.transform().Find("HogBarn_" + n), b))
        zone->HBC = barns;
    }
  }
  if (BarnController* pastures = level.BC.get()) {
    engine::SceneObject& o = pastures->object();
    for (int p = 0; p < BarnController::kPastures; ++p) {
      // The zone stands at the hay mesh's parent, not at the mesh; a pasture without a mesh passes
      // null and gets none.
      const engine::Transform* hay = pastures->feeder_mesh[static_cast<std::size_t>(p)].get();
      if (LivestockTrigger* zone = Zone(scene, o, "PastureLoadingZone" + std::to_string(p + 1),
                                        hay ? hay->parent() : nullptr, p))
        zone->BC = pastures;
    }
  }
  if (LivestockYardController* yard = level.LYC.get())
    if (LivestockTrigger* zone = Zone(scene, yard->object(), "LivestockYardLoadingZone", &yard->transform(), 0))
      zone->LYC = yard;
}

}  // namespace game
