#pragma once
// The renderer's global shader properties: float values that every material sees at once, set by
// the game (the level's snow cover and dead vegetation) and read by whatever draws the scene.
// Owned by the engine as one of its subsystems, one table per engine (made on first use), so games
// side by side do not share them. Main thread.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/engine_subsystem.h"

namespace engine {

class Engine;

class ShaderGlobals final : public EngineSubsystem {
 public:
  // The table of `engine`.
  static ShaderGlobals& Of(Engine& engine);

  void SetFloat(std::string_view property, float value);
  // Unset properties read `fallback`.
  float GetFloat(std::string_view property, float fallback = 0) const;
  bool HasFloat(std::string_view property) const;
  // Every property set, by name.
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
