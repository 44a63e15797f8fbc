#pragma once
// The log templates the chainsaw's felled trees become: a networked body with a capsule along
// its local y axis, the component that lists network copies with the level controller, and the
// loading volume (named by its size) that the sawmill drop-off takes it through.
#include <array>
#include <string_view>

#include "platform/core/core_types.h"
#include "vehicles/chainsaw_host.h"

namespace game {

struct LogTemplate {
  std::string_view path;
  std::string_view display_name;
  std::string_view volume_name;  // the loading volume's, as the sawmill pays by it
  LogSize size;
  float radius;  // metres
  float length;  // metres, along the log's local y
  float mass;    // kg
};

// Small, medium and large, in LogSize order.
const std::array<LogTemplate, 3>& LogTemplates();
const LogTemplate& LogTemplateOf(LogSize size);

// Registers each log template with `engine`, of kind "log" with its display name and mass; logs
// have no fixed price (the sawmill pays by size).
void RegisterLogTemplates(engine::Engine& engine);

}  // namespace game
