#pragma once

// The tool's window: the frozen screen under a dimmed veil, where the user drags the rectangle to capture
// (Enter takes the whole picture, Esc cancels), with the field for the shortcut that starts a capture
// from the editor. The shortcut is saved at once in the settings file's "[Capture]" block.

#include <QImage>
#include <QKeySequence>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QKeySequenceEdit;
class QLabel;

// The stored shortcut of a key combination (0 when its key has no code) and back.
uint16_t ShortcutFromKeyCombination(QKeyCombination combination);
QKeySequence KeySequenceFromShortcut(uint16_t shortcut);

class TCaptureWindow : public QWidget {
 public:
  // picture: the screen in device pixels, shown over geometry (logical pixels).
  TCaptureWindow(const QImage& picture, const QRect& geometry, const QString& configFile);

  // The rectangle taken, in the picture's pixels.
  std::function<void(const QRect& pixels)> OnTake;
  std::function<void()> OnCancel;

  QKeySequenceEdit* ShortcutEdit() const { return FShortcut; }
  // The drag in progress or done, in the picture's pixels (empty when none).
  QRect SelectionPixels() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SaveShortcut();
  QRect SelectionLogical() const;

  QImage FPicture;
  QString FConfigFile;
  QKeySequenceEdit* FShortcut = nullptr;
  QLabel* FStatus = nullptr;
  QPoint FStart, FEnd;
  bool FDragging = false;
  bool FDone = false;
};
