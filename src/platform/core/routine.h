#pragma once
// Timed routines: C++20 coroutines started by a component (Component::StartRoutine), resumed by
// the engine between frames and ended with their object. A routine is a function returning
// Routine that co_awaits the waits below, or another Routine to run that one to its end first:
//
//   Routine Blink() {
//     while (true) { light->SetEnabled(!light->enabled()); co_await Wait(0.5); }
//   }
//
// Resumption points in a frame: NextFixedStep after each fixed step's physics and triggers; Wait,
// WaitRealtime, NextFrame, WaitUntil and WaitWhile after Update (never in the frame the wait
// began); EndOfFrame after LateUpdate, before the frame's deferred destroys.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

namespace detail {
struct RoutineTask;
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception();
  };

  // Awaiting a routine from another runs it to its end inside the awaiting one's task.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  ChildAwaiter operator co_await() && noexcept { return {handle_}; }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() { return std::exchange(handle_, {}); }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, NextFixedStep, Until };
  Kind kind = Kind::None;
  double seconds = 0;
  std::function<bool()> predicate;  // Until: resume once it returns true

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Scaled seconds (game time: slowed by the time scale, stopped while it is 0).
inline RoutineWait Wait(double seconds) { return {RoutineWait::Kind::Seconds, seconds, {}}; }
// Unscaled seconds, counted from the frame times handed to Engine::Step.
inline RoutineWait WaitRealtime(double seconds) { return {RoutineWait::Kind::RealSeconds, seconds, {}}; }
inline RoutineWait NextFrame() { return {RoutineWait::Kind::NextFrame, 0, {}}; }
inline RoutineWait EndOfFrame() { return {RoutineWait::Kind::EndOfFrame, 0, {}}; }
inline RoutineWait NextFixedStep() { return {RoutineWait::Kind::NextFixedStep, 0, {}}; }
// Checked once a frame after Update, from the next frame on.
inline RoutineWait WaitUntil(std::function<bool()> predicate) {
  return {RoutineWait::Kind::Until, 0, std::move(predicate)};
}
inline RoutineWait WaitWhile(std::function<bool()> predicate) {
  return {RoutineWait::Kind::Until, 0, [p = std::move(predicate)] { return !p(); }};
}

}  // namespace engine
