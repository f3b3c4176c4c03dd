/*
 * Translates Qt's input values into the platform's own types. The functions keep no state, so each
 * result depends on the arguments alone.
 */
#include "platform/input.h"

#include "platform/virtual_keys.h"

#include <QMimeData>
#include <QUrl>
#include <Qt>

TShiftState::Item ButtonShift(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft: return TShiftState::ssLeft;
    case TMouseButton::mbRight: return TShiftState::ssRight;
    case TMouseButton::mbMiddle: return TShiftState::ssMiddle;
  }
  return TShiftState::ssLeft;
}

// Neither argument tells of a double click, so ssDouble is not set here and the caller has to add
// it.
TShiftState ShiftStateFromQt(int modifiers, int buttons) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s |= TShiftState::ssShift;
  if (modifiers & Qt::AltModifier) s |= TShiftState::ssAlt;
  if (modifiers & Qt::ControlModifier) s |= TShiftState::ssCtrl;
  if (buttons & Qt::LeftButton) s |= TShiftState::ssLeft;
  if (buttons & Qt::RightButton) s |= TShiftState::ssRight;
  if (buttons & Qt::MiddleButton) s |= TShiftState::ssMiddle;
  return s;
}

TKeyInput KeyInputFromQt(int qtKey, int modifiers, const QString& text) {
  TKeyInput input;
  // Qt uses one key code for a digit on the main row and on the keypad; only the modifier tells
  // them apart.
  input.Key = QtKeyToVirtualKey(qtKey, (modifiers & Qt::KeypadModifier) != 0);
  // Control characters (Ctrl+letter, Escape, Backspace, Delete) are keys, not typing.
  if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F) input.KeyChar = text[0];
  return input;
}

TDragObject DragObjectFromMime(const QMimeData* data) {
  TDragObject drag;
  // The pointer is borrowed, so the drag object must not be used after the mime data is gone.
  drag.MimeData = data;
  if (!data || !data->hasUrls()) return drag;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) drag.Files.append(url.toLocalFile());
  return drag;
}
