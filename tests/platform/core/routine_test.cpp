// Routines: their waits under a time scale, where in the frame they resume, nesting, and ending.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Records the scaled time at which each of a list of waits ended.
class Waiter : public Component {
 public:
  std::vector<double> woke;
  Routine WaitScaled(double s) {
    co_await Wait(s);
    woke.push_back(time().time_as_double());
  }
  Routine WaitReal(double s) {
    co_await WaitRealtime(s);
    woke.push_back(time().unscaled_time_as_double());
  }
};

TEST(RoutineTest, WaitsUnderATimeScale) {
  struct Case {
    const char* what;
    float scale;
    bool real;
    double seconds;
    int frames;  // frames of 0.1 s after which it has resumed (and not one before)
  };
  const Case cases[] = {
      {"scaled at 1", 1.0f, false, 1.0, 10},
      {"scaled at 0.5 takes twice the frames", 0.5f, false, 1.0, 20},
      {"scaled at 2", 2.0f, false, 1.0, 5},
      {"real time ignores the scale", 0.5f, true, 1.0, 10},
      {"real time while paused", 0.0f, true, 0.3, 3},
      {"a zero wait still waits for the next frame", 1.0f, false, 0.0, 1},
  };
  for (const Case& c : cases) {
    Engine engine;
    auto* w = engine.scene().CreateObject("W")->AddComponent<Waiter>();
    engine.time().SetTimeScale(c.scale);
    w->StartRoutine(c.real ? w->WaitReal(c.seconds) : w->WaitScaled(c.seconds));
    // Stops one frame short. At scale 0.5 a 0.1 s frame adds 0.05 s, so 1.0 s takes 20 frames and
    // the loop runs 19; for the zero wait it runs none, which shows that starting alone does not
    // finish it.
    for (int i = 0; i < c.frames - 1; ++i) engine.Step(0.1f);
    EXPECT_TRUE(w->woke.empty()) << c.what;
    engine.Step(0.1f);
    ASSERT_EQ(w->woke.size(), 1u) << c.what;
    // The tolerance allows for rounding in the summed float frame times.
    EXPECT_GE(w->woke[0] + 1e-6, c.seconds) << c.what;
  }

  Engine paused;
  auto* w = paused.scene().CreateObject("W")->AddComponent<Waiter>();
  paused.time().SetTimeScale(0);
  w->StartRoutine(w->WaitScaled(0.1));
  // Five real seconds pass but no scaled time, so a 0.1 s scaled wait stays open.
  for (int i = 0; i < 50; ++i) paused.Step(0.1f);
  EXPECT_TRUE(w->woke.empty()) << "scaled waits do not end while paused";
}

// Walks through every kind of wait, noting where in the frame it resumed.
class Walker : public Recorder {
 public:
  using Recorder::Recorder;
  bool flag = false;
  // From the second note on, a note follows the wait it tests, so its place among the hook entries
  // shows where in the frame the routine resumed.
  Routine Walk() {
    Note("begin");
    co_await NextFrame();
    Note("next-frame");
    co_await NextFixedStep();
    Note("fixed-step");
    co_await EndOfFrame();
    Note("end-of-frame");
    // Inner runs at once to its own wait, and Walk goes on in the same frame in which Inner ends:
    // inner and after-inner stand together between Update and LateUpdate.
    co_await Inner();
    Note("after-inner");
    co_await WaitUntil([this] { return flag; });
    Note("until");
  }
  Routine Inner() {
    co_await NextFrame();
    Note("inner");
  }
};

TEST(RoutineTest, ResumePointsInTheFrame) {
  Engine engine;
  auto journal = std::make_shared<Journal>();
  auto* w = engine.scene().CreateObject("W")->AddComponent<Walker>(journal);
  // The fixed step keeps the engine's default here, so the FixedUpdate entries expected below
  // depend on it.
  engine.Step(0.01f);  // started; no fixed step owed yet
  Take(*journal);
  w->StartRoutine(w->Walk());
  EXPECT_THAT(Take(*journal), ElementsAre("W.begin")) << "a routine runs at once to its first wait";
  engine.Step(0.02f);  // every later frame owes one fixed step
  EXPECT_THAT(Take(*journal), ElementsAre("W.FixedUpdate", "W.Update", "W.next-frame", "W.LateUpdate"));
  // The last frame's fixed step was over before the routine asked for one, so it resumes in this
  // frame's, then reaches the end of the same frame.
  engine.Step(0.02f);
  EXPECT_THAT(Take(*journal), ElementsAre("W.FixedUpdate", "W.fixed-step", "W.Update", "W.LateUpdate",
                                          "W.end-of-frame"));
  engine.Step(0.02f);
  EXPECT_THAT(Take(*journal), ElementsAre("W.FixedUpdate", "W.Update", "W.inner", "W.after-inner", "W.LateUpdate"));
  engine.Step(0.02f);
  engine.Step(0.02f);
  EXPECT_EQ(std::count(journal->begin(), journal->end(), "W.until"), 0);
  Take(*journal);
  w->flag = true;
  engine.Step(0.02f);
  EXPECT_THAT(Take(*journal), ElementsAre("W.FixedUpdate", "W.Update", "W.until", "W.LateUpdate"));
  EXPECT_EQ(engine.routines().count(), 0u);
}

class Counter : public Component {
 public:
  int ticks = 0;
  bool cleaned = false;
  Routine Tick() {
    // Tick never leaves its loop, so this destructor runs only when the coroutine frame is
    // destroyed. It writes into the Counter, which must therefore outlive the frame.
    struct Cleanup {
      bool* flag;
      ~Cleanup() { *flag = true; }
    } cleanup{&cleaned};
    while (true) {
      co_await NextFrame();
      ++ticks;
    }
  }
  Routine StopSelfAfter(int n) {
    for (int i = 0; i < n; ++i) co_await NextFrame();
    // This covers the running routine too, but does not cut it off mid-run: it adds one tick and
    // ends at the next wait. An extra 1000 in ticks would show that it was resumed.
    StopAllRoutines();
    ++ticks;  // runs on to the next wait, where it ends
    co_await NextFrame();
    ticks += 1000;
  }
};

TEST(RoutineTest, RoutinesEndWithTheirObjectOrOnRequest) {
  Engine engine;
  Scene& scene = engine.scene();
  auto* a = scene.CreateObject("A")->AddComponent<Counter>();
  auto* b = scene.CreateObject("B")->AddComponent<Counter>();
  auto* owner = scene.CreateObject("Owner")->AddComponent<Counter>();

  RoutineHandle ha = a->StartRoutine(a->Tick());
  RoutineHandle hb = b->StartRoutine(b->Tick());
  RoutineHandle ho = owner->StartRoutine(a->Tick());  // a's routine, owned by another component
  RoutineHandle hs = b->StartRoutine(b->StopSelfAfter(2));
  EXPECT_TRUE(ha && hb && ho && hs);
  for (int i = 0; i < 3; ++i) engine.Step(0.01f);
  // Two Tick routines count on a, one owned by a and one by owner: 2 x 3 frames = 6.
  EXPECT_EQ(a->ticks, 6);
  EXPECT_FALSE(b->IsRoutineRunning(hs));
  EXPECT_FALSE(b->IsRoutineRunning(hb)) << "StopAllRoutines ended b's other routine too";
  EXPECT_TRUE(b->cleaned) << "a stopped routine's frame is freed";
  // Frame one: Tick makes 1. Frame two: Tick makes 2, then StopSelfAfter ends both and adds 1.
  // Frame three adds nothing.
  EXPECT_EQ(b->ticks, 3);

  a->StopRoutine(ha);
  EXPECT_TRUE(a->cleaned);
  // Reset because the routine owned by owner sets the same flag when it is freed.
  a->cleaned = false;
  engine.Step(0.01f);
  EXPECT_EQ(a->ticks, 7) << "the routine owned by `owner` still runs";

  owner->object().SetActive(false);
  EXPECT_FALSE(owner->IsRoutineRunning(ho)) << "an object that goes inactive ends its routines";
  EXPECT_TRUE(a->cleaned);
  owner->object().SetActive(true);

  log::CaptureSink capture;
  RoutineHandle hd = owner->StartRoutine(owner->Tick());
  scene.Destroy(&owner->object());
  engine.Step(0.01f);
  EXPECT_FALSE(engine.routines().IsRunning(hd));
  EXPECT_EQ(engine.routines().count(), 0u);

  a->object().SetActive(false);
  EXPECT_FALSE(a->StartRoutine(a->Tick())) << "refused on an inactive object";
  EXPECT_TRUE(capture.Contains("not started"));
}

class Failing : public Component {
 public:
  // Throws after a wait so the exception comes out while the engine resumes the routine, not
  // inside StartRoutine.
  Routine Fail() {
    co_await NextFrame();
    throw std::runtime_error("bad routine");
  }
};

TEST(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  log::CaptureSink capture;
  Engine engine;
  auto* f = engine.scene().CreateObject("F")->AddComponent<Failing>();
  auto* c = engine.scene().CreateObject("C")->AddComponent<Counter>();
  f->StartRoutine(f->Fail());
  c->StartRoutine(c->Tick());
  engine.Step(0.01f);
  engine.Step(0.01f);
  EXPECT_TRUE(capture.Contains("Routine of \"F\" ended by an exception: bad routine"));
  // One tick in the frame of the failure and one in the frame after it.
  EXPECT_EQ(c->ticks, 2);
  EXPECT_EQ(engine.routines().count(), 1u);
}

}  // namespace
}  // namespace engine::test
