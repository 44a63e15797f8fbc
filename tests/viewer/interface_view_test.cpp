// The widget tree as the window draws it: where each shown widget lands on the picture, what each
// kind draws, the canvas scaler and the viewport, turns, and the pictures the game paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/texture2d.h"
#include "platform/ui/ui_tree.h"
#include "viewer/interface_view.h"
#include "viewer/screen_text.h"

namespace game {
namespace {

using engine::Color;
using engine::ScreenRect;
using engine::Widget;
using engine::WidgetKind;

// A widget `w` × `h` whose bottom-left corner sits at (x, y) of its parent, in canvas units.
Widget At(std::string name, WidgetKind kind, float x, float y, float w, float h, Color colour) {
  // The six leading zeros of the transform put anchors and pivot at the parent's bottom-left
  // corner, so x and y are plain offsets from there to the widget's own bottom-left corner. Tests
  // that need another anchor, pivot or turn change those fields afterwards.
  Widget widget;
  widget.name = std::move(name);
  widget.kind = kind;
  widget.transform = {0, 0, 0, 0, 0, 0, x, y, w, h};
  widget.colour = colour;
  return widget;
}

// Pure, distinct colours let a test pick out one widget's rectangles by exact comparison.
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

// Compares place and size to a thousandth of a pixel. Colour, rotation and texture are not looked
// at, so tests check those apart.
bool Same(const ScreenRect& r, float x, float y, float w, float h) {
  constexpr float e = 1e-3f;
  return std::abs(r.x - x) < e && std::abs(r.y - y) < e && std::abs(r.width - w) < e && std::abs(r.height - h) < e;
}

// Keeps the drawing order. The match is exact, so a rectangle drawn with a faded alpha is not
// found under its widget's full colour.
std::vector<ScreenRect> OfColour(const std::vector<ScreenRect>& rects, const Color& c) {
  std::vector<ScreenRect> out;
  for (const ScreenRect& r : rects)
    if (r.color == c) out.push_back(r);
  return out;
}

// GoogleTest builds a new fixture for each test, so the tree and the pictures the view holds do
// not carry over from one test to the next.
class InterfaceViewTest : public ::testing::Test {
 protected:
  engine::UiTree tree_;
  InterfaceView view_;
  std::vector<ScreenRect> out_;

  // Empties out_ first, so a count speaks of this one drawing. The result is returned as a copy
  // and also stays in out_, which lets a test sort the same drawing by several colours without
  // drawing again.
  std::vector<ScreenRect> Draw(int width = 1280, int height = 720) {
    out_.clear();
    view_.Draw(tree_, width, height, out_);
    return out_;
  }
};

TEST_F(InterfaceViewTest, ShownWidgetsLandWhereTheirRectsAreFromTheTopLeft) {
  Widget& panel = tree_.root().Add(At("Panel", WidgetKind::panel, 100, 50, 200, 100, kRed));
  panel.Add(At("Inner", WidgetKind::image, 10, 10, 20, 30, kBlue));
  tree_.root().Add(At("Clear", WidgetKind::panel, 0, 0, 1280, 720, Color::Clear()));

  std::vector<ScreenRect> rects = Draw();
  ASSERT_EQ(rects.size(), 2u) << "the canvas and a clear panel draw nothing";
  // 720 - 50 - 100 = 570 from the top; the child over its parent.
  EXPECT_TRUE(Same(rects[0], 100, 570, 200, 100));
  EXPECT_EQ(rects[0].color, kRed);
  // Offsets add up through the parent: x is 100 + 10 = 110, and the bottom edge is 50 + 10 = 60 up
  // the canvas, so the top lies at 720 - 60 - 30 = 630.
  EXPECT_TRUE(Same(rects[1], 110, 720 - 60 - 30, 20, 30));
  EXPECT_EQ(rects[1].color, kBlue);

  struct Case {
    const char* name;
    const char* hidden;
    std::size_t drawn;
  };
  // Hiding Inner leaves the panel's one rectangle. Hiding Panel leaves none, although Inner itself
  // is still active.
  const Case cases[] = {{"a hidden child", "Inner", 1}, {"a hidden parent hides its child", "Panel", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree_.Find(c.hidden)->active = false;
    EXPECT_EQ(Draw().size(), c.drawn);
    // Shown again, so that the next case starts from the whole tree.
    tree_.Find(c.hidden)->active = true;
  }
}

TEST_F(InterfaceViewTest, TheCanvasScalerAndTheViewportPlaceWidgets) {
  // Anchor and pivot both at the right make anchored_x the gap between the two right edges: at the
  // reference size the box spans x 1060 to 1260 of 1280. Vertically it still hangs from the
  // bottom.
  Widget w = At("Box", WidgetKind::panel, 100, 50, 200, 100, kRed);
  w.transform.anchor_min_x = w.transform.anchor_max_x = 1;  // from the right edge
  w.transform.pivot_x = 1;
  w.transform.anchored_x = -20;
  tree_.root().Add(std::move(w));
  // The screen size goes into the tree and sets the canvas scale; the view size goes to Draw and
  // shrinks the result to the viewport. The last four numbers are the expected rectangle in
  // viewport pixels.
  struct Case {
    const char* name;
    float screen_w, screen_h;
    int view_w, view_h;
    float x, y, w, h;
  };
  // At twice the reference the margin doubles too: x = 2560 - 40 - 400 = 2120. In the half-size
  // viewport the box at (1060, 570) lands at (530, 285).
  const Case cases[] = {
      {"reference size", 1280, 720, 1280, 720, 1280 - 20 - 200, 720 - 50 - 100, 200, 100},
      {"twice the reference: twice the size", 2560, 1440, 2560, 1440, 2560 - 40 - 400, 1440 - 100 - 200, 400, 200},
      {"a viewport half the screen", 1280, 720, 640, 360, (1280 - 220) / 2.0f, (720 - 150) / 2.0f, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree_.screen_width = c.screen_w;
    tree_.screen_height = c.screen_h;
    const std::vector<ScreenRect> rects = Draw(c.view_w, c.view_h);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(Same(rects[0], c.x, c.y, c.w, c.h)) << rects[0].x << " " << rects[0].y << " " << rects[0].width;
  }
}

TEST_F(InterfaceViewTest, AButtonShowsItsColourAndItsTextInside) {
  struct Case {
    const char* name;
    Color colour;
    bool interactable;
    Color label;
    float alpha;
  };
  // The dark button keeps its own alpha of 0.8, while the one that is not interactable has its
  // alpha of 1 halved to 0.5.
  const Case cases[] = {
      {"dark button, light text", {0.15f, 0.15f, 0.15f, 0.8f}, true, kLightLabel, 0.8f},
      {"light button, dark text", {1, 1, 1, 1}, true, kDarkLabel, 1},
      {"not interactable: faded", {1, 1, 1, 1}, false, kDarkLabel, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroys the previous case's button, so a reference to it must not outlive its pass of the
    // loop.
    tree_.root().children.clear();
    Widget& b = tree_.root().Add(At("Go", WidgetKind::button, 200, 100, 160, 44, c.colour));
    b.text = "GO";
    b.interactable = c.interactable;
    const std::vector<ScreenRect> rects = Draw();
    // The face and at least one piece of text; with the face alone the loop below would check
    // nothing.
    ASSERT_GT(rects.size(), 1u);
    const ScreenRect& face = rects[0];
    EXPECT_TRUE(Same(face, 200, 720 - 100 - 44, 160, 44));
    EXPECT_FLOAT_EQ(face.color.a, c.alpha);
    // Start values far outside the picture, so that the first text rectangle replaces both.
    float left = 1e9f, right = -1e9f;
    for (std::size_t i = 1; i < rects.size(); ++i) {
      const ScreenRect& g = rects[i];
      EXPECT_EQ(g.color.r, c.label.r);
      EXPECT_GE(g.x, face.x);
      EXPECT_GE(g.y, face.y);
      EXPECT_LE(g.x + g.width, face.x + face.width);
      EXPECT_LE(g.y + g.height, face.y + face.height);
      left = std::min(left, g.x);
      right = std::max(right, g.x + g.width);
    }
    // Centred: as much room on either side.
    EXPECT_NEAR(left - face.x, face.x + face.width - right, 1e-3f);
  }
}

TEST_F(InterfaceViewTest, TheFieldTypedIntoShowsWhereTheNextCharacterGoes) {
  Widget& f = tree_.root().Add(At("RoomId", WidgetKind::input_field, 100, 100, 300, 40, {1, 1, 1, 1}));
  f.text = "AB";
  // Returns how many rectangles are drawn and the right edge of the text. The first rectangle is
  // the field's face and is skipped, as its edge would hide a change in the text's.
  auto glyphs = [&] {
    const std::vector<ScreenRect> rects = Draw();
    float right = 0;
    for (std::size_t i = 1; i < rects.size(); ++i) right = std::max(right, rects[i].x + rects[i].width);
    return std::pair{rects.size(), right};
  };
  const auto [idle, idle_right] = glyphs();
  // The tree counts y upwards from the bottom, so (200, 120) is inside the field's x 100 to 400
  // and y 100 to 140. Press and release there start the edit.
  tree_.Pointer(0, 200, 120, engine::UiTree::Phase::down);
  tree_.Pointer(0, 200, 120, engine::UiTree::Phase::up);
  ASSERT_EQ(tree_.Editing(), "RoomId");
  const auto [typing, typing_right] = glyphs();
  EXPECT_GT(typing, idle) << "a mark after the text";
  EXPECT_GT(typing_right, idle_right);
  tree_.EndEdit();
  EXPECT_EQ(glyphs().first, idle);
}

TEST_F(InterfaceViewTest, LongTextWrapsWithinItsWidth) {
  Widget& t = tree_.root().Add(At("Label", WidgetKind::text, 0, 0, 256, 200, kGreen));
  t.text = "LB + A/B/X/Y: Fold, Raise, Start, Markers";
  const std::vector<ScreenRect> rects = Draw();
  ASSERT_FALSE(rects.empty());
  float top = 1e9f, bottom = 0;
  for (const ScreenRect& g : rects) {
    EXPECT_LE(g.x + g.width, 256 + 1e-3f);
    top = std::min(top, g.y);
    bottom = std::max(bottom, g.y + g.height);
  }
  // Two lines ("LB + A/B/X/Y: FOLD," and the rest) from the rect's top, 520 from the picture's.
  const float s = kWidgetGlyphPixel;
  EXPECT_NEAR(top, 720 - 200, 1e-3f);
  // The last line adds its glyphs' height, not a full line advance, so two lines take one advance
  // and one glyph height.
  EXPECT_NEAR(bottom, 720 - 200 + (kLineAdvance + kGlyphHeight) * s, 1e-3f);
}

TEST_F(InterfaceViewTest, SlidersTogglesAndChartsDrawTheirState) {
  Widget& slider = tree_.root().Add(At("Slider", WidgetKind::slider, 0, 0, 300, 60, kGreen));
  slider.min_value = -1;
  slider.max_value = 1;
  // (0.5 - -1) / (1 - -1) = 0.75 of the 300 width, so the fill ends and the handle is centred at
  // 225.
  slider.value = 0.5f;  // three quarters along
  std::vector<ScreenRect> fill = OfColour(Draw(), kGreen);
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_FLOAT_EQ(fill[0].width, 225);
  // Reads the drawing just made for the fill; the handle has a colour of its own.
  const std::vector<ScreenRect> handle = OfColour(out_, kSliderHandle);
  ASSERT_EQ(handle.size(), 1u);
  EXPECT_FLOAT_EQ(handle[0].x + handle[0].width / 2, 225);

  tree_.root().children.clear();
  Widget& toggle = tree_.root().Add(At("Toggle", WidgetKind::toggle, 0, 0, 200, 40, kBlue));
  EXPECT_TRUE(OfColour(Draw(), kBlue).empty()) << "off: no mark";
  toggle.on = true;
  EXPECT_EQ(OfColour(Draw(), kBlue).size(), 1u);

  // Two series under one chart share its range: the flat one at 1 lies halfway up between 0 and 2.
  tree_.root().children.clear();
  // The clear panel draws nothing itself, so the rectangles counted below come from the series it
  // holds.
  Widget& chart = tree_.root().Add(At("Chart", WidgetKind::panel, 0, 0, 400, 200, Color::Clear()));
  Widget rising = At("Rising", WidgetKind::line_chart, 0, 0, 400, 200, kRed);
  rising.series = {0, 1, 2};
  chart.Add(std::move(rising));
  Widget flat = At("Flat", WidgetKind::line_chart, 0, 0, 400, 200, kBlue);
  // Five points make four segments, as the three points of the rising series make two.
  flat.series = {1, 1, 1, 1, 1};
  chart.Add(std::move(flat));
  Draw();
  const std::vector<ScreenRect> up = OfColour(out_, kRed), level = OfColour(out_, kBlue);
  ASSERT_EQ(up.size(), 2u);
  ASSERT_EQ(level.size(), 4u);
  for (const ScreenRect& s : level) {
    EXPECT_NEAR(s.y + s.height / 2, 720 - 100, 1e-3f);
    EXPECT_FLOAT_EQ(s.rotation, 0);
  }
  // The rising line: each step 200 across and 100 up, turned 26.6 degrees counter-clockwise.
  EXPECT_NEAR(up[0].width, std::hypot(200.0f, 100.0f), 1e-2f);
  EXPECT_NEAR(up[0].rotation, std::atan2(100.0f, 200.0f) * 180 / 3.14159265f, 1e-3f);
  // The rectangle is stored unturned about its centre, so the centre is what to compare: the
  // segment from (0, 0) to (200, 100) has its middle at (100, 50). Its x alone would be about -12,
  // as the width is 223.6.
  EXPECT_NEAR(up[0].x + up[0].width / 2, 100, 1e-2f);
  EXPECT_NEAR(up[0].y + up[0].height / 2, 720 - 50, 1e-2f);

  // A named series writes its name in its colour at the chart's top left, first of the names.
  tree_.Find("Flat")->text = "FLAT";
  Draw();
  const std::vector<ScreenRect> named = OfColour(out_, kBlue);
  ASSERT_GT(named.size(), level.size());
  // The name's rectangles come before the line's four segments, so leaving four off the end leaves
  // the name.
  for (std::size_t i = 0; i < named.size() - level.size(); ++i) {
    EXPECT_LT(named[i].x, 400 / 2);
    EXPECT_GE(named[i].y, 720 - 200);
    EXPECT_LE(named[i].y + named[i].height, 720 - 200 + kLineAdvance * kWidgetGlyphPixel);
  }
}

TEST_F(InterfaceViewTest, ATurnedWidgetTurnsAboutItsPivotWithWhatItHolds) {
  Widget w = At("Arrow", WidgetKind::image, 100, 100, 40, 20, kRed);
  w.transform.pivot_x = w.transform.pivot_y = 0;  // about its bottom-left corner, at (100, 100)
  w.transform.rotation = 90;
  // Put at the body's right end, x 30 to 40 of its 40, to show which way the turn goes. It is
  // added before the body is moved into the tree.
  w.Add(At("Tip", WidgetKind::image, 30, 0, 10, 20, kBlue));
  tree_.root().Add(std::move(w));
  const std::vector<ScreenRect> rects = Draw();
  ASSERT_EQ(rects.size(), 2u);
  // The 40 × 20 body's centre (120, 110) goes to (90, 120) on the canvas: 600 from the top.
  EXPECT_NEAR(rects[0].x + rects[0].width / 2, 90, 1e-3f);
  EXPECT_NEAR(rects[0].y + rects[0].height / 2, 600, 1e-3f);
  EXPECT_FLOAT_EQ(rects[0].rotation, 90);
  // The tip's centre (135, 110) goes to (90, 135).
  EXPECT_NEAR(rects[1].x + rects[1].width / 2, 90, 1e-3f);
  EXPECT_NEAR(rects[1].y + rects[1].height / 2, 720 - 135, 1e-3f);
  // The tip has no turn of its own; the 90 degrees come from its parent.
  EXPECT_FLOAT_EQ(rects[1].rotation, 90);
  // On the screen the turned body stands upright: its corners span 20 across and 40 down.
  const auto corners = engine::CornersOf(rects[0]);
  float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
  for (const auto& k : corners) {
    min_x = std::min(min_x, k.x), max_x = std::max(max_x, k.x);
    min_y = std::min(min_y, k.y), max_y = std::max(max_y, k.y);
  }
  EXPECT_NEAR(max_x - min_x, 20, 1e-3f);
  EXPECT_NEAR(max_y - min_y, 40, 1e-3f);
  // Counter-clockwise as seen: the body's right end (its tip) points up the screen.
  EXPECT_LT(corners[1].y, rects[0].y + rects[0].height / 2);
}

// Records what is uploaded, as a renderer would.
class Uploads final : public engine::RenderResources {
 public:
  int added = 0, updated = 0;
  engine::MeshId AddMesh(const engine::TriangleMesh&) override { return 0; }
  // Ids start at 41, so an id cannot be mistaken for the number of uploads.
  engine::TextureId AddTexture(int, int, std::span<const engine::Color32>) override { return ++added + 40; }
  // Returning true reports the update as done, and the test then expects no second AddTexture.
  bool UpdateTexture(engine::TextureId, int, int, std::span<const engine::Color32>) override {
    ++updated;
    return true;
  }
};

TEST_F(InterfaceViewTest, APaintedPictureIsDrawnAndSentAgainOnlyWhenApplied) {
  Widget& map = tree_.root().Add(At("Map", WidgetKind::image, 0, 0, 512, 512, Color::White()));
  // The widget finds its picture by name, the same one the texture is given below.
  map.image = "map_texture";
  Draw();
  ASSERT_EQ(out_.size(), 1u);
  EXPECT_EQ(out_[0].texture, engine::kNoTexture) << "no such picture yet: its colour alone, faded";
  EXPECT_FLOAT_EQ(out_[0].color.a, kMissingPictureAlpha);

  auto texture = std::make_shared<engine::Texture2D>(4, 4, "map_texture");
  Uploads uploads;
  // SyncPicture returns the number of uploads made. A picture it has not seen is sent without
  // Apply; after that, it takes an Apply to send it again.
  EXPECT_EQ(view_.SyncPicture(texture, uploads), 1);
  EXPECT_EQ(view_.SyncPicture(texture, uploads), 0) << "not applied since";
  texture->Apply();
  EXPECT_EQ(view_.SyncPicture(texture, uploads), 1);
  // The second upload went through UpdateTexture, so the picture keeps its one texture id.
  EXPECT_EQ(uploads.added, 1);
  EXPECT_EQ(uploads.updated, 1);
  Draw();
  ASSERT_EQ(out_.size(), 1u);
  EXPECT_EQ(out_[0].texture, view_.Picture("map_texture"));
  EXPECT_NE(out_[0].texture, engine::kNoTexture);
  // With its picture there, the widget is back to its full colour, without the fade.
  EXPECT_EQ(out_[0].color, Color::White());
}

}  // namespace
}  // namespace game
