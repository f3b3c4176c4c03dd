// sample_render OUT.png: builds a sample document with every object class the engine draws so far and
// writes what the editor's live view shows (editor marks included) to a PNG, for looking at.

#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "sample_document.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_render OUT.png\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  try {
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    sample::BuildSampleDocument(canvas.get());
    TBitmap bitmap(int(canvas->Width()), int(canvas->Height()));
    TCanvas& c = bitmap.Canvas();
    if (!c.BeginScene()) throw Exception(QStringLiteral("Cannot paint the sample."));
    c.Clear(0xFFF4F4F4);
    canvas->SetTempCanvas(&c);
    canvas->PaintInternal();
    canvas->SetTempCanvas(nullptr);
    c.EndScene();
    bitmap.SaveToFile(out);
  } catch (const Exception& e) {
    std::fprintf(stderr, "sample_render: %s\n", qPrintable(e.Message()));
    return 1;
  }
  std::printf("%s\n", qPrintable(out));
  return 0;
}
