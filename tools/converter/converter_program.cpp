/*
 * Turns one legacy image file into a project file and reports through a print callback and an exit
 * code. RunConverter resolves the two paths, checks the source and calls Convert, which loads the
 * image, builds a canvas from it and hands that to the save callback. An exception from any of
 * these steps ends in RunConverter, which prints its text.
 */
#include "tools/converter/converter_program.h"

#include "platform/console_text.h"
#include "tools/converter/converter_messages.h"
#include "tools/converter/legacy_image.h"
#include "tools/converter/legacy_mapping.h"
#include "tools/converter/legacy_reader.h"
#include "tools/converter/project_save.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/stream.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <memory>
#include <new>

namespace {

// Reads the legacy file, maps it and saves the project; whether the project was written. Errors reach
// the caller.
bool Convert(const QString& source, const QString& output, const TConverterPrint& print, const TProjectSave& save) {
  TFileStream stream(source, TFileMode::fmOpenRead);
  TKXImage image(1, 1);
  // Set before loading, so that errors met while reading reach print.
  image.OnReaderError = [&print](const QString& message) {
    print(ReaderErrorLine(message));
    return true;
  };
  image.LoadFromStream(stream, true, true);
  const std::unique_ptr<TVEKCanvas> canvas = CanvasFromLegacyImage(image);
  return save(*canvas, output);
}

}  // namespace

std::unique_ptr<TVEKCanvas> CanvasFromLegacyImage(const TKXImage& image) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetParent(canvas.get());
  frame->SetName(QStringLiteral("Slide1"));
  frame->SetWidth(float(image.Width()));
  frame->SetHeight(float(image.Height()));
  // Centres the frame on the origin: an 800 x 600 image has its corner at (-400, -300).
  frame->SetPosition(-frame->Width() / 2, -frame->Height() / 2);
  frame->SetIsFrame(true);
  canvas->SetWidth(frame->Width());
  canvas->SetHeight(frame->Height());
  // Stored only: the single frame needs no arranging.
  canvas->SetFrameAlign(TVEKFrameAlign::fmGrid);
  canvas->SetBackgroundColor(LegacyColor(image.Backgroundcolor(), 255));

  TKXMapper mapper(*canvas, *frame);
  for (Integer i = 0; i < image.ObjectCount(); ++i) {
    const TKXBase* object = image.ObjectAt(i);
    if (!object || !object->Visible()) continue;
    // Both switches are set again before each object, so a value left from the previous one does
    // not carry over.
    mapper.ShadowAllowed = true;
    mapper.OpacityAllowed = true;
    mapper.MapObject(*object);
  }
  mapper.MapBackground(image);
  return canvas;
}

QString ExpandConverterPath(const QString& path) {
  // Qt would resolve an empty name to the current folder, and RunConverter needs empty to mean
  // "not given".
  if (path.isEmpty()) return path;
  return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString DefaultOutputPath(const QString& source) {
  const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = source.lastIndexOf(QLatin1Char('.'));
  // A dot counts only after the last slash: "/a.b/pic" becomes "/a.b/pic.zorbx", not "/a.zorbx".
  const QString stem = dot > slash ? source.left(dot) : source;
  return stem + QStringLiteral(".zorbx");
}

int RunConverter(const QStringList& params, const TConverterPrint& print, const TProjectSave& save) {
  bool success = false;
  QString source, output;
  try {
    // value() gives an empty string for a missing parameter, so the count needs no check.
    source = ExpandConverterPath(params.value(0));
    output = ExpandConverterPath(params.value(1));
    if (source.isEmpty()) {
      print(SConverterUsage());
      return 1;
    }
    if (!QFileInfo(source).isFile()) {
      print(SSourceFileNotFound(source));
    } else {
      if (output.isEmpty()) output = DefaultOutputPath(source);
      success = Convert(source, output, print, save);
    }
  } catch (...) {
    // success is still false here, so the failure line follows this text.
    print(CurrentExceptionText(SUnknownError()));
  }
  if (success) {
    print(SConversionSucceeded(source, output));
    return 0;
  }
  if (!source.isEmpty()) print(SConversionFailed(source));
  return 1;
}

int RunConverter(const QStringList& params, const TConverterPrint& print) {
  return RunConverter(params, print, SaveProjectFile);
}

void PrintConsoleLine(const QString& line) {
  const QByteArray bytes = TerminalSafeText(line).toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  // Flushed at once, so that a program reading through a pipe gets each line as it is printed.
  std::fflush(stdout);
}
