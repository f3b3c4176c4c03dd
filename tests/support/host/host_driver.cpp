/*
 * Plays user input into a TSceneHost by building Qt events and sending them synchronously, so the
 * host has handled each one when the method returns. The mouse, wheel and drop methods share
 * FButtons, the buttons currently held, so a Press needs its Release before later events report
 * the right state. FInside remembers whether the host has been told that the pointer entered.
 * Mouse, wheel, drop and input method events go straight to the host, while keys go to whichever
 * widget has the focus.
 */
#include "support/host/host_driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

// Qt's own entry to its shortcut handling for a typed key (what QTest's key clicks call): the focus
// object is offered the key as a shortcut override first; true when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace zbtest {

namespace {

// One counter serves the whole program and moves 20 ahead per call, so event times always
// increase: 1020, 1040 and so on.
ulong Timestamp() {
  static ulong t = 1000;
  return t += 20;
}

}  // namespace

THostDriver::THostDriver(int width, int height) : FWindow(std::make_unique<QWidget>()), FRoot(std::make_unique<TLayout>()) {
  auto* layout = new QVBoxLayout(FWindow.get());
  layout->setContentsMargins(0, 0, 0, 0);
  FHost = new TSceneHost(FWindow.get());
  layout->addWidget(FHost);
  FWindow->resize(width, height);
  FWindow->show();
  QApplication::setActiveWindow(FWindow.get());
  FHost->setFocus(Qt::OtherFocusReason);
  // Lets the pending show, layout and focus events run, so the host has its final size before it
  // receives the root.
  QApplication::processEvents();
  FHost->SetRoot(FRoot.get());
}

THostDriver::~THostDriver() {
  // The host is detached from the root first, then destroyed along with its window, and only then
  // is the root freed, so the host never holds a pointer to a deleted layout.
  if (FHost) FHost->SetRoot(nullptr);
  FWindow.reset();
  FRoot.reset();
  QApplication::processEvents();
}

// --- Mouse -------------------------------------------------------------------------------------------

void THostDriver::SendMouse(QEvent::Type type, const QPointF& p, Qt::MouseButton button,
                            Qt::KeyboardModifiers modifiers) {
  // The mapping is done on whole points and the lost fraction is added back: x = 10.6 maps as 11,
  // then -0.4 is added.
  const QPointF inWindow = FHost->mapTo(FHost->window(), p.toPoint()) + (p - p.toPoint());
  const QPointF global = FHost->mapToGlobal(p.toPoint()) + (p - p.toPoint());
  QMouseEvent event(type, p, inWindow, global, button, FButtons, modifiers);
  event.setTimestamp(Timestamp());
  QApplication::sendEvent(FHost, &event);
}

void THostDriver::EnterIfOutside(const QPointF& p) {
  // One enter event is sent per visit; Leave clears the flag, so the next press, move or wheel
  // enters again.
  if (FInside) return;
  FInside = true;
  const QPointF global = FHost->mapToGlobal(p.toPoint());
  QEnterEvent enter(p, p, global);
  QApplication::sendEvent(FHost, &enter);
}

void THostDriver::Press(const QPointF& p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  EnterIfOutside(p);
  // Added before sending, because Qt's buttons() on a press already includes the button that went
  // down.
  FButtons |= button;
  // A click focuses a widget that takes focus by clicks, as the window system delivery would.
  if (FHost->focusPolicy() & Qt::ClickFocus) FHost->setFocus(Qt::MouseFocusReason);
  SendMouse(QEvent::MouseButtonPress, p, button, modifiers);
}

void THostDriver::Move(const QPointF& p, Qt::KeyboardModifiers modifiers) {
  EnterIfOutside(p);
  SendMouse(QEvent::MouseMove, p, Qt::NoButton, modifiers);
}

void THostDriver::Release(const QPointF& p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // Removed before sending: on a release, buttons() no longer includes the button let go.
  FButtons &= ~Qt::MouseButtons(button);
  SendMouse(QEvent::MouseButtonRelease, p, button, modifiers);
}

void THostDriver::Click(const QPointF& p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  Press(p, button, modifiers);
  Release(p, button, modifiers);
}

void THostDriver::DoubleClick(const QPointF& p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  Click(p, button, modifiers);
  // The second press is sent as MouseButtonDblClick instead of through Press, so the held button
  // has to be recorded here.
  FButtons |= button;
  SendMouse(QEvent::MouseButtonDblClick, p, button, modifiers);
  Release(p, button, modifiers);
}

void THostDriver::Drag(const QPointF& from, const QPointF& to, int steps, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers) {
  Press(from, button, modifiers);
  steps = std::max(1, steps);
  // From x = 0 to 40 in 4 steps the moves land on 10, 20, 30 and 40. The last one is at the
  // target, and the lower bound of 1 guarantees at least that move.
  for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (double(i) / steps), modifiers);
  Release(to, button, modifiers);
}

void THostDriver::Wheel(const QPointF& p, int delta, Qt::KeyboardModifiers modifiers) {
  EnterIfOutside(p);
  const QPointF global = FHost->mapToGlobal(p.toPoint());
  // The pixel delta stays empty, so the scroll amount is carried by the vertical angle delta
  // alone.
  QWheelEvent event(p, global, QPoint(), QPoint(0, delta), FButtons, modifiers, Qt::NoScrollPhase, false);
  event.setTimestamp(Timestamp());
  QApplication::sendEvent(FHost, &event);
}

void THostDriver::Leave() {
  FInside = false;
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(FHost, &leave);
}

// --- Keys --------------------------------------------------------------------------------------------

bool THostDriver::KeyPress(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  const ulong time = Timestamp();
  // When a shortcut takes the key, no KeyPress event is sent at all. Otherwise the press reuses
  // the timestamp of the override, as both belong to one keystroke.
  if (qt_sendShortcutOverrideEvent(FHost, time, qtKey, modifiers, text, false, 1)) return false;
  QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, text);
  event.setTimestamp(time);
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : FHost;
  QApplication::sendEvent(target, &event);
  return true;
}

void THostDriver::KeyRelease(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent event(QEvent::KeyRelease, qtKey, modifiers, text);
  event.setTimestamp(Timestamp());
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : FHost;
  QApplication::sendEvent(target, &event);
}

bool THostDriver::Key(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  const bool reached = KeyPress(qtKey, modifiers, text);
  // The release is sent even when a shortcut took the press.
  KeyRelease(qtKey, modifiers, text);
  return reached;
}

void THostDriver::Commit(const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(FHost, &event);
}

// --- Drops -------------------------------------------------------------------------------------------

Qt::DropAction THostDriver::Drop(const QPointF& p, const QMimeData& data, Qt::DropActions actions) {
  QDragEnterEvent enter(p.toPoint(), actions, &data, FButtons, Qt::NoModifier);
  QApplication::sendEvent(FHost, &enter);
  // A refused enter ends the drag without a leave event, whereas a refused move below is followed
  // by one, since the host had already accepted the drag.
  if (!enter.isAccepted()) return Qt::IgnoreAction;
  QDragMoveEvent move(p.toPoint(), actions, &data, FButtons, Qt::NoModifier);
  QApplication::sendEvent(FHost, &move);
  if (!move.isAccepted()) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(FHost, &leave);
    return Qt::IgnoreAction;
  }
  QDropEvent drop(p, actions, &data, FButtons, Qt::NoModifier);
  // The drop starts out with the action the host settled on during the move, which the host may
  // still change while handling it.
  drop.setDropAction(move.dropAction());
  QApplication::sendEvent(FHost, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

QImage THostDriver::Render() {
  QImage image(FHost->size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, so it is cleared before the host paints on it.
  image.fill(Qt::transparent);
  FHost->render(&image);
  return image;
}

}  // namespace zbtest
