#pragma once
// The reach of a bale spear and the deck of a hauling trailer: a box given by a collider whose
// transform is a direct child of the carrier's root, and what is tied to it. The box is read from
// its transform's local position and the collider's size (not its centre offset or any scale).
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/math/vector3.h"
#include "platform/physics/joint.h"

namespace engine {
class BoxCollider;
class NetworkView;
class Transform;
struct CallInfo;
}  // namespace engine

namespace game {
class ImplementController;
}

namespace game::load_area {

// True when `p` (a world position) lies in the box: in `root`'s local frame within the box's x and
// z extents, edges included, and less than half the box's height above or below the height of the
// box's transform.
bool Contains(const engine::Transform& root, const engine::BoxCollider& bounds, const engine::Vector3& p);

// True when an entry of either list reads null: a tied object was destroyed (sold, fed).
bool AnyGone(const std::vector<engine::Ref<engine::SceneObject>>& objects,
             const std::vector<engine::Ref<engine::NetworkView>>& views);

// A replayed press (`call` with `detach`) counts only from the holder's owner or the master client,
// and only with detach 0 or 1; anything else is logged and dropped.
bool AcceptPress(const ImplementController& holder, const engine::CallInfo& info, std::string_view call, int detach);

// Drops every joint at once (the bodies are free from now), removes its component and empties the
// list.
template <class J>
void DropJoints(std::vector<engine::Ref<J>>& joints) {
  for (engine::Ref<J>& ref : joints)
    if (J* j = ref.get()) {
      j->SetEnabled(false);
      j->scene().Destroy(j);
    }
  joints.clear();
}

}  // namespace game::load_area
