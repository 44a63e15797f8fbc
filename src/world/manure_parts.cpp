#include "world/manure_parts.h"

#include "farm/manure_triggers.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "vehicles/implement_controller.h"
#include "world/implement_templates.h"

namespace game {
namespace {

// The volume over the implement's body (a spreader's hopper, which a bucket dumps into from
// above) or at its rear (a pump's intake, a tanker's filling and emptying point).
engine::BoxCollider* Volume(engine::Scene& scene, engine::SceneObject& root, const char* name,
                            const engine::Vector3& center, const engine::Vector3& size) {
  engine::SceneObject* o = scene.CreateObject(name, &root.transform());
  o->transform().SetLocalPosition(center);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(true);
  return box;
}

}  // namespace

void AddManureTrigger(engine::Scene& scene, engine::SceneObject& root, ImplementController& ic,
                      const ImplementTemplate& t) {
  const engine::Vector3 top = t.body_center + engine::Vector3(0, t.body_size.y / 2 + 1, 0);
  const engine::Vector3 rear = t.body_center - engine::Vector3(0, 0, t.body_size.z / 2);
  switch (t.manure) {
    case ManureWork::none:
      return;
    case ManureWork::spreader: {
      engine::BoxCollider* hopper = Volume(scene, root, "ManureHopper", top, {t.body_size.x, 2, t.body_size.z});
      hopper->object().AddComponent<ManureTrigger>()->IC = ic;
      return;
    }
    case ManureWork::pump:
    case ManureWork::tanker: {
      engine::BoxCollider* point = Volume(scene, root, "ManureIntake", rear, {t.body_size.x + 1, 2, 2});
      auto* trigger = point->object().AddComponent<LiquidManureLoadTrigger>();
      trigger->IC = ic;
      trigger->is_pump = t.manure == ManureWork::pump;
      trigger->is_manure_tanker = t.manure == ManureWork::tanker;
      // The farm's pits, when the pump is made in the farm's scene.
      if (trigger->is_pump)
        if (engine::SceneObject* lc = scene.FindWithTag(kLevelControllerTag))
          if (const auto* level = lc->GetComponent<LevelController>()) {
            trigger->HBC = level->HBC;
            trigger->FLC = level->FLC;
          }
      return;
    }
  }
}

}  // namespace game
