// A stand-in for the screen-capture tool, for the tests of the editor's capture bridge.
//
//   capture_fake_tool [the tool's arguments...]
//
// Like the tool, it claims the tool slot of the control map (exit code 2 when a live process holds it),
// tells the editor it has started and ends on "stop". What it does then is ZB_FAKE_TOOL, words joined
// by ";":
//   frames=N   writes N frames (frame i: an 8 × 6 picture of colour #RRGGBB = 0x204060 + i, mouse at
//              (10 + i, 20 + i), pressed on frame 0 only, DPI 144 on frame 0 and 0 after) and finishes
//   cancel     finishes with nothing captured
//   fail=TEXT  finishes with a failure whose reason is TEXT
//   wait       waits for "stop"
//   mute       answers nothing for five seconds (a tool that hangs), then ends
//   intruder   claims nothing and sends "started" and "finished" (0) to the editor in the slot
// ZB_FAKE_TOOL_ARGS names a file that gets the arguments, one a line. It ends after 20 s at the latest.

#include "platform/os/capture_channel.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTimer>

#include <unistd.h>

namespace {

QByteArray Png(QRgb colour) {
  QImage image(8, 6, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString argsFile = qEnvironmentVariable("ZB_FAKE_TOOL_ARGS");
  if (!argsFile.isEmpty()) WriteFile(argsFile, QCoreApplication::arguments().mid(1).join(QLatin1Char('\n')).toUtf8());
  const QStringList words = qEnvironmentVariable("ZB_FAKE_TOOL").split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QString folder = capture::PrivateFolder();
  if (folder.isEmpty()) return 3;
  const int64_t pid = capture::CurrentProcessId();

  if (words.contains(QStringLiteral("intruder"))) {
    int64_t editor = 0, tool = 0;
    capture::ReadSlots(folder, editor, tool);
    capture::SendMessage(folder, editor, capture::MessageStarted, pid, 1000);
    capture::SendMessage(folder, editor, capture::MessageFinished, 0, 1000);
    return 0;
  }

  int64_t editor = 0;
  if (capture::ClaimSlot(folder, capture::TSlot::Tool, pid, editor) != capture::TClaimResult::Claimed) return 2;
  auto finish = [&](int code) {
    capture::ReleaseSlot(folder, capture::TSlot::Tool, pid);
    return code;
  };

  capture::TMessageListener listener(folder, capture::TSlot::Editor, [&](capture::TMessage& m) {
    if (m.WParam == capture::MessageStop) {
      m.Answer();
      app.exit(0);
    }
  });
  listener.SetKnownPeer(editor);
  if (!listener.Listen()) return finish(4);
  if (!capture::SendMessage(folder, editor, capture::MessageStarted, pid, 2000)) return finish(5);
  if (words.contains(QStringLiteral("mute"))) {
    ::sleep(5);  // listening, but the event loop never runs: a message gets no answer
    return finish(0);
  }

  for (const QString& word : words) {
    if (word == QLatin1String("cancel")) {
      capture::SendMessage(folder, editor, capture::MessageFinished, 0, 5000);
      return finish(0);
    }
    if (word.startsWith(QLatin1String("fail="))) {
      const QByteArray reason = word.mid(5).toUtf8();
      if (!WriteFile(capture::FailurePath(folder), reason)) return finish(6);
      capture::SendMessage(folder, editor, capture::MessageFinished, -int64_t(reason.size()), 5000);
      return finish(0);
    }
    if (word.startsWith(QLatin1String("frames="))) {
      const int count = word.mid(7).toInt();
      QByteArray frames;
      for (int i = 0; i < count; ++i) {
        capture::TFrameRecord frame;
        frame.Picture1 = Png(qRgb(0x20, 0x40, 0x60 + i));
        frame.MousePos1 = TPoint(10 + i, 20 + i);
        frame.MouseDown = i == 0;
        frame.CaptureRect = TRect(0, 0, 8, 6);
        frame.DPI = i == 0 ? 144 : 0;
        frames += capture::EncodeFrame(frame);
      }
      const QString framePath = folder + QStringLiteral("/frames-") + QString::number(pid);
      const QByteArray map = capture::EncodeDataMap(0, 0, TRect(), framePath, count);
      if (!WriteFile(framePath, frames) || !WriteFile(capture::DataMapPath(folder), map)) return finish(6);
      capture::SendMessage(folder, editor, capture::MessageFinished, map.size(), 5000);
      return finish(0);
    }
  }
  QTimer::singleShot(20000, &app, [&] { app.exit(7); });
  return finish(app.exec());
}
