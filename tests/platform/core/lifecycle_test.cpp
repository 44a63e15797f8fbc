// Hook order and the safe application of creations and destructions made inside hooks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/log.h"
#include "recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Steps an engine by hand and compares the journal that recorders write with the exact hook order
// expected, covering starts, enabling, deferred and immediate destruction, and Ref handles. The
// tests share the fixture's engine, scene and journal, while helper components spawn, destroy or
// throw from inside Update to disturb a walk in progress. Reading with Take empties the journal,
// so an expectation covers what happened since the last read, and the order of steps and reads
// matters.
class LifecycleTest : public ::testing::Test {
 protected:
  // Frame times here stay under the maximum frame time, so no fixed step runs unless a test asks.
  LifecycleTest() { engine.time().SetFixedDeltaTime(100.0f); }
  Engine engine;
  // Bound from engine, so it has to stay declared after it: members are initialized in declaration
  // order.
  Scene& scene = engine.scene();
  // Recorders hold their own shared_ptr to it, so a hook that runs while the engine is torn down
  // still writes to a live vector, though this member is destroyed first.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(LifecycleTest, HooksRunInCreationOrderAcrossObjectsAndFrames) {
  ASSERT_TRUE(engine.time().SetFixedDeltaTime(0.02f));
  AddRecorder(scene, "A", journal);
  AddRecorder(scene, "B", journal);
  EXPECT_THAT(Take(*journal), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));

  engine.Step(0.02f);  // one fixed step owed
  EXPECT_THAT(Take(*journal), ElementsAre("A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                          "B.Update", "A.LateUpdate", "B.LateUpdate"));
  // Leaves 0.01 s in hand; with the next 0.03 s that makes 0.04 s, hence two fixed steps of 0.02 s
  // there.
  engine.Step(0.01f);  // no fixed step owed
  EXPECT_THAT(Take(*journal), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
  engine.Step(0.03f);  // two owed (0.04 of 0.06)
  EXPECT_THAT(Take(*journal), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate",
                                          "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

// Spawns a child recorder from its Update, once, and destroys object "Victim" there.
class Spawner : public Component {
 public:
  explicit Spawner(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
  std::shared_ptr<Journal> journal;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    AddRecorder(scene(), "Spawned", journal);
    scene().Destroy(scene().Find("Victim"));
  }
};

TEST_F(LifecycleTest, ObjectsCreatedInAHookStartNextFrameAndDestroysWaitForTheEndOfTheFrame) {
  // Created ahead of Victim so that its Update runs first; that is why the Spawned entries stand
  // before Victim.Update in the journal.
  scene.CreateObject("Spawner")->AddComponent<Spawner>(journal);
  Ref<Recorder> victim = AddRecorder(scene, "Victim", journal);
  engine.Step(0.01f);
  // The spawned object woke at once but got no Update this frame; the victim still got its
  // LateUpdate and read as live until the frame's end.
  EXPECT_THAT(Take(*journal), ElementsAre("Victim.Awake", "Victim.OnEnable", "Victim.Start", "Spawned.Awake",
                                          "Spawned.OnEnable", "Victim.Update", "Victim.LateUpdate",
                                          "Victim.OnDisable", "Victim.OnDestroy"));
  EXPECT_FALSE(victim);
  EXPECT_EQ(scene.Find("Victim"), nullptr);
  engine.Step(0.01f);
  EXPECT_THAT(Take(*journal), ElementsAre("Spawned.Start", "Spawned.Update", "Spawned.LateUpdate"));
  EXPECT_TRUE(scene.Validate());
}

TEST_F(LifecycleTest, DisabledComponentsAndInactiveObjectsGetNoHooks) {
  Recorder* a = AddRecorder(scene, "A", journal);
  Recorder* child = AddRecorder(scene, "Child", journal, &a->transform());
  engine.Step(0.01f);
  Take(*journal);

  // Disabling affects this one component: the child object stays active and keeps its updates.
  a->SetEnabled(false);
  engine.Step(0.01f);
  EXPECT_THAT(Take(*journal), ElementsAre("A.OnDisable", "Child.Update", "Child.LateUpdate"));

  // A's recorder is already disabled, so it gets no second OnDisable; Child's entry is the sole
  // one.
  a->object().SetActive(false);  // the child goes inactive with its parent
  EXPECT_FALSE(child->object().active_in_hierarchy());
  engine.Step(0.01f);
  EXPECT_THAT(Take(*journal), ElementsAre("Child.OnDisable"));

  a->SetEnabled(true);  // still inactive: nothing yet
  EXPECT_THAT(*journal, IsEmpty());
  // Both get OnEnable again, parent first, but no Start, since they started in the first frame.
  a->object().SetActive(true);
  engine.Step(0.01f);
  EXPECT_THAT(Take(*journal), ElementsAre("A.OnEnable", "Child.OnEnable", "A.Update", "Child.Update",
                                          "A.LateUpdate", "Child.LateUpdate"));
}

TEST_F(LifecycleTest, AwakeWaitsForActivationAndStartForEnabling) {
  SceneObject* parent = scene.CreateObject("Parent");
  parent->SetActive(false);
  Recorder* r = AddRecorder(scene, "R", journal, &parent->transform());
  EXPECT_THAT(*journal, IsEmpty());
  parent->SetActive(true);
  EXPECT_THAT(Take(*journal), ElementsAre("R.Awake", "R.OnEnable"));
  // Disabled before the first frame, so Start is still pending when that frame runs.
  r->SetEnabled(false);
  engine.Step(0.01f);  // Start waits until it is enabled
  EXPECT_THAT(Take(*journal), ElementsAre("R.OnDisable"));
  r->SetEnabled(true);
  engine.Step(0.01f);
  EXPECT_THAT(Take(*journal), ElementsAre("R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"));
}

TEST_F(LifecycleTest, RefReadsNullAfterDestroy) {
  Recorder* keep = AddRecorder(scene, "Keep", journal);
  Recorder* child = AddRecorder(scene, "Child", journal, &keep->transform());
  // Four handles of different types follow one doomed object: the object, its recorder, the same
  // recorder as a base type, and its transform. Destroying the object must empty them all.
  Ref<SceneObject> child_object = &child->object();
  Ref<Recorder> child_ref = child;
  Ref<Component> as_base = child_ref;
  Ref<Transform> child_transform = &child->transform();

  scene.Destroy(child_object.get());
  EXPECT_TRUE(child_ref) << "a deferred destroy waits for the end of the frame";
  engine.Step(0.01f);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(as_base);
  EXPECT_FALSE(child_object);
  EXPECT_FALSE(child_transform);
  EXPECT_TRUE(child_ref == nullptr);
  // Going through an empty Ref throws instead of reaching for the destroyed component.
  EXPECT_THROW((void)child_ref->journal, NullRefError);
  EXPECT_EQ(keep->transform().child_count(), 0);

  Ref<Recorder> keep_ref = keep;
  scene.DestroyImmediate(keep);
  EXPECT_FALSE(keep_ref);
  EXPECT_EQ(scene.object_count(), 1u);  // "Keep" itself stays; only its component went
  EXPECT_EQ(keep_ref.get(), nullptr);
}

TEST_F(LifecycleTest, RefAssignedReadsItsSourceAndSharesItsLifetime) {
  Recorder* a = AddRecorder(scene, "A", journal);
  Recorder* b = AddRecorder(scene, "B", journal);
  const Ref<Recorder> ra = a, rb = b, none;
  Ref<Recorder> r;
  // Onto empty, the same again, another target, null, and back: each reads what it was given.
  const std::pair<const Ref<Recorder>*, Recorder*> copies[] = {{&ra, a}, {&ra, a}, {&rb, b}, {&none, nullptr},
                                                               {&rb, b}, {&rb, b}};
  // r carries over between rows, so a row also tests the change from the previous target: row
  // three goes from a to b, row four from b to null.
  for (const auto& [from, target] : copies) {
    r = *from;
    EXPECT_EQ(r.get(), target);
    EXPECT_EQ(r == *from, true);
  }
  // Self-assignment through another name for r; it must keep b, the target left by the last row.
  const Ref<Recorder>& same = r;
  r = same;
  EXPECT_EQ(r.get(), b);
  scene.DestroyImmediate(b);
  EXPECT_FALSE(r) << "a copy made onto an equal Ref still follows the target's life";
  EXPECT_FALSE(rb);
  Ref<Recorder> moved = std::move(r);
  EXPECT_FALSE(moved);
  moved = ra;
  EXPECT_EQ(moved.get(), a);
}

TEST_F(LifecycleTest, RemovingAComponentAtRunTime) {
  SceneObject* o = scene.CreateObject("O");
  Recorder* r = o->AddComponent<Recorder>(journal);
  engine.Step(0.01f);
  Take(*journal);
  scene.Destroy(r);
  EXPECT_EQ(o->GetComponent<Recorder>(), r) << "still there until the frame ends";
  engine.Step(0.01f);
  EXPECT_THAT(Take(*journal), ElementsAre("O.Update", "O.LateUpdate", "O.OnDisable", "O.OnDestroy"));
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(o->alive());
}

// Destroys itself immediately from Update; the walk must go on safely.
class SelfDestroyer : public Component {
 public:
  // Nothing may use this component after the call, as its object is destroyed while its own Update
  // is running.
  void Update() override { scene().DestroyImmediate(&object()); }
};

class Thrower : public Component {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ImmediateDestroyAndExceptionsInsideAWalkLeaveTheRestRunning) {
  log::CaptureSink capture;
  // Both troublemakers are created before After, so After's Update entry proves the walk went past
  // them.
  scene.CreateObject("Thrower")->AddComponent<Thrower>();
  scene.CreateObject("Self")->AddComponent<SelfDestroyer>();
  AddRecorder(scene, "After", journal);
  engine.Step(0.01f);
  EXPECT_TRUE(capture.Contains("Update of \"Thrower\" failed: boom"));
  EXPECT_EQ(scene.Find("Self"), nullptr);
  EXPECT_THAT(Take(*journal), ElementsAre("After.Awake", "After.OnEnable", "After.Start", "After.Update",
                                          "After.LateUpdate"));
  // Thrower and After remain: a failed Update does not remove its object.
  EXPECT_EQ(scene.object_count(), 2u);
}

TEST_F(LifecycleTest, TimedDestroyWaitsForScaledTime) {
  Ref<SceneObject> o = scene.CreateObject("Timed");
  scene.Destroy(o.get(), 0.5f);
  // A 0.1 s frame now adds 0.05 s of scaled time, so the 0.5 s delay is reached on the tenth
  // frame.
  engine.time().SetTimeScale(0.5f);
  for (int i = 0; i < 9; ++i) engine.Step(0.1f);  // 0.45 scaled seconds
  EXPECT_TRUE(o);
  engine.Step(0.1f);
  EXPECT_FALSE(o);
}

}  // namespace
}  // namespace engine::test
