// Shows every registered dialog and panel (tests/tools/showcases) with fixture data in the light and the
// dark palette and saves what the screen shows as PNG files:
//
//   dialog_screenshot OUT_DIR [NAME...]
//
// writes OUT_DIR/<name>_light.png and OUT_DIR/<name>_dark.png, and <name>_popupN_<palette>.png for the
// popups a showcase opens. Run it on a virtual X display (tests/x11/run_x11.sh, QT_QPA_PLATFORM=xcb) to
// see the windows as the X server shows them; on the offscreen platform it saves the widgets' own
// rendering. For looking at, not for asserting.

#include "editor/dialogs/kit_style.h"
#include "showcases/showcase.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

std::vector<TShowcase>& Showcases() {
  static std::vector<TShowcase> all;
  return all;
}

namespace {

// Lets the windows map and paint. An event loop sleeps until its timer fires; offscreen nothing is mapped,
// so the posted events are all there is to wait for.
void Wait(int ms) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    QApplication::processEvents();
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// What the screen shows of the window; the widget's own rendering where the platform grabs nothing.
QImage Shot(QWidget& window) {
  QImage image;
  if (QScreen* screen = window.screen()) image = screen->grabWindow(window.winId()).toImage();
  if (image.isNull() || image.size() != window.size() * window.devicePixelRatio()) image = window.grab().toImage();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QStringList only;
  for (int i = 2; i < argc; ++i) only << QString::fromLocal8Bit(argv[i]);
  QDir().mkpath(out);
  int failures = 0;
  for (const TShowcase& showcase : Showcases()) {
    if (!only.isEmpty() && !only.contains(showcase.Name)) continue;
    for (const bool dark : {false, true}) {
      ApplyShellStyle(dark);
      const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
      std::vector<QWidget*> popups;
      std::unique_ptr<QWidget> window(showcase.Make(popups));
      window->show();
      Wait(150);
      for (QWidget* p : popups) p->show();
      Wait(250);
      const QString file = QStringLiteral("%1/%2_%3.png").arg(out, showcase.Name, palette);
      if (!Shot(*window).save(file)) ++failures;
      for (size_t i = 0; i < popups.size(); ++i) {
        const QString pf = QStringLiteral("%1/%2_popup%3_%4.png").arg(out, showcase.Name).arg(i + 1).arg(palette);
        if (!Shot(*popups[i]).save(pf)) ++failures;
      }
      std::printf("%s\n", qPrintable(file));
    }
  }
  return failures == 0 ? 0 : 1;
}
