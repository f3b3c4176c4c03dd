// player_fixtures OUT SAMPLE: writes what the player's browser tests compare: for the shipped
// sample project SAMPLE, the canvas's own render of every frame (OUT/sample/frame-N.png, each at its
// frame's size) and a list of the frames (OUT/sample/frames.json). The compiled page of the sample goes
// beside them (a separate test runs the compiler into OUT/sample).

#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    throw Exception(QStringLiteral("Cannot write %1.").arg(path));
}

// Every frame as the canvas renders it into a picture of the frame's own size, and the frames' list.
void WriteFrameRenders(TVEKCanvas& canvas, const QString& folder) {
  QJsonArray frames;
  const QList<TVEKObject*> list = canvas.Frames();
  for (int i = 0; i < list.size(); ++i) {
    const TVEKObject* f = list[i];
    const int w = int(std::lround(f->Width())), h = int(std::lround(f->Height()));
    TStringList items;
    TMemoryStream png;
    if (!canvas.FetchFramesImages(i, i, w, h, &items, png, false, QStringLiteral("frame.png")))
      throw Exception(QStringLiteral("Cannot render frame %1.").arg(i));
    WriteFile(QDir(folder).filePath(QStringLiteral("frame-%1.png").arg(i)), png.Bytes());
    frames.append(QJsonObject{{QStringLiteral("name"), f->Name()}, {QStringLiteral("width"), w},
                              {QStringLiteral("height"), h}, {QStringLiteral("rotation"), double(f->RotationAngle())}});
  }
  WriteFile(QDir(folder).filePath(QStringLiteral("frames.json")),
            QJsonDocument(QJsonObject{{QStringLiteral("frames"), frames}}).toJson());
}

void WriteSample(const QString& out, const QString& project) {
  const QString folder = QDir(out).filePath(QStringLiteral("sample"));
  if (!QDir().mkpath(folder)) throw Exception(QStringLiteral("Cannot make %1.").arg(folder));
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto reader = std::make_unique<TVEKReader>(canvas.get());
  if (!reader->LoadFromFile(project, true)) throw Exception(QStringLiteral("Cannot read %1.").arg(project));
  reader.reset();
  WriteFrameRenders(*canvas, folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: player_fixtures OUT SAMPLE\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  SetErrorSink([](const QString& text) { std::fprintf(stderr, "player_fixtures: %s\n", qPrintable(text)); });
  const QString out = QString::fromLocal8Bit(argv[1]);
  try {
    WriteSample(out, QString::fromLocal8Bit(argv[2]));
  } catch (const Exception& e) {
    std::fprintf(stderr, "player_fixtures: %s\n", qPrintable(e.Message()));
    return 1;
  }
  std::printf("%s\n", qPrintable(out));
  return 0;
}
