/*
 * Drives TInputDispatcher with made-up pointer, key and drag events and checks which control
 * receives them, in what order and at which local point. TTestScene stands in for a window, TTree
 * builds a fixed set of layouts on it, and Record() writes what each control receives into one
 * shared log that the tests compare as text. Pointer positions are given in root coordinates and
 * come back in the coordinates of the receiving control. Later tests cover state the dispatcher
 * keeps between events, namely capture, focus, hover and cursor, including what becomes of it when
 * a control is deleted in its own handler.
 */
#include "platform/input_dispatcher.h"

#include "platform/exception.h"
#include "platform/layout.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <memory>

namespace {

using S = TShiftState;

// A host without a window: the dispatcher alone.
class TTestScene : public IScene {
 public:
  // Nothing is painted in these tests, so requests to redraw are dropped.
  void AddUpdateRect(const TRectF&) override {}
  // Controls reach the dispatcher through their scene; that is how a call such as Capture() on a
  // control takes effect on the events sent to Input.
  TInputDispatcher* Dispatcher() override { return &Input; }
  TInputDispatcher Input;
};

// Rounds to whole numbers, so small floating point errors from coordinate conversion do not upset
// the text comparison.
QString Pt(float x, float y) {
  return QStringLiteral("(%1,%2)").arg(std::lround(x)).arg(std::lround(y));
}

// Records every event a control receives as "name:event" lines.
void Record(TControl* c, const QString& name, QStringList& log) {
  c->SetName(name);
  // The name is captured by value because the handler outlives this call, while the log is
  // captured by reference so that all recorded controls write to the same list. A right press at
  // (5,5) on plain reads "plain:downR(5,5)".
  c->OnMouseDown = [&log, name](TControl*, TMouseButton b, TShiftState s, float x, float y) {
    log << name + QStringLiteral(":down") + (b == TMouseButton::mbRight ? QStringLiteral("R") : QString()) +
               (s.Contains(S::ssDouble) ? QStringLiteral("+double") : QString()) + Pt(x, y);
  };
  c->OnMouseMove = [&log, name](TControl*, TShiftState, float x, float y) { log << name + ":move" + Pt(x, y); };
  c->OnMouseUp = [&log, name](TControl*, TMouseButton, TShiftState, float x, float y) {
    log << name + ":up" + Pt(x, y);
  };
  c->OnClick = [&log, name](TControl*) { log << name + ":click"; };
  c->OnMouseEnter = [&log, name](TControl*) { log << name + ":enter"; };
  c->OnMouseLeave = [&log, name](TControl*) { log << name + ":leave"; };
}

// The position is relative to the parent: noHit at (10,10) inside plain, itself at (10,10), starts
// at (20,20) of the root.
TLayout* Child(TControl* parent, float x, float y, float w, float h) {
  auto* c = new TLayout(parent);
  c->SetParent(parent);
  c->SetBounds(x, y, w, h);
  return c;
}

// root 300x300 with
//   plain (10,10 80x80) > noHit (10,10 20x20, hit test off)
//   claim (100,10 80x80, claims its subtree) > inner (10,10 30x30)
//   off (10,100 80x80, disabled) > offChild (10,10 30x30)
//   hidden (100,100 80x80, invisible)
struct TTree {
  // Declared before root, so it is destroyed after it: the dispatcher still exists while the
  // controls are being taken down.
  TTestScene scene;
  TLayout root;
  QStringList log;
  TLayout *plain, *noHit, *claim, *inner, *off, *offChild, *hidden;

  TTree() {
    root.SetSize(300, 300);
    root.SetScene(&scene);
    // The scene tells the controls where the dispatcher is, and this call tells the dispatcher
    // where the controls are. Both links are needed before events are sent.
    scene.Input.SetRoot(&root);
    plain = Child(&root, 10, 10, 80, 80);
    noHit = Child(plain, 10, 10, 20, 20);
    noHit->SetHitTest(false);
    claim = Child(&root, 100, 10, 80, 80);
    // Events for anything inside claim are delivered to claim itself, so inner never shows up in
    // the expected logs.
    claim->SetClaimsSubtreeEvents(true);
    inner = Child(claim, 10, 10, 30, 30);
    off = Child(&root, 10, 100, 80, 80);
    off->SetEnabled(false);
    offChild = Child(off, 10, 10, 30, 30);
    hidden = Child(&root, 100, 100, 80, 80);
    hidden->SetVisible(false);
    // The first pair has its type written out so that the compiler can deduce the element type of
    // the list; the others can then stay bare braces.
    for (auto [c, n] : {std::pair<TControl*, const char*>{&root, "root"}, {plain, "plain"}, {noHit, "noHit"},
                        {claim, "claim"}, {inner, "inner"}, {off, "off"}, {offChild, "offChild"},
                        {hidden, "hidden"}})
      Record(c, QString::fromLatin1(n), log);
  }
  TInputDispatcher& In() { return scene.Input; }
  // Hands over the lines recorded so far and empties the log, so the next call returns just what
  // happened since.
  QStringList Take() { return std::exchange(log, QStringList()); }
};

}  // namespace

TEST(InputDispatcher, APressGoesToTheTopmostVisibleEnabledHitTestableControl) {
  struct Case {
    TPointF point;
    const char* expected;
  };
  // The expected points are local to the receiver. Claim starts at (100,10), so a press at
  // (115,25) on inner arrives there as (15,15). Disabled and hidden controls let the press through
  // to the root behind them.
  const Case cases[] = {
      {{15, 15}, "plain:down(5,5)"},
      {{25, 25}, "plain:down(15,15)"},   // on noHit, whose hit test is off
      {{115, 25}, "claim:down(15,15)"},  // on inner, claimed by its parent
      {{105, 15}, "claim:down(5,5)"},    // on the claiming control itself
      {{25, 115}, "root:down(25,115)"},  // on a disabled control and its child
      {{115, 115}, "root:down(115,115)"},  // on a hidden control
      {{250, 250}, "root:down(250,250)"},
  };
  for (const auto& c : cases) {
    // A new tree for each row, so that hover or capture from one press cannot affect the next.
    TTree t;
    t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, c.point);
    const QStringList log = t.Take();
    ASSERT_FALSE(log.isEmpty());
    // Only the last line is compared, because a press on a control not yet hovered records an
    // enter line first. The ASSERT above is needed since last() must not be called on an empty
    // list.
    EXPECT_EQ(log.last(), QString::fromLatin1(c.expected)) << c.point.X << "," << c.point.Y;
  }
}

// Sends the same press, two moves and release with the property on and off. Plain starts at
// (10,10), so with capture the point (-30,400) arrives as (-40,390): local points may be negative
// or lie outside the control.
TEST(InputDispatcher, AutoCaptureKeepsMovesAndTheReleaseAtThePressedControlPastItsEdge) {
  struct Case {
    bool autoCapture;
    QStringList expected;
  };
  const Case cases[] = {
      {true, {"plain:enter", "plain:down(40,40)", "plain:leave", "plain:move(240,240)", "plain:move(-40,390)",
              "plain:up(-40,390)"}},
      // Without capture the moves and the release go to whatever is under the pointer.
      {false, {"plain:enter", "plain:down(40,40)", "plain:leave", "root:enter", "root:move(250,250)",
               "root:leave"}},
  };
  for (const auto& c : cases) {
    TTree t;
    t.plain->SetAutoCapture(c.autoCapture);
    t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {50, 50});
    t.In().MouseMove(S::ssLeft, {250, 250});
    // Without capture this move hits no control: the root gets its leave line, and the release
    // after it reaches nobody.
    t.In().MouseMove(S::ssLeft, {-30, 400});  // beyond the root too
    t.In().MouseUp(TMouseButton::mbLeft, S(), {-30, 400});
    EXPECT_EQ(t.Take(), c.expected) << c.autoCapture;
    // The capture is over after the release in the first row, and in the second there never was
    // one.
    EXPECT_EQ(t.In().Captured(), nullptr);
  }
}

// The pointer stays at (250,250), outside plain, the whole time. The log shows no enter line for
// plain while it holds the capture, and no click although press and release both went to it.
TEST(InputDispatcher, CaptureHoldsUntilReleased) {
  TTree t;
  t.plain->Capture();
  t.In().MouseMove(S(), {250, 250});
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {250, 250});
  t.In().MouseUp(TMouseButton::mbLeft, S(), {250, 250});
  EXPECT_TRUE(t.plain->IsCaptured());  // a capture taken by hand outlasts the release
  t.plain->ReleaseCapture();
  t.In().MouseMove(S(), {250, 250});
  // Releasing the capture records nothing by itself; the root is entered with the next move.
  EXPECT_EQ(t.Take(), (QStringList{"plain:move(240,240)", "plain:down(240,240)", "plain:up(240,240)",
                                   "root:enter", "root:move(250,250)"}));
}

TEST(InputDispatcher, ClickNeedsTheReleaseOverThePressedControl) {
  TTree t;
  t.plain->SetAutoCapture(true);
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {50, 50});
  // The release is at another point than the press but still over plain, which is enough for a
  // click.
  t.In().MouseUp(TMouseButton::mbLeft, S(), {60, 60});
  EXPECT_TRUE(t.Take().contains("plain:click"));
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {50, 50});
  // The capture still delivers this release to plain, but the point lies outside it, so no click
  // follows. Take() above emptied the log, so the first click cannot be counted here.
  t.In().MouseUp(TMouseButton::mbLeft, S(), {200, 200});
  EXPECT_FALSE(t.Take().contains("plain:click"));
  t.In().MouseDown(TMouseButton::mbRight, S::ssRight, {50, 50});
  t.In().MouseUp(TMouseButton::mbRight, S(), {50, 50});
  EXPECT_FALSE(t.Take().contains("plain:click"));  // only the left button clicks
}

TEST(InputDispatcher, DoubleIsSetOnTheSecondPressOnly) {
  TTree t;
  QList<bool> doubles;
  // Replaces the handler set by Record(), so presses no longer appear in the tree's log. Clicks
  // are still recorded there, which the last check relies on.
  t.plain->OnMouseDown = [&](TControl*, TMouseButton, TShiftState s, float, float) {
    doubles << s.Contains(S::ssDouble);
  };
  t.plain->OnMouseMove = [&](TControl*, TShiftState s, float, float) { doubles << s.Contains(S::ssDouble); };
  // As a host delivers a double click: press, release, the double click's press, release, then a move.
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {50, 50});
  t.In().MouseUp(TMouseButton::mbLeft, S(), {50, 50});
  // The host passes the double flag in the shift state of the second press. The release and the
  // move after it come without the flag, and the move must not report it.
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft | S::ssDouble, {50, 50});
  t.In().MouseUp(TMouseButton::mbLeft, S(), {50, 50});
  t.In().MouseMove(S(), {51, 51});
  EXPECT_EQ(doubles, (QList<bool>{false, true, false}));
  // The release after the double click's press clicks no second time.
  EXPECT_EQ(t.Take().count("plain:click"), 1);
}

// The pointer is over inner, which lies in plain, which lies in the root. The log shows who was
// asked, from the inside out, and ends with the control that set handled.
TEST(InputDispatcher, TheWheelBubblesUpTheParentsUntilHandled) {
  struct Case {
    const char* handler;  // the control that takes the wheel ("" for none)
    QStringList expected;
    bool handled;
  };
  const Case cases[] = {
      {"inner", {"inner"}, true},
      {"plain", {"inner", "plain"}, true},
      {"root", {"inner", "plain", "root"}, true},
      {"", {"inner", "plain", "root"}, false},
  };
  for (const auto& c : cases) {
    TTestScene scene;
    TLayout root;
    root.SetSize(200, 200);
    root.SetScene(&scene);
    scene.Input.SetRoot(&root);
    TLayout* plain = Child(&root, 10, 10, 100, 100);
    TLayout* inner = Child(plain, 10, 10, 50, 50);
    QStringList log;
    for (auto [ctl, n] : {std::pair<TControl*, const char*>{&root, "root"}, {plain, "plain"}, {inner, "inner"}}) {
      const QString name = QString::fromLatin1(n);
      // An empty handler name matches none of the three, so in the last row all are asked and the
      // event stays unhandled.
      const bool takes = name == QLatin1String(c.handler);
      // The loop variables name and takes are captured by value because they are gone when the
      // wheel event is sent.
      ctl->OnMouseWheel = [&log, name, takes](TControl*, TShiftState, int delta, bool& handled) {
        EXPECT_EQ(delta, -120);
        log << name;
        if (takes) handled = true;
      };
    }
    // The result tells the host whether any control took the wheel.
    EXPECT_EQ(scene.Input.MouseWheel(S(), -120, {30, 30}), c.handled) << c.handler;
    EXPECT_EQ(log, c.expected) << c.handler;
  }
}

TEST(InputDispatcher, KeysGoToTheFocusedControlAndThenToTheHost) {
  struct Case {
    bool focused;
    bool controlTakes;
    QStringList expected;
  };
  const Case cases[] = {
      {true, true, {"plain:65"}},
      {true, false, {"plain:65", "host:65"}},
      {false, false, {"host:65"}},
  };
  for (const auto& c : cases) {
    TTree t;
    QStringList log;
    t.plain->SetCanFocus(true);
    t.plain->OnKeyDown = [&](TControl*, Word& key, QChar& ch, TShiftState) {
      log << QStringLiteral("plain:%1").arg(key);
      EXPECT_EQ(ch, QChar('a'));
      // The key is passed by reference, and setting it to 0 marks it as used. In the first row
      // this keeps it from the host's handler.
      if (c.controlTakes) key = 0;
    };
    t.In().OnKeyDown = [&](Word& key, QChar&, TShiftState) { log << QStringLiteral("host:%1").arg(key); };
    // With no focused control the key goes straight to the host, as the third row shows.
    if (c.focused) t.plain->SetFocus();
    // The letter has the code 65, which is the number in the expected lines.
    Word key = 'A';
    QChar ch('a');
    t.In().KeyDown(key, ch, S());
    EXPECT_EQ(log, c.expected) << c.focused << c.controlTakes;
  }
}

TEST(InputDispatcher, APressFocusesAControlThatCanFocus) {
  TTree t;
  // A separate list from the tree's own log. The handlers below report focus, not the pointer,
  // though their lines read the same as the hover lines.
  QStringList log;
  t.plain->SetCanFocus(true);
  t.claim->SetCanFocus(true);
  t.plain->OnEnter = [&](TControl*) { log << "plain:enter"; };
  t.plain->OnExit = [&](TControl*) { log << "plain:exit"; };
  t.claim->OnEnter = [&](TControl*) { log << "claim:enter"; };
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {50, 50});
  EXPECT_TRUE(t.plain->IsFocused());
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {250, 250});  // the root cannot focus: focus stays
  EXPECT_TRUE(t.plain->IsFocused());
  // The point is on inner, but claim takes events for its subtree, so claim gets the focus. Plain
  // is told that it lost the focus before claim is told that it has it.
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {115, 25});
  EXPECT_TRUE(t.claim->IsFocused());
  EXPECT_EQ(log, (QStringList{"plain:enter", "plain:exit", "claim:enter"}));
}

TEST(InputDispatcher, LocalPointsOfAPressOnAScaledChildOfARotatedParent) {
  // The parent sits at (100, 50), 100 x 60, turned by 90 degrees about its middle (50, 30); the child
  // sits at (10, 20) in it, scaled by (2, 0.5). A child point c is at parent point q = (2 cx + 10,
  // 0.5 cy + 20); turning q about (50, 30) clockwise on screen takes (dx, dy) to (-dy, dx); then the
  // parent's position is added. So c = (5, 8): q = (20, 24), d = (-30, -6), turned (6, -30), plus the
  // middle (56, 0), plus the position (156, 50).
  struct Case {
    TPointF absolute;
    TPointF local;
  };
  const Case cases[] = {
      {{156, 50}, {5, 8}},
      {{159, 42}, {1, 2}},     // q = (12, 21), d = (-38, -9), turned (9, -38)
      {{152, 60}, {10, 16}},   // q = (30, 28), d = (-20, -2), turned (2, -20)
  };
  for (const auto& c : cases) {
    TTestScene scene;
    TLayout root;
    root.SetSize(400, 400);
    root.SetScene(&scene);
    scene.Input.SetRoot(&root);
    TLayout* parent = Child(&root, 100, 50, 100, 60);
    // The angle is in degrees, and the turn is about the middle of the parent, not its corner.
    parent->SetRotationAngle(90);
    TLayout* child = Child(parent, 10, 20, 20, 20);
    // The child is 20 x 20 in its own units but covers 40 x 10 in the parent, from (10,20) to
    // (50,30). The local points in the table are in the unscaled units.
    child->SetScale(TPointF(2, 0.5f));
    // Starts at a point that no row expects, so a press that never arrives fails the checks.
    TPointF got(-1, -1);
    TControl* receiver = nullptr;
    child->OnMouseDown = [&](TControl* sender, TMouseButton, TShiftState, float x, float y) {
      receiver = sender;
      got = TPointF(x, y);
    };
    scene.Input.MouseDown(TMouseButton::mbLeft, S::ssLeft, c.absolute);
    EXPECT_EQ(receiver, child) << c.absolute.X << "," << c.absolute.Y;
    // The tolerance allows for rounding in the rotation and scaling.
    EXPECT_NEAR(got.X, c.local.X, 1e-3) << c.absolute.X << "," << c.absolute.Y;
    EXPECT_NEAR(got.Y, c.local.Y, 1e-3) << c.absolute.X << "," << c.absolute.Y;
  }
}

// The dispatcher may know a control as captured, focused, hovered and source of the cursor all at
// once. Each of these has to be dropped when the control is deleted in the middle of an event.
TEST(InputDispatcher, AControlFreedInItsOwnMouseUpIsNeverTouchedAgain) {
  TTree t;
  // Created without an owner, because its own handler deletes it.
  auto* closer = new TLayout();
  closer->SetParent(&t.root);
  closer->SetBounds(200, 200, 50, 50);
  closer->SetAutoCapture(true);
  closer->SetCanFocus(true);
  closer->SetCursor(cursors::crHandPoint);
  bool clicked = false;
  closer->OnClick = [&](TControl*) { clicked = true; };
  closer->OnMouseUp = [](TControl* sender, TMouseButton, TShiftState, float, float) { delete sender; };
  // The move makes closer the hovered control before the press adds capture and focus, so all the
  // links to it exist when it is deleted.
  t.In().MouseMove(S(), {210, 210});
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {210, 210});
  ASSERT_EQ(t.In().Captured(), closer);
  ASSERT_EQ(t.In().Focused(), closer);
  t.In().MouseUp(TMouseButton::mbLeft, S(), {210, 210});
  // The click would follow the mouse up handler, and by then the control is gone, so none is sent.
  EXPECT_FALSE(clicked);
  EXPECT_EQ(t.In().Captured(), nullptr);
  EXPECT_EQ(t.In().Focused(), nullptr);
  // Hover passes to what now lies under the pointer: with closer gone that is the root.
  EXPECT_EQ(t.In().Hovered(), &t.root);
  // Nothing that follows reaches the freed control.
  Word key = 'A';
  QChar ch;
  t.In().KeyDown(key, ch, S());
  // The point is inside the area that closer used to cover.
  t.In().MouseMove(S(), {220, 220});
  EXPECT_EQ(t.In().MouseWheel(S(), 120, {220, 220}), false);
  EXPECT_EQ(t.In().CurrentCursor(), cursors::crDefault);
}

// Release() differs from delete in that the control lives on until FlushReleased(), so the rest of
// the event can still use it.
TEST(InputDispatcher, AControlReleasedInItsOwnHandlerGoesAtTheFlush) {
  TTree t;
  t.plain->SetAutoCapture(true);
  t.plain->OnMouseUp = [](TControl* sender, TMouseButton, TShiftState, float, float) { sender->Release(); };
  // A guarded pointer tests false once its control is deleted; a bare pointer could not be checked
  // after the flush.
  TGuardedPtr<TControl> plain = t.plain;
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {50, 50});
  t.In().MouseUp(TMouseButton::mbLeft, S(), {50, 50});
  EXPECT_TRUE(plain);  // still there: the click ran on a live control
  EXPECT_TRUE(t.Take().contains("plain:click"));
  TComponent::FlushReleased();
  EXPECT_FALSE(plain);
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {50, 50});
  // With plain gone the same press falls through to the root.
  EXPECT_EQ(t.Take().last(), QStringLiteral("root:down(50,50)"));
}

TEST(InputDispatcher, AnExceptionInTheReleaseStillEndsTheAutomaticCapture) {
  TTree t;
  t.plain->SetAutoCapture(true);
  t.plain->OnMouseUp = [](TControl*, TMouseButton, TShiftState, float, float) {
    throw EInvalidOperation(QStringLiteral("broken"));
  };
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {50, 50});
  // The exception must reach the caller, and the capture must end all the same; otherwise the
  // moves that follow would still go to plain.
  EXPECT_THROW(t.In().MouseUp(TMouseButton::mbLeft, S(), {50, 50}), EInvalidOperation);
  EXPECT_EQ(t.In().Captured(), nullptr);
}

TEST(InputDispatcher, HoverFollowsThePointerAndTheCapture) {
  TTree t;
  t.plain->SetAutoCapture(true);
  t.In().MouseMove(S(), {50, 50});
  EXPECT_TRUE(t.plain->IsMouseOver());
  EXPECT_FALSE(t.root.IsMouseOver());
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {50, 50});
  t.In().MouseMove(S::ssLeft, {150, 150});  // dragged out: nothing is hovered while captured
  EXPECT_FALSE(t.plain->IsMouseOver());
  // Nothing takes over the hover during a capture, not even the root that lies under the pointer.
  EXPECT_EQ(t.In().Hovered(), nullptr);
  t.In().MouseMove(S::ssLeft, {60, 60});  // back over it
  EXPECT_TRUE(t.plain->IsMouseOver());
  t.In().PointerLeft();
  EXPECT_TRUE(t.plain->IsMouseOver());  // the capture keeps it
  // The release ends the capture, and hover is worked out again at this point. It lies on the
  // hidden control, so the root becomes the hovered one.
  t.In().MouseUp(TMouseButton::mbLeft, S(), {150, 150});
  EXPECT_TRUE(t.root.IsMouseOver());
  // With no capture left, the pointer leaving the window does clear the hover.
  t.In().PointerLeft();
  EXPECT_EQ(t.In().Hovered(), nullptr);
}

TEST(InputDispatcher, TheCursorIsTheCapturingControlsElseTheHoveredOnes) {
  TTree t;
  QList<int> shown;
  // Set before any control has a cursor, so the list holds every change reported during the test.
  t.In().OnCursorChanged = [&](TCursor c) { shown << c; };
  t.root.SetCursor(cursors::crCross);
  t.plain->SetCursor(cursors::crHandPoint);
  t.plain->SetAutoCapture(true);
  t.In().MouseMove(S(), {25, 25});  // over noHit, inside plain
  EXPECT_EQ(t.In().CurrentCursor(), cursors::crHandPoint);
  t.In().MouseDown(TMouseButton::mbLeft, S::ssLeft, {25, 25});
  t.In().MouseMove(S::ssLeft, {250, 250});
  // The pointer is over the root with its cross cursor, but the cursor of the capturing control
  // goes first.
  EXPECT_EQ(t.In().CurrentCursor(), cursors::crHandPoint);
  t.In().MouseUp(TMouseButton::mbLeft, S(), {250, 250});
  EXPECT_EQ(t.In().CurrentCursor(), cursors::crCross);
  t.In().MouseMove(S(), {115, 25});  // claim shows its parent's cursor
  EXPECT_EQ(t.In().CurrentCursor(), cursors::crCross);
  t.claim->SetCursor(cursors::crIBeam);  // a change under the pointer shows at once
  // Reports come only when the cursor really changes. The move during the capture and the move
  // from the root onto claim leave it the same and add no entry.
  EXPECT_EQ(shown, (QList<int>{cursors::crHandPoint, cursors::crCross, cursors::crIBeam}));
}

TEST(InputDispatcher, TheHintIsTheHoveredControlsOrItsParents) {
  TTree t;
  t.plain->SetHint(QStringLiteral("Plain"));
  t.In().MouseMove(S(), {15, 15});
  EXPECT_EQ(t.In().CurrentHint(), QStringLiteral("Plain"));
  t.In().MouseMove(S(), {250, 250});
  // The root has no hint either, so the text from plain must not linger after the pointer has
  // moved off it.
  EXPECT_EQ(t.In().CurrentHint(), QString());
}

TEST(InputDispatcher, DragsGoToTheControlUnderThePointer) {
  TTree t;
  QStringList log;
  for (auto [c, n] : {std::pair<TControl*, const char*>{&t.root, "root"}, {t.plain, "plain"}}) {
    const QString name = QString::fromLatin1(n);
    c->OnDragOver = [&log, name](TControl*, const TDragObject& d, const TPointF& p, TDragOperation& op) {
      log << name + ":over" + Pt(p.X, p.Y) + d.Files.join(',');
      // The answer goes back to the caller through the reference. The operation starts as None, so
      // Copy can only have come from a handler.
      op = TDragOperation::Copy;
    };
    c->OnDragLeave = [&log, name](TControl*) { log << name + ":leave"; };
    c->OnDragDrop = [&log, name](TControl*, const TDragObject&, const TPointF& p) {
      log << name + ":drop" + Pt(p.X, p.Y);
    };
  }
  TDragObject data;
  data.Files = QStringList{"/tmp/a.png"};
  TDragOperation op = TDragOperation::None;
  t.In().DragOver(data, {250, 250}, op);
  EXPECT_EQ(op, TDragOperation::Copy);
  // Moving on to plain first tells the root that the drag has left it. The point (20,20) also
  // touches noHit, which is passed over, and arrives in plain as (10,10).
  t.In().DragOver(data, {20, 20}, op);
  t.In().DragDrop(data, {20, 20});
  // The drop ends the drag at plain with no leave line after it.
  EXPECT_EQ(log, (QStringList{"root:over(250,250)/tmp/a.png", "root:leave", "plain:over(10,10)/tmp/a.png",
                              "plain:drop(10,10)"}));
}
