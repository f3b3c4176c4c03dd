#pragma once

// The tool's side of the channel to the editor: it claims the tool slot of the control map, tells the
// editor it has started, hears "stop", and hands the capture over as a frame file and the data map.

#include "platform/geometry.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace capture {
class TMessageListener;
}

class TCaptureSession {
 public:
  enum class TStartResult { Started, SlotTaken, Unavailable };

  TCaptureSession();
  // Gives the slot up.
  ~TCaptureSession();
  TCaptureSession(const TCaptureSession&) = delete;
  TCaptureSession& operator=(const TCaptureSession&) = delete;

  // SlotTaken when a live tool holds the slot; Unavailable when the private folder or the control map is
  // not there. A missing editor is no error: the capture then goes nowhere.
  TStartResult Start(QString* error = nullptr);
  // Writes the frame (the picture as PNG) and the data map, then tells the editor; false with a reason
  // when writing failed, after telling the editor that nothing was captured. Without an editor nothing is
  // written: true, with the notice in error.
  bool Finish(const QImage& picture, const TPoint& mouse, bool mouseDown, const TRect& captureRect, int32_t dpi,
              uint8_t mode, const TRect& selection, QString* error = nullptr);
  // Tells the editor that nothing was captured.
  void Cancel();
  // Tells the editor that the capture failed and why (the editor shows the reason); a reason that cannot
  // be written leaves a plain "nothing captured".
  void Fail(const QString& reason);

  // The editor's process id (0 when none was registered).
  int64_t Editor() const { return FEditor; }
  const QString& Folder() const { return FFolder; }

  // The editor said "stop"; called from the event loop.
  std::function<void()> OnStop;

  // How long the tool waits for the editor to take a message.
  static constexpr int AnswerTimeoutMs = 5000;

 private:
  QString FFolder;
  int64_t FEditor = 0;
  bool FClaimed = false;
  bool FFinished = false;
  std::unique_ptr<capture::TMessageListener> FListener;
};
