/*
 * Drives a UI tree the way a program and its user would: widgets are added under the root,
 * handlers are registered by name, Bind matches those names to the widgets and returns the ones it
 * cannot match, and then pointer events or the by-name Click and Slide calls change values and
 * fire handlers. Coordinates start at the bottom left. A press ties a pointer id to a widget until
 * its release, and most of the rules tested here concern what may happen to the widget or the
 * pointer in between.
 */
#include "platform/ui/ui_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Fields other than the name and kind keep their defaults, which several tests rely on, such as
// the centred transform and the 0 to 1 slider range.
Widget Make(std::string name, WidgetKind kind) {
  Widget w;
  w.name = std::move(name);
  w.kind = kind;
  return w;
}

// A 1280x720 canvas with a panel in the bottom-left quarter holding a button, a slider, a toggle
// group of two and a hidden button. Every handler call is recorded as "handler:widget".
struct Fixture {
  UiTree tree;
  std::vector<std::string> calls;

  Fixture() {
    Widget panel = Make("Panel", WidgetKind::panel);
    // The numbers are the lower and upper anchors, the pivot, the anchored position and the size,
    // each as x, y. Anchors from 0 to 0.5 with no extra size give half the canvas each way, 640 x
    // 360.
    panel.transform = {0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0};
    // The children are added through the returned reference, since the local panel has been moved
    // from.
    Widget& p = tree.root().Add(std::move(panel));
    Widget button = Make("Go", WidgetKind::button);
    button.on_click = "go";
    button.transform = {0, 0, 0, 0, 0, 0, 10, 10, 100, 40};  // 10..110 x 10..50
    p.Add(std::move(button));
    Widget slider = Make("Throttle", WidgetKind::slider);
    slider.on_changed = "slid";
    slider.transform = {0, 0, 0, 0, 0, 0, 200, 10, 200, 20};  // 200..400 x 10..30
    p.Add(std::move(slider));
    for (const char* n : {"A", "B"}) {
      Widget t = Make(n, WidgetKind::toggle);
      t.group = "g";
      t.on_changed = "flip";
      // A covers 10..50 and B 60..100 across, both 100..140 up.
      t.transform = {0, 0, 0, 0, 0, 0, n[0] == 'A' ? 10.0f : 60.0f, 100, 40, 40};
      p.Add(std::move(t));
    }
    Widget hidden = Make("Hidden", WidgetKind::button);
    // Its transform stays at the default, 100 x 30 around the panel's centre (320, 180), where a
    // pointer case below taps.
    hidden.active = false;
    hidden.on_click = "go";
    p.Add(std::move(hidden));
    // The recorder captures this, so a Fixture has to stay where it was built.
    for (const char* h : {"go", "slid", "flip"})
      tree.SetHandler(h, [this, h](Widget& w) { calls.push_back(std::string(h) + ":" + w.name); });
    // Binding comes after the handlers are registered; otherwise their names would be returned as
    // unknown.
    EXPECT_TRUE(tree.Bind().empty());
    tree.Find("A")->on = true;  // from code: no handler
  }
};

TEST(UiTree, LayoutFollowsAnchorsPivotAndScale) {
  struct Case { float sw, sh, match; UiRect go; };
  // At 2560 x 720 the width is 2 times the reference and the height 1 times. Match 0 takes the
  // first factor and match 1 the second, so x = 10 becomes 20 or stays 10.
  const Case cases[] = {
      {1280, 720, 0.5f, {10, 10, 100, 40}},
      {2560, 1440, 0.5f, {20, 20, 200, 80}},   // twice the reference: everything doubles
      {2560, 720, 0.0f, {20, 20, 200, 80}},    // follows the width
      {2560, 720, 1.0f, {10, 10, 100, 40}},    // follows the height
  };
  for (const Case& c : cases) {
    Fixture f;
    f.tree.screen_width = c.sw;
    f.tree.screen_height = c.sh;
    f.tree.match = c.match;
    f.tree.Layout();
    const UiRect& r = f.tree.Find("Go")->rect;
    EXPECT_FLOAT_EQ(r.x, c.go.x) << c.sw << "x" << c.sh << " match " << c.match;
    EXPECT_FLOAT_EQ(r.y, c.go.y);
    EXPECT_FLOAT_EQ(r.width, c.go.width);
    EXPECT_FLOAT_EQ(r.height, c.go.height);
    // The panel is sized by its anchors, so it takes half the screen width whatever the scale is.
    EXPECT_FLOAT_EQ(f.tree.Find("Panel")->rect.width, c.sw / 2);
  }
}

TEST(UiTree, CentredPivotPlacesTheWidgetAroundItsAnchor) {
  UiTree tree;
  Widget w = Make("Mid", WidgetKind::image);
  w.transform.anchored_x = 30;  // centre anchors and pivot by default
  tree.root().Add(std::move(w));
  tree.Layout();
  const UiRect& r = tree.Find("Mid")->rect;
  // Half of 1280 is 640, the offset adds 30, and the centred pivot takes off half the default
  // width of 100, which gives 620. Upwards it is 360 - 15 = 345.
  EXPECT_FLOAT_EQ(r.x, 640 + 30 - 50);
  EXPECT_FLOAT_EQ(r.y, 360 - 15);
}

TEST(UiTree, BadHandlerNamesAreReportedAtBind) {
  UiTree tree;
  tree.root().Add(Make("Buy", WidgetKind::button)).on_click = "buy";
  tree.root().Add(Make("Vol", WidgetKind::slider)).on_changed = "volume";
  tree.SetHandler("buy", [](Widget&) {});
  // An entry reads "widget: handler name"; Buy is missing from the list because its handler was
  // found.
  EXPECT_EQ(tree.Bind(), std::vector<std::string>{"Vol: volume"});
  EXPECT_TRUE(tree.Slide("Vol", 0.5f));  // an unbound widget still takes its value, and calls nothing
  EXPECT_FLOAT_EQ(tree.Find("Vol")->value, 0.5f);
}

TEST(UiTree, PointerPaths) {
  using P = UiTree::Phase;
  struct Step { int id; float x, y; P phase; };
  struct Case { const char* what; std::vector<Step> steps; std::vector<std::string> calls; };
  // A button fires on release and a slider as soon as it is pressed, so with two pointers the
  // slider's call comes first although the button was pressed before it. In a toggle group the one
  // switched off reports before the one switched on.
  const std::vector<Case> cases = {
      {"tap on the button", {{0, 50, 30, P::down}, {0, 50, 30, P::up}}, {"go:Go"}},
      {"released off the button", {{0, 50, 30, P::down}, {0, 500, 500, P::up}}, {}},
      {"pressed elsewhere, released on it", {{0, 600, 600, P::down}, {0, 50, 30, P::up}}, {}},
      {"another pointer's release", {{0, 50, 30, P::down}, {1, 50, 30, P::up}}, {}},
      {"two pointers at once", {{0, 50, 30, P::down}, {1, 300, 20, P::down}, {0, 50, 30, P::up}},
       {"slid:Throttle", "go:Go"}},
      {"slider follows the drag", {{3, 200, 20, P::down}, {3, 400, 20, P::move}, {3, 450, 20, P::up}},
       {"slid:Throttle"}},  // 0 -> no change on down, then 1; past the end stays 1
      {"toggle B turns A off", {{0, 80, 120, P::down}, {0, 80, 120, P::up}}, {"flip:A", "flip:B"}},
      {"the on toggle of a group stays on", {{0, 30, 120, P::down}, {0, 30, 120, P::up}}, {}},
      {"hidden button takes no touch", {{0, 320, 180, P::down}, {0, 320, 180, P::up}}, {}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps held pointers and changed values from reaching the next
    // one.
    Fixture f;
    for (const Step& s : c.steps) f.tree.Pointer(s.id, s.x, s.y, s.phase);
    EXPECT_EQ(f.calls, c.calls) << c.what;
  }
}

TEST(UiTree, SliderDragSetsValuesAlongItsWidth) {
  Fixture f;
  Widget& s = *f.tree.Find("Throttle");
  // The slider spans 200..400, so x = 250 is a quarter of the way: -1 + 0.25 * 2 = -0.5.
  s.min_value = -1;
  s.max_value = 1;
  f.tree.Pointer(0, 250, 20, UiTree::Phase::down);
  EXPECT_FLOAT_EQ(s.value, -0.5f);
  f.tree.Pointer(0, 350, 20, UiTree::Phase::move);
  EXPECT_FLOAT_EQ(s.value, 0.5f);
  f.tree.Pointer(0, 100, 20, UiTree::Phase::move);  // dragged past the left end
  EXPECT_FLOAT_EQ(s.value, -1);
  f.tree.Pointer(0, 100, 20, UiTree::Phase::up);
  // If the slider still followed, x = 300 would bring it to 0.
  f.tree.Pointer(0, 300, 20, UiTree::Phase::move);  // released: no longer follows
  EXPECT_FLOAT_EQ(s.value, -1);
}

TEST(UiTree, ValuesFromCodeFireNothingUserInputDoes) {
  Fixture f;
  Widget& s = *f.tree.Find("Throttle");
  s.SetValue(0.75f);
  EXPECT_TRUE(f.calls.empty());
  EXPECT_TRUE(f.tree.Slide("Throttle", 0.75f));  // same value: no change
  EXPECT_TRUE(f.calls.empty());
  // 7 is limited to the maximum of 1; that differs from 0.75, so the handler runs once.
  EXPECT_TRUE(f.tree.Slide("Throttle", 7));
  EXPECT_FLOAT_EQ(s.value, 1);
  EXPECT_EQ(f.calls, std::vector<std::string>{"slid:Throttle"});
}

TEST(UiTree, WholeNumberSliderRoundsHalvesToEven) {
  Widget s = Make("Whole", WidgetKind::slider);
  s.max_value = 10;
  s.whole_numbers = true;
  // 2.5 tells the rounding apart: rounding halves up would give 3. The last pair shows the limit
  // at the default minimum of 0.
  for (auto [in, out] : {std::pair{2.5f, 2.0f}, {3.5f, 4.0f}, {3.4f, 3.0f}, {-4.0f, 0.0f}}) {
    s.SetValue(in);
    EXPECT_FLOAT_EQ(s.value, out) << in;
  }
}

TEST(UiTree, ConsoleStyleUseRefusesWhatTheUserCannotReach) {
  Fixture f;
  f.tree.Find("Go")->interactable = false;
  EXPECT_FALSE(f.tree.Click("Go"));
  EXPECT_FALSE(f.tree.Click("Hidden"));
  EXPECT_FALSE(f.tree.Click("Throttle"));  // not a button
  EXPECT_FALSE(f.tree.Click("Nobody"));
  EXPECT_FALSE(f.tree.Slide("Go", 1));
  // Hiding a parent puts its children out of reach, though the slider itself is still active.
  f.tree.Find("Panel")->active = false;
  EXPECT_FALSE(f.tree.Slide("Throttle", 1));
  EXPECT_TRUE(f.calls.empty());
}

TEST(UiTree, AWidgetHiddenOrRemovedWhileHeldIsNotClicked) {
  Fixture f;
  f.tree.Pointer(0, 50, 30, UiTree::Phase::down);
  EXPECT_EQ(f.tree.Pressed(0), "Go");
  f.tree.Find("Panel")->active = false;
  f.tree.Pointer(0, 50, 30, UiTree::Phase::up);
  EXPECT_TRUE(f.calls.empty());

  Fixture g;
  g.tree.Pointer(0, 300, 20, UiTree::Phase::down);
  // This destroys the slider while pointer 0 holds it, so the tree must not follow a stored
  // pointer to it. The single recorded call comes from the press; a second would mean the move was
  // still delivered.
  g.tree.Find("Panel")->children.clear();
  g.tree.Pointer(0, 350, 20, UiTree::Phase::move);  // must not touch the freed slider
  g.tree.Pointer(0, 350, 20, UiTree::Phase::up);
  EXPECT_EQ(g.tree.Pressed(0), "");
  EXPECT_EQ(g.calls, std::vector<std::string>{"slid:Throttle"});
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A touch area hears every event of a finger that went down on it, wherever the finger goes,
// and its lift even when it was hidden meanwhile; the screen's touches carry their motion since
// the frame began.
TEST(UiTreeTouchArea, FollowsItsFingerAndTracksTouches) {
  UiTree tree;
  Widget pad = Make("Pad", WidgetKind::panel);
  pad.on_pointer = "pad";
  pad.transform = {0, 0, 0, 0, 0, 0, 100, 100, 200, 200};  // 100..300 x 100..300
  Widget& p = tree.root().Add(std::move(pad));
  std::vector<std::string> heard;
  tree.SetPointerHandler("pad", [&](Widget& w, const PointerEvent& e) {
    const char* phase = e.phase == UiTree::Phase::down ? "down" : e.phase == UiTree::Phase::move ? "move" : "up";
    // One entry reads "Pad:down:4@150": widget, phase, pointer id and x cut to a whole number.
    heard.push_back(w.name + ":" + phase + ":" + std::to_string(e.id) + "@" + std::to_string(static_cast<int>(e.x)));
  });
  EXPECT_TRUE(tree.Bind().empty());

  // This finger takes index 0 in the list of touches although no widget holds it, so the pad's
  // finger is at index 1 below.
  tree.Pointer(3, 50, 50, UiTree::Phase::down);  // beside the pad
  EXPECT_TRUE(heard.empty());
  tree.Pointer(4, 150, 150, UiTree::Phase::down);
  EXPECT_EQ(tree.Pressed(4), "Pad");
  EXPECT_EQ(tree.TouchCount(), 2) << "every finger on the screen counts, on a control or not";
  EXPECT_TRUE(tree.PointerWentDown());
  tree.BeginFrame();
  EXPECT_TRUE(tree.PointerWentDown()) << "the press between frames belongs to the frame after it";
  tree.BeginFrame();
  EXPECT_FALSE(tree.PointerWentDown());
  tree.Pointer(4, 900, 160, UiTree::Phase::move);  // far outside: still the pad's finger
  // The finger went from 150 to 900, so 750 across, and from 150 to 160, so 10 up.
  EXPECT_FLOAT_EQ(tree.GetTouch(1).delta_x, 750) << "moved in this frame";
  tree.BeginFrame();
  const UiTree::Touch t = tree.GetTouch(1);
  EXPECT_EQ(t.id, 4);
  EXPECT_FLOAT_EQ(t.delta_x, 750) << "moved between the frames: the later one's motion";
  EXPECT_FLOAT_EQ(t.delta_y, 10);
  tree.BeginFrame();
  EXPECT_FLOAT_EQ(tree.GetTouch(1).delta_x, 0) << "still since";
  EXPECT_EQ(tree.GetTouch(7).id, 0) << "a touch out of range reads as none";
  // The finger stays tied to the hidden pad: the move is dropped, but the lift still arrives, so a
  // handler that tracks the finger can let go of it.
  p.active = false;
  tree.Pointer(4, 900, 160, UiTree::Phase::move);  // hidden: moves are not passed on
  tree.Pointer(4, 900, 160, UiTree::Phase::up);
  EXPECT_EQ(heard, (std::vector<std::string>{"Pad:down:4@150", "Pad:move:4@900", "Pad:up:4@900"}));
  EXPECT_EQ(tree.TouchCount(), 1);
  // Finger 3 is still down. Its lift is dropped because of the bad x, so it goes on being counted.
  tree.Pointer(3, std::nanf(""), 0, UiTree::Phase::up);
  EXPECT_EQ(tree.TouchCount(), 1) << "a position that is no number is ignored";
}

TEST(UiTreeTouchArea, AMissingPointerHandlerIsReportedAtBind) {
  UiTree tree;
  Widget pad = Make("Stick", WidgetKind::image);
  // Bind checks pointer handler names too, and reports them in the same form as click and change
  // handlers.
  pad.on_pointer = "nobody";
  tree.root().Add(std::move(pad));
  EXPECT_EQ(tree.Bind(), (std::vector<std::string>{"Stick: nobody"}));
}

}  // namespace
}  // namespace engine
