#include "platform/control.h"
#include "platform/lazy_event.h"

#include <gtest/gtest.h>

#include <functional>

// A handler is set only by something callable: an empty function sets none, so that code that asks
// whether a control handles clicks is not told yes by an empty one.
TEST(LazyEvent, OnlyACallableSetsAHandler) {
  struct TCase {
    const char* name;
    std::function<void(TLazyEvent<void(int)>&)> assign;
    bool set;
  };
  void (*noFunction)(int) = nullptr;
  const TCase cases[] = {
      {"a lambda", [](TLazyEvent<void(int)>& e) { e = [](int) {}; }, true},
      {"a std::function", [](TLazyEvent<void(int)>& e) { e = std::function<void(int)>([](int) {}); }, true},
      {"an empty std::function", [](TLazyEvent<void(int)>& e) { e = std::function<void(int)>(); }, false},
      {"a null function pointer", [&](TLazyEvent<void(int)>& e) { e = noFunction; }, false},
      {"nullptr", [](TLazyEvent<void(int)>& e) { e = nullptr; }, false},
  };
  for (const TCase& c : cases) {
    TLazyEvent<void(int)> e = [](int) {};
    c.assign(e);
    EXPECT_EQ(bool(e), c.set) << c.name;
    EXPECT_EQ(e == nullptr, !c.set) << c.name;
    EXPECT_EQ(bool(TLazyEvent<void(int)>(e)), c.set) << c.name;
  }
}

TEST(LazyEvent, CallsCopiesAndMovesAsAFunction) {
  int calls = 0;
  TLazyEvent<int(int)> e = [&calls](int x) { ++calls; return x * 2; };
  EXPECT_EQ(e(21), 42);
  TLazyEvent<int(int)> copy = e;
  e = nullptr;
  // The copy keeps its own handler.
  EXPECT_TRUE(copy);
  EXPECT_EQ(copy(2), 4);
  EXPECT_EQ(calls, 2);
  EXPECT_THROW(e(1), std::bad_function_call);
  TLazyEvent<int(int)> moved = std::move(copy);
  EXPECT_EQ(moved(3), 6);
}

// A control's handler taken away and put back in a wrapper, as a view does while it rebuilds.
TEST(LazyEvent, AControlsHandlerMovesOutAndBack) {
  TControl control(nullptr);
  int resized = 0;
  control.OnResize = [&resized](TControl*) { ++resized; };
  auto kept = std::move(control.OnResize);
  EXPECT_FALSE(control.OnResize);
  control.OnResize = [&kept](TControl* sender) { kept(sender); };
  control.SetSize(40, 30);
  EXPECT_EQ(resized, 1);
}
