#pragma once
// The farm's manure piles and livestock loading zones as trigger volumes beside the buildings the
// level holds: a solid-manure trigger at the dairy's pile and at each feedlot pen's pile, and a
// livestock zone at the dairy, each hog barn, each feedlot pen, each pasture's feeder and the
// market yard. Built after the buildings.
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class LevelController;
struct ImplementTemplate;

void AddFarmLoadingZones(engine::Scene& scene, LevelController& level);

// The volume at a livestock trailer's ramp that the zones notice; nothing for a trailer that
// carries no animals.
void AddLivestockTrailerVolume(engine::Scene& scene, engine::SceneObject& root, const ImplementTemplate& t);

}  // namespace game
