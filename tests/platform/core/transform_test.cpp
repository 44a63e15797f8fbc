// Transforms: world and local poses, re-parenting with and without the world pose, conversions.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::test {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_TRUE(Vector3::ApproxEqual(a, b, 1e-4f))
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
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

TEST_F(TransformTest, ChangedTransformsAreListedOnceWhileTracked) {
  std::vector<Ref<Transform>> changed;
  scene.TakeChangedTransforms(changed);
  EXPECT_TRUE(changed.empty());  // not tracked yet
  scene.TrackTransformChanges(true);
  const auto versions = child.version();
  child.SetLocalPosition({1, 2, 3});
  child.Rotate({0, 10, 0});
  parent.SetPosition({0, 0, 5});
  EXPECT_GT(child.version(), versions);
  scene.TakeChangedTransforms(changed);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].get(), &child);
  EXPECT_EQ(changed[1].get(), &parent);
  EXPECT_FALSE(scene.has_changed_transforms());
  // A re-parented transform is listed; one destroyed since reads null.
  child.SetParent(&parent);
  scene.DestroyImmediate(&parent.object());
  scene.TakeChangedTransforms(changed);
  ASSERT_FALSE(changed.empty());
  for (const Ref<Transform>& t : changed) EXPECT_FALSE(t);
  scene.TrackTransformChanges(false);
  scene.CreateObject("Late")->transform().SetLocalPosition({1, 1, 1});
  EXPECT_FALSE(scene.has_changed_transforms());
}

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

TEST_F(TransformTest, SetParentKeepingTheLocalValues) {
  ASSERT_TRUE(child.SetParent(&parent, false));
  ExpectNear(child.local_position(), {0, 1, 0}, "local kept");
  ExpectNear(child.position(), {10, 2, 0}, "moved with the parent (scaled by 2)");
  ExpectNear(child.forward(), {1, 0, 0}, "turned with the parent");
  parent.SetPosition({0, 0, 0});
  ExpectNear(child.position(), {0, 2, 0}, "follows its parent");
}

TEST_F(TransformTest, ConversionsBetweenSpaces) {
  child.SetParent(&parent, false);
  child.SetLocalRotation(Quaternion::Euler(0, 0, 90));
  const Vector3 p{1, 2, 3};
  ExpectNear(child.InverseTransformPoint(child.TransformPoint(p)), p, "point round trip");
  ExpectNear(child.InverseTransformDirection(child.TransformDirection(p)), p, "direction round trip");
  ExpectNear(child.InverseTransformVector(child.TransformVector(p)), p, "vector round trip");
  ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0}, "point takes scale, rotation and position");
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0}, "direction takes only rotation");
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0}, "vector takes rotation and scale");
}

TEST_F(TransformTest, LookAtRotateAndTranslate) {
  child.SetPosition({0, 0, 0});
  child.LookAt(Vector3{0, 0, -5});
  ExpectNear(child.forward(), {0, 0, -1}, "look at");
  ExpectNear(child.up(), {0, 1, 0}, "up hint");
  child.LookAt(Vector3{5, 0, 0}, Vector3{0, 0, 1});
  ExpectNear(child.forward(), {1, 0, 0}, "look at with a hint");
  ExpectNear(child.up(), {0, 0, 1}, "up follows the hint");

  Transform& t = scene.CreateObject("T")->transform();
  t.SetParent(&parent, false);
  t.SetLocalRotation(Quaternion::Identity());  // world forward is +x (parent turned 90 about y)
  t.Rotate({90, 0, 0}, Space::Self);            // pitch about its own x (world -z): forward goes down
  ExpectNear(t.forward(), {0, -1, 0}, "rotate in own space");
  t.SetLocalRotation(Quaternion::Identity());
  t.Rotate({0, 90, 0}, Space::World);
  ExpectNear(t.forward(), {0, 0, -1}, "rotate in world space");

  t.SetLocalPosition({0, 0, 0});
  t.Translate({0, 0, 1}, Space::Self);
  ExpectNear(t.position(), {10, 0, -1}, "translate along own forward, unscaled");
  t.Translate({0, 3, 0}, Space::World);
  ExpectNear(t.position(), {10, 3, -1}, "translate in world space");
}

TEST_F(TransformTest, ChildrenSiblingsRootAndFind) {
  Transform& a = scene.CreateObject("A", &parent)->transform();
  Transform& b = scene.CreateObject("B", &parent)->transform();
  Transform& leaf = scene.CreateObject("Leaf", &b)->transform();
  EXPECT_EQ(parent.child_count(), 2);
  EXPECT_EQ(b.sibling_index(), 1);
  b.SetAsFirstSibling();
  EXPECT_EQ(parent.GetChild(0), &b);
  EXPECT_EQ(a.sibling_index(), 1);
  EXPECT_EQ(parent.GetChild(2), nullptr);
  EXPECT_EQ(&leaf.root(), &parent);
  EXPECT_EQ(parent.Find("B/Leaf"), &leaf);
  EXPECT_EQ(parent.Find("A/Leaf"), nullptr);
  EXPECT_TRUE(leaf.IsChildOf(parent));
  EXPECT_EQ(parent.sibling_index(), 0);
  EXPECT_EQ(child.sibling_index(), 1) << "roots in creation order";

  log::CaptureSink capture;
  EXPECT_FALSE(parent.SetParent(&leaf)) << "a cycle is refused";
  EXPECT_FALSE(b.SetParent(&b));
  EXPECT_EQ(leaf.parent(), &b);
  EXPECT_TRUE(capture.Contains("refused"));

  scene.DestroyImmediate(&b.object());
  EXPECT_EQ(parent.child_count(), 1);
  EXPECT_TRUE(scene.Validate());
}

}  // namespace
}  // namespace engine::test
