#pragma once
// On every bale and log template: enters the copies that the network layer creates on a device
// other than the master into the level controller's list of their kind. The master lists what its
// own spawners create, so each device lists each bale and log once and the master saves them all.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class NetworkView;
class RigidBody;
}

namespace game {

class LevelController;

class BaleLogMP : public engine::Component {
 public:
  engine::Ref<LevelController> LC;
  engine::Ref<engine::NetworkView> PV;
  engine::Ref<engine::RigidBody> rb;
  // Template settings: the kind of object; the first one set, in the order below, chooses the list.
  bool is_rb_hay = false;
  bool is_sb_hay = false;
  bool is_rb_straw = false;
  bool is_sb_straw = false;
  bool is_s_log = false;
  bool is_m_log = false;
  bool is_l_log = false;

  // The list of `level` this object's kind belongs in; null when no flag is set.
  std::vector<engine::Ref<engine::Transform>>* KindList(LevelController& level) const;

  void Awake() override;
  void OnNetworkCreated(const engine::NetworkSpawnInfo& info) override;
};

}  // namespace game
