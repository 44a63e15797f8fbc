/*
 * Sorts window events between the widget tree and the input bindings. Left-button and finger
 * events go to the tree, while right presses, mouse motion and keys pass to the bindings unless a
 * widget or an edited field claims them. The flags kept from a press decide where later motion and
 * the release go, so events must arrive in the order they happened.
 */
#include "viewer/window_pointer.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widget.h"
#include "viewer/input_bindings.h"

namespace game {
namespace {

using engine::InputEvent;
using Phase = engine::UiTree::Phase;

constexpr int kLeftButton = 1, kRightButton = 3;

// The widgets a right press over does nothing to, rather than looking past them.
bool TakesClicks(const engine::Widget* w) {
  // Nothing under the pointer counts as not taking the click, so the press goes on to start the
  // look.
  if (!w) return false;
  const engine::WidgetKind k = w->kind;
  return k == engine::WidgetKind::button || k == engine::WidgetKind::slider || k == engine::WidgetKind::toggle ||
         k == engine::WidgetKind::input_field;
}

}  // namespace

WindowPointer& WindowPointer::Of(engine::Engine& engine) {
  if (auto* held = engine.GetSubsystem<WindowPointer>()) return *held;
  return *engine.AddSubsystem(std::make_unique<WindowPointer>(engine::UiTree::Of(engine), InputBindings::Of(engine)));
}

bool WindowPointer::typing() const { return !tree_.Editing().empty(); }

bool WindowPointer::EditKey(const InputEvent& e) {
  if (!typing()) return false;
  if (!e.down) {
    // Forwarded here, and true is still returned, so Handle does not send the same release twice.
    bindings_.Handle(e);
    return true;
  }
  if (e.key == engine::Key::backspace) tree_.Backspace();
  else if (e.key == engine::Key::enter || e.key == engine::Key::escape) tree_.EndEdit();
  return true;
}

// Flips window rows, counted downwards, into the tree's upward y: on a screen 720 high, row 100
// becomes 620.
float WindowPointer::CanvasY(int y) const { return tree_.screen_height - static_cast<float>(y); }

void WindowPointer::Handle(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::mouse_button:
      mouse_x_ = e.x;
      mouse_y_ = e.y;
      if (e.button == kLeftButton) {
        if (e.down == left_down_) return;  // a repeated report: the pointer is already so
        left_down_ = e.down;
        const float x = static_cast<float>(e.x), y = CanvasY(e.y);
        tree_.Pointer(kMousePointer, x, y, e.down ? Phase::down : Phase::up);
        // Read after the tree has handled the press, since that decides what is pressed; a release
        // clears it.
        left_on_widget_ = e.down && !tree_.Pressed(kMousePointer).empty();
        return;
      }
      if (e.button == kRightButton) {
        if (e.down && TakesClicks(tree_.ControlAt(static_cast<float>(e.x), CanvasY(e.y)))) return;
        // A release whose press a widget swallowed is dropped too, so the bindings get no release
        // without its press.
        if (!e.down && !looking_) return;
        looking_ = e.down;
      }
      bindings_.Handle(e);
      return;
    case InputEvent::Kind::mouse_motion:
      mouse_x_ = e.x;
      mouse_y_ = e.y;
      if (left_down_) tree_.Pointer(kMousePointer, static_cast<float>(e.x), CanvasY(e.y), Phase::move);
      if (!left_on_widget_) bindings_.Handle(e);
      return;
    case InputEvent::Kind::touch:
      Touch(e);
      return;
    case InputEvent::Kind::key:
      if (!EditKey(e)) bindings_.Handle(e);
      return;
    case InputEvent::Kind::text:
      tree_.TypeText(e.text);  // with no field edited the text goes nowhere
      return;
    default:
      bindings_.Handle(e);
      return;
  }
}

void WindowPointer::Touch(const InputEvent& e) {
  const float x = static_cast<float>(e.x), y = CanvasY(e.y);
  auto it = fingers_.find(e.finger);
  switch (e.touch_phase) {
    case InputEvent::TouchPhase::down: {
      if (it != fingers_.end()) tree_.Pointer(it->second, x, y, Phase::up);  // its lift was lost
      // The finger's own old entry does not count, so one pressed again after a lost lift can
      // reuse its id.
      const auto taken = [&](int id) {
        for (const auto& [finger, pointer] : fingers_)
          if (pointer == id && finger != e.finger) return true;
        return false;
      };
      // With ids 1 and 2 held, lifting the first frees 1, and the next finger gets 1 rather than
      // 3.
      int id = kMousePointer + 1;
      while (taken(id)) ++id;
      fingers_[e.finger] = id;
      tree_.Pointer(id, x, y, Phase::down);
      return;
    }
    case InputEvent::TouchPhase::move:
      if (it != fingers_.end()) tree_.Pointer(it->second, x, y, Phase::move);
      return;
    case InputEvent::TouchPhase::up:
      if (it == fingers_.end()) return;
      tree_.Pointer(it->second, x, y, Phase::up);
      fingers_.erase(it);
      return;
  }
}

}  // namespace game
