/*
 * Sends mouse, wheel, key, input method and drop events through a test driver into a scene host
 * and checks what the controls in its tree receive and what gets painted. Mouse input goes to the
 * control under the pointer or to the one holding the capture, keys to the focused one, and
 * handlers may take an event or let it pass on. The painting tests compare a picture updated piece
 * by piece with one painted afresh. Each test builds its own driver, but the cursor service is
 * shared by all of them and must be put back after a change.
 */
#include "platform_host/scene_host.h"

#include "platform/cursor_service.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/shapes.h"
#include "platform/virtual_keys.h"

#include "support/host/host_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QCursor>
#include <QMimeData>
#include <QUrl>

#include <cmath>
#include <functional>

using zbtest::THostDriver;
using S = TShiftState;

namespace {

// Rounding to whole numbers lets the logs be compared as plain strings, without float noise.
QString Pt(float x, float y) { return QStringLiteral("(%1,%2)").arg(std::lround(x)).arg(std::lround(y)); }

TLayout* Child(TControl* parent, float x, float y, float w, float h) {
  auto* c = new TLayout(parent);
  c->SetParent(parent);
  c->SetBounds(x, y, w, h);
  return c;
}

// A control that takes typing and the keys it lists while focused.
class TTypingControl : public TLayout {
 public:
  using TLayout::TLayout;
  bool TakesKey(Word key, QChar keyChar, TShiftState shift) const override {
    // Characters typed with Ctrl are left out so that such combinations can still be shortcuts.
    // Tab is matched by its code, so it is taken even when it carries no character.
    return (!keyChar.isNull() && !shift.Contains(S::ssCtrl)) || key == vk::Tab;
  }
};

}  // namespace

TEST(SceneHost, TheRootTakesTheHostsSize) {
  THostDriver driver(320, 200);
  EXPECT_EQ(driver.Root().Width(), 320);
  EXPECT_EQ(driver.Root().Height(), 200);
  driver.Window().resize(400, 250);
  EXPECT_EQ(driver.Root().Width(), 400);
  EXPECT_EQ(driver.Root().Height(), 250);
  EXPECT_EQ(driver.Host().SceneScale(), 1);
  EXPECT_GT(driver.Host().ScreenSize().Width, 0);
}

TEST(SceneHost, MouseEventsArriveInLocalPointsAndEveryPressActivates) {
  THostDriver driver;
  TLayout* box = Child(&driver.Root(), 100, 50, 80, 60);
  QStringList log;
  box->OnMouseDown = [&](TControl*, TMouseButton b, TShiftState s, float x, float y) {
    log << QStringLiteral("down%1%2%3").arg(int(b)).arg(s.Contains(S::ssDouble) ? "+double" : "").arg(Pt(x, y));
    // The shift state of a press already contains the pressed button, and that of a release no
    // longer does, as the next handler checks.
    EXPECT_TRUE(s.Contains(ButtonShift(b)));
  };
  box->OnMouseUp = [&](TControl*, TMouseButton, TShiftState s, float x, float y) {
    log << "up" + Pt(x, y);
    EXPECT_TRUE(s.Buttons().IsEmpty());
  };
  box->OnClick = [&](TControl*) { log << "click"; };
  int activations = 0;
  driver.Host().OnActivate = [&](TSceneHost* sender) {
    EXPECT_EQ(sender, &driver.Host());
    ++activations;
  };
  driver.Click({110, 60});
  driver.DoubleClick({120, 70}, Qt::LeftButton, Qt::ShiftModifier);
  driver.Click({120, 70}, Qt::RightButton);
  // The box starts at (100,50), so a click at (110,60) arrives as (10,10). A double click is a
  // full click followed by a press marked as double and its release, with no second OnClick; the
  // right button gives no OnClick either.
  EXPECT_EQ(log, (QStringList{"down0(10,10)", "up(10,10)", "click", "down0(20,20)", "up(20,20)", "click",
                              "down0+double(20,20)", "up(20,20)", "down1(20,20)", "up(20,20)"}));
  // One press from the first click, two from the double click and one from the right click make 4.
  EXPECT_EQ(activations, 4);
  // The host keeps the pointer in its own coordinates, not in those of the control hit.
  EXPECT_EQ(driver.Host().LastPointerPosition(), TPointF(120, 70));
}

TEST(SceneHost, MovesCarryTheHeldButtonsAndTheCaptureReachesPastTheHostsEdge) {
  THostDriver driver(300, 200);
  TLayout* grip = Child(&driver.Root(), 10, 10, 40, 40);
  // The press captures the mouse for the grip, so moves go on reaching it after the pointer has
  // left both the grip and the host.
  grip->SetAutoCapture(true);
  QStringList log;
  grip->OnMouseMove = [&](TControl*, TShiftState s, float x, float y) {
    log << QStringLiteral("move%1%2").arg(s.Contains(S::ssLeft) ? "L" : "").arg(Pt(x, y));
  };
  grip->OnMouseUp = [&](TControl*, TMouseButton, TShiftState, float x, float y) { log << "up" + Pt(x, y); };
  driver.Move({20, 20});
  driver.Press({20, 20});
  driver.Move({-60, 500});  // outside the window
  driver.Release({-60, 500});
  driver.Move({20, 20});
  // The coordinates stay relative to the grip even far outside: (-60 - 10, 500 - 10) = (-70,490).
  // The last move has no L, so the release has cleared the held button.
  EXPECT_EQ(log, (QStringList{"move(10,10)", "moveL(-70,490)", "up(-70,490)", "move(10,10)"}));
}

TEST(SceneHost, TheWheelBubblesAndAnUntakenWheelGoesOnToTheParentWidget) {
  THostDriver driver;
  TLayout* outer = Child(&driver.Root(), 0, 0, 200, 200);
  // The inner control lies under the pointer but has no wheel handler, which makes the event
  // bubble up to the outer one.
  Child(outer, 10, 10, 50, 50);
  int deltas = 0;
  bool take = true;
  outer->OnMouseWheel = [&](TControl*, TShiftState s, int delta, bool& handled) {
    EXPECT_TRUE(s.Contains(S::ssCtrl));
    deltas += delta;
    handled = take;
  };
  driver.Wheel({20, 20}, -120, Qt::ControlModifier);
  take = false;
  driver.Wheel({20, 20}, 240, Qt::ControlModifier);
  // -120 + 240 = 120: the handler ran once for each wheel event, whether it took it or not.
  EXPECT_EQ(deltas, 120);
}

TEST(SceneHost, KeysReachTheFocusedControlThenTheHostsHandlers) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    Word key;
    char keyChar;
  };
  // The key and the character are separate: both plus keys type '+' under different codes, F10
  // types nothing, and Ctrl+Z brings the control character 0x1a, which is dropped while the code
  // 'Z' stays.
  const Case cases[] = {
      {Qt::Key_Plus, Qt::KeypadModifier, "+", vk::Add, '+'},
      {Qt::Key_Plus, Qt::ShiftModifier, "+", vk::OemPlus, '+'},
      {Qt::Key_F10, Qt::ShiftModifier, "", 121, 0},
      {Qt::Key_Z, Qt::ControlModifier, "\x1a", 'Z', 0},
  };
  THostDriver driver;
  TLayout* field = Child(&driver.Root(), 0, 0, 100, 100);
  field->SetCanFocus(true);
  field->SetFocus();
  QStringList log;
  // Key and character come by reference, so what a handler writes into them decides whether the
  // event goes on to the host's own handler.
  field->OnKeyDown = [&](TControl*, Word& key, QChar& ch, TShiftState s) {
    log << QStringLiteral("field %1 %2 %3").arg(key).arg(ch.isNull() ? QString("-") : QString(ch)).arg(s.Bits());
  };
  driver.Host().Input().OnKeyDown = [&](Word& key, QChar&, TShiftState) {
    log << QStringLiteral("host %1").arg(key);
  };
  for (const auto& c : cases) {
    log.clear();
    driver.Key(c.qtKey, c.modifiers, QString::fromLatin1(c.text));
    const QString ch = c.keyChar ? QString(QChar(c.keyChar)) : QStringLiteral("-");
    // The expected state is built from the modifiers alone, with 0 for the mouse buttons, as none
    // is held while the keys are sent.
    const TShiftState shift = ShiftStateFromQt(int(c.modifiers), 0);
    EXPECT_EQ(log, (QStringList{QStringLiteral("field %1 %2 %3").arg(c.key).arg(ch).arg(shift.Bits()),
                                QStringLiteral("host %1").arg(c.key)}))
        << c.qtKey;
  }
  // A key the control takes goes no further.
  field->OnKeyDown = [&](TControl*, Word& key, QChar&, TShiftState) { key = 0; };
  log.clear();
  driver.Key(Qt::Key_Delete);
  // The new field handler logs nothing itself, so an entry here could come only from the host's
  // handler, which a key set to 0 must not reach.
  EXPECT_TRUE(log.isEmpty());
}

TEST(SceneHost, KeysTheFocusedControlTakesAreNoWindowShortcuts) {
  THostDriver driver;
  auto* field = new TTypingControl(&driver.Root());
  field->SetParent(&driver.Root());
  field->SetBounds(0, 0, 100, 100);
  field->SetCanFocus(true);
  int triggered = 0;
  // The action is a child of the window but lives on the stack. Declared after the driver, it is
  // destroyed first and leaves the window's children, so the window does not delete it again.
  QAction typed(&driver.Window());
  typed.setShortcut(QKeySequence(Qt::Key_A));
  driver.Window().addAction(&typed);
  QObject::connect(&typed, &QAction::triggered, [&] { ++triggered; });
  QString typing;
  field->OnKeyDown = [&](TControl*, Word& key, QChar& ch, TShiftState) {
    if (!ch.isNull()) typing += ch;
    key = 0;
  };

  // Not focused: the window's shortcut takes the key.
  EXPECT_FALSE(driver.Key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  EXPECT_EQ(triggered, 1);
  // Focused: the control types it.
  field->SetFocus();
  // Now TakesKey claims the 'a', so it arrives as a key press and the count of triggered shortcuts
  // stays at 1.
  EXPECT_TRUE(driver.Key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(typing, QStringLiteral("a"));
  // Tab stays in the tree instead of moving Qt's focus.
  Word tabs = 0;
  field->OnKeyDown = [&](TControl*, Word& key, QChar&, TShiftState) {
    if (key == vk::Tab) ++tabs;
    key = 0;
  };
  driver.Key(Qt::Key_Tab);
  EXPECT_EQ(tabs, 1);
  // Unless the host claims it, Qt uses Tab to move the focus to another widget, and later keys
  // would no longer reach the tree.
  EXPECT_TRUE(driver.Host().hasFocus());
}

TEST(SceneHost, InputMethodCommitsArriveAsTyping) {
  THostDriver driver;
  TLayout* field = Child(&driver.Root(), 0, 0, 100, 100);
  field->SetCanFocus(true);
  field->SetFocus();
  QString typed;
  field->OnKeyDown = [&](TControl*, Word& key, QChar& ch, TShiftState) {
    // Committed text belongs to no key, so the code is 0. The handler has room for one character
    // per call, so a longer commit comes as several calls in order.
    EXPECT_EQ(key, 0);
    typed += ch;
  };
  driver.Commit(QStringLiteral("日本é"));
  EXPECT_EQ(typed, QStringLiteral("日本é"));
}

TEST(SceneHost, AnExceptionInAHandlerGoesToTheErrorSink) {
  THostDriver driver;
  TLayout* box = Child(&driver.Root(), 0, 0, 100, 100);
  int presses = 0;
  box->OnMouseDown = [&](TControl*, TMouseButton, TShiftState, float, float) {
    ++presses;
    throw EInvalidOperation(QStringLiteral("handler failed"));
  };
  // Any std::exception has to end up in the sink with its text, not just the platform's own class,
  // hence the different type here.
  box->OnKeyDown = [](TControl*, Word&, QChar&, TShiftState) { throw std::runtime_error("key failed"); };
  box->SetCanFocus(true);
  // The capture has to be in place before the first event, since the messages are collected while
  // it exists.
  TErrorSinkCapture capture;
  driver.Click({10, 10});
  driver.Click({10, 10});
  // No SetFocus was called: the clicks have focused the box, even though its press handler threw.
  driver.Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  // The second press arrives like the first, so an exception leaves no press or capture behind
  // that blocks later input.
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(capture.Messages(),
            (QStringList{"handler failed", "handler failed", "key failed"}));
}

TEST(SceneHost, AControlFreeingItselfInItsMouseUpIsNeverTouchedAgain) {
  THostDriver driver;
  TLayout* closer = Child(&driver.Root(), 10, 10, 40, 40);
  closer->SetAutoCapture(true);
  closer->SetCanFocus(true);
  closer->SetCursor(cursors::crHandPoint);
  // At this moment the control is captured, focused, under the pointer and the source of the
  // cursor in effect. The host has to drop all of these references when the control dies in the
  // middle of the event.
  closer->OnMouseUp = [](TControl* sender, TMouseButton, TShiftState, float, float) { delete sender; };
  TLayout* later = Child(&driver.Root(), 10, 10, 40, 40);
  // It covers the same place as the closer, so it stays hidden until the closer is gone; otherwise
  // it would get the first click.
  later->SetVisible(false);
  bool laterClicked = false;
  later->OnClick = [&](TControl* sender) {
    laterClicked = true;
    sender->Release();  // the deferred way: gone once the event is over
  };
  // The guard turns null when the control is destroyed, so it shows below that the deferred
  // Release was carried out by the end of the click.
  TGuardedPtr<TControl> guard = later;
  driver.Move({20, 20});
  driver.Click({20, 20});
  EXPECT_EQ(driver.Host().Input().Captured(), nullptr);
  EXPECT_EQ(driver.Host().Input().Focused(), nullptr);
  // The key and the wheel come when the former focus and the control under the pointer no longer
  // exist; both have to find a living target or none.
  driver.Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  driver.Wheel({20, 20}, 120);
  later->SetVisible(true);
  driver.Click({20, 20});
  EXPECT_TRUE(laterClicked);
  EXPECT_FALSE(guard);
  // A last move checks the same for the released control, which was under the pointer when it
  // went.
  driver.Move({25, 25});
}

TEST(SceneHost, ADropOfTwoFilesAndAWebAddressGivesTwoFiles) {
  THostDriver driver;
  TLayout* target = Child(&driver.Root(), 0, 0, 200, 200);
  QStringList overFiles, dropped;
  TPointF dropPoint;
  target->OnDragOver = [&](TControl*, const TDragObject& data, const TPointF&, TDragOperation& op) {
    overFiles = data.Files;
    // The drop depends on this answer: without a handler that sets an operation, the same data is
    // refused further down.
    op = TDragOperation::Copy;
  };
  target->OnDragDrop = [&](TControl*, const TDragObject& data, const TPointF& p) {
    dropped = data.Files;
    dropPoint = p;
    EXPECT_TRUE(data.MimeData && data.MimeData->hasUrls());
  };
  QMimeData mime;
  // The web address stands between the two files, so leaving it out must neither cut the list
  // short nor change its order. The full data stays available through MimeData.
  mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one.png")), QUrl(QStringLiteral("https://example.com/x.png")),
                QUrl::fromLocalFile(QStringLiteral("/tmp/two.svg"))});
  EXPECT_EQ(driver.Drop({30, 40}, mime), Qt::CopyAction);
  const QStringList expected{QStringLiteral("/tmp/one.png"), QStringLiteral("/tmp/two.svg")};
  EXPECT_EQ(overFiles, expected);
  EXPECT_EQ(dropped, expected);
  EXPECT_EQ(dropPoint, TPointF(30, 40));
  // Where no control accepts, the drop is refused.
  target->OnDragOver = nullptr;
  dropped.clear();
  EXPECT_EQ(driver.Drop({30, 40}, mime), Qt::IgnoreAction);
  // OnDragDrop is still set here, so the empty list shows that a refused drag never delivers its
  // drop.
  EXPECT_TRUE(dropped.isEmpty());
}

namespace {

// The editor's kind of service: program cursors from 1001, the platform's for the rest.
class TProgramCursors : public TPlatformCursorService {
 public:
  QCursor ShapeOf(TCursor cursor) const override {
    if (cursor == 1001) return QCursor(Qt::OpenHandCursor);
    // Cursors this service does not know are passed to the platform's, so the standard shapes
    // still work after it is installed.
    return TPlatformCursorService::ShapeOf(cursor);
  }
};

}  // namespace

TEST(SceneHost, ShowsTheCursorInEffectThroughTheCursorService) {
  THostDriver driver;
  TLayout* hand = Child(&driver.Root(), 0, 0, 50, 50);
  hand->SetCursor(cursors::crHandPoint);
  TLayout* custom = Child(&driver.Root(), 100, 0, 50, 50);
  custom->SetCursor(1001);
  driver.Move({10, 10});
  EXPECT_EQ(driver.Host().cursor().shape(), Qt::PointingHandCursor);
  driver.Move({200, 200});
  EXPECT_EQ(driver.Host().cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(CursorService().GetCursor(), cursors::crArrow);  // crDefault is kept as the arrow
  driver.Move({110, 10});
  EXPECT_EQ(driver.Host().cursor().shape(), Qt::BlankCursor);  // no picture for 1001 on the platform
  // The previous service is kept because it has to be handed back at the end; the service is
  // shared, and later tests would otherwise run with this one.
  auto previous = InstallCursorService(std::make_unique<TProgramCursors>());
  // Moving away and back makes the cursor in effect change again, so that the host asks the new
  // service for the shape.
  driver.Move({200, 200});
  driver.Move({110, 10});
  EXPECT_EQ(driver.Host().cursor().shape(), Qt::OpenHandCursor);
  EXPECT_EQ(CursorService().GetCursor(), 1001);
  // A cursor set while the pointer is over the control shows at once.
  custom->SetCursor(cursors::crSizeWE);
  // No move happens in between, so the change of the control's cursor has to reach the host by
  // itself.
  EXPECT_EQ(driver.Host().cursor().shape(), Qt::SizeHorCursor);
  InstallCursorService(std::move(previous));
}

TEST(SceneHost, PaintsItsFillAndTheTree) {
  THostDriver driver(200, 100);
  driver.Host().SetFill(0xFF00FF00);
  auto* r = new TRectangle(&driver.Root());
  r->SetParent(&driver.Root());
  r->SetBounds(100, 20, 80, 60);
  r->Fill().SetColor(0xFFFF0000);
  // Without a stroke the shape has just its fill colour, so no outline can blend into the sampled
  // pixels.
  r->Stroke().SetKind(TBrushKind::None);
  const QImage image = driver.Render();
  EXPECT_EQ(image.pixel(140, 50), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(20, 50), qRgb(0, 255, 0));
}

namespace {

// Collects the areas the host repaints.
class TPaintSpy : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
    // Returning false lets the event go on, so the host still paints while the filter watches.
    return false;
  }
  QRegion Painted;
};

}  // namespace

TEST(SceneHost, RepaintRequestsRepaintTheirArea) {
  THostDriver driver(200, 100);
  auto* r = new TRectangle(&driver.Root());
  r->SetParent(&driver.Root());
  r->SetBounds(10, 10, 20, 20);
  // Flushes the first paint of the whole host before the spy is installed. Otherwise it would be
  // recorded too, and the check that (150,80) stays untouched would fail.
  QApplication::processEvents();
  TPaintSpy spy;
  driver.Host().installEventFilter(&spy);
  r->Fill().SetColor(0xFF0000FF);
  QApplication::processEvents();
  EXPECT_TRUE(spy.Painted.contains(QRect(10, 10, 20, 20)));
  EXPECT_FALSE(spy.Painted.contains(QPoint(150, 80)));
  driver.Host().removeEventFilter(&spy);
}

// Changes scattered over the whole host at once, more than the host keeps apart, show as a fresh paint.
TEST(SceneHost, ManyScatteredChanges_Should_ShowAsAFreshPaint) {
  THostDriver driver(200, 100);
  driver.Host().SetFill(0xFF00FF00);
  std::vector<TRectangle*> cells;
  for (int i = 0; i < 100; ++i) {
    auto* r = new TRectangle(&driver.Root());
    r->SetParent(&driver.Root());
    // 20 columns 10 apart and 5 rows 20 apart fill the 200 x 100 host. Cells of 8 x 15 leave gaps,
    // so the changed areas never touch; cell 37, for example, lands at (170,20).
    r->SetBounds(float(i % 20) * 10, float(i / 20) * 20, 8, 15);
    r->Fill().SetColor(0xFFFF0000);
    r->Stroke().SetKind(TBrushKind::None);
    cells.push_back(r);
  }
  (void)driver.Render();
  // Recolours 34 separate cells after a first render, so the host updates an existing picture
  // instead of painting its first one. Cell 0 turns blue, while cell 1, sampled at (15,5), stays
  // red.
  for (size_t i = 0; i < cells.size(); i += 3) cells[i]->Fill().SetColor(0xFF0000FF);
  const QImage shown = driver.Render();
  EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(shown.pixel(15, 5), qRgb(255, 0, 0));
  // Asks for the whole tree again; an area lost among the many changes would make the two pictures
  // differ.
  driver.Root().Repaint();
  EXPECT_EQ(shown, driver.Render());
}

namespace {

// A group of shapes in the root, not a kept layer, with a turned one and a nested group whose member
// stands outside the group's own bounds.
struct TGroupScene {
  THostDriver Driver{240, 160};
  TLayout* Group = nullptr;
  TLayout* Nested = nullptr;
  TRectangle* Outside = nullptr;
  TGroupScene() {
    Driver.Host().SetFill(0xFF202020);
    Group = Child(&Driver.Root(), 40, 30, 100, 60);
    for (int i = 0; i < 30; ++i) {
      auto* r = new TRectangle(Group);
      r->SetParent(Group);
      // Some members stick out of the 100 x 60 group: shape 3 gets (111 % 110 - 5, 69 % 70 - 5) =
      // (-4,64), below its lower edge. Repainting just the group's bounds would miss them.
      r->SetBounds(float((i * 37) % 110) - 5, float((i * 23) % 70) - 5, 14, 9);
      // The mask keeps the product within the 24 colour bits, so it cannot disturb the alpha,
      // which is set to opaque.
      r->Fill().SetColor(0xFF000000u | (0x00FFFFFFu & (0x4477AAu * TAlphaColor(i + 1))));
      if (i % 5 == 0) r->SetRotationAngle(float(i * 9));
    }
    Nested = Child(Group, 10, 10, 20, 20);
    Outside = new TRectangle(Nested);
    Outside->SetParent(Nested);
    // Within the group this is (10 + 90, 10 + 70) = (100,80), past its height of 60, and on the
    // host (140,110).
    Outside->SetBounds(90, 70, 25, 15);
    Outside->Fill().SetColor(0xFFFFFF00);
  }
};

}  // namespace

// Pixels that differ by more than the rounding of edges painted under a clip and without one.
int PixelsApart(const QImage& a, const QImage& b) {
  // Pictures of different sizes give -1, which can never pass for the 0 that callers expect.
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // A difference of 8 in a channel still passes and 9 counts. Alpha is not compared.
      if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 || std::abs(qBlue(p) - qBlue(q)) > 8) ++n;
    }
  return n;
}

// Each change shown as it comes looks as the whole tree painted once after all of them: the group
// repaints everything its members paint, wherever they stand, before and after it moves, turns or zooms.
TEST(SceneHost, ChangesOfAGroupAndItsMembers_Should_ShowAsAFreshPaint) {
  using TChange = std::function<void(TGroupScene&)>;
  // The changes add up, so each one is checked on top of the moves, turns and zooms before it, and
  // their order is part of the test.
  const std::vector<TChange> changes = {
      [](TGroupScene& s) { s.Outside->SetPosition(TPointF(150, 95)); },
      [](TGroupScene& s) { s.Group->SetScale(TPointF(0.5f, 0.5f)); },
      [](TGroupScene& s) { s.Group->SetPosition(TPointF(70, 50)); },
      [](TGroupScene& s) { s.Group->SetRotationAngle(20); },
      [](TGroupScene& s) { s.Nested->SetPosition(TPointF(-30, -40)); },
      [](TGroupScene& s) { s.Outside->SetVisible(false); },
      [](TGroupScene& s) { s.Group->SetScale(TPointF(1.5f, 1.5f)); },
      [](TGroupScene& s) { s.Group->SetRotationAngle(0); },
  };
  TGroupScene shown;
  (void)shown.Driver.Render();
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i](shown);
    const QImage step = shown.Driver.Render();
    TGroupScene fresh;
    // The fresh scene gets all changes up to this one before its first render, so it has no
    // earlier picture to leave traces. The other scene has rendered after each change and shows
    // whatever an update forgot to clear.
    for (size_t j = 0; j <= i; ++j) changes[j](fresh);
    EXPECT_EQ(PixelsApart(step, fresh.Driver.Render()), 0) << "after change " << i;
  }
}

namespace {

// A tree with a kept layer between what lies under and over it: stripes under, a bar over, and in the
// layer shapes that are half transparent, turned, stroked and placed off whole pixels, spread over three
// times the host's size so that every scroll brings new ones in.
struct TLayerScene {
  THostDriver Driver{240, 160};
  TLayout* Layer = nullptr;
  TRectangle* Counted = nullptr;
  int CountedPaints = 0;

  TLayerScene() {
    TLayout& root = Driver.Root();
    Driver.Host().SetFill(0xFF202020);
    const TAlphaColor stripes[] = {0xFFFFFFFF, 0xFFE0E8F0, 0xFFC0C0C0, 0xFF808890};
    for (int i = 0; i < 4; ++i) {
      auto* s = new TRectangle(&root);
      s->SetParent(&root);
      s->SetBounds(float(i * 60), 0, 60, 160);
      s->Fill().SetColor(stripes[i]);
      s->Stroke().SetKind(TBrushKind::None);
    }
    Layer = Child(&root, 0, 0, 240, 160);
    for (int i = 0; i < 60; ++i) {
      // The offsets give positions from -240.3 to 478.7 across, and the fractions keep edges off
      // whole pixels. Shape 3, for instance, lies at (249 - 240.3, 141 - 160.7) = (8.7,-19.7).
      const float x = float((i * 83) % 720) - 240.3f, y = float((i * 47) % 480) - 160.7f;
      // The cast gives both branches of the choice the common type TShape*; pointers to an ellipse
      // and a rectangle have none of their own.
      TShape* shape = i % 3 == 0 ? static_cast<TShape*>(new TEllipse(Layer)) : new TRectangle(Layer);
      shape->SetParent(Layer);
      shape->SetBounds(x, y, 30.5f + float(i % 7) * 3, 20.25f + float(i % 5) * 4);
      // An alpha of 0x80 lets the stripes shine through, so a layer picture that kept its old
      // background while scrolling would show wrong colours.
      shape->Fill().SetColor(0x80000000u | (0x00FFFFFFu & (0x3355AAu * TAlphaColor(i + 1))));
      shape->Stroke().SetColor(0xFF000000u | TAlphaColor(i * 0x020406));
      shape->Stroke().SetThickness(1.5f);
      if (i % 4 == 1) shape->SetRotationAngle(float(i * 7));
    }
    Counted = new TRectangle(Layer);
    Counted->SetParent(Layer);
    Counted->SetBounds(100, 60, 40, 30);
    Counted->Fill().SetColor(0xC0FFAA00);
    // Counts how often this shape is really painted, which tells a reused layer picture from a
    // repainted one where both look the same.
    Counted->OnPainting = [this](TControl*, TCanvas*, const TRectF&) { ++CountedPaints; };
    auto* bar = new TRectangle(&root);
    bar->SetParent(&root);
    // The bar overlaps the right edge of the layer but is not part of it. It has to stay in place
    // when the layer scrolls, so shifting the finished picture of the host would drag it along.
    bar->SetBounds(222, 0, 18, 160);
    bar->Fill().SetColor(0xA0303030);
    Driver.Host().SetLayer(Layer);
  }

  // What the host shows after everything is painted afresh.
  QImage FreshPaint() {
    // Repainting from the root makes the result independent of what was shown before. It may paint
    // the counted shape again, so counts have to be compared before calling this.
    Driver.Root().Repaint();
    return Driver.Render();
  }
};

}  // namespace

TEST(SceneHostLayer, AScrolledLayerLooksAsIfPaintedAfresh) {
  TLayerScene scene;
  (void)scene.Driver.Render();
  // The steps are added to the current position. 239 across and 159 up leave one column or row of
  // the 240 x 160 host to reuse, and the steps of 500, 400 and 1000 leave nothing.
  const TPointF offsets[] = {{7, 0},  {0, -5},   {-13, 9},    {3, 3},     {239, 0}, {0, -159},
                             {500, 0}, {0, -400}, {-1000, 700}, {24, -17}, {-1, -1}, {60, 41}};
  for (const TPointF& d : offsets) {
    scene.Layer->SetPosition(scene.Layer->Position() + d);
    const QImage shifted = scene.Driver.Render();
    const QImage fresh = scene.FreshPaint();
    // Here the pictures must match exactly, with no tolerance, since a shift by whole pixels
    // changes no edge. The fresh paint also gives the next step a new start, so a failure belongs
    // to the offset printed.
    EXPECT_TRUE(shifted == fresh) << d.X << "," << d.Y;
  }
}

TEST(SceneHostLayer, AWholePixelScrollPaintsOnlyWhatItUncovers) {
  TLayerScene scene;
  (void)scene.Driver.Render();
  const int before = scene.CountedPaints;
  // Had the shape never been painted, the equal counts at the end would prove nothing.
  ASSERT_GT(before, 0);
  // The counted shape stays in sight, away from the uncovered strip.
  scene.Layer->SetPosition(TPointF(7, -4));
  (void)scene.Driver.Render();
  // The move by (7,-4) uncovers 7 columns on the left and 4 rows at the bottom, while the shape
  // now covers (107,56) to (147,86), clear of both.
  EXPECT_EQ(scene.CountedPaints, before);
}

TEST(SceneHostLayer, AMoveByAPartOfAPixelOrAZoomPaintsTheLayerAgain) {
  struct Case { const char* name; std::function<void(TControl*)> change; };
  const Case cases[] = {
      {"half a pixel", [](TControl* c) { c->SetPosition(c->Position() + TPointF(0.5f, 0)); }},
      {"a zoom", [](TControl* c) { c->SetScale(TPointF(1.25f, 1.25f)); }},
      {"a turn", [](TControl* c) { c->SetRotationAngle(3); }},
  };
  for (const Case& c : cases) {
    // Each case gets a new scene, so its change starts from an unmoved layer and its own count.
    TLayerScene scene;
    (void)scene.Driver.Render();
    const int before = scene.CountedPaints;
    c.change(scene.Layer);
    const QImage changed = scene.Driver.Render();
    // A shifted copy would be wrong for these changes, as edges fall on other parts of the pixels,
    // so the count has to rise. It is read before FreshPaint, which could raise it by itself.
    EXPECT_GT(scene.CountedPaints, before) << c.name;
    EXPECT_TRUE(changed == scene.FreshPaint()) << c.name;
  }
}

TEST(SceneHostLayer, AChangeInsideTheLayerAfterAScrollIsShown) {
  TLayerScene scene;
  (void)scene.Driver.Render();
  scene.Layer->SetPosition(TPointF(-9, 6));
  // Both changes come before a single render, so the area to repaint has to follow the scroll: the
  // shape now stands at (91,66) and no longer at (100,60).
  scene.Counted->Fill().SetColor(0xFF0000FF);
  const QImage shown = scene.Driver.Render();
  // (111,81) is the middle of the moved 40 x 30 shape. It was added last to the layer and its new
  // colour is opaque, so the pixel is pure blue whatever lies beneath.
  EXPECT_EQ(shown.pixel(100 - 9 + 20, 60 + 6 + 15), qRgb(0, 0, 255));
  EXPECT_TRUE(shown == scene.FreshPaint());
}
