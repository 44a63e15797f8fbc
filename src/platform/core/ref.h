#pragma once
// Ref<T>: a checked reference to a scene object, a component or a transform. It reads as null
// once its target is destroyed (for a deferred Destroy, once the destroy is applied at the end of
// the frame). Public fields that point at other objects hold Refs, never raw pointers.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace detail {
// Shared between a target and every Ref to it; outlives the target.
struct Life {
  bool alive = true;
};
}  // namespace detail

// Thrown by Ref::operator-> and operator* on a null or destroyed target. The engine catches it
// around every hook and routine and logs it, so a stale reference ends that hook, not the game.
class NullRefError : public std::logic_error {
 public:
  NullRefError() : std::logic_error("access through a null or destroyed Ref") {}
};

// Base of everything a Ref can point at.
class RefTarget {
 public:
  RefTarget(const RefTarget&) = delete;
  RefTarget& operator=(const RefTarget&) = delete;

  const std::shared_ptr<detail::Life>& life() const { return life_; }
  // False once destroyed (a deferred destroy counts once it is applied).
  bool alive() const { return life_->alive; }

 protected:
  RefTarget() : life_(std::make_shared<detail::Life>()) {}
  // Shares the lifetime of another target (a transform lives and dies with its object).
  explicit RefTarget(std::shared_ptr<detail::Life> shared) : life_(std::move(shared)) {}
  ~RefTarget() = default;
  void EndLife() { life_->alive = false; }

 private:
  std::shared_ptr<detail::Life> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly, as for a pointer
  Ref(T* target) {        // NOLINT
    if (target) {
      ptr_ = target;
      life_ = target->life();
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  // A Ref to an interface that `target` implements (an interface is no target of its own): it
  // reads as null once `target` is destroyed. Lets a lower folder hold a higher folder's object
  // through a narrow interface of its own.
  template <class U>
    requires(!std::is_base_of_v<RefTarget, T> && std::is_base_of_v<RefTarget, U> && std::is_convertible_v<U*, T*>)
  Ref(U* target) {  // NOLINT
    if (target) {
      ptr_ = target;
      life_ = target->life();
    }
  }
  // The same for an interface already cast to: `target` is `owner` seen as a T.
  Ref(T* target, const RefTarget& owner) {
    if (target) {
      ptr_ = target;
      life_ = owner.life();
    }
  }
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) {  // NOLINT
    if (U* p = other.get()) {
      ptr_ = p;
      life_ = other.life_;
    }
  }

  Ref(const Ref&) = default;
  Ref(Ref&&) noexcept = default;
  Ref& operator=(Ref&&) noexcept = default;
  // Copying a Ref onto one that already holds the same target and lifetime changes nothing, and
  // then does not touch the lifetime's shared count: parts that copy what they read every step
  // (a wheel's ground collider) would otherwise write to it twice a step.
  Ref& operator=(const Ref& other) {
    if (ptr_ != other.ptr_ || life_ != other.life_) {
      ptr_ = other.ptr_;
      life_ = other.life_;
    }
    return *this;
  }

  // The target, or nullptr when there is none or it was destroyed.
  T* get() const noexcept { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) throw NullRefError();
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  void Reset() noexcept {
    ptr_ = nullptr;
    life_.reset();
  }

  // Two Refs are equal when they read the same target; every destroyed target reads as null.
  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) noexcept { return a.get() == b; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<const detail::Life> life_;
};

// Ref to a subtype, or null when the target is not one.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace engine
