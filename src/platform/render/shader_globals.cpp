/*
 * Keeps named float values for one engine: Of finds the engine's table or adds it on the first
 * call, and the readers look names up without creating an entry.
 */
#include "platform/render/shader_globals.h"

#include <memory>

#include "platform/core/engine.h"

namespace engine {

ShaderGlobals& ShaderGlobals::Of(Engine& engine) {
  if (auto* held = engine.GetSubsystem<ShaderGlobals>()) return *held;
  return *engine.AddSubsystem(std::make_unique<ShaderGlobals>());
}

void ShaderGlobals::SetFloat(std::string_view property, float value) {
  // Looked up by view first, so overwriting a property builds no string.
  auto it = floats_.find(property);
  if (it == floats_.end()) floats_.emplace(std::string(property), value);
  else it->second = value;
}

float ShaderGlobals::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

bool ShaderGlobals::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

}  // namespace engine
