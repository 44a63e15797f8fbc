// --state's `settings`: the settings as they are in force. The chosen day speed and the crop and
// animal speed levels of the settings page beside the factors the level runs on, the touch
// sensitivity with the two look pads' multipliers, the steering scheme, easy mud, the graphics
// and resolution levels with what they set: the engine's quality level, the screen resolution,
// `highest_quality` and the field tiles' foliage update time and view distance.
#include <nlohmann/json.hpp>

#include "app/state.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "ui/interface_controller.h"
#include "ui/settings_panel.h"

namespace app {
namespace {

const bool kSettingsState = RegisterStateWriter("settings", [](const RunContext&, engine::Engine& engine,
                                                               nlohmann::json& state) {
  const game::SettingsPanel* panel = engine.scene().FindObjectOfType<game::SettingsPanel>();
  const game::LevelController* level = panel ? panel->LC.get() : nullptr;
  const game::InterfaceController* ic = panel ? panel->IC.get() : nullptr;
  if (!level || !ic) return;
  nlohmann::json foliage = nullptr;
  for (const auto& tile : level->FieldControllers)
    if (const game::FieldController* t = tile.get()) {
      foliage = {{"update_time", t->foliagecreator_update_timer}, {"view_distance", t->foliage_view_distance}};
      break;
    }
  nlohmann::json display = nullptr;
  if (const auto* d = engine.GetSubsystem<engine::Display>())
    display = {{"quality_level", d->quality_level()},
               {"resolution", {d->current_resolution().width, d->current_resolution().height}},
               {"full_screen", d->full_screen()}};
  state["settings"] = {
      {"daySpeed", panel->daySpeed},
      {"level_daySpeed", level->daySpeed},
      {"cropSpeed", panel->cropSpeed},
      {"cropSpeed_factor", level->cropSpeed},
      {"animalSpeed", panel->animalSpeed},
      {"animalSpeed_factor", level->animalSpeed},
      {"touchSensitivity", level->touchSensitivity},
      {"touch_pads", {ic->playerTouchPad.sensitivityMultiplier, ic->vehicleTouchPad.sensitivityMultiplier}},
      {"steeringMethod", ic->steeringMethod},
      {"easy_mud", level->easy_mud},
      {"qualityLevel", ic->qualityLevel},
      {"resolutionLevel", ic->resolutionLevel},
      {"highest_quality", level->highest_quality},
      {"display", display},
      {"foliage", foliage},
  };
});

}  // namespace
}  // namespace app
