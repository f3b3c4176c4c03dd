// The arrow keys on the selection: nudging, resizing and turning, and how presses merge into undo steps.
#include "editor/editing/selection_point.h"

#include "handle_test_support.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

using zbtest::StateOf;
using zbtest::THandles;
using P = TVEKSelection::THandlePos;

constexpr TShiftState kNone;
constexpr TShiftState kShift = TShiftState::ssShift;
constexpr TShiftState kCtrl = TShiftState::ssCtrl;
constexpr TShiftState kAlt = TShiftState::ssAlt;

// Makes a top-level shape with the given bounds and gives it a rectangle to draw. The new
// TRectangle is handed to the shape and no pointer to it is kept here.
TVEKShape* Box(THandles& e, const QString& name, TRectF r) {
  auto* s = e.Make<TVEKShape>(name, nullptr, r);
  s->SetShape(new TRectangle());
  return s;
}

// Presses the key Times times; whether every press was handled.
bool Press(THandles& e, Word key, TShiftState keys = kNone, int times = 1) {
  bool all = true;
  for (int i = 0; i < times; ++i) {
    // HandleKey gets its own copy of the key and a cleared flag on each press, so nothing it does
    // to either can reach the next press.
    Word k = key;
    bool handled = false;
    e.Selection->HandleKey(k, keys, handled);
    // One unhandled press makes the result false for good, but the remaining presses are still
    // sent.
    all = all && handled;
  }
  return all;
}

// Each case starts from a fresh box at (100, 100), so steps never add up between cases. A plain
// arrow moves by 1 and Ctrl by 5: Ctrl+down takes Y from 100 to 105. Alt alone changes nothing,
// while Alt+Ctrl leaves the position and turns by one degree, right forwards and up backwards.
TEST(SelectionKeys, Arrows_MoveByOne_OrFiveWithCtrl_AndAltCtrlTurns) {
  struct Case {
    const char* name;
    Word key;
    TShiftState keys;
    TPointF position;
    float angle;
  } const cases[] = {
      {"right", vk::Right, kNone, TPointF(101, 100), 0},
      {"left", vk::Left, kNone, TPointF(99, 100), 0},
      {"up", vk::Up, kNone, TPointF(100, 99), 0},
      {"Ctrl+down", vk::Down, kCtrl, TPointF(100, 105), 0},
      {"Alt+right", vk::Right, kAlt, TPointF(101, 100), 0},
      {"Alt+Ctrl+right", vk::Right, kAlt | kCtrl, TPointF(100, 100), 1},
      {"Alt+Ctrl+up", vk::Up, kAlt | kCtrl, TPointF(100, 100), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THandles e;
    auto* box = Box(e, "B", TRectF(100, 100, 200, 160));
    e.Select({box});
    // Selecting may log events of its own; clearing here leaves only what the key press reports,
    // which must be exactly one action, the same for a move and a turn.
    e.Log.Events.clear();
    EXPECT_TRUE(Press(e, c.key, c.keys));
    EXPECT_EQ(box->Position(), c.position);
    EXPECT_FLOAT_EQ(box->RotationAngle(), c.angle);
    EXPECT_FLOAT_EQ(e.Selection->RotationAngle(), c.angle);
    EXPECT_EQ(e.Log.Actions(), QStringList{"action 20 1 1"});
  }
}

// Shift alone moves all four edges by 10 about a fixed centre: 100 x 60 becomes 80 x 40 or 120 x
// 80. With Ctrl added, only the right or bottom edge moves, by 1, and the top-left corner stays.
TEST(SelectionKeys, ShiftArrows_Resize) {
  struct Case {
    const char* name;
    Word key;
    TShiftState keys;
    TRectF before;
    TRectF after;
  } const cases[] = {
      {"Shift+left shrinks about the centre", vk::Left, kShift, TRectF(100, 100, 200, 160), TRectF(110, 110, 190, 150)},
      {"Shift+down grows", vk::Down, kShift, TRectF(100, 100, 200, 160), TRectF(90, 90, 210, 170)},
      {"Shift+Ctrl+left moves the right edge", vk::Left, kShift | kCtrl, TRectF(100, 100, 200, 160),
       TRectF(100, 100, 199, 160)},
      {"Shift+Ctrl+down moves the bottom edge", vk::Down, kShift | kCtrl, TRectF(100, 100, 200, 160),
       TRectF(100, 100, 200, 161)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THandles e;
    auto* box = Box(e, "B", c.before);
    e.Select({box});
    EXPECT_TRUE(Press(e, c.key, c.keys));
    EXPECT_EQ(box->BoundsRect(), c.after);
    EXPECT_EQ(e.Selection->BoundsRect(), c.after);
  }
  // Shrinking a 15-unit box stops short of turning it inside out: it stays within its old place.
  THandles e;
  // One press takes 20 off each dimension, so a full step on 15 units would already give -5. The
  // checks below are therefore limits, not an exact size.
  auto* box = Box(e, "B", TRectF(100, 100, 115, 115));
  e.Select({box});
  Press(e, vk::Up, kShift, 2);
  const TRectF r = box->BoundsRect();
  EXPECT_GE(r.Width(), 1);
  EXPECT_GE(r.Height(), 1);
  EXPECT_GE(r.Left, 100);
  EXPECT_LE(r.Right, 115);
  EXPECT_GE(r.Top, 100);
  EXPECT_LE(r.Bottom, 115);
}

TEST(SelectionKeys, EqualPresses_UndoAsOneStep) {
  THandles e;
  auto* box = Box(e, "B", TRectF(100, 100, 200, 160));
  e.Select({box});
  const QByteArray start = StateOf(box);
  const Integer records = e.Stack().RecordCount();
  Press(e, vk::Right, kNone, 5);
  EXPECT_EQ(box->Position(), TPointF(105, 100));
  // The whole run of five adds two records, and the single Undo below takes the box from 105 back
  // to 100.
  EXPECT_EQ(e.Stack().RecordCount(), records + 2);
  e.Stack().Undo();
  EXPECT_EQ(StateOf(box), start);
  EXPECT_FALSE(e.Stack().CanUndo());

  // Three right, two down: two steps.
  e.Select({box});
  Press(e, vk::Right, kNone, 3);
  // The state between the two runs: Down is a different key, so the first Undo must go from (103,
  // 102) back to here, not to the start.
  const QByteArray afterRight = StateOf(box);
  Press(e, vk::Down, kNone, 2);
  EXPECT_EQ(box->Position(), TPointF(103, 102));
  e.Stack().Undo();
  EXPECT_EQ(StateOf(box), afterRight);
  e.Stack().Undo();
  EXPECT_EQ(StateOf(box), start);
}

TEST(SelectionKeys, AnotherStepBetween_StartsANewRun) {
  THandles e;
  auto* box = Box(e, "B", TRectF(100, 100, 200, 160));
  e.Select({box});
  Press(e, vk::Right, kNone, 2);
  // A drag in between.
  e.Drag(P::hpRight, TPointF(150, 30));
  const QByteArray afterDrag = StateOf(box);
  // The same key as before the drag. Had this press joined the earlier two, the Undo would go back
  // past the drag instead of stopping at it.
  Press(e, vk::Right);
  e.Stack().Undo();
  EXPECT_EQ(StateOf(box), afterDrag);
  // An undo in between.
  e.Select({box});
  Press(e, vk::Right);
  const QByteArray beforeUndo = StateOf(box);
  e.Stack().Undo();
  e.Stack().Redo();
  EXPECT_EQ(StateOf(box), beforeUndo);
  // After Undo and Redo the box is where it was, yet this press must be a step of its own; merged
  // into the redone one, the Undo would take back both.
  Press(e, vk::Right);
  e.Stack().Undo();
  EXPECT_EQ(StateOf(box), beforeUndo);
}

TEST(SelectionKeys, LockedOrEmptySelection_AndOtherKeys_AreNotHandled) {
  THandles e;
  auto* box = Box(e, "B", TRectF(100, 100, 200, 160));
  // The box exists but nothing is selected yet, so there is nothing for the key to act on.
  EXPECT_FALSE(Press(e, vk::Right));
  box->SetLocked(true);
  e.Select({box});
  const Integer records = e.Stack().RecordCount();
  EXPECT_FALSE(Press(e, vk::Right));
  EXPECT_EQ(box->Position(), TPointF(100, 100));
  EXPECT_EQ(e.Stack().RecordCount(), records);
  box->SetLocked(false);
  // Selecting again after the lock is lifted lets the last two checks run on a movable selection,
  // so it is the key that is refused and not the object.
  e.Select({box});
  EXPECT_FALSE(Press(e, vk::Home));
  EXPECT_FALSE(Press(e, vk::Space));
}

TEST(SelectionKeys, AFrameInTheSelection_AsksForTheFramesList) {
  THandles e;
  auto* frame = Box(e, "F", TRectF(0, 0, 400, 300));
  // The flag is what makes this plain shape count as a frame; its class stays TVEKShape.
  frame->SetIsFrame(true);
  e.Canvas->SetFrameAlign(TVEKFrameAlign::fmGrid);
  e.Select({frame});
  e.Log.Events.clear();
  Press(e, vk::Left, kCtrl);
  EXPECT_EQ(frame->Position(), TPointF(-5, 0));
  EXPECT_EQ(e.Log.Actions(), (QStringList{"action 20 1 1", "action 21 1 1"}));
  // Moving a frame by key also ends the canvas's grid alignment, and a second action follows the
  // one for the move.
  EXPECT_EQ(e.Canvas->FrameAlign(), TVEKFrameAlign::fmNone);
}

}  // namespace
