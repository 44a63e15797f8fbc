/*
 * Pins down the edge rules of the 3D box and the 2D rectangle, which differ on purpose. A box
 * counts its faces as inside, so boxes that merely touch intersect, and it has an empty state that
 * holds nothing and grows from the first point given. A rectangle is half-open: its minimum edges
 * are inside and its maximum edges are not. Expected values are small exact numbers, so most
 * comparisons need no tolerance.
 */
#include <gtest/gtest.h>

#include "platform/math/bounds.h"
#include "platform/math/rect.h"

namespace engine {
namespace {

TEST(Bounds, ContainsCountsTheFacesAsInside) {
  // The constructor takes a centre and a full size, while the extents are half of that size:
  // centre 1 and size 2 on x give 0 to 2.
  const Bounds b({1, 2, 3}, {2, 4, 6});  // min (0, 0, 0), max (2, 4, 6)
  EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
  EXPECT_EQ(b.Max(), Vector3(2, 4, 6));
  EXPECT_EQ(b.Size(), Vector3(2, 4, 6));
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  struct Case {
    Vector3 p;
    bool inside;
  };
  const Case cases[] = {
      {{1, 2, 3}, true},  {{0, 2, 3}, true},   {{2, 2, 3}, true},      {{1, 0, 3}, true},    {{1, 4, 3}, true},
      {{1, 2, 0}, true},  {{1, 2, 6}, true},   {{0, 0, 0}, true},      {{2, 4, 6}, true},    {{-1e-4f, 2, 3}, false},
      {{2.0001f, 2, 3}, false}, {{1, 4.0001f, 3}, false}, {{1, 2, -0.001f}, false}, {{1, 2, 6.001f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
  // A box of zero size holds its own point.
  EXPECT_TRUE(Bounds({5, 5, 5}, Vector3::Zero()).Contains({5, 5, 5}));
}

TEST(Bounds, EmptyBoxHoldsNothingUntilEncapsulated) {
  Bounds b;
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b, Bounds::Empty());
  EXPECT_FALSE(b.Contains(Vector3::Zero()));
  EXPECT_FALSE(b.Contains({1e30f, 0, 0}));
  EXPECT_FALSE(b.Intersects(Bounds({0, 0, 0}, {100, 100, 100})));
  EXPECT_FALSE(Bounds({0, 0, 0}, {100, 100, 100}).Intersects(b));
  // An empty box reports a size of zero, so size alone can't tell it from a box holding a single
  // point; IsEmpty does.
  EXPECT_EQ(b.Size(), Vector3::Zero());
  // Growing an empty box must not turn it into a real one around some arbitrary centre.
  b.Expand(10);
  EXPECT_TRUE(b.IsEmpty());
  // The first point makes a box of that point alone, not one reaching back to the origin.
  b.Encapsulate({3, 4, 5});
  EXPECT_FALSE(b.IsEmpty());
  EXPECT_EQ(b.Min(), Vector3(3, 4, 5));
  EXPECT_EQ(b.Max(), Vector3(3, 4, 5));
  EXPECT_TRUE(b.Contains({3, 4, 5}));
  EXPECT_FALSE(b.Contains(Vector3::Zero()));
  // Negative sizes and min above max are empty too.
  EXPECT_TRUE(Bounds({0, 0, 0}, {1, -1, 1}).IsEmpty());
  EXPECT_TRUE(Bounds::FromMinMax({1, 0, 0}, {0, 1, 1}).IsEmpty());
}

TEST(Bounds, Encapsulate) {
  Bounds b = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
  b.Encapsulate({3, -1, 0.5f});
  EXPECT_EQ(b.Min(), Vector3(0, -1, 0));
  EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
  // The minimum and maximum merge per axis: x drops to -2 and z rises to 5, while y keeps -1 to 1.
  b.Encapsulate(Bounds::FromMinMax({-2, 0, 0}, {0, 0, 5}));
  EXPECT_EQ(b.Min(), Vector3(-2, -1, 0));
  EXPECT_EQ(b.Max(), Vector3(3, 1, 5));
  const Bounds before = b;
  b.Encapsulate(Bounds());  // an empty box adds nothing
  EXPECT_EQ(b, before);
  Bounds e;
  e.Encapsulate(before);
  EXPECT_EQ(e, before);
  // The amount is added to the full size, so each face moves by half of it: x goes from -2..3 to
  // -3..4.
  b.Expand(2);
  EXPECT_EQ(b.Min(), Vector3(-3, -2, -1));
  EXPECT_EQ(b.Max(), Vector3(4, 2, 6));
}

TEST(Bounds, Intersects) {
  const Bounds a = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
  struct Case {
    Vector3 min, max;
    bool hit;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 0.5f}, {2, 2, 2}, true},    {{1, 0, 0}, {2, 1, 1}, true},  // touching faces
      {{1, 1, 1}, {2, 2, 2}, true},             {{1.01f, 0, 0}, {2, 1, 1}, false},
      {{0, 0, -3}, {1, 1, -0.5f}, false},       {{-1, -1, -1}, {2, 2, 2}, true},  // enclosing
      {{0.2f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f}, true},
  };
  for (const Case& c : cases) {
    const Bounds o = Bounds::FromMinMax(c.min, c.max);
    // Checked both ways round, since the answer must not depend on which box asks.
    EXPECT_EQ(a.Intersects(o), c.hit) << c.min.x << " " << c.min.z;
    EXPECT_EQ(o.Intersects(a), c.hit);
  }
}

TEST(Rect, ContainsIsHalfOpen) {
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.Min(), Vector2(10, 20));
  EXPECT_EQ(r.Max(), Vector2(40, 60));
  EXPECT_EQ(r.Center(), Vector2(25, 40));
  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {{{10, 20}, true}, {{39.99f, 59.99f}, true}, {{40, 30}, false}, {{20, 60}, false},
                        {{9.99f, 30}, false}, {{25, 19.99f}, false}, {{25, 40}, true}};
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << " " << c.p.y;
  // Two rectangles sharing an edge never both hold a point on it.
  const Rect left(0, 0, 10, 10), right(10, 0, 10, 10);
  // Left covers x from 0 up to but not including 10, and right starts at 10, so exactly one of
  // them claims the point.
  EXPECT_NE(left.Contains({10, 5}), right.Contains({10, 5}));
  // A negative size spans backwards.
  const Rect back(10, 10, -5, -5);
  // The start 10 plus the size -5 gives 5, which becomes the minimum.
  EXPECT_EQ(back.Min(), Vector2(5, 5));
  EXPECT_EQ(back.Max(), Vector2(10, 10));
  EXPECT_TRUE(back.Contains({7, 7}));
  EXPECT_EQ(Rect::MinMax(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

}  // namespace
}  // namespace engine
