#pragma once
// The parts a loader bucket's BucketController reads, built on a bucket implement: the cutting
// direction at its lip, the inside volume (a trigger named "BucketTrigger") and the load surface.
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class ImplementController;
struct ImplementTemplate;

void AddBucket(engine::Scene& scene, engine::SceneObject& root, ImplementController& ic, const ImplementTemplate& t);

}  // namespace game
