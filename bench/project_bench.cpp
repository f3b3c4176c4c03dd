// Opening and saving a project of 500 objects and 20 pictures (five frames, so five previews), beside the
// Info-ZIP programs doing the archive part of the same work on the same file: unzip extracting every
// entry into a folder, zip building the archive again from it (pictures stored, as ours are). The run
// ends with the ratios.
//
//   build/bench/project_bench
//
// Opening reads the document and decodes every picture; saving writes the document, renders the five
// previews and stores the pictures. The programs only move bytes, so the ratio says what the document
// and the pictures cost on top of the archive.

#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "reference_ratio.h"
#include "sample_project.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

namespace {

struct TWork {
  QTemporaryDir Dir;
  QString Project() const { return Dir.filePath(QStringLiteral("project.zorbx")); }
  QString Saved() const { return Dir.filePath(QStringLiteral("saved.zorbx")); }
  QString Extracted() const { return Dir.filePath(QStringLiteral("extracted")); }
  QString Zipped() const { return Dir.filePath(QStringLiteral("zipped.zip")); }
};

TWork& Work() {
  static TWork* work = [] {
    auto* w = new TWork;
    std::unique_ptr<TVEKCanvas> canvas = BuildProject();
    auto* writer = new TVEKWriter(canvas.get());
    if (!writer->SaveToFile(w->Project())) std::fprintf(stderr, "project_bench: the project was not saved\n");
    delete writer;
    return w;
  }();
  return *work;
}

bool Run(const QString& program, const QStringList& args, const QString& dir) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start(program, args);
  return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool Open(TVEKCanvas& canvas) {
  auto* reader = new TVEKReader(&canvas);
  const bool ok = reader->LoadFromFile(Work().Project(), true);
  delete reader;
  return ok;
}

bool Save(TVEKCanvas& canvas) {
  auto* writer = new TVEKWriter(&canvas);
  const bool ok = writer->SaveToFile(Work().Saved());
  delete writer;
  return ok;
}

bool Unzip() {
  QDir(Work().Extracted()).removeRecursively();
  return Run(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), Work().Project(), QStringLiteral("-d"),
                                       Work().Extracted()},
             Work().Dir.path());
}

bool Zip() {
  QFile::remove(Work().Zipped());
  return Run(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-X"), QStringLiteral("-n"),
                                     QStringLiteral(".png"), Work().Zipped(), QStringLiteral(".")},
             Work().Extracted());
}

bool HavePrograms() {
  return !QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty();
}

void BM_OpenAndSaveVsUnzipAndZip(benchmark::State& state) {
  if (!HavePrograms()) return state.SkipWithError("zip and unzip are needed");
  bool ok = true;
  zbbench::TimeAgainstReference(
      state, [] {},
      [&ok] {
        TVEKCanvas canvas(nullptr);
        ok = Open(canvas) && Save(canvas) && ok;
      },
      [&ok] { ok = Unzip() && Zip() && ok; });
  if (!ok) state.SkipWithError("a step failed");
}

void BM_OpenVsUnzip(benchmark::State& state) {
  if (!HavePrograms()) return state.SkipWithError("unzip is needed");
  bool ok = true;
  zbbench::TimeAgainstReference(
      state, [] {},
      [&ok] {
        TVEKCanvas canvas(nullptr);
        ok = Open(canvas) && ok;
      },
      [&ok] { ok = Unzip() && ok; });
  if (!ok) state.SkipWithError("a step failed");
}

void BM_SaveVsZip(benchmark::State& state) {
  if (!HavePrograms()) return state.SkipWithError("zip is needed");
  TVEKCanvas canvas(nullptr);
  bool ok = Open(canvas) && Unzip();
  zbbench::TimeAgainstReference(
      state, [] {}, [&] { ok = Save(canvas) && ok; }, [&ok] { ok = Zip() && ok; });
  if (!ok) state.SkipWithError("a step failed");
}

BENCHMARK(BM_OpenAndSaveVsUnzipAndZip)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();
BENCHMARK(BM_OpenVsUnzip)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();
BENCHMARK(BM_SaveVsZip)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  (void)Work();  // made before any timing
  return zbbench::RunWithRatios(argc, argv);
}
