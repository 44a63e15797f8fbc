#pragma once
// Owns the running routines of one engine and resumes them at the frame's resumption points.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {

namespace detail {
struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  Ref<Component> owner_ref;
  std::uint64_t id = 0;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // innermost routine, the one to resume
  RoutineWait wait;
  std::int64_t wait_frame = 0;       // frame in which the wait began
  std::int64_t wait_fixed_step = 0;  // fixed step count when the wait began
  double wait_until = 0;             // Seconds / RealSeconds deadline
  bool running = false;              // on the call stack now
  bool ended = false;                // finished, failed or stopped; frame freed when not running
};
}  // namespace detail

class RoutineScheduler {
 public:
  enum class Phase { FixedStep, Frame, EndOfFrame };

  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine and runs it to its first wait. An empty handle when it ended at once.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const Component& owner, RoutineHandle handle);
  void StopAllOf(const Component& owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  // Resumes every routine whose wait is over at this point of the frame (each at most once).
  void Resume(Phase phase);
  // Routines not yet ended.
  std::size_t count() const;

  // For RoutineWait::await_suspend.
  void BeginWait(detail::RoutineTask& task, RoutineWait wait);

 private:
  bool Ready(const detail::RoutineTask& task, Phase phase) const;
  void RunTask(detail::RoutineTask& task);
  void End(detail::RoutineTask& task);
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  std::uint64_t next_id_ = 1;
  int resume_depth_ = 0;
};

}  // namespace engine
