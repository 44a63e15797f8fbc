// Transforms: world and local poses, re-parenting with and without the world pose, conversions.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::test {
namespace {

// Compares within 1e-4, since rotations leave rounding errors that an exact comparison would trip
// over, and prints both vectors on failure.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_TRUE(Vector3::ApproxEqual(a, b, 1e-4f))
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// Two separate roots with simple numbers. The parent sits at (10, 0, 0), turned 90 degrees about y
// and scaled by 2, so its local +z points along world +x. The child starts at (0, 1, 0) without
// rotation, and each test attaches it as it needs.
class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
  // Members are initialized in the order they are declared, so the engine must come before the
  // scene, and the scene before the two transforms. The parent is created before the child, which
  // makes them roots 0 and 1.
  Scene& scene = engine.scene();
  Transform& parent = scene.CreateObject("Parent")->transform();
  Transform& child = scene.CreateObject("Child")->transform();

  void SetUp() override {
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 1, 0});
    child.SetLocalRotation(Quaternion::Euler(0, 0, 0));
  }
};

// While tracking is on, the scene lists a transform once however often it changes, in the order of
// first change. Taking the list replaces the contents of the vector passed in and empties the
// scene's own list.
TEST_F(TransformTest, ChangedTransformsAreListedOnceWhileTracked) {
  std::vector<Transform*> changed;
  scene.TakeChangedTransforms(changed);
  EXPECT_TRUE(changed.empty());  // not tracked yet
  scene.TrackTransformChanges(true);
  // Listed: what carries something physical or has it below. A transform with nothing physical
  // at or below it is not, however often it moves, until something physical comes below it.
  child.SetParent(&parent);
  // A slot of 0 or more marks the transform as carrying something physical, and -1 clears it.
  child.set_physics_slot(0);
  Transform& bare = scene.CreateObject("Bare", &parent)->transform();
  // Drains what the setup above caused, so the next take holds only the moves that follow.
  scene.TakeChangedTransforms(changed);
  const auto versions = child.version();
  // The child changes twice but is listed once. The bare transform has no slot and is left out,
  // while the parent is listed because the child below it has one.
  child.SetLocalPosition({1, 2, 3});
  child.Rotate({0, 10, 0});
  bare.Rotate({0, 10, 0});
  parent.SetPosition({0, 0, 5});
  EXPECT_GT(child.version(), versions);
  scene.TakeChangedTransforms(changed);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0], &child);
  EXPECT_EQ(changed[1], &parent);
  bare.set_physics_slot(1);
  bare.SetLocalPosition({0, 3, 0});
  scene.TakeChangedTransforms(changed);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], &bare);
  // Clearing a slot does not count as a change, so nothing is pending after the last take.
  bare.set_physics_slot(-1);
  child.set_physics_slot(-1);
  EXPECT_FALSE(scene.has_changed_transforms());
  // A re-parented transform is listed; one destroyed since reads null.
  child.set_physics_slot(0);
  child.SetParent(nullptr);
  child.SetParent(&parent);
  // Destroying the parent takes the child with it while both may still be waiting in the list.
  // Their entries must turn null, because a reader would otherwise follow pointers to destroyed
  // transforms.
  scene.DestroyImmediate(&parent.object());
  scene.TakeChangedTransforms(changed);
  ASSERT_FALSE(changed.empty());
  for (const Transform* t : changed) EXPECT_EQ(t, nullptr);
  scene.TrackTransformChanges(false);
  scene.CreateObject("Late")->transform().SetLocalPosition({1, 1, 1});
  EXPECT_FALSE(scene.has_changed_transforms());
}

// The child must not move in the world, so its local values are worked out anew. Seen from the
// parent it is at (-10, 1, 0); undoing the turn gives (0, 1, -10), and undoing the scale of 2
// gives (0, 0.5, -5). The local scale becomes 0.5 to cancel the parent's 2.
TEST_F(TransformTest, SetParentKeepingTheWorldPose) {
  ASSERT_TRUE(child.SetParent(&parent, true));
  ExpectNear(child.position(), {0, 1, 0}, "world position kept");
  EXPECT_TRUE(Quaternion::ApproxEqual(child.rotation(), Quaternion::Identity()));
  ExpectNear(child.lossy_scale(), {1, 1, 1}, "world scale kept");
  ExpectNear(child.local_position(), {0, 0.5f, -5}, "local position is the old one seen from the parent");
  ExpectNear(child.local_scale(), {0.5f, 0.5f, 0.5f}, "local scale");

  ASSERT_TRUE(child.SetParent(nullptr, true));
  ExpectNear(child.position(), {0, 1, 0}, "back to a root, still in place");
  EXPECT_TRUE(scene.Validate());
}

// The local values stay and the world pose follows from them: (0, 1, 0) is scaled to (0, 2, 0),
// the turn about y leaves it alone, and the parent's position moves it to (10, 2, 0).
TEST_F(TransformTest, SetParentKeepingTheLocalValues) {
  ASSERT_TRUE(child.SetParent(&parent, false));
  ExpectNear(child.local_position(), {0, 1, 0}, "local kept");
  ExpectNear(child.position(), {10, 2, 0}, "moved with the parent (scaled by 2)");
  ExpectNear(child.forward(), {1, 0, 0}, "turned with the parent");
  // Only the parent is written here, after the child's world position has been read, so the child
  // must not answer with its earlier value.
  parent.SetPosition({0, 0, 0});
  ExpectNear(child.position(), {0, 2, 0}, "follows its parent");
}

TEST_F(TransformTest, ConversionsBetweenSpaces) {
  child.SetParent(&parent, false);
  // Gives the child a turn about another axis than the parent's, so the round trips go through two
  // different rotations and a scale.
  child.SetLocalRotation(Quaternion::Euler(0, 0, 90));
  const Vector3 p{1, 2, 3};
  ExpectNear(child.InverseTransformPoint(child.TransformPoint(p)), p, "point round trip");
  ExpectNear(child.InverseTransformDirection(child.TransformDirection(p)), p, "direction round trip");
  ExpectNear(child.InverseTransformVector(child.TransformVector(p)), p, "vector round trip");
  // Scaling takes (0, 0, 1) to (0, 0, 2), the turn to (2, 0, 0) and the position to (12, 0, 0).
  // The direction leaves out scale and position, and the vector leaves out only the position.
  ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0}, "point takes scale, rotation and position");
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0}, "direction takes only rotation");
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0}, "vector takes rotation and scale");
}

TEST_F(TransformTest, LookAtRotateAndTranslate) {
  child.SetPosition({0, 0, 0});
  child.LookAt(Vector3{0, 0, -5});
  ExpectNear(child.forward(), {0, 0, -1}, "look at");
  ExpectNear(child.up(), {0, 1, 0}, "up hint");
  // The hint is at a right angle to the new forward, so up can match it exactly.
  child.LookAt(Vector3{5, 0, 0}, Vector3{0, 0, 1});
  ExpectNear(child.forward(), {1, 0, 0}, "look at with a hint");
  ExpectNear(child.up(), {0, 0, 1}, "up follows the hint");

  Transform& t = scene.CreateObject("T")->transform();
  t.SetParent(&parent, false);
  t.SetLocalRotation(Quaternion::Identity());  // world forward is +x (parent turned 90 about y)
  t.Rotate({90, 0, 0}, Space::Self);            // pitch about its own x (world -z): forward goes down
  ExpectNear(t.forward(), {0, -1, 0}, "rotate in own space");
  t.SetLocalRotation(Quaternion::Identity());
  // A turn in world space applies on top of the parent's. Forward was world +x, and 90 degrees
  // about world y takes it to -z.
  t.Rotate({0, 90, 0}, Space::World);
  ExpectNear(t.forward(), {0, 0, -1}, "rotate in world space");

  t.SetLocalPosition({0, 0, 0});
  // Own forward is world -z after the turn above, so the step goes from (10, 0, 0) to (10, 0, -1).
  // The parent's scale of 2 does not stretch it.
  t.Translate({0, 0, 1}, Space::Self);
  ExpectNear(t.position(), {10, 0, -1}, "translate along own forward, unscaled");
  t.Translate({0, 3, 0}, Space::World);
  ExpectNear(t.position(), {10, 3, -1}, "translate in world space");
}

// The world values from the local ones alone, walking up the chain on every call.
Vector3 ChainPoint(const Transform& t, Vector3 p) {
  // Each round scales, rotates and then shifts the point, which brings it into the space of the
  // next parent; after the root it is in world space. Only local values are read, so the result
  // can't share a stale world value with the code under test.
  for (const Transform* x = &t; x; x = x->parent())
    p = x->local_position() + x->local_rotation() * Vector3::Scale(x->local_scale(), p);
  return p;
}

// Each ancestor's rotation is multiplied on the left, so the nearest one applies first. The
// product is normalized at the end because rounding lets its length drift.
Quaternion ChainRotation(const Transform& t) {
  Quaternion r = t.local_rotation();
  for (const Transform* x = t.parent(); x; x = x->parent()) r = x->local_rotation() * r;
  return r.Normalized();
}

// Every change of a transform, of one above it or of the hierarchy reaches the world values read
// afterwards, however many were read (and kept) before it.
TEST_F(TransformTest, WorldValuesFollowEveryChangeAboveThem) {
  // Builds the chain parent, A, B, C. Child and Other remain separate roots, to serve as new
  // parents later.
  Transform& a = scene.CreateObject("A", &parent)->transform();
  Transform& b = scene.CreateObject("B", &a)->transform();
  Transform& c = scene.CreateObject("C", &b)->transform();
  a.SetLocalPosition({1, 2, 3});
  a.SetLocalRotation(Quaternion::Euler(10, 20, 30));
  b.SetLocalPosition({0, -1, 2});
  b.SetLocalRotation(Quaternion::Euler(0, 45, 0));
  c.SetLocalPosition({0.5f, 0, 0});
  Transform& other = scene.CreateObject("Other")->transform();
  other.SetLocalPosition({-20, 5, 7});
  other.SetLocalRotation(Quaternion::Euler(0, -60, 15));
  const std::vector<Transform*> all{&parent, &a, &b, &c, &child, &other};

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes run in order on the same tree, and each starts from what the earlier ones left. B,
  // for example, is already below Other when A moves under Child, so reordering the entries
  // changes what they test.
  const Change changes[] = {
      {"root local position", [&] { parent.SetLocalPosition({3, 4, 5}); }},
      {"root local rotation", [&] { parent.SetLocalRotation(Quaternion::Euler(5, 100, 0)); }},
      {"middle local rotation", [&] { a.SetLocalRotation(Quaternion::Euler(-30, 0, 12)); }},
      {"root scale back to one", [&] { parent.SetLocalScale({1, 1, 1}); }},
      {"middle non-uniform scale", [&] { b.SetLocalScale({1, 0.7f, 2}); }},
      {"leaf world position", [&] { c.SetPosition({7, 8, 9}); }},
      {"middle world position and rotation", [&] { a.SetPositionAndRotation({-1, 0, 4}, Quaternion::Euler(0, 30, 0)); }},
      {"root teleport", [&] { parent.SetPositionAndRotation({100, 1, -50}, Quaternion::Euler(0, 200, 3)); }},
      {"rotate about a world point", [&] { b.RotateAround({0, 0, 0}, {0, 1, 0}, 25); }},
      {"re-parent keeping the world pose", [&] { b.SetParent(&other, true); }},
      {"re-parent keeping the local values", [&] { a.SetParent(&child, false); }},
      {"leaf made a root", [&] { c.SetParent(nullptr, true); }},
      {"leaf back below a moved chain", [&] { c.SetParent(&b, false); other.Translate({1, 0, 0}, Space::World); }},
      {"unit scale again", [&] { b.SetLocalScale({1, 1, 1}); }},
      // A child keeping its pose goes: the chain above it still counts right (Validate), and
      // moving it later still reaches every kept pose below.
      {"a kept leaf destroyed", [&] {
         Transform& doomed = scene.CreateObject("Doomed", &b)->transform();
         (void)doomed.position();
         scene.DestroyImmediate(&doomed.object());
         b.Translate({0, 1, 0});
       }},
      {"a kept chain's middle destroyed", [&] {
         // Leaf hangs below Middle and goes with it, so a branch two levels deep disappears from
         // under C before C moves.
         Transform& middle = scene.CreateObject("Middle", &c)->transform();
         Transform& leaf = scene.CreateObject("Leaf", &middle)->transform();
         (void)leaf.position();
         scene.DestroyImmediate(&middle.object());
         c.Translate({0, 0, 1});
       }},
      {"a new root with its pose kept put below", [&] {
         Transform& fresh = scene.CreateObject("Fresh")->transform();
         (void)fresh.position();
         // The position was read while this was a root and is read again below A, so neither value
         // may survive the move that follows.
         fresh.SetParent(&a, false);
         (void)fresh.position();
         a.Translate({1, 1, 1});
         // Checked here because the object is destroyed before the shared loop runs and is not in
         // its list.
         EXPECT_TRUE(Vector3::ApproxEqual(fresh.position(), ChainPoint(fresh, {}), 1e-4f));
         scene.DestroyImmediate(&fresh.object());
       }},
  };
  // A point away from the origin. At the origin a transform's own rotation and scale have no
  // effect, so position() alone would not show an error in them.
  const Vector3 probe{0.3f, -2, 1.5f};
  for (const Change& change : changes) {
    // Reads every world value before the change, so that whatever is kept is filled in and a value
    // not refreshed shows up in the comparisons below.
    for (const Transform* t : all) (void)t->position(), (void)t->rotation(), (void)t->lossy_scale();
    change.apply();
    SCOPED_TRACE(change.what);
    for (const Transform* t : all) {
      ExpectNear(t->position(), ChainPoint(*t, {}), t->name().c_str());
      ExpectNear(t->TransformPoint(probe), ChainPoint(*t, probe), t->name().c_str());
      ExpectNear(t->InverseTransformPoint(t->TransformPoint(probe)), probe, t->name().c_str());
      EXPECT_TRUE(Quaternion::ApproxEqual(t->rotation(), ChainRotation(*t), 1e-2f)) << t->name();
      // The expected world scale is the plain product of the local scales up the chain, component
      // by component, with rotations left out.
      Vector3 scale = t->local_scale();
      for (const Transform* x = t->parent(); x; x = x->parent()) scale = Vector3::Scale(x->local_scale(), scale);
      ExpectNear(t->lossy_scale(), scale, t->name().c_str());
    }
    EXPECT_TRUE(scene.Validate());
  }
}

TEST_F(TransformTest, ChildrenSiblingsRootAndFind) {
  Transform& a = scene.CreateObject("A", &parent)->transform();
  Transform& b = scene.CreateObject("B", &parent)->transform();
  Transform& leaf = scene.CreateObject("Leaf", &b)->transform();
  EXPECT_EQ(parent.child_count(), 2);
  EXPECT_EQ(b.sibling_index(), 1);
  // B moves from index 1 to 0 and pushes A to 1.
  b.SetAsFirstSibling();
  EXPECT_EQ(parent.GetChild(0), &b);
  EXPECT_EQ(a.sibling_index(), 1);
  // With two children the valid indices are 0 and 1; one past the end gives null.
  EXPECT_EQ(parent.GetChild(2), nullptr);
  EXPECT_EQ(&leaf.root(), &parent);
  // The path is made of names separated by slashes and starts below the transform it is called on.
  // Leaf is under B, so the same name under A finds nothing.
  EXPECT_EQ(parent.Find("B/Leaf"), &leaf);
  EXPECT_EQ(parent.Find("A/Leaf"), nullptr);
  EXPECT_TRUE(leaf.IsChildOf(parent));
  EXPECT_EQ(parent.sibling_index(), 0);
  EXPECT_EQ(child.sibling_index(), 1) << "roots in creation order";

  log::CaptureSink capture;
  // The leaf is below B, which is below the parent, so this would close a loop. A refused call
  // returns false and leaves the hierarchy as it was.
  EXPECT_FALSE(parent.SetParent(&leaf)) << "a cycle is refused";
  EXPECT_FALSE(b.SetParent(&b));
  EXPECT_EQ(leaf.parent(), &b);
  EXPECT_TRUE(capture.Contains("refused"));

  // Leaf goes together with B, which leaves A as the only child.
  scene.DestroyImmediate(&b.object());
  EXPECT_EQ(parent.child_count(), 1);
  EXPECT_TRUE(scene.Validate());
}

// Counts the transform itself as well as everything below it. Slot 0 is a real slot, so the test
// is for 0 or more.
int SlotsBelow(const Transform& t) {
  int n = t.physics_slot() >= 0;
  for (const Transform* c : t.children()) n += SlotsBelow(*c);
  return n;
}

// Each step changes slots or the hierarchy; every transform's count must then match a full walk.
TEST_F(TransformTest, SlotsBelowAreCountedThroughSlotAndHierarchyChanges) {
  Transform& a = scene.CreateObject("A")->transform();
  Transform& b = scene.CreateObject("B")->transform();
  Transform& c = scene.CreateObject("C")->transform();
  Transform& d = scene.CreateObject("D")->transform();
  // D is left out because one of the steps destroys it, and its pointer here would dangle.
  const std::vector<Transform*> all = {&parent, &child, &a, &b, &c};
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  // The steps build on each other. By the time D is added, the chain is parent, child, C, A, B.
  const Step steps[] = {
      {"tree built", [&] { child.SetParent(&parent); a.SetParent(&child); b.SetParent(&a); }},
      {"slot on a leaf", [&] { b.set_physics_slot(0); }},
      {"slot moved to another index", [&] { b.set_physics_slot(4); }},
      {"slot on the middle", [&] { child.set_physics_slot(1); }},
      {"refused re-parent below itself", [&] { log::CaptureSink quiet; EXPECT_FALSE(parent.SetParent(&b)); }},
      {"marked subtree moved to another parent", [&] { a.SetParent(&c); }},
      {"new parent put below the old tree", [&] { c.SetParent(&child, false); }},
      {"slot cleared", [&] { child.set_physics_slot(-1); }},
      {"slot cleared twice", [&] { child.set_physics_slot(-1); }},
      {"marked child of a destroyed object",
       [&] {
         d.SetParent(&b);
         d.set_physics_slot(2);
         // B still has slot 4 and D has just taken slot 2, while the child's slot was cleared
         // before, which makes two. Destroying D must take its share off every ancestor.
         EXPECT_EQ(parent.physics_below(), 2);
         scene.DestroyImmediate(&d.object());
       }},
      {"subtree made a root", [&] { a.SetParent(nullptr); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    // Checks all the transforms after each step, so a count left wrong on an old or a new ancestor
    // is reported with the step that caused it.
    for (const Transform* t : all) EXPECT_EQ(t->physics_below(), SlotsBelow(*t)) << t->name();
  }
  // B's slot is the only one left and it moved out with A, so A counts one and the old root none.
  EXPECT_EQ(a.physics_below(), 1);
  EXPECT_EQ(parent.physics_below(), 0);
}

}  // namespace
}  // namespace engine::test
