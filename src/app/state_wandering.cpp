// The animals' wandering in `farm run --state`: every cattle object with its building, pen,
// position, target, whether it walks and its pose; how many walk and stand; every chicken with its
// position, feeding spot, clip and eating time left.
#include "app/state.h"
#include "farm/animal_ai.h"
#include "farm/chicken_controller.h"
#include "platform/core/scene.h"

namespace app {
namespace {

// The first building link that is set decides, in the order dairy, feedlot, pasture. AnimalAI
// chooses its waypoints in that same order, so the name matches the building that steers the
// animal.
const char* BuildingOf(const game::AnimalAI& ai) {
  if (ai.DFC) return "dairy";
  if (ai.FLC) return "feedlot";
  if (ai.BC) return "pastures";
  return "none";
}

nlohmann::json Point(const engine::Vector3& p) { return {p.x, p.y, p.z}; }

const bool kRegistered = RegisterStateWriter("wandering", [](const RunContext&, engine::Engine& engine,
                                                              nlohmann::json& state) {
  nlohmann::json cattle = nlohmann::json::array();
  int walking = 0;
  for (const game::AnimalAI* ai : engine.scene().FindObjectsOfType<game::AnimalAI>()) {
    // Asked once per animal, so that the entry and the `walking` total cannot disagree.
    const bool walks = ai->walking();
    walking += walks ? 1 : 0;
    // `target` has two numbers, the waypoint's x and y, which are x and z in the world.
    // `standing_left` below 0 means that a new target is due at the next update.
    cattle.push_back({{"object", ai->object().name()},
                      {"building", BuildingOf(*ai)},
                      {"pen", ai->barn_number},
                      {"position", Point(ai->transform().position())},
                      {"target", {ai->current_waypoint.x, ai->current_waypoint.y}},
                      {"walking", walks},
                      {"pose", ai->cow_blend},
                      {"standing_left", ai->task_timer}});
  }
  nlohmann::json chickens = nlohmann::json::array();
  for (const game::ChickenController* flock : engine.scene().FindObjectsOfType<game::ChickenController>())
    for (std::size_t i = 0; i < flock->chickens.size(); ++i) {
      const engine::Transform* chicken = flock->chickens[i].get();
      if (!chicken) continue;
      const engine::Transform* spot = i < flock->targets.size() ? flock->targets[i].get() : nullptr;
      chickens.push_back({{"position", Point(chicken->position())},
                          {"spot", spot ? nlohmann::json(spot->name()) : nlohmann::json()},
                          {"clip", i < flock->anims.size() ? std::string(flock->anims[i]) : std::string()},
                          {"eating_left", i < flock->timers.size() ? flock->timers[i] : 0.0f}});
    }
  // Must be taken before `cattle` is moved into the state below, as the moved array no longer has
  // its entries. With 12 cattle and 5 walking, 7 are standing.
  const int count = static_cast<int>(cattle.size());
  state["wandering"] = {{"walking", walking},
                        {"standing", count - walking},
                        {"cattle", std::move(cattle)},
                        {"chickens", std::move(chickens)}};
});

}  // namespace
}  // namespace app
