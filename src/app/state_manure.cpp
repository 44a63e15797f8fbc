// --state's `manure`: the machines that carry a manure trigger (pumps, tankers, spreaders) by
// implement index with their load and stream; the pits and piles are listed with their buildings.
#include <nlohmann/json.hpp>

#include "app/implement_index.h"
#include "app/state.h"
#include "farm/manure_triggers.h"
#include "platform/core/scene_object.h"
#include "vehicles/implement_controller.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

const bool kManureState = RegisterStateWriter("manure", [](const RunContext&, engine::Engine& engine,
                                                           nlohmann::json& state) {
  const auto implements = game::SceneImplements(engine.scene());
  nlohmann::json list = nlohmann::json::array();
  for (game::ImplementController* ic : implements) {
    const auto* liquid = ic->GetComponentInChildren<game::LiquidManureLoadTrigger>();
    const auto* hopper = ic->GetComponentInChildren<game::ManureTrigger>();
    if (!liquid && !hopper) continue;
    nlohmann::json m{{"implement", ImplementIndex(implements, ic)},
                     {"kind", liquid ? (liquid->is_pump ? "pump" : "tanker") : "spreader"},
                     {"storage", ic->storage},
                     {"max_storage", ic->max_storage}};
    if (liquid) m["stream"] = liquid->stream_playing;
    list.push_back(std::move(m));
  }
  state["manure"] = std::move(list);
});

}  // namespace
}  // namespace app
