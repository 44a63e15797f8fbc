// Console command on the field implements: implement-set INDEX FIELD VALUE fills a planter's
// seed or chooses its crop, fills a sprayer's, spreader's or anhydrous trailer's tank, or sets a
// trailer's load and its crop.
// Implements are numbered as `--state` lists them in `implements`.
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "app/console.h"
#include "fields/field_types.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "vehicles/implement_controller.h"
#include "world/implement_settings.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

bool ImplementSetCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("INDEX");
  const auto implements = game::SceneImplements(context.engine.scene());
  if (index < 0 || index >= static_cast<int>(implements.size())) {
    engine::log::Error("implement-set: no implement {} ({} in the scene)", index, implements.size());
    return false;
  }
  game::ImplementController& ic = *implements[static_cast<std::size_t>(index)];
  const std::string& field = args.Text("FIELD");
  const std::string& value = args.Text("VALUE");
  if (const std::string fault = game::SetImplementValue(ic, field, value); !fault.empty()) {
    engine::log::Error("implement-set {} {} {}: {}", index, field, value, fault);
    return false;
  }
  context.out << nlohmann::json{{"command", "implement-set"}, {"index", index}, {"field", field},
                                {"storage", ic.storage},
                                {"crop", game::CropTypeName(static_cast<game::CropType>(ic.crop_type))}}
                     .dump()
              << '\n';
  return true;
}

const bool kRegistered = RegisterConsoleCommand(
    {"implement-set", {IntArg("INDEX"), ChoiceArg("FIELD", {"seed", "fertiliser", "load", "crop"}), TextArg("VALUE")},
     ImplementSetCommand});

}  // namespace
}  // namespace app
