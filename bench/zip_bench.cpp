// Writing and reading a 50 MB archive of mixed entries (a deflated document, deflated previews, stored
// pictures) through TWXZipFile, beside the same work done by the Info-ZIP zip and unzip programs.
//
//   build/bench/zip_bench --benchmark_counters_tabular=true
//
// zip gets the same files from disk with the same methods (-6 for the deflated entries, -n .jpg stores
// the pictures); unzip -p inflates every entry into /dev/null, as TWXZipFile inflates into memory.

#include "engine/format/zip_file.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>
#include <vector>

namespace {

struct TBenchEntry {
  QString Name;
  QByteArray Data;
  bool Compress;
};

QByteArray Noise(qsizetype n, unsigned seed) {
  std::mt19937 gen(seed);
  QByteArray out(n, Qt::Uninitialized);
  for (qsizetype i = 0; i < n; ++i) out[i] = char(gen() & 0xFF);
  return out;
}

// Rows of a flat-coloured picture with a little noise: compresses about as well as a screenshot preview.
QByteArray PreviewLike(qsizetype n, unsigned seed) {
  std::mt19937 gen(seed);
  QByteArray out(n, Qt::Uninitialized);
  char run = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (gen() % 64 == 0) run = char(gen() & 0xFF);
    out[i] = (gen() % 16 == 0) ? char(gen() & 0xFF) : run;
  }
  return out;
}

QByteArray Document(qsizetype n) {
  QByteArray out;
  out.reserve(n);
  int i = 0;
  while (out.size() < n) {
    out += "<object class=\"TVEKShape\" name=\"Shape" + QByteArray::number(i) + "\" x=\"" +
           QByteArray::number(i % 977) + ".0000\" y=\"" + QByteArray::number((i * 7) % 613) +
           ".5000\" width=\"120.0000\" height=\"80.0000\" fill=\"#FF3366CC\"/>\r\n";
    ++i;
  }
  out.truncate(n);
  return out;
}

struct TWorkload {
  std::vector<TBenchEntry> Entries;
  Int64 TotalBytes = 0;
  QTemporaryDir Dir;
  QStringList FileNames;  // relative to Files()

  TWorkload() {
    Entries.push_back({QStringLiteral("image.xml"), Document(8 << 20), true});
    for (int i = 0; i < 40; ++i)
      Entries.push_back({QStringLiteral("preview%1.png").arg(i), PreviewLike(300 << 10, unsigned(i)), true});
    for (int i = 0; i < 20; ++i)
      Entries.push_back(
          {QStringLiteral("images/photo%1.jpg").arg(i), Noise(1536 << 10, unsigned(100 + i)), false});
    QDir().mkpath(Files() + QStringLiteral("/images"));
    for (const TBenchEntry& e : Entries) {
      TotalBytes += e.Data.size();
      QFile f(Files() + QLatin1Char('/') + e.Name);
      if (f.open(QIODevice::WriteOnly)) f.write(e.Data);
      FileNames << e.Name;
    }
  }
  QString Files() const { return Dir.path() + QStringLiteral("/files"); }
  QString OurArchive() const { return Dir.path() + QStringLiteral("/ours.zip"); }
  QString ZipArchive() const { return Dir.path() + QStringLiteral("/infozip.zip"); }
};

TWorkload& Work() {
  static TWorkload w;
  return w;
}

void WriteOurs(const QString& path) {
  TWXZipFile zip;
  zip.Open(path, TZipMode::zmWrite);
  for (const TBenchEntry& e : Work().Entries) {
    TMemoryStream in(e.Data);
    zip.AddFromStream(e.Name, in, e.Compress);
  }
  zip.Close();
}

Int64 ReadOurs(const QString& path) {
  TWXZipFile zip;
  zip.Open(path, TZipMode::zmRead);
  Int64 total = 0;
  for (int i = 0; i < zip.FileCount(); ++i) {
    TMemoryStream out;
    zip.ExtractToStream(i, out);
    total += out.Size();
  }
  return total;
}

bool RunProgram(const QString& program, const QStringList& args, const QString& workDir) {
  QProcess p;
  p.setWorkingDirectory(workDir);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start(program, args);
  return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ZipWithProgram(const QString& zip) {
  QFile::remove(Work().ZipArchive());
  QStringList args = {QStringLiteral("-q"), QStringLiteral("-X"), QStringLiteral("-6"), QStringLiteral("-n"),
                      QStringLiteral(".jpg"), Work().ZipArchive()};
  return RunProgram(zip, args + Work().FileNames, Work().Files());
}

void BM_TWXZipFile_Write(benchmark::State& state) {
  for (auto _ : state) WriteOurs(Work().OurArchive());
  state.SetBytesProcessed(state.iterations() * Work().TotalBytes);
  state.counters["archive_MB"] = double(QFileInfo(Work().OurArchive()).size()) / 1e6;
}

void BM_TWXZipFile_Read(benchmark::State& state) {
  WriteOurs(Work().OurArchive());
  for (auto _ : state) {
    if (ReadOurs(Work().OurArchive()) != Work().TotalBytes) state.SkipWithError("wrong size read back");
  }
  state.SetBytesProcessed(state.iterations() * Work().TotalBytes);
}

void BM_TWXZipFile_ReadInfoZipArchive(benchmark::State& state) {
  QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
  if (zip.isEmpty() || !ZipWithProgram(zip)) {
    state.SkipWithError("zip is not installed");
    return;
  }
  for (auto _ : state) {
    if (ReadOurs(Work().ZipArchive()) != Work().TotalBytes) state.SkipWithError("wrong size read back");
  }
  state.SetBytesProcessed(state.iterations() * Work().TotalBytes);
}

void BM_ZipProgram_Write(benchmark::State& state) {
  QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
  if (zip.isEmpty()) {
    state.SkipWithError("zip is not installed");
    return;
  }
  for (auto _ : state) {
    if (!ZipWithProgram(zip)) state.SkipWithError("zip failed");
  }
  state.SetBytesProcessed(state.iterations() * Work().TotalBytes);
  state.counters["archive_MB"] = double(QFileInfo(Work().ZipArchive()).size()) / 1e6;
}

void BM_UnzipProgram_Read(benchmark::State& state) {
  QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (unzip.isEmpty()) {
    state.SkipWithError("unzip is not installed");
    return;
  }
  WriteOurs(Work().OurArchive());
  for (auto _ : state) {
    if (!RunProgram(unzip, {QStringLiteral("-p"), Work().OurArchive()}, Work().Dir.path()))
      state.SkipWithError("unzip failed");
  }
  state.SetBytesProcessed(state.iterations() * Work().TotalBytes);
}

BENCHMARK(BM_TWXZipFile_Write)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ZipProgram_Write)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TWXZipFile_Read)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TWXZipFile_ReadInfoZipArchive)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_UnzipProgram_Read)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QCoreApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
