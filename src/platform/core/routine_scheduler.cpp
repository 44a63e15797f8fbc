/*
 * Runs coroutines as tasks, each tied to a component. Start runs a routine up to its first wait,
 * BeginWait records what it waits for, and Resume, called at several points of a frame, continues
 * the tasks whose wait is over. Ending a task and removing it from the list are separate steps,
 * because a routine may start or stop others while the list is being walked.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto task = std::make_unique<detail::RoutineTask>();
  task->scheduler = this;
  task->owner = &owner;
  task->owner_ref = &owner;
  task->id = next_id_++;
  task->root = h;
  task->leaf = h;
  // Must be set before the first resume, since an awaited wait finds its scheduler through the
  // promise.
  h.promise().task = task.get();
  detail::RoutineTask& t = *task;
  tasks_.push_back(std::move(task));
  // Holds off Compact, so a nested Start or StopAll cannot delete t while it is still used here.
  ++resume_depth_;
  RunTask(t);
  --resume_depth_;
  // A routine that finished without waiting gives the empty handle.
  const RoutineHandle handle{t.ended ? 0 : t.id};
  if (resume_depth_ == 0) Compact();
  return handle;
}

void RoutineScheduler::BeginWait(detail::RoutineTask& task, RoutineWait wait) {
  // The counters stop a wait from ending in the pass that began it. Wait(0.5) begun in frame 10 at
  // time 5.0 is due at 5.5, but not before frame 11.
  task.wait_frame = time_.frame_count();
  task.wait_fixed_step = time_.fixed_step_count();
  if (wait.kind == RoutineWait::Kind::Seconds) task.wait_until = time_.time_as_double() + wait.seconds;
  if (wait.kind == RoutineWait::Kind::RealSeconds) task.wait_until = time_.unscaled_time_as_double() + wait.seconds;
  task.wait = std::move(wait);
}

void RoutineScheduler::RunTask(detail::RoutineTask& task) {
  // Cleared so that a routine which suspends without beginning a wait shows up as None below and
  // is ended; nothing would ever resume it.
  task.wait = {};
  task.running = true;
  // The leaf is the innermost awaited routine. When it finishes, control passes on to its parent
  // within this same call.
  task.leaf.resume();
  task.running = false;
  if (task.ended || task.root.done() || task.wait.kind == RoutineWait::Kind::None) End(task);
}

void RoutineScheduler::End(detail::RoutineTask& task) {
  task.ended = true;
  // A routine that stops itself is still executing, so its frame cannot be destroyed yet. RunTask
  // calls End again once it has suspended.
  if (task.running || !task.root) return;
  // Emptied before the destroy, so a destructor in the frame that stops this task again finds
  // nothing left to destroy.
  Routine::Handle root = std::exchange(task.root, {});
  task.leaf = {};
  task.wait = {};
  root.destroy();
}

bool RoutineScheduler::Ready(const detail::RoutineTask& task, Phase phase) const {
  using Kind = RoutineWait::Kind;
  const RoutineWait& w = task.wait;
  switch (phase) {
    case Phase::FixedStep:
      return w.kind == Kind::NextFixedStep && time_.fixed_step_count() > task.wait_fixed_step;
    case Phase::EndOfFrame:
      // No counter is needed: a wait begun during Update ends in the same frame, while one begun
      // in this pass is not visited again until the next.
      return w.kind == Kind::EndOfFrame;
    case Phase::Frame:
      if (time_.frame_count() <= task.wait_frame) return false;
      switch (w.kind) {
        case Kind::Seconds: return time_.time_as_double() >= task.wait_until;
        case Kind::RealSeconds: return time_.unscaled_time_as_double() >= task.wait_until;
        case Kind::NextFrame: return true;
        case Kind::Until: return w.predicate();
        default: return false;
      }
  }
  return false;
}

void RoutineScheduler::Resume(Phase phase) {
  ++resume_depth_;
  // Each routine at most once per pass: one started or re-suspended during the pass waits for the next.
  const size_t n = tasks_.size();
  // By index, because a resumed routine may start another and make tasks_ grow.
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (t.ended || t.running) continue;
    // Checked before Ready, so a predicate is not called once its owner is gone.
    if (!t.owner_ref) {
      End(t);
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(t, phase);
    } catch (const std::exception& e) {
      log::Error("Routine of \"{}\" ended: its wait condition failed: {}", t.owner->object().name(), e.what());
      End(t);
      continue;
    }
    if (ready) RunTask(t);
  }
  --resume_depth_;
  if (resume_depth_ == 0) Compact();
}

void RoutineScheduler::Stop(const Component& owner, RoutineHandle handle) {
  for (auto& t : tasks_)
    if (t->id == handle.id && t->owner == &owner && !t->ended) End(*t);
}

// Ended tasks stay in the list until a later Start, Resume or StopAll compacts it; count and
// IsRunning skip them.
void RoutineScheduler::StopAllOf(const Component& owner) {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i]->owner == &owner && !tasks_[i]->ended) End(*tasks_[i]);
}

void RoutineScheduler::StopAll() {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (!tasks_[i]->ended) End(*tasks_[i]);
  if (resume_depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [&](const auto& t) { return t->id == handle.id && !t->ended; });
}

std::size_t RoutineScheduler::count() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->ended; }));
}

void RoutineScheduler::Compact() {
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const auto& t) { return t->ended && !t->running && !t->root; }),
               tasks_.end());
}

}  // namespace engine
