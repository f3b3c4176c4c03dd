// sample_render OUT.png: builds a sample document with every object class the engine draws so far,
// writes what the editor's live view shows (editor marks included) to a PNG, for looking at, and saves the
// document as a project beside it (OUT.zorbx).

#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "sample_document.h"

#include <QFileInfo>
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
  const QFileInfo outInfo(out);
  const QString project = outInfo.path() + QLatin1Char('/') + outInfo.completeBaseName() + QStringLiteral(".zorbx");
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
    auto* writer = new TVEKWriter(canvas.get());
    const bool saved = writer->SaveToFile(project);
    delete writer;
    if (!saved) throw Exception(QStringLiteral("Cannot save the sample as %1.").arg(project));
  } catch (const Exception& e) {
    std::fprintf(stderr, "sample_render: %s\n", qPrintable(e.Message()));
    return 1;
  }
  std::printf("%s\n%s\n", qPrintable(out), qPrintable(project));
  return 0;
}
