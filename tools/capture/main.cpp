// Morravel, the screen-capture tool the editor starts for a capture (tools/capture has its parts).
//
// Exit codes: 0 when the capture was handed over, cancelled or stopped; 1 on an error (a wrong argument,
// a picture that cannot be read); 2 when another capture holds the tool's slot.

#include "platform/error_sink.h"
#include "platform/program_language.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_session.h"
#include "tools/capture/capture_window.h"
#include "tools/capture/screen_grab.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

void Fail(const QString& text) { std::fprintf(stderr, "Morravel: %s\n", text.toLocal8Bit().constData()); }

// The density of a picture of the screens: 96 per logical inch times the densest screen's device pixels.
int32_t ScreenDpi() {
  double ratio = 1;
  for (const QScreen* screen : QGuiApplication::screens()) ratio = std::max(ratio, double(screen->devicePixelRatio()));
  return int32_t(std::lround(96 * ratio));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Morravel"));
  SetErrorSink(Fail);

  const QStringList arguments = QApplication::arguments().mid(1);
  TCaptureOptions options;
  QString error;
  const bool parsed = ParseCaptureOptions(arguments, options, error);
  // The language the editor stored for the tool, beside the settings file the editor names; a wrong
  // argument is then told in that language too.
  TProgramLanguage language;
  if (language.Install(QApplication::applicationFilePath(), options.ConfigFile) && !parsed) {
    options = TCaptureOptions();
    ParseCaptureOptions(arguments, options, error);
  }
  if (!parsed || !ApplyCaptureEnvironment(options, error)) {
    Fail(error);
    return 1;
  }

  TCaptureSession session;
  switch (session.Start(&error)) {
    case TCaptureSession::TStartResult::SlotTaken:
      Fail(error);
      return 2;
    case TCaptureSession::TStartResult::Unavailable:
      Fail(error);
      return 1;
    case TCaptureSession::TStartResult::Started:
      break;
  }
  session.OnStop = [] { QApplication::exit(0); };
  const uint8_t mode = uint8_t(options.Mode == 1 ? 1 : 0);

  // The picture given: nothing to ask the user.
  if (!options.FromFile.isEmpty()) {
    const QImage picture(options.FromFile);
    if (picture.isNull()) {
      const QString why = QStringLiteral("cannot read the picture \"%1\"").arg(options.FromFile);
      Fail(why);
      session.Fail(why);
      return 1;
    }
    if (!session.Finish(picture, options.Mouse, options.MouseDown, TRect(0, 0, picture.width(), picture.height()),
                        ScreenDpi(),
                        mode, options.Rect, &error)) {
      Fail(error);
      return 1;
    }
    if (!error.isEmpty()) Fail(error);
    return 0;
  }

  if (IsWaylandSession()) {
    TPortalScreenshot portal;
    int code = 0;
    portal.OnDone = [&](const QImage& picture, const QString& why) {
      if (picture.isNull()) {
        if (why.isEmpty()) {
          session.Cancel();
        } else {
          Fail(why);
          session.Fail(why);
          code = 1;
        }
      } else if (!session.Finish(picture, TPoint(), false, TRect(0, 0, picture.width(), picture.height()),
                                 ScreenDpi(), mode, options.Rect, &error)) {
        Fail(error);
        code = 1;
      } else if (!error.isEmpty()) {
        Fail(error);
      }
      QApplication::exit(code);
    };
    portal.Request();
    const int loop = app.exec();
    return code ? code : loop;
  }

  TScreenGrab grab;
  if (!GrabScreens(grab, error)) {
    Fail(error);
    session.Fail(error);
    return 1;
  }
  if (options.HasMouse) grab.Mouse = QPoint(options.Mouse.X, options.Mouse.Y);
  TCaptureWindow window(grab.Picture, grab.Geometry, options.ConfigFile);
  int code = 0;
  window.OnCancel = [&] {
    window.hide();
    session.Cancel();
    QApplication::exit(0);
  };
  window.OnTake = [&](const QRect& pixels) {
    window.hide();
    const QImage picture = grab.Picture.copy(pixels);
    const TPoint mouse(grab.Mouse.x() - pixels.x(), grab.Mouse.y() - pixels.y());
    const TRect where(int(grab.Geometry.x() * grab.Ratio) + pixels.x(), int(grab.Geometry.y() * grab.Ratio) + pixels.y(),
                      int(grab.Geometry.x() * grab.Ratio) + pixels.x() + pixels.width(),
                      int(grab.Geometry.y() * grab.Ratio) + pixels.y() + pixels.height());
    if (!session.Finish(picture, mouse, options.HasMouse && options.MouseDown, where,
                        int32_t(std::lround(96 * grab.Ratio)), mode, options.Rect, &error)) {
      Fail(error);
      code = 1;
    } else if (!error.isEmpty()) {
      Fail(error);
    }
    QApplication::exit(code);
  };
  window.show();
  const int loop = app.exec();
  return code ? code : loop;
}
