#include "visibility/dynamic_oc.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace game {

void DynamicOC::ShowAll() {
  if (engine::LodGroup* group = LODG.get()) {
    group->SetEnabled(true);
  } else if (LodObjectSkinnedMeshCustom* lod = LOSMC.get()) {
    lod->SetExcludedFromManager(false);
    lod->SetCurrentLevel(0);
    lod->ForceUpdateAllLods();
  }
}

void DynamicOC::UpdateWheels() {
  LodObjectSkinnedMeshCustom* lod = LOSMC.get();
  if (!lod) return;
  lod->SetExcludedFromManager(true);
  // A component of one level has no level 1; telling it none would clear its meshes.
  lod->SetCurrentLevel(lod->GetLodAmount() > 1 ? 1 : 0);
  lod->ForceUpdateAllLods();
}

void DynamicOC::Start() {
  LODG = GetComponent<engine::LodGroup>();
  LOSMC = GetComponent<LodObjectSkinnedMeshCustom>();
  if (resolution < 1) {
    engine::log::Warning("DynamicOC \"{}\": resolution {} taken as 1 (a test every frame)", name(), resolution);
    resolution = 1;
  }
  // 1 to resolution - 1, so the tests of many objects fall on different frames.
  frame_count = resolution > 1 ? engine().random().Range(1, resolution) : 1;
}

void DynamicOC::Update() {
  show = false;
  // A count at or past `resolution` tests now, so lowering it at run time cannot stop the tests.
  if (frame_count < resolution) {
    check_occ = false;
    ++frame_count;
    return;
  }
  check_occ = true;
  frame_count = 1;
  const engine::Camera* camera = engine::Camera::main(scene());
  if (!camera) return;

  const engine::Vector3 eye = camera->position();
  const float d = engine::Vector3::Distance(eye, transform().position());
  if (d > kAlwaysShownWithin && d < kNeverShownBeyond) show = SeenFrom(eye, *camera);
  else show = d <= kNeverShownBeyond;

  currently_showing = show;
  if (!LODG)
    if (LodObjectSkinnedMeshCustom* lod = LOSMC.get()) {
      lod->SetExcludedFromManager(!show);
      if (!show) lod->SetCurrentLevel(engine::LodObject::kNoLevel);
    }
}

bool DynamicOC::SeenFrom(const engine::Vector3& eye, const engine::Camera& camera) {
  engine::Physics& physics = engine::Physics::Of(engine());
  for (const engine::Ref<engine::Transform>& point : occ_pts) {
    const engine::Transform* s = point.get();
    if (!s) continue;
    const engine::Vector3 at = s->position();
    pos = camera.WorldToViewportPoint(at);
    const bool in_view = pos.x >= -kViewMargin && pos.x <= 1 + kViewMargin && pos.y >= -kViewMargin &&
                         pos.y <= 1 + kViewMargin && pos.z > 0;
    // Trigger volumes (zones, loading areas) hide nothing.
    if (in_view && !physics.Linecast(at, eye, lmask, engine::QueryTriggers::Ignore)) return true;
  }
  return false;
}

}  // namespace game
