#pragma once
// The window's pointers onto the interface's widgets, ahead of the input bindings: the mouse's
// left button and every finger are pointers of the widget tree, sent through UiTree::Pointer as
// the console's `ui-touch` sends them (the mouse pointer id 0, fingers the lowest free id from 1
// while they touch): down, each move while down, up. A left press that takes a widget keeps its
// motion from the bindings, and a right press over a button, slider, toggle or input field does
// not start the mouse look (over a touch pad, itself a look, it does). Everything else goes to the
// bindings. Window pixels are the interface's screen pixels, from the top left (`farm play` keeps
// the widget tree's screen the size of the window's drawable). One per engine; main thread.
//
// While an input field is being edited (a pointer went down on it) the keyboard is the field's:
// typed text goes into it, backspace deletes its last character, enter or escape ends the edit,
// and no other key press reaches the bindings (a key let go still does, so nothing stays held).
#include <cstdint>
#include <map>

#include "platform/core/engine_subsystem.h"
#include "platform/window/input_event.h"

namespace engine {
class Engine;
class UiTree;
}  // namespace engine

namespace game {

class InputBindings;

class WindowPointer final : public engine::EngineSubsystem {
 public:
  static constexpr int kMousePointer = 0;

  WindowPointer(engine::UiTree& tree, InputBindings& bindings) : tree_(tree), bindings_(bindings) {}
  static WindowPointer& Of(engine::Engine& engine);

  void Handle(const engine::InputEvent& event);

  // Whether the right button's look is on (the window holds the mouse meanwhile).
  bool looking() const { return looking_; }
  // Whether an input field takes the keyboard's text (the window reports text meanwhile).
  bool typing() const;
  // Where the mouse was last reported, in window pixels.
  int mouse_x() const { return mouse_x_; }
  int mouse_y() const { return mouse_y_; }

 private:
  float CanvasY(int y) const;
  void Touch(const engine::InputEvent& event);
  // A key while a field is edited; false when no field is.
  bool EditKey(const engine::InputEvent& event);

  engine::UiTree& tree_;
  InputBindings& bindings_;
  bool left_down_ = false;       // the left button is down: pointer kMousePointer
  bool left_on_widget_ = false;  // and pressed a widget
  bool looking_ = false;
  int mouse_x_ = 0, mouse_y_ = 0;
  std::map<std::int64_t, int> fingers_;  // the device's finger ids to pointer ids
};

}  // namespace game
