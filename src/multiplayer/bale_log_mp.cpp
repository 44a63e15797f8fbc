/*
 * Lists a networked bale or log with the level controller when the network layer creates it on a
 * device that is not the master, choosing the list by the template's kind flags.
 */
#include "multiplayer/bale_log_mp.h"

#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/rigid_body.h"

namespace game {

std::vector<engine::Ref<engine::Transform>>* BaleLogMP::KindList(LevelController& level) const {
  if (is_rb_hay) return &level.RoundBalesHay;
  if (is_sb_hay) return &level.SquareBalesHay;
  if (is_rb_straw) return &level.RoundBalesStraw;
  if (is_sb_straw) return &level.SquareBalesStraw;
  if (is_s_log) return &level.SmallLogs;
  if (is_m_log) return &level.MediumLogs;
  if (is_l_log) return &level.LargeLogs;
  return nullptr;
}

void BaleLogMP::Awake() {
  PV = GetComponent<engine::NetworkView>();
  rb = GetComponent<engine::RigidBody>();
}

void BaleLogMP::OnNetworkCreated(const engine::NetworkSpawnInfo&) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (!net || net->client().IsMasterClient()) return;  // the master's spawner has listed it
  // The level is looked up by tag only when no reference is set yet.
  if (!LC)
    if (engine::SceneObject* o = scene().FindWithTag(kLevelControllerTag)) LC = o->GetComponent<LevelController>();
  // Without a level, or with no kind flag set, the object stays unlisted and nothing is reported.
  if (LevelController* level = LC.get())
    if (auto* list = KindList(*level)) list->emplace_back(&transform());
}

}  // namespace game
