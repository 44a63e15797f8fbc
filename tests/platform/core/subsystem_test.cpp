// The fixed-step hook point physics registers at: after FixedUpdate, with the fixed step, then
// its trigger deliveries, never with a zero step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine {
// The physics module defines the real one; this test binary links only the core.
class Collider : public Component {};
}  // namespace engine

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class TriggerRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  void OnTriggerEnter(Collider& other) override { Note("Enter:" + other.name()); }
  void OnTriggerExit(Collider& other) override { Note("Exit:" + other.name()); }
};

// Steps nothing; on each fixed step sends an enter (odd steps) or exit (even steps) to `target`.
class FakePhysics : public EngineSubsystem {
 public:
  FakePhysics(Engine& e, std::shared_ptr<Journal> j) : engine(e), journal(std::move(j)) {}
  Engine& engine;
  std::shared_ptr<Journal> journal;
  Ref<SceneObject> target;
  Ref<Collider> other;
  std::vector<float> steps;
  void FixedStep(float dt) override {
    steps.push_back(dt);
    EXPECT_FLOAT_EQ(engine.time().delta_time(), dt);
    journal->push_back("physics");
  }
  void DeliverFixedStepEvents() override {
    if (!target || !other) return;
    if (engine.time().fixed_step_count() % 2 == 1)
      target->SendTriggerEnter(*other);
    else
      target->SendTriggerExit(*other);
  }
};

TEST(SubsystemTest, PhysicsRunsAfterFixedUpdateAndDeliversTriggers) {
  Engine engine;
  auto journal = std::make_shared<Journal>();
  auto* physics = engine.AddSubsystem(std::make_unique<FakePhysics>(engine, journal));
  EXPECT_EQ(engine.GetSubsystem<FakePhysics>(), physics);
  auto* receiver = engine.scene().CreateObject("R")->AddComponent<TriggerRecorder>(journal);
  auto* disabled = receiver->object().AddComponent<TriggerRecorder>(journal);
  disabled->SetEnabled(false);
  physics->target = &receiver->object();
  physics->other = engine.scene().CreateObject("Bale")->AddComponent<Collider>();
  Take(*journal);

  engine.Step(0.04f);
  EXPECT_THAT(Take(*journal), ElementsAre("R.Start", "R.FixedUpdate", "physics", "R.Enter:Bale", "R.FixedUpdate",
                                          "physics", "R.Exit:Bale", "R.Update", "R.LateUpdate"))
      << "the disabled component gets no trigger hooks";

  engine.time().SetTimeScale(0);
  for (int i = 0; i < 5; ++i) engine.Step(0.04f);
  EXPECT_EQ(physics->steps.size(), 2u) << "no step while paused";
  for (float dt : physics->steps) EXPECT_FLOAT_EQ(dt, 0.02f);
}

// A subsystem that adds more of itself from its hooks, as a network message meeting the first
// object of a kind does.
class Spawner : public EngineSubsystem {
 public:
  Spawner(Engine& e, int* frames, int spawn_left) : engine(e), frames(frames), left(spawn_left) {}
  Engine& engine;
  int* frames;
  int left;
  void BeginFrame() override {
    ++*frames;
    // Enough of them that the subsystem list grows past its capacity.
    for (; left > 0; --left) engine.AddSubsystem(std::make_unique<Spawner>(engine, frames, 0));
  }
};

TEST(SubsystemTest, ASubsystemAddedFromAHookJoinsTheStep) {
  Engine engine;
  int frames = 0;
  engine.AddSubsystem(std::make_unique<Spawner>(engine, &frames, 20));
  engine.Step(0.02f);
  EXPECT_EQ(frames, 21) << "the added ones begin their frame in the step that added them";
  engine.Step(0.02f);
  EXPECT_EQ(frames, 42);
}

}  // namespace
}  // namespace engine::test
