// Hooks run by each class's execution order, then in creation order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

template <int Order>
class Ordered : public Recorder {
 public:
  static constexpr int kExecutionOrder = Order;
  using Recorder::Recorder;
};
using Early = Ordered<-5>;
using Late = Ordered<10>;
// A subclass keeps its base's place.
class LateChild : public Late {
 public:
  using Late::Late;
};

// Adds a component of an early class to object "Added" from its Update, once.
class AddsEarly : public Component {
 public:
  explicit AddsEarly(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
  std::shared_ptr<Journal> journal;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    scene().CreateObject("Added")->AddComponent<Early>(journal);
  }
};

class ExecutionOrderTest : public ::testing::Test {
 protected:
  ExecutionOrderTest() { engine.time().SetFixedDeltaTime(0.02f); }
  template <class T>
  T* Add(const std::string& name) {
    return scene.CreateObject(name)->AddComponent<T>(journal);
  }
  // The hook's entries of the journal, in order, and forgets the journal.
  Journal TakeHook(const std::string& hook) {
    Journal out;
    for (const std::string& e : Take(*journal))
      if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0 &&
          e[e.size() - hook.size() - 1] == '.')
        out.push_back(e.substr(0, e.size() - hook.size() - 1));
    return out;
  }
  Engine engine;
  Scene& scene = engine.scene();
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(ExecutionOrderTest, EveryFrameHookRunsLowerOrdersFirstThenInCreationOrder) {
  Add<Late>("late1");
  Add<Early>("early1");
  Add<Recorder>("plain");
  Add<LateChild>("child");
  Add<Early>("early2");
  EXPECT_EQ(scene.Find("child")->GetComponent<LateChild>()->execution_order(), 10);
  EXPECT_EQ(scene.Find("plain")->GetComponent<Recorder>()->execution_order(), 0);
  journal->clear();  // created outside a build: each woke at once

  engine.Step(0.02f);  // starts them; one fixed step owed
  const Journal frame = Take(*journal);
  for (const char* hook : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
    *journal = frame;
    EXPECT_THAT(TakeHook(hook), ElementsAre("early1", "early2", "plain", "late1", "child")) << hook;
  }
}

TEST_F(ExecutionOrderTest, StartRunsInOrderAndABuildWakesInOrder) {
  scene.Build([&](Scene& s) {
    s.CreateObject("late")->AddComponent<Late>(journal);
    SceneObject* both = s.CreateObject("both");
    both->AddComponent<Recorder>(journal);
    both->AddComponent<Early>(journal);
    s.CreateObject("early")->AddComponent<Early>(journal);
  });
  const Journal built = *journal;
  EXPECT_THAT(TakeHook("Awake"), ElementsAre("both", "early", "both", "late"));
  *journal = built;
  EXPECT_THAT(TakeHook("OnEnable"), ElementsAre("both", "early", "both", "late"));
  engine.Step(0.0f);
  EXPECT_THAT(TakeHook("Start"), ElementsAre("both", "early", "both", "late"));
}

TEST_F(ExecutionOrderTest, ComponentsAddedLaterTakeTheirPlaceFromTheNextWalkOn) {
  Add<Late>("late");
  Add<Recorder>("plain");
  scene.CreateObject("adder")->AddComponent<AddsEarly>(journal);
  engine.Step(0.02f);
  // Added during the Update walk: it woke at once, and that walk did not reach it.
  EXPECT_THAT(TakeHook("Update"), ElementsAre("plain", "late"));
  engine.Step(0.02f);
  EXPECT_THAT(TakeHook("Update"), ElementsAre("Added", "plain", "late"));

  scene.DestroyImmediate(scene.Find("plain"));
  Add<Early>("early");
  engine.Step(0.02f);
  EXPECT_THAT(TakeHook("Update"), ElementsAre("Added", "early", "late"));
}

}  // namespace
}  // namespace engine::test
