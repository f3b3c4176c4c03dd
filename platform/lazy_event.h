#pragma once

// An event member that costs one pointer until a handler is set. A control has a score of events and
// nearly every control of a drawing has none of them set: a std::function each would be most of the
// control's size, and a load of many objects would spend its time clearing memory for them.
//
// It reads and writes as the std::function it holds: assigned a callable, nullptr or another event,
// tested in a condition, called (std::bad_function_call when empty), moved and copied. A handler goes on
// as an event, not as a std::function: one made of an event wraps it and is never empty.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <typename Signature>
class TLazyEvent;

template <typename R, typename... Args>
class TLazyEvent<R(Args...)> {
 public:
  using TFunction = std::function<R(Args...)>;

  TLazyEvent() noexcept = default;
  TLazyEvent(std::nullptr_t) noexcept {}
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TLazyEvent> &&
                                                    std::is_constructible_v<TFunction, F&&>>>
  TLazyEvent(F&& f) {
    Set(TFunction(std::forward<F>(f)));
  }
  TLazyEvent(const TLazyEvent& other) : FFunction(other.FFunction ? std::make_unique<TFunction>(*other.FFunction) : nullptr) {}
  TLazyEvent(TLazyEvent&&) noexcept = default;
  ~TLazyEvent() = default;

  TLazyEvent& operator=(const TLazyEvent& other) {
    if (this != &other) FFunction = other.FFunction ? std::make_unique<TFunction>(*other.FFunction) : nullptr;
    return *this;
  }
  TLazyEvent& operator=(TLazyEvent&&) noexcept = default;
  TLazyEvent& operator=(std::nullptr_t) noexcept {
    FFunction.reset();
    return *this;
  }
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TLazyEvent> &&
                                                    std::is_constructible_v<TFunction, F&&>>>
  TLazyEvent& operator=(F&& f) {
    Set(TFunction(std::forward<F>(f)));
    return *this;
  }

  explicit operator bool() const noexcept { return FFunction != nullptr; }
  R operator()(Args... args) const {
    if (!FFunction) throw std::bad_function_call();
    return (*FFunction)(std::forward<Args>(args)...);
  }
  friend bool operator==(const TLazyEvent& e, std::nullptr_t) noexcept { return !e; }

 private:
  // An empty function (a null pointer to a function, an empty std::function) sets no handler.
  void Set(TFunction f) {
    if (f) FFunction = std::make_unique<TFunction>(std::move(f));
    else FFunction.reset();
  }
  std::unique_ptr<TFunction> FFunction;
};
