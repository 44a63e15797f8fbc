// The load and save screens on the console: `starting-fleet I` presses choice I of a new game's
// fleet panel (refused while the panel is not up), and --state's `load_screens` says which of the
// start menu, the loading image and label, the chat window (with the channel it joins first), the
// saving notice and the fleet panel show.
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "app/console.h"
#include "app/state.h"
#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_tree.h"
#include "ui/interface_controller.h"
#include "ui/starting_fleet.h"

namespace app {
namespace {

// starting-fleet 0|1|2
bool StartingFleetCommand(ConsoleContext& context, const ConsoleArgs& args) {
  engine::UiTree& tree = engine::UiTree::Of(context.engine);
  const game::InterfaceController* ic = context.engine.scene().FindObjectOfType<game::InterfaceController>();
  const engine::Widget* panel = ic ? ic->widgets.choose_tractor_panel : nullptr;
  if (!panel || !tree.Shown(*panel)) {
    engine::log::Error("starting-fleet: the fleet panel is not up (only a new game shows it)");
    return false;
  }
  const std::size_t before = ic->LC ? ic->LC->Vehicles.size() + ic->LC->Implements.size() : 0;
  if (!tree.Click("choose_tractor_" + args.Text("CHOICE"))) return false;
  const std::size_t after = ic->LC ? ic->LC->Vehicles.size() + ic->LC->Implements.size() : 0;
  context.out << nlohmann::json{{"command", "starting-fleet"},
                                {"choice", std::stoi(args.Text("CHOICE"))},
                                {"created", after - before}}
                     .dump()
              << '\n';
  return true;
}

std::vector<std::string> ChoiceWords() {
  std::vector<std::string> words;
  for (int i = 0; i < game::kStartingFleetChoices; ++i) words.push_back(std::to_string(i));
  return words;
}

const bool kFleet =
    RegisterConsoleCommand({"starting-fleet", {ChoiceArg("CHOICE", ChoiceWords())}, StartingFleetCommand});

const bool kState = RegisterStateWriter("load_screens", [](const RunContext&, engine::Engine& engine,
                                                           nlohmann::json& state) {
  const game::InterfaceController* ic = engine.scene().FindObjectOfType<game::InterfaceController>();
  if (!ic) return;
  const engine::UiTree& tree = engine::UiTree::Of(engine);
  const game::InterfaceWidgets& u = ic->widgets;
  auto shown = [&tree](const engine::Widget* w) { return w && tree.Shown(*w); };
  state["load_screens"] = {
      {"start_menu", shown(u.StartMenuPanel)},
      {"loading_image", shown(u.loading_image)},
      {"loading_label", shown(u.loading_text_label)},
      {"chat", {{"shown", shown(u.chat_panel)}, {"channel", ic->chat_channel}}},
      {"saving_label", shown(u.SavingLabel)},
      {"starting_fleet", {{"shown", shown(u.choose_tractor_panel)}}},
  };
});

}  // namespace
}  // namespace app
