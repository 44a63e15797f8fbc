/*
 * Builds one JSON object by handing it to a list of named callbacks, which RegisterStateWriter
 * fills and CollectState walks. The writers share that object, so a later one that sets an
 * existing key replaces its value. The engine's own keys come from a writer registered here in the
 * same way.
 */
#include "app/state.h"

#include <fmt/format.h>

#include <exception>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/shader_globals.h"
#include "world/state_hash.h"

namespace app {
namespace {

struct NamedWriter {
  std::string name;
  StateWriter writer;
};

// A function-local static is built at the first call, so writers can register from static
// initialisers in other files, whose relative order the language leaves open.
std::vector<NamedWriter>& Writers() {
  static std::vector<NamedWriter> writers;
  return writers;
}

// The engine's own keys.
const bool kEngineState = RegisterStateWriter("engine", [](const RunContext&, engine::Engine& engine,
                                                           nlohmann::json& state) {
  const engine::Time& time = engine.time();
  state["time"] = time.time_as_double();
  state["unscaled_time"] = time.unscaled_time_as_double();
  state["level_time"] = time.time_since_level_load();  // since the current scene loaded
  state["frame_count"] = time.frame_count();
  state["fixed_step_count"] = time.fixed_step_count();
  state["time_scale"] = time.time_scale();
  state["scene"] = engine.scene().name();
  state["object_count"] = engine.scene().object_count();
  state["seed"] = engine.random().seed();  // as seeded by the runner
  state["state_hash"] = fmt::format("{:016x}", game::StateHash(engine));  // equal runs, equal hashes
  // The renderer's global shader properties, as the game last set them.
  nlohmann::json globals = nlohmann::json::object();
  // Without the subsystem the key is still written, as an empty object.
  if (const auto* table = engine.GetSubsystem<engine::ShaderGlobals>())
    for (const auto& [name, value] : table->floats()) globals[name] = value;
  state["shader_globals"] = std::move(globals);
});

}  // namespace

bool RegisterStateWriter(std::string name, StateWriter writer) {
  Writers().push_back({std::move(name), std::move(writer)});
  return true;
}

nlohmann::json CollectState(const RunContext& context, engine::Engine& engine) {
  nlohmann::json state = nlohmann::json::object();
  for (const NamedWriter& w : Writers()) {
    // The catch sits inside the loop so that one failure does not stop the later writers. Keys a
    // writer set before it threw stay in the object.
    try {
      w.writer(context, engine, state);
    } catch (const std::exception& e) {
      engine::log::Error("State writer \"{}\" failed: {}", w.name, e.what());
    }
  }
  return state;
}

}  // namespace app
