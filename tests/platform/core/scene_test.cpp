// Scene queries: tags in creation order, component lookups up and down the tree, layers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::test {
namespace {

// Builds small scenes and checks what lookups return: by tag, by component type across the object
// tree, and by layer name or bit. Wheel, FrontWheel and Body are bare components that give the
// type searches something to match, including a subtype found through its base. The tests share
// the fixture's engine and scene, except where one builds a fresh engine per case. A deferred
// Destroy takes effect at the end of a frame, so the checks that follow one step the engine first.
struct Wheel : Component {};
struct FrontWheel : Wheel {};
struct Body : Component {
  int value = 0;
};

class SceneTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();
};

TEST_F(SceneTest, FindByTagInCreationOrderSkipsInactiveAndDestroyed) {
  std::vector<SceneObject*> made;
  for (const char* name : {"V1", "I1", "V2", "V3", "V4"}) {
    SceneObject* o = scene.CreateObject(name);
    // The first letter picks the tag, so indexes 0, 2, 3 and 4 are vehicles and index 1 is the
    // implement.
    o->SetTag(name[0] == 'V' ? "Vehicle" : "Implement");
    made.push_back(o);
  }
  made[3]->SetActive(false);
  scene.DestroyImmediate(made[4]);
  std::vector<std::string> names;
  for (SceneObject* o : scene.FindAllWithTag("Vehicle")) names.push_back(o->name());
  EXPECT_THAT(names, ::testing::ElementsAre("V1", "V2"));
  EXPECT_EQ(scene.FindWithTag("Implement"), made[1]);
  EXPECT_EQ(scene.FindWithTag("LevelController"), nullptr);
  EXPECT_EQ(scene.Find("V2"), made[2]);
  EXPECT_TRUE(made[0]->CompareTag("Vehicle"));
  EXPECT_EQ(scene.CreateObject("x")->tag(), "Untagged");
}

// A tag is found while some object carries it, through re-tagging and destruction.
TEST_F(SceneTest, TagSearchesFollowRetaggingAndDestruction) {
  SceneObject* a = scene.CreateObject("a");
  SceneObject* b = scene.CreateObject("b");
  a->SetTag("MainCamera");
  b->SetTag("MainCamera");
  // a was the first MainCamera; moving it away must leave b as the answer.
  a->SetTag("Vehicle");
  EXPECT_EQ(scene.FindWithTag("MainCamera"), b);
  EXPECT_EQ(scene.FindWithTag("Vehicle"), a);
  b->SetTag("MainCamera");  // the same tag again counts once
  // b is the last carrier, so the searches must come back empty afterwards; the double tagging
  // above must not leave a count behind.
  scene.Destroy(b);
  engine.Step(0.02f);
  EXPECT_EQ(scene.FindWithTag("MainCamera"), nullptr);
  EXPECT_TRUE(scene.FindAllWithTag("MainCamera").empty());
  SceneObject* c = scene.CreateObject("c");
  c->SetTag("MainCamera");
  EXPECT_EQ(scene.FindWithTag("MainCamera"), c);
  // Searching for the untagged value works like another tag: b is destroyed and c carries
  // MainCamera, so a is found.
  a->SetTag(std::string(kUntagged));
  EXPECT_EQ(scene.FindWithTag("Vehicle"), nullptr);
  EXPECT_EQ(scene.FindWithTag(kUntagged), a);
  scene.DestroyImmediate(c);
  EXPECT_EQ(scene.FindWithTag("MainCamera"), nullptr);
}

// Whatever order the tags are given in, the searches answer in creation order.
TEST_F(SceneTest, TagSearchesKeepCreationOrderWhateverOrderTagsAreGiven) {
  // A row lists indexes into made in the order they get the tag; 3, 2, 1, 0 tags d first, yet a
  // must still come first in the results.
  const std::vector<std::vector<int>> tagging_orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}};
  for (const std::vector<int>& order : tagging_orders) {
    Engine fresh;
    Scene& s = fresh.scene();
    std::vector<SceneObject*> made;
    for (const char* name : {"a", "b", "c", "d"}) made.push_back(s.CreateObject(name));
    for (int i : order) made[i]->SetTag("Vehicle");
    made[1]->SetTag("Implement");  // out and back in: it keeps its place
    made[1]->SetTag("Vehicle");
    std::vector<std::string> names;
    for (SceneObject* o : s.FindAllWithTag("Vehicle")) names.push_back(o->name());
    EXPECT_THAT(names, ::testing::ElementsAre("a", "b", "c", "d")) << "tagged in order " << ::testing::PrintToString(order);
    EXPECT_EQ(s.FindWithTag("Vehicle"), made[0]);
    made[0]->SetActive(false);
    EXPECT_EQ(s.FindWithTag("Vehicle"), made[1]) << "the first active one";
    EXPECT_EQ(s.FindWithTag("Implement"), nullptr);
  }
}

TEST_F(SceneTest, ComponentLookupOnTheObjectInChildrenInParentsAndOnTheRoot) {
  // The tree is Tractor with a Body, below it Axle, and below that Hidden with rear, then Wheel
  // with front and second. Hidden comes first among Axle's children, so whether it is skipped
  // decides the answers.
  SceneObject* tractor = scene.CreateObject("Tractor");
  Body* body = tractor->AddComponent<Body>();
  SceneObject* axle = scene.CreateObject("Axle", &tractor->transform());
  SceneObject* hidden = scene.CreateObject("Hidden", &axle->transform());
  SceneObject* wheel_obj = scene.CreateObject("Wheel", &axle->transform());
  Wheel* rear = hidden->AddComponent<Wheel>();
  FrontWheel* front = wheel_obj->AddComponent<FrontWheel>();
  Wheel* second = wheel_obj->AddComponent<Wheel>();
  hidden->SetActive(false);

  EXPECT_EQ(tractor->GetComponent<Body>(), body);
  EXPECT_EQ(tractor->GetComponent<Wheel>(), nullptr);
  EXPECT_EQ(wheel_obj->GetComponent<Wheel>(), front) << "a subtype matches, first added first";
  EXPECT_EQ(wheel_obj->GetComponents<Wheel>().size(), 2u);
  EXPECT_EQ(tractor->GetComponentInChildren<Wheel>(), front) << "inactive children are skipped";
  EXPECT_EQ(tractor->GetComponentInChildren<Wheel>(true), rear) << "unless asked; depth first in child order";
  EXPECT_THAT(tractor->GetComponentsInChildren<Wheel>(), ::testing::ElementsAre(front, second));
  EXPECT_EQ(tractor->GetComponentsInChildren<Wheel>(true).size(), 3u);
  EXPECT_EQ(front->GetComponentInParent<Body>(), body);
  EXPECT_EQ(front->GetComponentInParent<FrontWheel>(), front) << "starts with the object itself";
  EXPECT_EQ(front->object().root().GetComponent<Body>(), body);
  EXPECT_EQ(scene.FindObjectOfType<FrontWheel>(), front);
  // front and second count; rear is left out because its object is inactive.
  EXPECT_EQ(scene.FindObjectsOfType<Wheel>().size(), 2u);

  scene.DestroyImmediate(front);
  EXPECT_EQ(wheel_obj->GetComponent<Wheel>(), second) << "destroyed components are not found";
  Ref<Body> added = tractor->AddComponent<Body>();
  EXPECT_EQ(tractor->GetComponents<Body>().size(), 2u);
  // Destroying the root takes its three descendants and their components along.
  scene.Destroy(tractor);
  engine.Step(0.02f);
  EXPECT_FALSE(added);
  EXPECT_EQ(scene.object_count(), 0u);
}

TEST_F(SceneTest, LayersAndMasks) {
  log::CaptureSink capture;
  LayerTable& layers = engine.layers();
  EXPECT_EQ(layers.NameToLayer("Ground"), kGroundLayer);
  // Bit n stands for layer n: 1 << 8 = 256 for Ground, and 1 << 9 = 512 for layer 9 below.
  EXPECT_EQ(LayerMask::Of(kGroundLayer).value, 256u);
  ASSERT_TRUE(layers.SetName(9, "LoadingTriggers"));
  EXPECT_EQ(layers.GetMask({"Ground", "LoadingTriggers"}).value, 256u | 512u);
  EXPECT_EQ(layers.GetMask({"Nope"}).value, 0u);
  EXPECT_FALSE(layers.SetName(10, "Ground")) << "names are unique";
  // Layers run from 0 to 31, so 32 is refused here and in SetLayer, which keeps the old layer.
  EXPECT_FALSE(layers.SetName(32, "Far"));
  EXPECT_EQ(layers.NameToLayer("Nope"), -1);

  SceneObject* o = scene.CreateObject("O");
  EXPECT_TRUE(o->SetLayer(kGroundLayer));
  EXPECT_FALSE(o->SetLayer(32));
  EXPECT_FALSE(o->SetLayer(-1));
  EXPECT_EQ(o->layer(), kGroundLayer);
  EXPECT_TRUE(LayerMask::All().Contains(31));
  // An out-of-range layer must not wrap round to 40 - 32 = 8.
  EXPECT_FALSE(LayerMask::Of(40).Contains(8));
}

}  // namespace
}  // namespace engine::test
