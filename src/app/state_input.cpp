// `farm run --state`: the virtual input axes by name, as the game reads them this frame.
#include "app/state.h"
#include "platform/input/virtual_input.h"

namespace app {
namespace {

const bool kInputState = RegisterStateWriter("input", [](const RunContext&, engine::Engine& engine,
                                                         nlohmann::json& state) {
  nlohmann::json axes = nlohmann::json::object();
  for (const auto& [name, axis] : engine::VirtualInput::Of(engine).axes()) axes[name] = axis->GetValue();
  state["input_axes"] = std::move(axes);
});

}  // namespace
}  // namespace app
