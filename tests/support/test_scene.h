#pragma once

// A host without a window for tests of input routing: a root layout on a scene whose dispatcher the test
// feeds with neutral events directly.

#include "platform/input_dispatcher.h"
#include "platform/layout.h"

namespace zbtest {

class TTestScene : public IScene {
 public:
  explicit TTestScene(float width = 300, float height = 300) {
    Root.SetSize(width, height);
    Root.SetScene(this);
    Input.SetRoot(&Root);
  }
  ~TTestScene() override {
    Root.DeleteChildren();
    Root.SetScene(nullptr);
  }
  void AddUpdateRect(const TRectF&) override {}
  TInputDispatcher* Dispatcher() override { return &Input; }

  // A left-button drag in steps: press, moves, release.
  void Drag(const TPointF& from, const TPointF& to, int steps = 4, TShiftState keys = TShiftState()) {
    Input.MouseDown(TMouseButton::mbLeft, keys | TShiftState::ssLeft, from);
    for (int i = 1; i <= steps; ++i)
      Input.MouseMove(keys | TShiftState::ssLeft, from + (to - from) * (float(i) / float(steps)));
    Input.MouseUp(TMouseButton::mbLeft, keys, to);
  }

  TInputDispatcher Input;
  TLayout Root;
};

}  // namespace zbtest
