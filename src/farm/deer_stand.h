#pragma once
// A hunting stand as the level's prompts read it: where the player climbs in and down
// (`entrance`), where it sits inside (`interior`), whether the player sits in it, its deer (null
// while none is out) and whether that deer was shot. The stand brings out no deer of its own
// yet: the hunt's rules are still to come, and the game's scene places no stand.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace game {

class DeerStand : public engine::Component {
 public:
  engine::Ref<engine::Transform> entrance;
  engine::Ref<engine::Transform> interior;
  bool in_stand = false;
  engine::Ref<engine::SceneObject> spawned_deer;
  bool dead_deer = false;
};

}  // namespace game
