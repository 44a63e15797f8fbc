#include "vehicles/load_area.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"

namespace game::load_area {

bool Contains(const engine::Transform& root, const engine::BoxCollider& bounds, const engine::Vector3& p) {
  const engine::Transform& box = bounds.transform();
  const engine::Vector3 c = box.local_position();
  const engine::Vector3 s = bounds.size();
  const engine::Vector3 l = root.InverseTransformPoint(p);
  return c.x - s.x / 2 <= l.x && l.x <= c.x + s.x / 2 && c.z - s.z / 2 <= l.z && l.z <= c.z + s.z / 2 &&
         std::abs(p.y - box.position().y) < s.y / 2;
}

bool AnyGone(const std::vector<engine::Ref<engine::SceneObject>>& objects,
             const std::vector<engine::Ref<engine::NetworkView>>& views) {
  const auto gone = [](const auto& ref) { return !ref; };
  return std::any_of(objects.begin(), objects.end(), gone) || std::any_of(views.begin(), views.end(), gone);
}

}  // namespace game::load_area
