#pragma once
// The manure triggers of the manure implements, built on their templates: a pump's intake (linked
// to the farm's hog barns and feedlot, whose pits it draws from), a tanker's outlet, a spreader's
// hopper that a tipped loader bucket empties into.
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class ImplementController;
struct ImplementTemplate;

enum class ManureWork { none, pump, tanker, spreader };

void AddManureTrigger(engine::Scene& scene, engine::SceneObject& root, ImplementController& ic,
                      const ImplementTemplate& t);

}  // namespace game
