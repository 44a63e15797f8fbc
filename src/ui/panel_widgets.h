#pragma once
// Small builders for the menu pages' widgets: each places a widget by its pivot's offset from an
// anchor point of its parent, in canvas units.
#include <string>

#include "platform/ui/widget.h"

namespace engine {
class Component;
class UiTree;
}  // namespace engine

namespace game::panel {

struct Place {
  float anchor_x = 0.5f, anchor_y = 0.5f;  // fractions of the parent
  float x = 0, y = 0;                      // the pivot's offset from the anchor point
  float width = 100, height = 30;
  float pivot_x = 0.5f, pivot_y = 0.5f;
};

engine::Widget Make(engine::WidgetKind kind, std::string name, const Place& place);
engine::Widget Panel(std::string name, const Place& place, bool active = true);
engine::Widget Text(std::string name, std::string text, const Place& place);
engine::Widget Image(std::string name, std::string image, const Place& place);
// A button whose click calls the handler named `on_click` (see UiTree::Bind).
engine::Widget Button(std::string name, std::string text, std::string on_click, const Place& place);

// A slider over [min, max] holding `value`, whose drag calls the handler named `on_changed`.
struct SliderRange {
  float min = 0, max = 1, value = 0;
  bool whole_numbers = false;
};
engine::Widget Slider(std::string name, const SliderRange& range, std::string on_changed, const Place& place);
// A toggle labelled `text`, one of `group` when that is not empty, whose change calls the handler
// named `on_changed`.
engine::Widget Toggle(std::string name, std::string text, std::string group, std::string on_changed,
                      const Place& place);

// The handler name of an operation bound with a constant argument, e.g. "ButtonMapFieldType(2)".
std::string WithArgument(const std::string& operation, int argument);

// Shows or hides `w` (null is ignored).
inline void SetActive(engine::Widget* w, bool active) {
  if (w) w->active = active;
}

}  // namespace game::panel
