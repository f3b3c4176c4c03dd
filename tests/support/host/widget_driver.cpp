/*
 * Sends synthetic mouse, key and drop events straight to widgets, so each handler has run by the
 * time the call returns. Three fields carry state between calls: the buttons held, the widget that
 * keeps the mouse and the widget last hovered. A press sets the grab, moves follow it and the
 * release of the last button clears it, so a gesture has to stay on one driver. Keys go to the
 * application's focus widget instead, which a press or Focus may change.
 */
#include "support/host/widget_driver.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <utility>

// A QtGui internal declared by hand; the signature must match the linked Qt's, or the program does
// not link.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace zbtest {

namespace {
// One clock for all drivers: 500020, 500040 and so on, so later events carry later times.
ulong Timestamp() {
  static ulong t = 500000;
  return t += 20;
}
}  // namespace

void TWidgetDriver::ShowActive(QWidget* w) {
  QWidget* window = w->window();
  window->show();
  window->raise();
  window->activateWindow();
  // An application focus widget needs an active window: setFocus in an inactive one only records
  // the choice, and Key would find no target.
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
}

// childAt gives null where no child lies, also for a point outside w; w itself then takes the
// event.
QWidget* TWidgetDriver::TargetAt(QWidget* w, QPoint p) const {
  QWidget* child = w->childAt(p);
  return child ? child : w;
}

// Events go out only when the widget changes. FUnder is a QPointer, so a widget deleted meanwhile
// reads as null and gets no leave event.
void TWidgetDriver::Hover(QWidget* target, QPoint global) {
  if (FUnder == target) return;
  if (FUnder) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(FUnder, &leave);
  }
  FUnder = target;
  if (target) {
    const QPoint local = target->mapFromGlobal(global);
    QEnterEvent enter(local, target->mapTo(target->window(), local), global);
    QApplication::sendEvent(target, &enter);
  }
}

// The global point is the common reference; the local one is worked out for the target and lies
// outside it when a grabbed widget is dragged past its edge. FButtons goes out as it stands, so
// callers update it first: a press includes its button, a release no longer does.
void TWidgetDriver::SendMouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) {
  const QPointF local = target->mapFromGlobal(global);
  const QPointF inWindow = target->mapTo(target->window(), local.toPoint());
  QMouseEvent event(type, local, inWindow, global, button, FButtons, modifiers);
  event.setTimestamp(Timestamp());
  QApplication::sendEvent(target, &event);
}

void TWidgetDriver::Press(QWidget* w, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // What the window system has queued (activations after a window closed) arrives before a user's next press.
  QApplication::processEvents();
  QWidget* target = TargetAt(w, p);
  const QPoint global = w->mapToGlobal(p);
  Hover(target, global);
  FButtons |= button;
  FGrab = target;
  // Focus follows a click, as the window system delivery gives it.
  for (QWidget* f = target; f; f = f->parentWidget())
    if (f->focusPolicy() & Qt::ClickFocus) {
      // The nearest widget up the parent chain that takes click focus gets it before the press is
      // sent, so the press handler already sees the new focus. With none, the focus stays.
      f->setFocus(Qt::MouseFocusReason);
      break;
    }
  SendMouse(target, QEvent::MouseButtonPress, global, button, modifiers);
}

void TWidgetDriver::Move(QWidget* w, QPoint p, Qt::KeyboardModifiers modifiers) {
  const QPoint global = w->mapToGlobal(p);
  QWidget* under = TargetAt(w, p);
  // Hovering stands still during a grab; the next press, or the next move without one, catches up.
  if (!FGrab) Hover(under, global);
  SendMouse(FGrab ? FGrab.data() : under, QEvent::MouseMove, global, Qt::NoButton, modifiers);
}

void TWidgetDriver::Release(QWidget* w, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  const QPoint global = w->mapToGlobal(p);
  // If the grabbing widget was deleted since the press, the QPointer is null and the widget under
  // the point gets the release.
  QWidget* target = FGrab ? FGrab.data() : TargetAt(w, p);
  FButtons &= ~Qt::MouseButtons(button);
  // With left and right held, releasing right keeps the grab. It is cleared before the event goes
  // out, so a release handler that calls the driver finds none.
  if (!FButtons) FGrab.clear();
  SendMouse(target, QEvent::MouseButtonRelease, global, button, modifiers);
  QApplication::processEvents();
}

void TWidgetDriver::Click(QWidget* w, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // The press handler may delete w, for example by closing its window; mapping the release point
  // through it would then use a dead widget.
  QPointer<QWidget> guard(w);
  Press(w, p, button, modifiers);
  if (!guard) return;
  Release(w, p, button, modifiers);
}

void TWidgetDriver::DoubleClick(QWidget* w, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QPointer<QWidget> guard(w);
  Click(w, p, button, modifiers);
  if (!guard) return;
  // Looked up again, since the first click may have changed the children. Hover and focus were
  // already handled by that click.
  QWidget* target = TargetAt(w, p);
  FButtons |= button;
  FGrab = target;
  SendMouse(target, QEvent::MouseButtonDblClick, w->mapToGlobal(p), button, modifiers);
  if (!guard) return;
  Release(w, p, button, modifiers);
}

void TWidgetDriver::Drag(QWidget* w, QPoint from, QPoint to, int steps) {
  Press(w, from);
  steps = std::max(1, steps);
  // Multiplying before dividing makes the last move land exactly on the end point: from x 0 to 10
  // in 4 steps gives 3, 5, 8, 10, as QPoint rounds each quotient. Steps of zero or less count as
  // one.
  for (int i = 1; i <= steps; ++i) Move(w, from + (to - from) * i / steps);
  Release(w, to);
}

void TWidgetDriver::Leave() { Hover(nullptr, QPoint()); }

void TWidgetDriver::Focus(QWidget* w) {
  ShowActive(w);
  w->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
}

// False means that there was no target or that a shortcut took the key; true means that the press
// was sent, not that the widget accepted it.
bool TWidgetDriver::Key(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, QWidget* w) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
  if (!target) return false;
  const ulong time = Timestamp();
  bool reached = true;
  if (qt_sendShortcutOverrideEvent(target, time, qtKey, modifiers, text, false, 1)) {
    reached = false;
  } else {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    press.setTimestamp(time);
    QApplication::sendEvent(target, &press);
  }
  // The press or shortcut may have moved the focus, as Tab does, so the release goes to the widget
  // that has it now.
  QWidget* releaseTarget = QApplication::focusWidget() ? QApplication::focusWidget() : target;
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
  release.setTimestamp(Timestamp());
  QApplication::sendEvent(releaseTarget, &release);
  // Then the modifier keys come up, as a user lets go of them. The shortcut check above set the application's
  // modifier state (QGuiApplication::keyboardModifiers) to this key's; a Shift left held there would reach
  // whatever asks next, another test included. The same check for each lifted key puts the state back (a
  // lone modifier key matches no shortcut).
  Qt::KeyboardModifiers held = modifiers;
  for (const auto& [modifier, key] : {std::pair{Qt::ShiftModifier, Qt::Key_Shift}, std::pair{Qt::ControlModifier, Qt::Key_Control},
                                      std::pair{Qt::AltModifier, Qt::Key_Alt}, std::pair{Qt::MetaModifier, Qt::Key_Meta}}) {
    if (!(held & modifier)) continue;
    // One modifier comes off per turn: Ctrl+Shift lifts Shift with Ctrl still held, then Ctrl with
    // nothing held.
    held &= ~Qt::KeyboardModifiers(modifier);
    const ulong upTime = Timestamp();
    qt_sendShortcutOverrideEvent(releaseTarget, upTime, key, held, QString(), false, 1);
    QKeyEvent up(QEvent::KeyRelease, key, held);
    up.setTimestamp(upTime);
    QApplication::sendEvent(releaseTarget, &up);
  }
  QApplication::processEvents();
  return reached;
}

void TWidgetDriver::Type(const QString& text, QWidget* w) {
  for (const QChar c : text) {
    // Qt's codes for Latin letters are those of the capitals: "aB" sends Key_A with text "a", then
    // Key_B with Shift and text "B".
    int key = c.toUpper().unicode();
    Qt::KeyboardModifiers m;
    if (c.isLetter() && c.isUpper()) m = Qt::ShiftModifier;
    Key(key, m, QString(c), w);
  }
}

Qt::DropAction TWidgetDriver::Drop(QWidget* w, QPoint p, const QMimeData& data, Qt::DropActions actions) {
  QWidget* target = TargetAt(w, p);
  while (target && !target->acceptDrops()) target = target->parentWidget();
  if (!target) return Qt::IgnoreAction;
  const QPoint local = target->mapFromGlobal(w->mapToGlobal(p));
  QDragEnterEvent enter(local, actions, &data, FButtons, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return Qt::IgnoreAction;
  QDragMoveEvent move(local, actions, &data, FButtons, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  // A widget that accepted the enter but refuses the move is told that the drag left, so it can
  // end what the enter began.
  if (!move.isAccepted()) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(target, &leave);
    return Qt::IgnoreAction;
  }
  QDropEvent drop(QPointF(local), actions, &data, FButtons, Qt::NoModifier);
  // The drop starts with the action the move handler settled on; the drop handler may still change
  // it, and the final one is returned.
  drop.setDropAction(move.dropAction());
  QApplication::sendEvent(target, &drop);
  QApplication::processEvents();
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

QImage TWidgetDriver::Render(QWidget* w) { return w->grab().toImage(); }

}  // namespace zbtest
