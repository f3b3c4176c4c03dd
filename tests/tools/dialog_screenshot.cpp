// Shows every registered dialog and panel (tests/tools/showcases) with fixture data in the light and the
// dark palette and saves what the screen shows as PNG files:
//
//   dialog_screenshot [--language FILE [--check-qt-texts]] OUT_DIR [NAME...]
//
// --language installs a language file (build/bin/Zorbix.DE, Zorbix.FR) first, with Qt's own translation of
// the same language, to see the translated texts; --check-qt-texts then fails when a window shows one of
// Qt's own texts in English (the file dialog, message-box buttons, key names).
//
// writes OUT_DIR/<name>_light.png and OUT_DIR/<name>_dark.png, and <name>_popupN_<palette>.png for the
// popups a showcase opens. Run it on a virtual X display (tests/x11/run_x11.sh, QT_QPA_PLATFORM=xcb) to
// see the windows as the X server shows them; on the offscreen platform it saves the widgets' own
// rendering. For looking at, not for asserting.

#include "editor/dialogs/kit_style.h"
#include "platform/program_language.h"
#include "showcases/showcase.h"
#include "support/qt_texts.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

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
  QStringList args = QCoreApplication::arguments().mid(1);
  QTranslator language, qtLanguage;
  bool checkQtTexts = false;
  if (args.size() >= 2 && args[0] == QLatin1String("--language")) {
    if (!language.load(args[1], QString(), QString(), QString())) {
      std::fprintf(stderr, "not a language file: %s\n", qPrintable(args[1]));
      return 1;
    }
    QCoreApplication::installTranslator(&language);
    if (LoadQtTranslation(LanguageCodeOf(args[1]), qtLanguage)) QCoreApplication::installTranslator(&qtLanguage);
    QLocale::setDefault(LocaleForLanguage(LanguageCodeOf(args[1]), QLocale::system()));
    args = args.mid(2);
    if (!args.isEmpty() && args[0] == QLatin1String("--check-qt-texts")) {
      checkQtTexts = true;
      args = args.mid(1);
    }
  }
  const QString out = !args.isEmpty() ? args.takeFirst() : QStringLiteral(".");
  const QStringList only = args;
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
      if (checkQtTexts) {
        QStringList texts = zbtest::ShownTexts(*window);
        for (QWidget* p : popups) texts << zbtest::ShownTexts(*p);
        for (const QString& english : zbtest::EnglishQtTexts(texts)) {
          std::fprintf(stderr, "%s: Qt's own text in English: \"%s\"\n", qPrintable(showcase.Name), qPrintable(english));
          ++failures;
        }
      }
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
