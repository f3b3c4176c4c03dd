// screen_grab OUT.png: saves the whole X screen (its root window) as a PNG, as a person in front of it
// would see it. Exits 0 when the picture was written, 1 when there was no screen or the file failed, 2 on
// a wrong call.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_grab OUT.png\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "screen_grab: no X display (DISPLAY is not set)\n");
    return 1;
  }
  // The X server's screen, whatever platform the caller's environment names for its own programs.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    std::fprintf(stderr, "screen_grab: no screen\n");
    return 1;
  }
  const QPixmap shot = screen->grabWindow(0);
  if (shot.isNull() || !shot.save(out, "PNG")) {
    std::fprintf(stderr, "screen_grab: could not write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}
