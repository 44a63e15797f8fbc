#pragma once
// The interface's retained widget tree: one canvas per engine (made on first use, owned by it as a
// subsystem), its scaler, layout for the screen size, handlers bound by name, and pointer events
// with pointer ids (touches, and the mouse as one more pointer). Main thread only.
//
// Values set from code (Widget::SetValue, `on`, `text`) do not fire changed handlers; only the
// user's input here does (a touch or click, Slide, Click).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_subsystem.h"
#include "platform/ui/widget.h"

namespace engine {

class Engine;

using UiHandler = std::function<void(Widget& widget)>;
struct PointerEvent;
using UiPointerHandler = std::function<void(Widget& widget, const PointerEvent& event)>;

class UiTree final : public EngineSubsystem {
 public:
  UiTree();
  static UiTree& Of(Engine& engine);

  Widget& root() { return root_; }
  const Widget& root() const { return root_; }

  // The canvas scaler: the canvas is designed for the reference size and scaled by
  // width^(1-match) * height^match of the screen's ratios to it, so match 0 follows the width and
  // 1 the height.
  float reference_width = 1280, reference_height = 720, match = 0.5f;
  float screen_width = 1280, screen_height = 720;
  float Scale() const;
  // Lays every widget out for the current screen size; the tree calls it before hit tests.
  void Layout();

  // Handlers by name; the scene's widgets name them in on_click/on_changed.
  void SetHandler(std::string name, UiHandler handler);
  // Handlers of touch areas (Widget::on_pointer), by name.
  void SetPointerHandler(std::string name, UiPointerHandler handler);
  // Binds every widget's handler names (again after widgets are added or removed); returns (and logs) "widget: name" for each name that has
  // no handler. Such a widget does nothing when used.
  std::vector<std::string> Bind();

  // The first widget of that name, depth first; null when none.
  Widget* Find(std::string_view name);
  // Whether the widget and every parent of it are active.
  bool Shown(const Widget& widget) const;

  enum class Phase { down, move, up };
  // A pointer event in screen pixels. Down presses the topmost shown, interactable control under
  // it; a slider follows the pointer while pressed; up over the pressed button or toggle clicks it.
  void Pointer(int id, float x, float y, Phase phase);
  // The user's click on a shown, interactable button or toggle; false (logged) otherwise.
  bool Click(std::string_view name);
  // The user's drag of a shown, interactable slider to `value` (clamped); false (logged) otherwise.
  bool Slide(std::string_view name, float value);

  // The topmost shown, interactable control under a point in screen pixels: what a pointer going
  // down there would press; null when none.
  Widget* ControlAt(float x, float y) { return HitTest(x, y); }

  // The widget each pointer id is pressing (empty when none).
  std::string Pressed(int id) const;

  // Input fields. A pointer going down on a shown, interactable input field starts editing it (the
  // keyboard's text goes there); going down anywhere else ends that. A field that is hidden,
  // disabled or removed meanwhile is no longer edited.
  // The field being edited; empty when none.
  std::string Editing();
  // The same widget, or null; checked each call (the edit is dropped once the field cannot take it).
  Widget* EditedField();
  // The user's typing: `text` (UTF-8) is added to the edited field without its control characters,
  // and its changed handler runs when that changed the text. False when no field is edited.
  bool TypeText(std::string_view text);
  // Deletes the edited field's last character (a whole UTF-8 sequence); its changed handler runs
  // when there was one. False when no field is edited.
  bool Backspace();
  // The edit ends (the enter key): the field keeps its text and its end-edit handler runs. False
  // when no field is edited.
  bool EndEdit();

  // The pointers down now (touches, and the mouse while a button is held), in order of their ids,
  // with their motion in this frame (moves reported between two frames count in the later one).
  struct Touch {
    int id = 0;
    float x = 0, y = 0;
    float delta_x = 0, delta_y = 0;
  };
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Touch `index` (0 .. TouchCount()-1); an index out of range reads as no touch at (0, 0).
  Touch GetTouch(int index) const;
  // Whether a pointer went down since the previous frame began (events come between frames).
  bool PointerWentDown() const { return went_down_ || went_down_pending_; }
  // The frame's motion starts from here; the presses since the last frame become this frame's.
  void BeginFrame() override;

 private:
  struct Binding { UiHandler click, changed, end_edit; UiPointerHandler pointer; };
  // Where each pointer is, was as this frame began, and was as the frame before began.
  struct TouchState { float x, y, begin_x, begin_y, frame_x, frame_y; };
  void TrackTouch(int id, float x, float y, Phase phase);
  // Compares addresses only, so a pointer to a widget since removed is safe to pass.
  bool ShownAt(const Widget* widget) const;
  void Fire(Widget& w, bool clicked);
  void FireEndEdit(Widget& w);
  void ToggleUser(Widget& w);
  void SlideTo(Widget& w, float x);
  Widget* HitTest(float x, float y);

  Widget root_;
  std::map<std::string, UiHandler, std::less<>> handlers_;
  std::map<std::string, UiPointerHandler, std::less<>> pointer_handlers_;
  std::map<int, TouchState> touches_;
  bool went_down_ = false, went_down_pending_ = false;
  std::map<const Widget*, Binding> bound_;
  std::map<int, Widget*> pressed_;
  Widget* editing_ = nullptr;  // compared and checked before use: it may have left the tree
};

struct PointerEvent {
  int id = 0;
  float x = 0, y = 0;  // screen pixels from the bottom left
  UiTree::Phase phase = UiTree::Phase::down;
};

}  // namespace engine
