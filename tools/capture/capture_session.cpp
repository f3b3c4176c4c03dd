/*
 * Runs one capture's exchange with the editor, through files in a private folder and short
 * messages. Start claims the slot, begins to listen and announces the tool; after that Finish,
 * Cancel or Fail ends the exchange. They share FFinished, so the first ending counts and later
 * ones send nothing. Finish falls back to Fail when writing fails, and Fail to Cancel when the
 * reason cannot be delivered. An editor id of 0 means there is nobody to send to.
 */
#include "tools/capture/capture_session.h"

#include "platform/os/capture_channel.h"
#include "platform/resource_strings.h"
#include "platform/save_file.h"

#include <QBuffer>
#include <QFile>

TCaptureSession::TCaptureSession() = default;

TCaptureSession::~TCaptureSession() {
  // The listener goes first, as its callback uses this object. The slot is released only if this
  // session claimed it, so one refused with SlotTaken leaves the other tool's entry alone.
  FListener.reset();
  if (FClaimed) capture::ReleaseSlot(FFolder, capture::TSlot::Tool, capture::CurrentProcessId());
}

TCaptureSession::TStartResult TCaptureSession::Start(QString* error) {
  QString why;
  FFolder = capture::PrivateFolder(&why);
  if (FFolder.isEmpty()) {
    if (error) *error = why;
    return TStartResult::Unavailable;
  }
  const int64_t pid = capture::CurrentProcessId();
  switch (capture::ClaimSlot(FFolder, capture::TSlot::Tool, pid, FEditor)) {
    case capture::TClaimResult::Taken:
      if (error) *error = ZB_RESSTR("Morravel", "Another screen capture is running.");
      return TStartResult::SlotTaken;
    case capture::TClaimResult::Unavailable:
      if (error) *error = ZB_RESSTR("Morravel", "The control map in \"%1\" is not available.").arg(FFolder);
      return TStartResult::Unavailable;
    case capture::TClaimResult::Claimed:
      break;
  }
  FClaimed = true;
  FListener = std::make_unique<capture::TMessageListener>(FFolder, capture::TSlot::Editor, [this](capture::TMessage& m) {
    if (m.WParam != capture::MessageStop) return;
    // Answered before OnStop runs, so that the sender does not wait for whatever the handler does.
    m.Answer();
    if (OnStop) OnStop();
  });
  // The editor gives its slot up as it says "stop" without waiting: it is heard all the same.
  FListener->SetKnownPeer(FEditor);
  // Listening begins before the start is announced, so a "stop" sent right after the announcement
  // is heard.
  FListener->Listen();
  if (FEditor != 0) capture::SendMessage(FFolder, FEditor, capture::MessageStarted, pid, AnswerTimeoutMs);
  return TStartResult::Started;
}

bool TCaptureSession::Finish(const QImage& picture, const TPoint& mouse, bool mouseDown, const TRect& captureRect,
                             int32_t dpi, uint8_t mode, const TRect& selection, QString* error) {
  if (FFinished) return false;
  if (FEditor == 0) {
    // Started on its own, the tool has no editor to hand the frame to, and none started later looks for
    // it: a frame file left in the private folder would only lie there.
    FFinished = true;
    if (error) *error = ZB_RESSTR("Morravel", "No editor was waiting for the capture: nothing was kept.");
    return true;
  }
  capture::TFrameRecord frame;
  QBuffer buffer(&frame.Picture1);
  buffer.open(QIODevice::WriteOnly);
  const bool encoded = !picture.isNull() && picture.save(&buffer, "PNG");
  frame.MousePos1 = mouse;
  frame.MouseDown = mouseDown;
  frame.CaptureRect = captureRect;
  frame.DPI = dpi;
  const QString framePath = FFolder + QStringLiteral("/frames-") + QString::number(capture::CurrentProcessId());
  const QByteArray map = capture::EncodeDataMap(mode, 0, selection, framePath, 1);
  QString reason;
  // The order matters: the frame comes first, then the map that names its path, and the message
  // last, so the editor is told once both are in place. A null picture or a failed PNG encoding
  // takes the same way out, with no reason text to add.
  if (!encoded || !WriteFileAtomically(framePath, capture::EncodeFrame(frame), &reason) ||
      !WriteFileAtomically(capture::DataMapPath(FFolder), map, &reason)) {
    QString why = ZB_RESSTR("Morravel", "The capture cannot be written to \"%1\".").arg(FFolder);
    if (!reason.isEmpty()) why += QLatin1Char(' ') + reason;
    if (error) *error = why;
    // The frame may already be there when writing the map fails, and no map would then lead to it.
    QFile::remove(framePath);
    Fail(why);
    return false;
  }
  FFinished = true;
  // The sign of the value tells the outcome: the map's size in bytes for a capture, 0 for none,
  // and the negated length of the reason for a failure.
  if (FEditor != 0) capture::SendMessage(FFolder, FEditor, capture::MessageFinished, map.size(), AnswerTimeoutMs);
  return true;
}

void TCaptureSession::Cancel() {
  if (FFinished) return;
  FFinished = true;
  if (FEditor != 0) capture::SendMessage(FFolder, FEditor, capture::MessageFinished, 0, AnswerTimeoutMs);
}

void TCaptureSession::Fail(const QString& reason) {
  if (FFinished) return;
  QByteArray text = reason.toUtf8();
  // Cut on a character's start, so that the editor reads whole characters.
  if (text.size() > capture::MaxFailureBytes) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If the cut falls on the second byte
    // of a two-byte letter, it moves back by one and the whole letter is dropped.
    qsizetype cut = capture::MaxFailureBytes;
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
    text.truncate(cut);
  }
  // An empty reason would send 0, which already means "nothing captured". FFinished must still be
  // false here, or Cancel would return without a message.
  if (text.isEmpty() || FEditor == 0 || !WriteFileAtomically(capture::FailurePath(FFolder), text)) {
    Cancel();
    return;
  }
  FFinished = true;
  capture::SendMessage(FFolder, FEditor, capture::MessageFinished, -int64_t(text.size()), AnswerTimeoutMs);
}
