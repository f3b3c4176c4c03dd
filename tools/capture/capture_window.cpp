/*
 * Shows a picture under a dark veil, lets the user drag out an area and reports it in the
 * picture's own pixels. The drag is kept in window coordinates in FStart and FEnd, where equal
 * points mean no selection, and is scaled when the button is released. FDone makes the first take
 * or cancel final. A small panel on top edits the start shortcut, which two converters translate
 * between Qt's keys and the number in the settings file.
 */
#include "tools/capture/capture_window.h"

#include "platform/resource_strings.h"
#include "platform/virtual_keys.h"
#include "tools/capture/capture_config.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

uint16_t ShortcutFromKeyCombination(QKeyCombination combination) {
  const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
  const uint16_t key = QtKeyToVirtualKey(int(combination.key()), mods.testFlag(Qt::KeypadModifier));
  // The key has to fit the low byte, because the bits above it hold the modifiers: Ctrl+Shift+A is
  // 0x41 + 0x2000 + 0x4000 = 0x6041. Modifiers other than Shift, Ctrl and Alt are dropped.
  if (key == 0 || key > 0xFF) return 0;
  uint16_t value = key;
  if (mods.testFlag(Qt::ShiftModifier)) value |= scmod::Shift;
  if (mods.testFlag(Qt::ControlModifier)) value |= scmod::Ctrl;
  if (mods.testFlag(Qt::AltModifier)) value |= scmod::Alt;
  return value;
}

// The way back: 0x6041 becomes Ctrl+Shift+A, and 0, the value for no shortcut, an empty sequence.
QKeySequence KeySequenceFromShortcut(uint16_t shortcut) {
  const int key = VirtualKeyToQtKey(uint16_t(shortcut & 0xFF));
  if (key == 0) return QKeySequence();
  Qt::KeyboardModifiers mods;
  if (shortcut & scmod::Shift) mods |= Qt::ShiftModifier;
  if (shortcut & scmod::Ctrl) mods |= Qt::ControlModifier;
  if (shortcut & scmod::Alt) mods |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

TCaptureWindow::TCaptureWindow(const QImage& picture, const QRect& geometry, const QString& configFile)
    : FPicture(picture), FConfigFile(configFile) {
  setObjectName(QStringLiteral("frmCapture"));
  setWindowTitle(QStringLiteral("Morravel"));
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setGeometry(geometry);
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlShortcut"));
  panel->setAutoFillBackground(true);
  panel->setCursor(Qt::ArrowCursor);
  auto* row = new QHBoxLayout(panel);
  auto* hint = new QLabel(
      ZB_RESSTR("Morravel", "Drag over the area to capture. Enter takes the whole screen, Esc cancels."), panel);
  row->addWidget(hint);
  row->addSpacing(16);
  row->addWidget(new QLabel(ZB_RESSTR("Morravel", "Start shortcut:"), panel));
  FShortcut = new QKeySequenceEdit(panel);
  FShortcut->setObjectName(QStringLiteral("edtShortcutStart"));
  FShortcut->setClearButtonEnabled(true);
  FShortcut->setFocusPolicy(Qt::ClickFocus);
  // Filled before the signals are connected below, so that loading the value does not save it
  // again. Without a settings file the field is disabled, as there is nowhere to store a change.
  if (!FConfigFile.isEmpty()) FShortcut->setKeySequence(KeySequenceFromShortcut(uint16_t(LoadShortcutStart(FConfigFile))));
  FShortcut->setEnabled(!FConfigFile.isEmpty());
  row->addWidget(FShortcut);
  FStatus = new QLabel(panel);
  row->addWidget(FStatus);
  panel->adjustSize();
  panel->move((width() - panel->width()) / 2, 8);
  connect(FShortcut, &QKeySequenceEdit::editingFinished, this, [this] { SaveShortcut(); });
  connect(FShortcut, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& s) {
    if (s.isEmpty()) SaveShortcut();  // the clear button
  });
}

void TCaptureWindow::SaveShortcut() {
  const QKeySequence sequence = FShortcut->keySequence();
  // A sequence can hold several combinations, but the file has room for one, so the first counts.
  // A key without a usable virtual key is stored as 0, like an empty field.
  const uint16_t value = sequence.isEmpty() ? 0 : ShortcutFromKeyCombination(sequence[0]);
  QString error;
  if (!SaveShortcutStart(FConfigFile, value, error)) FStatus->setText(error);
  else FStatus->clear();
  // Takes the keys back from the edit field, so that Enter and Esc act on the capture again.
  setFocus();
  grabKeyboard();
}

void TCaptureWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  activateWindow();
  setFocus();
  grabKeyboard();  // the keys come here also where no window manager gives the focus
}

// Works for a drag in any direction: from 300, 200 to 100, 50 gives the corner 100, 50 and the
// size 200 x 150.
QRect TCaptureWindow::SelectionLogical() const {
  return QRect(QPoint(std::min(FStart.x(), FEnd.x()), std::min(FStart.y(), FEnd.y())),
               QSize(std::abs(FEnd.x() - FStart.x()), std::abs(FEnd.y() - FStart.y())));
}

QRect TCaptureWindow::SelectionPixels() const {
  if (FStart == FEnd || width() <= 0 || height() <= 0) return QRect();
  const QRect r = SelectionLogical();
  const double sx = double(FPicture.width()) / width(), sy = double(FPicture.height()) / height();
  // Rounds outwards, so pixels partly covered are included. With 3000 pixels across a window 2000
  // wide, x 101 and width 51 scale to 151.5 and 76.5, which becomes 151 to 228, a width of 77. The
  // intersection keeps a drag that left the window inside the picture.
  return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy).toAlignedRect().intersected(FPicture.rect());
}

void TCaptureWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(rect(), FPicture);
  const QRect sel = FStart == FEnd ? QRect() : SelectionLogical();
  QRegion veil(rect());
  if (!sel.isEmpty()) veil -= QRegion(sel);
  // The veil is painted around the selection only, which therefore shows the picture at full
  // brightness.
  p.setClipRegion(veil);
  p.fillRect(rect(), QColor(0, 0, 0, 90));
  p.setClipping(false);
  if (!sel.isEmpty()) {
    p.setPen(QPen(QColor(0, 120, 215), 1));
    // With a pen one pixel wide, drawRect reaches one pixel past the width and height, so both are
    // reduced to keep the frame inside the selection.
    p.drawRect(sel.adjusted(0, 0, -1, -1));
  }
}

void TCaptureWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // A null event stands for Esc there, so the right button cancels under the same FDone check.
    keyPressEvent(nullptr);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  FDragging = true;
  FStart = FEnd = event->position().toPoint();
  update();
}

void TCaptureWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!FDragging) return;
  FEnd = event->position().toPoint();
  update();
}

void TCaptureWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (!FDragging || event->button() != Qt::LeftButton) return;
  FDragging = false;
  FEnd = event->position().toPoint();
  const QRect pixels = SelectionPixels();
  // Measured in picture pixels. Too small an area in either direction clears the selection and
  // leaves the window open for another try.
  if (pixels.width() < 2 || pixels.height() < 2) {  // a click, no drag
    FStart = FEnd;
    update();
    return;
  }
  if (!FDone && OnTake) {
    // Set before the callback, so that input arriving while it runs cannot report a second result.
    FDone = true;
    OnTake(pixels);
  }
}

void TCaptureWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event ? event->key() : Qt::Key_Escape;
  if (FDone) return;
  if (key == Qt::Key_Escape) {
    FDone = true;
    if (OnCancel) OnCancel();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    FDone = true;
    // Enter takes the whole picture, even in the middle of a drag.
    if (OnTake) OnTake(FPicture.rect());
  } else if (event) {
    QWidget::keyPressEvent(event);
  }
}
