#pragma once
// One widget of the retained interface tree: what a front end draws (rect, kind, text, colour,
// image, state) and what pointer events act on. Widgets are owned by their parent; the tree
// (UiTree) lays them out and dispatches events. Setting a value from code (value, on, text) never
// fires the widget's changed handler; only the user's input through UiTree does.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace engine {

enum class WidgetKind { panel, text, image, button, slider, toggle, input_field, line_chart };
const char* WidgetKindName(WidgetKind kind);

// A rectangle in screen pixels, origin at the bottom left, y up.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

// Placement within the parent's rect, in canvas units (screen pixels / the canvas scale): the
// anchors are fractions of the parent, the pivot a fraction of the widget itself.
struct RectTransform {
  float anchor_min_x = 0.5f, anchor_min_y = 0.5f, anchor_max_x = 0.5f, anchor_max_y = 0.5f;
  float pivot_x = 0.5f, pivot_y = 0.5f;
  float anchored_x = 0, anchored_y = 0;  // the pivot's offset from its anchor point
  float size_x = 100, size_y = 30;       // added to the anchors' span
  float rotation = 0;  // degrees about the screen axis, counter-clockwise; drawn only, not laid out
};

struct Widget {
  std::string name;
  WidgetKind kind = WidgetKind::panel;
  RectTransform transform;
  bool active = true;        // hidden with its children when false
  bool interactable = true;  // a button, slider, toggle or field that ignores the pointer when false
  std::string text;          // label, or an input field's contents
  Color colour{1, 1, 1, 1};
  std::string image;         // resource name of the picture; empty for a plain colour
  // slider
  float min_value = 0, max_value = 1, value = 0;
  bool whole_numbers = false;
  // toggle: a toggle with a group name is one of the group's; at most one of a group is on.
  bool on = false;
  std::string group;
  // line chart: one series of values, drawn left to right
  std::vector<float> series;
  // Names of handlers bound at scene load (UiTree::Bind): clicked (button, toggle), changed
  // (slider, toggle, input field) and an input field's end of editing.
  std::string on_click;
  std::string on_changed;
  std::string on_end_edit;
  // A touch area (a look pad, an on-screen stick): the handler gets every event of a pointer that
  // went down on the widget, wherever it moves until it is lifted.
  std::string on_pointer;

  std::vector<std::unique_ptr<Widget>> children;
  UiRect rect;  // laid out by UiTree::Layout

  Widget& Add(Widget child);
  // Sets the value clamped to the range (and rounded to even for whole numbers); no handler runs.
  void SetValue(float v);
};

}  // namespace engine
