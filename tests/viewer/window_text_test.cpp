// Typing into the interface's input fields through the window's events: a click starts editing a
// field, typed text and backspace change it, enter, escape or a click elsewhere end the edit, and
// while a field is edited the keys type rather than drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/gamepad.h"
#include "platform/ui/ui_tree.h"
#include "viewer/input_bindings.h"
#include "viewer/window_pointer.h"

namespace game {
namespace {

using engine::InputEvent;
using engine::Key;
using engine::Widget;
using engine::WidgetKind;
using Kind = InputEvent::Kind;

// A 1280 × 720 screen with two input fields side by side, x 100..300 ("RoomId") and 400..600
// ("PlayerName"), 600..640 from the top.
class WindowTextTest : public ::testing::Test {
 public:  // the cases' steps work it from outside
  // The handlers are set before Bind, which must have nothing to report. A failed ASSERT here
  // makes GoogleTest skip the test's body.
  void SetUp() override {
    tree_.screen_width = 1280;
    tree_.screen_height = 720;
    for (auto [name, x] : {std::pair{"RoomId", 100.0f}, std::pair{"PlayerName", 400.0f}}) {
      Widget field;
      field.name = name;
      field.kind = WidgetKind::input_field;
      // The bottom edge is 80 and the top 120 up the screen, which in the window's coordinates
      // from the top is y 600 to 640.
      field.transform = {0, 0, 0, 0, 0, 0, x, 80, 200, 40};
      field.on_changed = "Changed";
      field.on_end_edit = "EndEdit";
      tree_.root().Add(std::move(field));
    }
    tree_.SetHandler("Changed", [this](Widget& w) { changes_.push_back(w.name + "=" + w.text); });
    tree_.SetHandler("EndEdit", [this](Widget& w) { ends_.push_back(w.name); });
    ASSERT_TRUE(tree_.Bind().empty());
  }

  // Press and release at one place, in window pixels counted from the top.
  void Click(int x, int y) {
    InputEvent e;
    e.kind = Kind::mouse_button;
    e.button = 1;
    e.x = x;
    e.y = y;
    for (bool down : {true, false}) {
      e.down = down;
      pointer_.Handle(e);
    }
  }
  // Both points lie inside their fields: x 150 in 100 to 300, x 450 in 400 to 600. A name other
  // than RoomId clicks PlayerName.
  void ClickField(const char* name) { Click(std::string(name) == "RoomId" ? 150 : 450, 620); }
  // Sends the whole string as one event, so "AB12" counts as one change and not four.
  void Type(const std::string& text) {
    InputEvent e;
    e.kind = Kind::text;
    e.text = text;
    pointer_.Handle(e);
  }
  // A key event carries no text; a test that wants the character as well must also call Type.
  void KeyEvent(Key key, bool down) {
    InputEvent e;
    e.kind = Kind::key;
    e.key = key;
    e.down = down;
    pointer_.Handle(e);
  }
  void Press(Key key) {
    KeyEvent(key, true);
    KeyEvent(key, false);
  }
  std::string Text(const char* name) { return tree_.Find(name)->text; }
  // Steps the engine, after which the gamepad and the actions show the keys sent before it.
  void Frame() { engine_.Step(1.0f / 30); }

  // Must be declared before pointer_ and tree_: members are initialised in declaration order, and
  // both are obtained from the engine.
  engine::Engine engine_;
  WindowPointer& pointer_ = WindowPointer::Of(engine_);
  engine::UiTree& tree_ = engine::UiTree::Of(engine_);
  std::vector<std::string> changes_, ends_;
};

TEST_F(WindowTextTest, TypingEditsTheClickedFieldOnly) {
  // The steps are lambdas without captures, held as plain function pointers, so they get the
  // fixture as an argument. An empty editing means that no field is edited at the end.
  struct Case {
    const char* name;
    void (*steps)(WindowTextTest&);
    std::string room, player;  // the fields' texts after
    std::string editing;
    int changes, ends;
  };
  // Typing "ab" and one backspace are two changes, while a backspace on an empty field is none.
  // Text made up of control characters alone, such as the "\r", is no change either. Enter, escape
  // and a click elsewhere call the end handler once; hiding the edited field stops the edit
  // without calling it.
  const Case cases[] = {
      {"typed after a click", [](WindowTextTest& t) { t.ClickField("RoomId"); t.Type("AB12"); }, "AB12", "", "RoomId", 1, 0},
      {"typed with no field clicked", [](WindowTextTest& t) { t.Type("AB12"); }, "", "", "", 0, 0},
      {"backspace takes the last character",
       [](WindowTextTest& t) { t.ClickField("RoomId"); t.Type("ab"); t.Press(Key::backspace); }, "a", "", "RoomId", 2, 0},
      {"backspace on an empty field", [](WindowTextTest& t) { t.ClickField("RoomId"); t.Press(Key::backspace); }, "", "",
       "RoomId", 0, 0},
      {"backspace takes a whole two-byte character",
       [](WindowTextTest& t) { t.ClickField("RoomId"); t.Type("x\xc3\xa9"); t.Press(Key::backspace); }, "x", "", "RoomId", 2, 0},
      {"control characters are not typed",
       [](WindowTextTest& t) { t.ClickField("RoomId"); t.Type("a\tb\n\x7f"); t.Type("\r"); }, "ab", "", "RoomId", 1, 0},
      {"enter ends the edit and keeps the text",
       [](WindowTextTest& t) { t.ClickField("RoomId"); t.Type("7"); t.Press(Key::enter); t.Type("8"); }, "7", "", "", 1, 1},
      {"escape ends it too", [](WindowTextTest& t) { t.ClickField("RoomId"); t.Press(Key::escape); t.Type("8"); }, "", "", "", 0, 1},
      {"a click elsewhere ends it",
       [](WindowTextTest& t) { t.ClickField("RoomId"); t.Click(640, 300); t.Type("8"); }, "", "", "", 0, 1},
      {"a click on the other field moves the edit there",
       [](WindowTextTest& t) { t.ClickField("RoomId"); t.Type("1"); t.ClickField("PlayerName"); t.Type("Ann"); }, "1", "Ann",
       "PlayerName", 2, 1},
      {"clicking the edited field again keeps editing it",
       [](WindowTextTest& t) { t.ClickField("RoomId"); t.ClickField("RoomId"); t.Type("1"); }, "1", "", "RoomId", 1, 0},
      {"a field hidden while edited takes no more",
       [](WindowTextTest& t) { t.ClickField("RoomId"); t.tree_.Find("RoomId")->active = false; t.Type("1"); }, "", "", "", 0, 0},
      {"a disabled field is not edited",
       [](WindowTextTest& t) { t.tree_.Find("RoomId")->interactable = false; t.ClickField("RoomId"); t.Type("1"); }, "", "", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what a case may have left behind, including a hidden or disabled field.
    for (const char* name : {"RoomId", "PlayerName"}) {
      tree_.Find(name)->text.clear();
      tree_.Find(name)->active = true;
      tree_.Find(name)->interactable = true;
    }
    // Ends an edit left open by the last case before the records are cleared, so a call to the end
    // handler from here is not counted for the next case.
    tree_.EndEdit();
    changes_.clear();
    ends_.clear();
    c.steps(*this);
    EXPECT_EQ(Text("RoomId"), c.room);
    EXPECT_EQ(Text("PlayerName"), c.player);
    EXPECT_EQ(tree_.Editing(), c.editing);
    // The pointer's own view of whether keys type must agree with the tree's edited field.
    EXPECT_EQ(pointer_.typing(), !c.editing.empty());
    EXPECT_EQ(static_cast<int>(changes_.size()), c.changes);
    EXPECT_EQ(static_cast<int>(ends_.size()), c.ends);
  }
}

TEST_F(WindowTextTest, WhileEditingTheKeysTypeAndDoNotDrive) {
  engine::Gamepad& pad = engine::Gamepad::Of(engine_);
  InputBindings& bindings = InputBindings::Of(engine_);
  auto throttle = [&] { return pad.Axis(engine::GamepadAxis::right_trigger); };
  // Looks for the door action among those the bindings currently list, so a Frame has to come
  // between the key and the question.
  auto asked_to_enter = [&] {
    for (InputAction a : bindings.actions())
      if (a == InputAction::ButtonEnterExitVehicle) return true;
    return false;
  };

  // W held before the click: letting it go while editing still releases the throttle.
  KeyEvent(Key::w, true);
  Frame();
  // The throttle must be on first, or the zero after the release would prove nothing.
  ASSERT_GT(throttle(), 0);
  ClickField("RoomId");
  // The release has to get through to the bindings although a field is edited; otherwise the
  // throttle would stay on.
  KeyEvent(Key::w, false);
  Frame();
  EXPECT_EQ(throttle(), 0);

  KeyEvent(Key::w, true);  // the window types the "w" as text; the key itself drives nothing
  Type("w");
  Frame();
  EXPECT_EQ(throttle(), 0);
  EXPECT_EQ(Text("RoomId"), "w");
  // Lets go of W, so that no key is held when the edit ends.
  KeyEvent(Key::w, false);

  Press(Key::enter);
  Frame();
  EXPECT_FALSE(asked_to_enter()) << "enter ended the edit instead";
  EXPECT_EQ(tree_.Editing(), "");
  // The same quick press as before, down and up within one frame, now gives the action. That shows
  // the earlier press was taken by the edit and not missed for being short.
  Press(Key::enter);
  Frame();
  EXPECT_TRUE(asked_to_enter()) << "with no field edited enter is the door button again";
}

}  // namespace
}  // namespace game
