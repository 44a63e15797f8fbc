/*
 * Fills `engine::Widget` values from a `Place` and returns them by value, so nothing enters a tree
 * until the caller passes the result to a parent's `Add`. The other builders start from `Make`,
 * which sets name, kind and placement, and then add what their kind needs. Handlers are only named
 * here: the caller registers a function under the same string.
 */
#include "ui/panel_widgets.h"

#include <utility>

namespace game::panel {

engine::Widget Make(engine::WidgetKind kind, std::string name, const Place& place) {
  engine::Widget w;
  w.name = std::move(name);
  w.kind = kind;
  // Both anchors are one point, so the size does not stretch with the parent.
  // `BuildDealershipPanel` sets the anchors apart afterwards to get a stretched panel.
  w.transform.anchor_min_x = w.transform.anchor_max_x = place.anchor_x;
  w.transform.anchor_min_y = w.transform.anchor_max_y = place.anchor_y;
  w.transform.pivot_x = place.pivot_x;
  w.transform.pivot_y = place.pivot_y;
  w.transform.anchored_x = place.x;
  w.transform.anchored_y = place.y;
  w.transform.size_x = place.width;
  w.transform.size_y = place.height;
  return w;
}

engine::Widget Panel(std::string name, const Place& place, bool active) {
  engine::Widget w = Make(engine::WidgetKind::panel, std::move(name), place);
  w.colour = {0, 0, 0, 0};
  w.active = active;
  return w;
}

engine::Widget Text(std::string name, std::string text, const Place& place) {
  engine::Widget w = Make(engine::WidgetKind::text, std::move(name), place);
  w.text = std::move(text);
  return w;
}

engine::Widget Image(std::string name, std::string image, const Place& place) {
  engine::Widget w = Make(engine::WidgetKind::image, std::move(name), place);
  w.image = std::move(image);
  return w;
}

engine::Widget Button(std::string name, std::string text, std::string on_click, const Place& place) {
  engine::Widget w = Make(engine::WidgetKind::button, std::move(name), place);
  w.text = std::move(text);
  w.on_click = std::move(on_click);
  return w;
}

engine::Widget Slider(std::string name, const SliderRange& range, std::string on_changed, const Place& place) {
  engine::Widget w = Make(engine::WidgetKind::slider, std::move(name), place);
  // The limits and the whole-number flag go in before `SetValue`, so the value meets this slider's
  // range and not the defaults.
  w.min_value = range.min;
  w.max_value = range.max;
  w.whole_numbers = range.whole_numbers;
  w.SetValue(range.value);
  w.on_changed = std::move(on_changed);
  return w;
}

engine::Widget Toggle(std::string name, std::string text, std::string group, std::string on_changed,
                      const Place& place) {
  engine::Widget w = Make(engine::WidgetKind::toggle, std::move(name), place);
  w.text = std::move(text);
  w.group = std::move(group);
  w.on_changed = std::move(on_changed);
  return w;
}

// The string is the link between widget and handler, so both sides build it here:
// ("SetResolution", 2) gives "SetResolution(2)".
std::string WithArgument(const std::string& operation, int argument) {
  return operation + "(" + std::to_string(argument) + ")";
}

}  // namespace game::panel
