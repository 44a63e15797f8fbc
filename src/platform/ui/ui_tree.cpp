/*
 * Lays out a tree of widgets and turns pointer events, typed text and calls by widget name into
 * handler calls. Widgets carry handler names; Bind resolves them into bound_, and events look only
 * there, so Bind has to run after handlers are set or widgets added. A pointer going down finds
 * its widget by HitTest and is remembered in pressed_, which later moves and the release follow.
 * Handlers may change the tree, so remembered widgets are looked for in it by address before they
 * are used. BeginFrame separately steps the touch positions that GetTouch reports.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Visits a parent before its children. `f` must not add or remove children, as their lists are
// being iterated.
template <class F>
void Walk(Widget& w, F&& f) {
  f(w);
  for (auto& c : w.children) Walk(*c, f);
}

// On success `path` runs from the root to the target; on failure it is left as it was. The target
// is compared by address and not read, so a pointer to a widget already gone can be asked about.
bool FindPath(const Widget& at, const Widget* target, std::vector<const Widget*>& path) {
  path.push_back(&at);
  if (&at == target) return true;
  for (auto& c : at.children)
    if (FindPath(*c, target, path)) return true;
  path.pop_back();
  return false;
}

// In a parent 800 wide at x = 0, anchors at 0.5, size 200 and pivot 0.5 give px = 400 and a left
// edge of 300. Anchors 0 and 1 with size -20 stretch instead: width 780 from x = 10. Sizes and
// offsets are scaled, anchors are not.
void LayoutChild(Widget& w, const UiRect& parent, float scale) {
  const RectTransform& t = w.transform;
  const float ax0 = parent.x + t.anchor_min_x * parent.width, ax1 = parent.x + t.anchor_max_x * parent.width;
  const float ay0 = parent.y + t.anchor_min_y * parent.height, ay1 = parent.y + t.anchor_max_y * parent.height;
  const float width = std::max(0.0f, (ax1 - ax0) + t.size_x * scale);
  const float height = std::max(0.0f, (ay1 - ay0) + t.size_y * scale);
  const float px = ax0 + (ax1 - ax0) * t.pivot_x + t.anchored_x * scale;
  const float py = ay0 + (ay1 - ay0) * t.pivot_y + t.anchored_y * scale;
  w.rect = {px - t.pivot_x * width, py - t.pivot_y * height, width, height};
  for (auto& c : w.children) LayoutChild(*c, w.rect, scale);
}

bool IsControl(const Widget& w) {
  const WidgetKind k = w.kind;
  return k == WidgetKind::button || k == WidgetKind::slider || k == WidgetKind::toggle ||
         k == WidgetKind::input_field || !w.on_pointer.empty();
}

// The last control drawn under the point wins: children draw over their parent, later siblings
// over earlier ones.
void Hit(Widget& w, float x, float y, Widget*& best) {
  // An inactive widget hides its whole subtree. A control that is not interactable is passed over,
  // so one beneath it can still be hit.
  if (!w.active) return;
  if (IsControl(w) && w.interactable && w.rect.Contains(x, y)) best = &w;
  for (auto& c : w.children) Hit(*c, x, y, best);
}

}  // namespace

UiTree::UiTree() {
  root_.name = "Canvas";
  root_.transform = {0, 0, 1, 1, 0.5f, 0.5f, 0, 0, 0, 0};
}

UiTree& UiTree::Of(Engine& engine) {
  if (auto* held = engine.GetSubsystem<UiTree>()) return *held;
  return *engine.AddSubsystem(std::make_unique<UiTree>());
}

// Blends the two ratios by their logarithms: a screen twice the reference width and of equal
// height gives about 1.41 at match 0.5. The negated tests also catch NaN, which falls back to 1.
float UiTree::Scale() const {
  if (!(reference_width > 0) || !(reference_height > 0) || !(screen_width > 0) || !(screen_height > 0)) return 1;
  const float m = std::clamp(match, 0.0f, 1.0f);
  return std::exp((1 - m) * std::log(screen_width / reference_width) + m * std::log(screen_height / reference_height));
}

void UiTree::Layout() {
  root_.rect = {0, 0, std::max(0.0f, screen_width), std::max(0.0f, screen_height)};
  const float scale = Scale();
  for (auto& c : root_.children) LayoutChild(*c, root_.rect, scale);
}

void UiTree::SetHandler(std::string name, UiHandler handler) { handlers_[std::move(name)] = std::move(handler); }

void UiTree::SetPointerHandler(std::string name, UiPointerHandler handler) {
  pointer_handlers_[std::move(name)] = std::move(handler);
}

// Handlers are copied into the bindings, so replacing one by SetHandler has no effect on widgets
// until the next Bind. Each name not found is returned as "widget: handler", and the rest are
// still bound.
std::vector<std::string> UiTree::Bind() {
  bound_.clear();
  std::vector<std::string> missing;
  auto look_up = [&](const Widget& w, const std::string& name, UiHandler& into) {
    if (name.empty()) return;
    if (auto it = handlers_.find(name); it != handlers_.end()) {
      into = it->second;
    } else {
      missing.push_back(w.name + ": " + name);
      log::Error("ui: widget \"{}\" names handler \"{}\", which does not exist", w.name, name);
    }
  };
  Walk(root_, [&](Widget& w) {
    Binding b;
    look_up(w, w.on_click, b.click);
    look_up(w, w.on_changed, b.changed);
    look_up(w, w.on_end_edit, b.end_edit);
    if (!w.on_pointer.empty()) {
      if (auto it = pointer_handlers_.find(w.on_pointer); it != pointer_handlers_.end()) {
        b.pointer = it->second;
      } else {
        missing.push_back(w.name + ": " + w.on_pointer);
        log::Error("ui: widget \"{}\" names pointer handler \"{}\", which does not exist", w.name, w.on_pointer);
      }
    }
    if (b.click || b.changed || b.end_edit || b.pointer) bound_[&w] = std::move(b);
  });
  return missing;
}

// With duplicate names the first in depth-first order wins.
Widget* UiTree::Find(std::string_view name) {
  Widget* found = nullptr;
  Walk(root_, [&](Widget& w) {
    if (!found && w.name == name) found = &w;
  });
  return found;
}

bool UiTree::Shown(const Widget& widget) const { return ShownAt(&widget); }

bool UiTree::ShownAt(const Widget* widget) const {
  std::vector<const Widget*> path;
  if (!FindPath(root_, widget, path)) return false;
  for (const Widget* w : path)
    if (!w->active) return false;
  return true;
}

void UiTree::Fire(Widget& w, bool clicked) {
  auto it = bound_.find(&w);
  if (it == bound_.end()) return;
  // Copied: a handler may rebind or replace handlers.
  UiHandler h = clicked ? it->second.click : it->second.changed;
  if (h) h(w);
}

void UiTree::FireEndEdit(Widget& w) {
  auto it = bound_.find(&w);
  if (it == bound_.end()) return;
  UiHandler h = it->second.end_edit;
  if (h) h(w);
}

// State is settled before handlers run. Turning B on while A is on in its group sets both flags,
// then fires A's changed, B's click and B's changed. Pressing the one already on fires its click
// alone.
void UiTree::ToggleUser(Widget& w) {
  if (!w.group.empty() && w.on) {
    // The one on in its group stays on: a group always has its choice.
    Fire(w, true);
    return;
  }
  w.on = !w.on;
  if (w.on && !w.group.empty()) {
    // Collected first and fired after the walk, because a handler may change the tree being
    // walked.
    std::vector<Widget*> turned_off;
    Walk(root_, [&](Widget& other) {
      if (&other != &w && other.kind == WidgetKind::toggle && other.group == w.group && other.on) {
        other.on = false;
        turned_off.push_back(&other);
      }
    });
    for (Widget* o : turned_off) Fire(*o, false);
  }
  Fire(w, true);
  Fire(w, false);
}

// On a slider at x = 100, 200 wide, with values 0 to 10, x = 150 asks for 2.5. A slider without
// width takes its minimum.
void UiTree::SlideTo(Widget& w, float x) {
  const float t = w.rect.width > 0 ? std::clamp((x - w.rect.x) / w.rect.width, 0.0f, 1.0f) : 0.0f;
  const float before = w.value;
  w.SetValue(w.min_value + t * (w.max_value - w.min_value));
  if (w.value != before) Fire(w, false);
}

Widget* UiTree::HitTest(float x, float y) {
  Layout();
  Widget* best = nullptr;
  Hit(root_, x, y, best);
  return best;
}

void UiTree::TrackTouch(int id, float x, float y, Phase phase) {
  if (phase == Phase::up) {
    touches_.erase(id);
    return;
  }
  // A known id keeps its earlier positions and only the current one moves; a new id starts with
  // all of them equal, so it reports no movement.
  auto [it, added] = touches_.try_emplace(id, TouchState{x, y, x, y, x, y});
  if (phase == Phase::down) went_down_pending_ = true;
  it->second.x = x;
  it->second.y = y;
}

// The index is a place among the touches now held, so it can shift when another touch ends.
UiTree::Touch UiTree::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return {};
  auto it = std::next(touches_.begin(), index);
  return {it->first, it->second.x, it->second.y, it->second.x - it->second.frame_x, it->second.y - it->second.frame_y};
}

// Movement is measured from the position at the BeginFrame before this one: a touch going from 10
// to 14 between two calls reports 4 after the second, and 0 after a third if it rests. The latched
// flag shows a press for one frame even if the touch has already lifted.
void UiTree::BeginFrame() {
  went_down_ = went_down_pending_;
  went_down_pending_ = false;
  for (auto& [id, t] : touches_) {
    t.frame_x = t.begin_x;
    t.frame_y = t.begin_y;
    t.begin_x = t.x;
    t.begin_y = t.y;
  }
}

void UiTree::Pointer(int id, float x, float y, Phase phase) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    log::Error("ui: pointer {} at a position that is no number is ignored", id);
    return;
  }
  // Touches are tracked even where no control lies under them.
  TrackTouch(id, x, y, phase);
  const PointerEvent event{id, x, y, phase};
  // Returned by value, since a handler that calls Bind would destroy the stored one while it runs.
  auto pointer_handler = [&](Widget& w) -> UiPointerHandler {
    auto it = bound_.find(&w);
    return it == bound_.end() ? UiPointerHandler() : it->second.pointer;
  };
  switch (phase) {
    case Phase::down: {
      Widget* w = HitTest(x, y);
      // Editing moves to a field pressed, and ends wherever else a pointer goes down. The end's
      // handler may change the tree: what lies under the pointer is found again.
      if (EditedField() && EditedField() != w && EndEdit()) w = HitTest(x, y);
      if (w && w->kind == WidgetKind::input_field) editing_ = w;
      if (!w) {
        // Forgets any earlier press of this id, so its next move or release reaches no widget.
        pressed_.erase(id);
        return;
      }
      pressed_[id] = w;
      if (w->kind == WidgetKind::slider) SlideTo(*w, x);
      if (UiPointerHandler h = pointer_handler(*w)) h(*w, event);
      return;
    }
    case Phase::move: {
      auto it = pressed_.find(id);
      if (it == pressed_.end()) return;
      if (!ShownAt(it->second)) return;  // checked before use: it may have left the tree
      // SlideTo reads the rect, which may be out of date since the last event.
      Layout();
      Widget& w = *it->second;
      if (w.kind == WidgetKind::slider && w.interactable) SlideTo(w, x);
      if (UiPointerHandler h = pointer_handler(w)) h(w, event);
      return;
    }
    case Phase::up: {
      auto it = pressed_.find(id);
      if (it == pressed_.end()) return;
      Widget* w = it->second;
      // Erased before any handler runs, so every return below leaves the pointer released.
      pressed_.erase(it);
      std::vector<const Widget*> path;
      if (!FindPath(root_, w, path)) return;  // left the tree while held
      // A touch area hears its finger lift even when hidden meanwhile: it lets go of its axes.
      if (UiPointerHandler h = pointer_handler(*w)) h(*w, event);
      // Looked up again because the handler just called may have removed the widget.
      if (!ShownAt(w) || !w->interactable) return;  // hidden or disabled while held
      Layout();
      if (!w->rect.Contains(x, y)) return;  // released elsewhere: no click
      if (w->kind == WidgetKind::button) Fire(*w, true);
      else if (w->kind == WidgetKind::toggle) ToggleUser(*w);
      return;
    }
  }
}

// Acts without a position: overlapping widgets do not matter, and the pointer handler is not
// called.
bool UiTree::Click(std::string_view name) {
  Widget* w = Find(name);
  if (!w || (w->kind != WidgetKind::button && w->kind != WidgetKind::toggle)) {
    log::Error("ui: no button or toggle \"{}\"", name);
    return false;
  }
  if (!Shown(*w) || !w->interactable) {
    log::Error("ui: \"{}\" is hidden or not interactable", name);
    return false;
  }
  if (w->kind == WidgetKind::button) Fire(*w, true);
  else ToggleUser(*w);
  return true;
}

bool UiTree::Slide(std::string_view name, float value) {
  Widget* w = Find(name);
  if (!w || w->kind != WidgetKind::slider) {
    log::Error("ui: no slider \"{}\"", name);
    return false;
  }
  if (!Shown(*w) || !w->interactable) {
    log::Error("ui: \"{}\" is hidden or not interactable", name);
    return false;
  }
  const float before = w->value;
  w->SetValue(value);
  if (w->value != before) Fire(*w, false);
  return true;
}

// Forgets a field that was hidden, disabled or removed, without firing its end-edit handler;
// showing it again does not resume editing.
Widget* UiTree::EditedField() {
  if (editing_ && (!ShownAt(editing_) || !editing_->interactable)) editing_ = nullptr;
  return editing_;
}

std::string UiTree::Editing() {
  const Widget* w = EditedField();
  return w ? w->name : std::string();
}

// Appends at the end, dropping control bytes but keeping those from 0x80 up, so UTF-8 passes
// through. "a\nb" adds "ab" and fires changed once. True means a field was being edited, even if
// nothing was added.
bool UiTree::TypeText(std::string_view text) {
  Widget* w = EditedField();
  if (!w) return false;
  const std::size_t before = w->text.size();
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) w->text.push_back(c);
  }
  if (w->text.size() != before) Fire(*w, false);
  return true;
}

bool UiTree::Backspace() {
  Widget* w = EditedField();
  if (!w) return false;
  if (w->text.empty()) return true;
  // Continuation bytes (10xxxxxx) go with the byte that leads their character.
  while (!w->text.empty()) {
    // For "é" (0xC3 0xA9) the first pass removes 0xA9 and goes on, the second removes 0xC3 and
    // stops.
    const auto byte = static_cast<unsigned char>(w->text.back());
    w->text.pop_back();
    if ((byte & 0xc0) != 0x80) break;
  }
  Fire(*w, false);
  return true;
}

bool UiTree::EndEdit() {
  Widget* w = EditedField();
  // Cleared before the handler runs, so a nested EndEdit finds nothing to end.
  editing_ = nullptr;
  if (!w) return false;
  FireEndEdit(*w);
  return true;
}

std::string UiTree::Pressed(int id) const {
  auto it = pressed_.find(id);
  if (it == pressed_.end()) return {};
  std::vector<const Widget*> path;
  // The name is read only once the widget is found in the tree.
  return FindPath(root_, it->second, path) ? it->second->name : std::string();
}

}  // namespace engine
