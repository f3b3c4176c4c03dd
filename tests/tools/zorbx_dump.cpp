// zorbx_dump FILE: reads a project with every frame, the animations and the background, and prints its
// canonical state (tests/tools/project_dump.h). A project saved again dumps the same text.

#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "project_dump.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zorbx_dump FILE\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString path = QString::fromLocal8Bit(argv[1]);
  // Objects that fail to read are named on stderr; the rest is dumped.
  SetErrorSink([](const QString& text) { std::fprintf(stderr, "zorbx_dump: %s\n", qPrintable(text)); });
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  try {
    auto* reader = new TVEKReader(canvas.get());
    const bool read = reader->LoadFromFile(path, true);
    delete reader;
    if (!read) {
      std::fprintf(stderr, "zorbx_dump: %s is no readable project\n", qPrintable(path));
      return 1;
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "zorbx_dump: %s\n", qPrintable(e.Message()));
    return 1;
  }
  std::fputs(projectdump::DumpCanvas(*canvas).toUtf8().constData(), stdout);
  return 0;
}
