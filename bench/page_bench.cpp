// Exporting the HTML player page of a project of 500 objects and 20 pictures (five frames) with its
// folders, beside copying the folder that export wrote (page, pictures, preview, thumbnail strip,
// scripts, icons) in the same run; and the part of an export that goes to pictures: rendering the
// thumbnail strip and the preview and writing the pictures, against the whole export. The run ends with
// the ratios.
//
//   build/bench/page_bench

#include "engine/export/exporter.h"
#include "platform/numeric.h"
#include "reference_ratio.h"
#include "sample_project.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString kResources = QStringLiteral(ZB_BENCH_RESOURCES);

struct TWork {
  QTemporaryDir Dir;
  std::unique_ptr<TVEKCanvas> Canvas = BuildProject();
  QString Page() const { return Dir.filePath(QStringLiteral("out/page.html")); }
  QString Written() const { return Dir.filePath(QStringLiteral("written")); }
  QString Copy() const { return Dir.filePath(QStringLiteral("copy")); }
};

TWork& Work() {
  static TWork* work = new TWork;
  return *work;
}

bool Export(TVEKCanvas& canvas, const QString& page) {
  auto* exporter = new TVEKExporter(&canvas);
  exporter->ResourceFolder = kResources;
  const bool ok = exporter->SaveToFile(page);
  delete exporter;
  return ok;
}

bool CopyFolder(const QString& from, const QString& to) {
  bool ok = true;
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
    ok = QDir().mkpath(QFileInfo(target).absolutePath()) && QFile::copy(path, target) && ok;
  }
  return ok;
}

void BM_SaveToFileVsCopy(benchmark::State& state) {
  TWork& w = Work();
  bool ok = Export(*w.Canvas, w.Dir.filePath(QStringLiteral("written/page.html")));
  zbbench::TimeAgainstReference(
      state,
      [&w] {
        QDir(w.Dir.filePath(QStringLiteral("out"))).removeRecursively();
        QDir(w.Copy()).removeRecursively();
      },
      [&] { ok = Export(*w.Canvas, w.Page()) && ok; }, [&] { ok = CopyFolder(w.Written(), w.Copy()) && ok; });
  if (!ok) state.SkipWithError("a step failed");
}

// The pictures of the export alone: what the packaging renders and encodes once the markup is made.
void BM_PicturesVsSaveToFile(benchmark::State& state) {
  TWork& w = Work();
  bool ok = true;
  std::unique_ptr<TVEKExporter> pictures;
  zbbench::TimeAgainstReference(
      state,
      [&] {
        QDir(w.Dir.filePath(QStringLiteral("out"))).removeRecursively();
        QDir().mkpath(w.Dir.filePath(QStringLiteral("out/page")));
        // The markup registers the pictures; made untimed.
        pictures = std::make_unique<TVEKExporter>(w.Canvas.get());
        pictures->ResourceFolder = kResources;
        TMemoryStream page;
        ok = pictures->SaveToStream(page) && ok;
      },
      [&] {
        TMemoryStream strip;
        const int width = int(Round(50.0 / w.Canvas->Height() * w.Canvas->Width()));
        ok = w.Canvas->FetchFramesImages(0, Integer(w.Canvas->Frames().size()) - 1, width, 50, nullptr, strip, false,
                                         QStringLiteral("thumbs.png")) &&
             ok;
        ok = pictures->WriteExportImages(w.Dir.filePath(QStringLiteral("out/page")), nullptr) && ok;
      },
      [&] { ok = Export(*w.Canvas, w.Page()) && ok; });
  pictures.reset();
  if (!ok) state.SkipWithError("a step failed");
}

BENCHMARK(BM_SaveToFileVsCopy)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_PicturesVsSaveToFile)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  (void)Work();  // made before any timing
  return zbbench::RunWithRatios(argc, argv);
}
