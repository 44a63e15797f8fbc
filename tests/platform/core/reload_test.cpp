// Scene loads: objects not kept are destroyed, their routines end and their workers stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::test {
namespace {

// Starts a routine and a worker that runs until told to stop.
struct Busy : Component {
  int ticks = 0;
  std::atomic<bool> worker_saw_stop{false};
  WorkerId worker;
  RoutineHandle routine;
  Routine Tick() {
    while (true) {
      co_await NextFrame();
      ++ticks;
    }
  }
  void Start() override {
    routine = StartRoutine(Tick());
    worker = StartWorker("busy", [this](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      worker_saw_stop.store(true, std::memory_order_release);
    });
  }
};

struct Probe {
  int builds = 0;
};

TEST(ReloadTest, ReloadEndsRoutinesStopsWorkersAndKeepsKeptObjects) {
  Engine engine;
  Probe probe;
  Ref<Busy> level_busy;
  engine.RegisterScene("Farm", [&](Scene& scene) {
    ++probe.builds;
    SceneObject* o = scene.CreateObject("Level");
    o->SetTag("LevelController");
    level_busy = o->AddComponent<Busy>();
  });
  ASSERT_TRUE(engine.LoadScene("Farm"));
  SceneObject* kept = engine.scene().CreateObject("Kept");
  Ref<Busy> kept_busy = kept->AddComponent<Busy>();
  kept->KeepOnLoad();
  engine.Step(0.02f);
  engine.Step(0.02f);
  Ref<Busy> old_ref = level_busy;
  Busy* old = level_busy.get();
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->ticks, 1);
  const RoutineHandle old_routine = old->routine;
  EXPECT_EQ(engine.workers().count(), 2u);

  // Requested from inside the frame (as a hook would), it happens at the frame's end.
  struct Reloader : Component {
    void Update() override {
      if (!done) engine().ReloadScene();
      done = true;
    }
    bool done = false;
  };
  kept->AddComponent<Reloader>();
  engine.Step(0.02f);  // Reloader starts
  engine.Step(0.02f);  // and reloads
  EXPECT_EQ(probe.builds, 2);
  EXPECT_FALSE(engine.routines().IsRunning(old_routine));
  ASSERT_TRUE(level_busy);
  EXPECT_FALSE(old_ref) << "the old level object was destroyed";
  EXPECT_EQ(level_busy->ticks, 0) << "the level object is new";
  EXPECT_EQ(engine.scene().FindAllWithTag("LevelController").size(), 1u);
  ASSERT_TRUE(kept_busy) << "kept across the load";
  EXPECT_TRUE(kept_busy->IsRoutineRunning(kept_busy->routine));
  EXPECT_TRUE(kept_busy->IsWorkerRunning(kept_busy->worker));
  engine.Step(0.02f);
  EXPECT_EQ(engine.workers().count(), 2u) << "the old level's worker was joined; the new one runs";
  EXPECT_EQ(engine.scene().name(), "Farm");
  EXPECT_LT(engine.time().time_since_level_load(), engine.time().time());
}

TEST(ReloadTest, WorkersAreJoinedWhenTheirOwnerGoesAndOnShutdown) {
  auto engine = std::make_unique<Engine>();
  SceneObject* o = engine->scene().CreateObject("O");
  Busy* busy = o->AddComponent<Busy>();
  engine->Step(0.02f);
  std::atomic<bool>* saw = &busy->worker_saw_stop;  // dies with busy: read it before
  engine->scene().DestroyImmediate(busy);
  EXPECT_EQ(engine->workers().count(), 0u) << "destroying the owner joined its worker";
  (void)saw;

  SceneObject* p = engine->scene().CreateObject("P");
  p->AddComponent<Busy>();
  engine->Step(0.02f);
  EXPECT_EQ(engine->workers().count(), 1u);
  engine.reset();  // must return: the worker is signalled and joined
  SUCCEED();
}

TEST(ReloadTest, FinishedWorkersAreReapedAndUnknownScenesRefused) {
  log::CaptureSink capture;
  Engine engine;
  struct Once : Component {
    std::atomic<bool> done{false};
    void Start() override {
      StartWorker("once", [this](std::stop_token) { done.store(true, std::memory_order_release); });
    }
  };
  auto* once = engine.scene().CreateObject("O")->AddComponent<Once>();
  engine.Step(0.02f);
  while (!once->done.load(std::memory_order_acquire)) std::this_thread::yield();
  // The flag is set just before the body returns; give the thread a moment to finish.
  for (int i = 0; i < 1000 && engine.workers().count() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.Step(0.02f);
  }
  EXPECT_EQ(engine.workers().count(), 0u);
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  EXPECT_TRUE(capture.Contains("Unknown scene \"Nowhere\""));
}

TEST(ReloadTest, WaitAllLetsWorkersFinishWithoutStoppingThem) {
  Engine engine;
  struct Slow : Component {
    std::atomic<bool> finished{false}, stopped{false};
    void Start() override {
      StartWorker("slow", [this](std::stop_token stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stopped.store(stop.stop_requested());
        finished.store(true);
      });
    }
  };
  auto* slow = engine.scene().CreateObject("O")->AddComponent<Slow>();
  engine.Step(0.02f);
  engine.workers().WaitAll();
  EXPECT_TRUE(slow->finished.load());
  EXPECT_FALSE(slow->stopped.load());
  EXPECT_EQ(engine.workers().count(), 0u);
}

// A background worker (the save's disk writes) is not waited for: it runs on across frames.
TEST(ReloadTest, WaitAllLeavesBackgroundWorkersRunning) {
  Engine engine;
  std::atomic<bool> release{false}, finished{false};
  const WorkerId id = engine.workers().StartBackground(&engine, "writer", [&](std::stop_token) {
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    finished.store(true);
  });
  engine.workers().WaitAll();  // would never return if it waited for the writer
  EXPECT_TRUE(engine.workers().Running(id));
  EXPECT_FALSE(finished.load());
  release.store(true);
  engine.workers().Stop(id);
  EXPECT_TRUE(finished.load());
  EXPECT_EQ(engine.workers().count(), 0u);
}

}  // namespace
}  // namespace engine::test
