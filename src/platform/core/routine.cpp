#include "platform/core/routine.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_object.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A finished child hands control back to the routine awaiting it, unless the task has ended
  // (an exception or a stop): then the whole task unwinds.
  if (p.continuation && p.task && !p.task->ended) {
    p.task->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  const char* owner = "?";
  if (task && task->owner_ref) owner = task->owner->object().name().c_str();
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("Routine of \"{}\" ended by an exception: {}", owner, e.what());
  } catch (...) {
    log::Error("Routine of \"{}\" ended by an exception", owner);
  }
  if (task) task->ended = true;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  detail::RoutineTask* task = parent.promise().task;
  child.promise().task = task;
  child.promise().continuation = parent;
  if (task) task->leaf = child;
  return child;
}

void RoutineWait::await_suspend(Routine::Handle h) {
  detail::RoutineTask* task = h.promise().task;
  if (task && task->scheduler) task->scheduler->BeginWait(*task, std::move(*this));
}

}  // namespace engine
