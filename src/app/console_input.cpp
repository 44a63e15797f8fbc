// Console commands that stand in for the window's devices, through the same bindings: a key or a
// controller's button pressed or released, a stick or trigger moved, the mouse moved with its look
// button held; and the mouse's buttons, motion and wheel, the keys and typed text through the
// window's pointer, which hands the interface what lands on its widgets (and the keyboard to the
// input field being edited). The axes are written as the next frame begins (--state's input_axes), and the
// actions the presses asked for are that frame's (--state's input_actions).
#include <nlohmann/json.hpp>

#include <ostream>

#include "app/console.h"
#include "app/state.h"
#include "platform/core/log.h"
#include "platform/ui/ui_tree.h"
#include "viewer/input_bindings.h"
#include "viewer/window_pointer.h"

namespace app {
namespace {

using engine::InputEvent;

void Echo(ConsoleContext& context, const ConsoleArgs& args, nlohmann::json fields) {
  fields["command"] = args.command();
  context.out << fields.dump() << '\n';
}

// input-key KEY down|up
bool InputKeyCommand(ConsoleContext& context, const ConsoleArgs& args) {
  InputEvent e;
  e.kind = InputEvent::Kind::key;
  if (!game::KeyFromName(args.Text("KEY"), e.key)) {
    engine::log::Error("input-key: no key \"{}\"", args.Text("KEY"));
    return false;
  }
  e.down = args.Text("STATE") == "down";
  game::WindowPointer::Of(context.engine).Handle(e);
  Echo(context, args, {{"key", args.Text("KEY")}, {"down", e.down}});
  return true;
}

// input-text TEXT: the keyboard typed TEXT (one word), as the window reports typing.
bool InputTextCommand(ConsoleContext& context, const ConsoleArgs& args) {
  InputEvent e;
  e.kind = InputEvent::Kind::text;
  e.text = args.Text("TEXT");
  game::WindowPointer::Of(context.engine).Handle(e);
  Echo(context, args, {{"text", e.text}, {"editing", engine::UiTree::Of(context.engine).Editing()}});
  return true;
}

// input-pad BUTTON|AXIS VALUE: a button is down at a value above 0.5; an axis takes the value.
bool InputPadCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const std::string& name = args.Text("CONTROL");
  const float value = args.Float("VALUE");
  InputEvent e;
  if (game::PadButtonFromName(name, e.pad_button)) {
    e.kind = InputEvent::Kind::pad_button;
    e.down = value > 0.5f;
  } else if (game::PadAxisFromName(name, e.axis)) {
    e.kind = InputEvent::Kind::pad_axis;
    e.value = value;
  } else {
    engine::log::Error("input-pad: no button or axis \"{}\"", name);
    return false;
  }
  game::InputBindings::Of(context.engine).Handle(e);
  Echo(context, args, {{"control", name}, {"value", value}});
  return true;
}

// input-mouse DX DY: motion in pixels with the look button held, then released.
bool InputMouseCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::InputBindings& bindings = game::InputBindings::Of(context.engine);
  InputEvent e;
  e.kind = InputEvent::Kind::mouse_button;
  e.button = 3;
  e.down = true;
  bindings.Handle(e);
  e.kind = InputEvent::Kind::mouse_motion;
  e.dx = args.Float("DX");
  e.dy = args.Float("DY");
  bindings.Handle(e);
  e.kind = InputEvent::Kind::mouse_button;
  e.down = false;
  bindings.Handle(e);
  Echo(context, args, {{"dx", e.dx}, {"dy", e.dy}});
  return true;
}

// input-button left|right X Y down|up: a mouse button at a window pixel (from the top left), as
// the window reports it: the left button is the interface's pointer, the right one looks unless
// it went down on a control.
bool InputButtonCommand(ConsoleContext& context, const ConsoleArgs& args) {
  InputEvent e;
  e.kind = InputEvent::Kind::mouse_button;
  e.button = args.Text("BUTTON") == "left" ? 1 : 3;
  e.x = args.Int("X");
  e.y = args.Int("Y");
  e.down = args.Text("STATE") == "down";
  game::WindowPointer& pointer = game::WindowPointer::Of(context.engine);
  pointer.Handle(e);
  Echo(context, args,
       {{"button", args.Text("BUTTON")}, {"x", e.x}, {"y", e.y}, {"down", e.down},
        {"pressed", engine::UiTree::Of(context.engine).Pressed(game::WindowPointer::kMousePointer)},
        {"looking", pointer.looking()}});
  return true;
}

// input-move X Y: the mouse moved to a window pixel from where it was last reported.
bool InputMoveCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::WindowPointer& pointer = game::WindowPointer::Of(context.engine);
  InputEvent e;
  e.kind = InputEvent::Kind::mouse_motion;
  e.x = args.Int("X");
  e.y = args.Int("Y");
  e.dx = static_cast<float>(e.x - pointer.mouse_x());
  e.dy = static_cast<float>(e.y - pointer.mouse_y());
  pointer.Handle(e);
  Echo(context, args, {{"x", e.x}, {"y", e.y}});
  return true;
}

// input-wheel NOTCHES: the mouse wheel turned, away from the user positive.
bool InputWheelCommand(ConsoleContext& context, const ConsoleArgs& args) {
  InputEvent e;
  e.kind = InputEvent::Kind::mouse_wheel;
  e.dy = args.Float("NOTCHES");
  game::WindowPointer::Of(context.engine).Handle(e);
  Echo(context, args, {{"notches", e.dy}});
  return true;
}

const bool kKey = RegisterConsoleCommand(
    {"input-key", {TextArg("KEY"), ChoiceArg("STATE", {"down", "up"})}, InputKeyCommand});
const bool kText = RegisterConsoleCommand({"input-text", {TextArg("TEXT")}, InputTextCommand});
const bool kPad = RegisterConsoleCommand({"input-pad", {TextArg("CONTROL"), FloatArg("VALUE")}, InputPadCommand});
const bool kMouse = RegisterConsoleCommand({"input-mouse", {FloatArg("DX"), FloatArg("DY")}, InputMouseCommand});
const bool kButton = RegisterConsoleCommand(
    {"input-button",
     {ChoiceArg("BUTTON", {"left", "right"}), IntArg("X"), IntArg("Y"), ChoiceArg("STATE", {"down", "up"})},
     InputButtonCommand});
const bool kMove = RegisterConsoleCommand({"input-move", {IntArg("X"), IntArg("Y")}, InputMoveCommand});
const bool kWheel = RegisterConsoleCommand({"input-wheel", {FloatArg("NOTCHES")}, InputWheelCommand});

const bool kActions = RegisterStateWriter("input_actions", [](const RunContext&, engine::Engine& engine,
                                                               nlohmann::json& state) {
  nlohmann::json actions = nlohmann::json::array();
  if (const auto* bindings = engine.GetSubsystem<game::InputBindings>())
    for (game::InputAction a : bindings->actions()) actions.push_back(game::InputActionName(a));
  state["input_actions"] = std::move(actions);
});

}  // namespace
}  // namespace app
