/*
 * Answers three separate questions for machines that carry loads: whether a point lies in the
 * loading box, whether something tied on has since been destroyed, and whether a replayed press
 * may be obeyed. The functions keep no state and change nothing, and a refused press leaves only a
 * warning in the log.
 */
#include "vehicles/load_area.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/net/call_table.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "vehicles/implement_controller.h"

namespace game::load_area {

bool Contains(const engine::Transform& root, const engine::BoxCollider& bounds, const engine::Vector3& p) {
  const engine::Transform& box = bounds.transform();
  const engine::Vector3 c = box.local_position();
  const engine::Vector3 s = bounds.size();
  const engine::Vector3 l = root.InverseTransformPoint(p);
  // Sideways and lengthwise the point is compared in the root's frame, so the box turns with the
  // carrier, but height is compared in world space. A box at local x 1 with size 4 spans -1 to 3.
  return c.x - s.x / 2 <= l.x && l.x <= c.x + s.x / 2 && c.z - s.z / 2 <= l.z && l.z <= c.z + s.z / 2 &&
         std::abs(p.y - box.position().y) < s.y / 2;
}

bool AnyGone(const std::vector<engine::Ref<engine::SceneObject>>& objects,
             const std::vector<engine::Ref<engine::NetworkView>>& views) {
  const auto gone = [](const auto& ref) { return !ref; };
  return std::any_of(objects.begin(), objects.end(), gone) || std::any_of(views.begin(), views.end(), gone);
}

bool AcceptPress(const ImplementController& holder, const engine::CallInfo& info, std::string_view call, int detach) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(holder.engine());
  // Without a network scene nobody counts as master, which leaves the view's owner as the one
  // accepted sender.
  const bool from_master = net && info.sender.actor == net->client().MasterActor();
  const engine::NetworkView* view = holder.PV.get();
  if (!view || (info.sender.actor != view->Owner() && !from_master)) {
    engine::log::Warning("{} of {} from player {} ignored: it is player {}'s", call, holder.object().name(),
                         info.sender.actor, view ? view->Owner() : engine::kNoActor);
    return false;
  }
  if (detach != 0 && detach != 1) {
    engine::log::Warning("{} of {} from player {} ignored: detach {} is neither 0 nor 1", call,
                         holder.object().name(), info.sender.actor, detach);
    return false;
  }
  return true;
}

}  // namespace game::load_area
