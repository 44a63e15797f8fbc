// Console commands over the interface's widget tree, standing in for the player's pointer: print
// the tree (or one panel of it), click a button or toggle, drag a slider to a value, and send raw
// pointer events by id. --state's ui_buttons lists the buttons the player can see, and
// ui_input_fields the input fields with their text and which one is being edited.
#include <nlohmann/json.hpp>

#include <ostream>

#include "app/console.h"
#include "app/state.h"
#include "platform/core/log.h"
#include "platform/ui/ui_tree.h"

namespace app {
namespace {

using engine::UiTree;
using engine::Widget;
using engine::WidgetKind;

// Serialises the widget tree as JSON and acts on it by widget name or pointer id. Each command
// gets the tree from the engine, acts on it or reads it, then prints one line of JSON; a command
// that fails returns false and prints nothing to the console output. The two state writers treat
// the tree as optional: without one they still write their key, with an empty array. The ui-tree
// command and the ui_buttons writer report rectangles, so both run Layout before they read the
// tree.
nlohmann::json RectJson(const engine::UiRect& r) { return {r.x, r.y, r.width, r.height}; }

// Recurses through the children, inactive ones included, and leaves out keys that have nothing to
// say, so a script must read a missing key as empty or not applicable. A button with no text,
// image, rotation or children gives just name, kind, active, rect, colour and interactable.
nlohmann::json WidgetJson(const Widget& w) {
  nlohmann::json j{{"name", w.name},
                   {"kind", engine::WidgetKindName(w.kind)},
                   {"active", w.active},
                   {"rect", RectJson(w.rect)}};
  if (!w.text.empty()) j["text"] = w.text;
  if (!w.image.empty()) j["image"] = w.image;
  j["colour"] = {w.colour.r, w.colour.g, w.colour.b, w.colour.a};
  if (w.transform.rotation != 0) j["rotation"] = w.transform.rotation;
  switch (w.kind) {
    case WidgetKind::slider: j["value"] = w.value; j["min"] = w.min_value; j["max"] = w.max_value; break;
    case WidgetKind::toggle: j["on"] = w.on; if (!w.group.empty()) j["group"] = w.group; break;
    case WidgetKind::line_chart: j["series"] = w.series; break;
    default: break;
  }
  if (w.kind == WidgetKind::button || w.kind == WidgetKind::slider || w.kind == WidgetKind::toggle ||
      w.kind == WidgetKind::input_field)
    j["interactable"] = w.interactable;
  if (!w.children.empty()) {
    nlohmann::json children = nlohmann::json::array();
    for (const auto& c : w.children) children.push_back(WidgetJson(*c));
    j["children"] = std::move(children);
  }
  return j;
}

// ui-tree [PANEL]
bool UiTreeCommand(ConsoleContext& context, const ConsoleArgs& args) {
  UiTree& tree = UiTree::Of(context.engine);
  tree.Layout();
  const Widget* at = &tree.root();
  if (args.Has("PANEL")) {
    at = tree.Find(args.Text("PANEL"));
    if (!at) {
      engine::log::Error("ui-tree: no widget \"{}\"", args.Text("PANEL"));
      return false;
    }
  }
  context.out << nlohmann::json{{"command", "ui-tree"}, {"tree", WidgetJson(*at)}}.dump() << '\n';
  return true;
}

// ui-click NAME
bool UiClickCommand(ConsoleContext& context, const ConsoleArgs& args) {
  // A click that the tree turns down fails the command before the echo, so a printed line means
  // that Click returned true.
  if (!UiTree::Of(context.engine).Click(args.Text("NAME"))) return false;
  context.out << nlohmann::json{{"command", "ui-click"}, {"name", args.Text("NAME")}}.dump() << '\n';
  return true;
}

// ui-slide NAME VALUE
bool UiSlideCommand(ConsoleContext& context, const ConsoleArgs& args) {
  UiTree& tree = UiTree::Of(context.engine);
  if (!tree.Slide(args.Text("NAME"), args.Float("VALUE"))) return false;
  // The echoed value is read back from the widget, not copied from the argument, so it shows what
  // the slider holds after the move. Dereferencing the result of Find relies on Slide having just
  // succeeded with the same name.
  context.out << nlohmann::json{{"command", "ui-slide"}, {"name", args.Text("NAME")},
                                {"value", tree.Find(args.Text("NAME"))->value}}.dump()
              << '\n';
  return true;
}

// ui-touch ID X Y down|move|up: X and Y in screen pixels from the bottom left.
bool UiTouchCommand(ConsoleContext& context, const ConsoleArgs& args) {
  UiTree& tree = UiTree::Of(context.engine);
  const std::string& phase = args.Text("PHASE");
  // The argument's choices allow three words, so the last branch stands for "up". A phase added to
  // those choices needs its own branch here, or it would be sent as a release.
  const UiTree::Phase p = phase == "down" ? UiTree::Phase::down
                          : phase == "move" ? UiTree::Phase::move : UiTree::Phase::up;
  const int id = args.Int("ID");
  tree.Pointer(id, args.Float("X"), args.Float("Y"), p);
  // Pressed is asked after the event has gone in, so the echo tells the pointer's state as this
  // event left it.
  context.out << nlohmann::json{{"command", "ui-touch"}, {"id", id}, {"phase", phase},
                                {"pressed", tree.Pressed(id)}}.dump()
              << '\n';
  return true;
}

// Initialising these constants is what registers the commands. Each has its own constant, so a
// registration that returns false does not stop the next ones, as a chain of && would.
const bool kTree = RegisterConsoleCommand({"ui-tree", {TextArg("PANEL").Optional(1)}, UiTreeCommand});
const bool kClick = RegisterConsoleCommand({"ui-click", {TextArg("NAME")}, UiClickCommand});
const bool kSlide = RegisterConsoleCommand({"ui-slide", {TextArg("NAME"), FloatArg("VALUE")}, UiSlideCommand});
const bool kTouch = RegisterConsoleCommand(
    {"ui-touch",
     {IntArg("ID").AtLeast(0), FloatArg("X"), FloatArg("Y"), ChoiceArg("PHASE", {"down", "move", "up"})},
     UiTouchCommand});

// Returning at an inactive widget drops its whole subtree: a button whose own flag is active is
// still left out when a panel above it is switched off. A button that is active but not
// interactable is listed, with the flag telling so.
void CollectButtons(const Widget& w, nlohmann::json& out) {
  if (!w.active) return;
  if (w.kind == WidgetKind::button)
    out.push_back({{"name", w.name}, {"text", w.text}, {"interactable", w.interactable}, {"rect", RectJson(w.rect)}});
  for (const auto& c : w.children) CollectButtons(*c, out);
}

const bool kButtons = RegisterStateWriter("ui_buttons", [](const RunContext&, engine::Engine& engine,
                                                           nlohmann::json& state) {
  nlohmann::json buttons = nlohmann::json::array();
  if (auto* tree = engine.GetSubsystem<UiTree>()) {
    tree->Layout();
    CollectButtons(tree->root(), buttons);
  }
  state["ui_buttons"] = std::move(buttons);
});

// Unlike CollectButtons, this walk does not stop at inactive widgets: a hidden field is listed
// too, and "shown" tells it apart. The edited field is matched by its name.
void CollectInputFields(const UiTree& tree, const Widget& w, const std::string& editing, nlohmann::json& out) {
  if (w.kind == WidgetKind::input_field)
    out.push_back({{"name", w.name}, {"text", w.text}, {"shown", tree.Shown(w)}, {"editing", w.name == editing}});
  for (const auto& c : w.children) CollectInputFields(tree, *c, editing, out);
}

const bool kInputFields = RegisterStateWriter("ui_input_fields", [](const RunContext&, engine::Engine& engine,
                                                                    nlohmann::json& state) {
  nlohmann::json fields = nlohmann::json::array();
  if (auto* tree = engine.GetSubsystem<UiTree>()) CollectInputFields(*tree, tree->root(), tree->Editing(), fields);
  state["ui_input_fields"] = std::move(fields);
});

}  // namespace
}  // namespace app
