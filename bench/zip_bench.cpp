// Writing and reading a 50 MB archive of mixed entries (a deflated document, deflated previews, stored
// pictures) through TWXZipFile, beside the same work done by the Info-ZIP zip and unzip programs, and the
// deflated entries alone beside libdeflate's own gzip and gunzip programs. The run ends with the ratios.
//
//   build/bench/zip_bench --benchmark_counters_tabular=true
//
// zip gets the same files from disk with the same methods (-6 for the deflated entries, -n .jpg stores
// the pictures); unzip -p inflates every entry into /dev/null, as TWXZipFile inflates into memory.
// libdeflate-gzip -6 compresses the files of the deflated entries; libdeflate-gunzip inflates gzip files
// that hold exactly the deflated bytes of our archive's entries, into /dev/null. Starting a program costs
// tens of milliseconds on some machines, as much as the work itself, so the same work is also done in this
// process the way those programs do it (read each file whole, libdeflate over it into a buffer of the
// size it declares, CRC included): that is the bound the ratios are taken against. Peak memory of a
// write is the resident high-water mark above what the process held before (the input already among it).

#include "engine/format/zip_file.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QtEndian>

#include <libdeflate.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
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
  QString DeflatedArchive() const { return Dir.path() + QStringLiteral("/deflated.zip"); }
  QString GzipDir() const { return Dir.path() + QStringLiteral("/gz"); }
  Int64 DeflatedBytes() const {
    Int64 n = 0;
    for (const TBenchEntry& e : Entries)
      if (e.Compress) n += e.Data.size();
    return n;
  }
  Int64 LargestEntry() const {
    Int64 n = 0;
    for (const TBenchEntry& e : Entries) n = std::max<Int64>(n, e.Data.size());
    return n;
  }
  QStringList DeflatedFiles() const {
    QStringList out;
    for (const TBenchEntry& e : Entries)
      if (e.Compress) out << Files() + QLatin1Char('/') + e.Name;
    return out;
  }
};

TWorkload& Work() {
  static TWorkload w;
  return w;
}

void WriteOurs(const QString& path, bool deflatedOnly = false) {
  TWXZipFile zip;
  zip.Open(path, TZipMode::zmWrite);
  for (const TBenchEntry& e : Work().Entries) {
    if (deflatedOnly && !e.Compress) continue;
    TMemoryStream in(e.Data);
    zip.AddFromStream(e.Name, in, e.Compress);
  }
  zip.Close();
}

// Seconds per iteration of each benchmark, for the ratios at the end.
std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> m;
  return m;
}

class TTimer {
 public:
  explicit TTimer(const char* name) : FName(name), FStart(std::chrono::steady_clock::now()) {}
  void Stop(benchmark::State& state) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    if (state.iterations() > 0) Seconds()[FName] = s / double(state.iterations());
  }

 private:
  const char* FName;
  std::chrono::steady_clock::time_point FStart;
};

// Resident memory in bytes from /proc/self/status ("VmRSS", "VmHWM").
Int64 StatusBytes(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

// Clears the resident high-water mark, so that it shows the peak of what follows.
bool ResetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// One gzip file per deflated entry of the archive, holding exactly that entry's deflated bytes.
QStringList GzipFilesOfArchive(const QString& archivePath) {
  QDir().mkpath(Work().GzipDir());
  QFile f(archivePath);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray zip = f.readAll();
  QStringList out;
  for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4)) {
    const auto* h = reinterpret_cast<const uchar*>(zip.constData() + at);
    if (qFromLittleEndian<quint16>(h + 8) != 8) continue;
    const quint32 crc = qFromLittleEndian<quint32>(h + 14), comp = qFromLittleEndian<quint32>(h + 18);
    const quint32 size = qFromLittleEndian<quint32>(h + 22);
    const qsizetype data = at + 30 + qFromLittleEndian<quint16>(h + 26) + qFromLittleEndian<quint16>(h + 28);
    QByteArray gz = QByteArray::fromHex("1f8b08000000000000ff") + zip.mid(data, comp);
    char trailer[8];
    qToLittleEndian<quint32>(crc, trailer);
    qToLittleEndian<quint32>(size, trailer + 4);
    gz.append(trailer, 8);
    const QString path = Work().GzipDir() + QStringLiteral("/%1.gz").arg(out.size());
    QFile g(path);
    if (!g.open(QIODevice::WriteOnly) || g.write(gz) != gz.size()) return {};
    out << path;
    at = data + comp - 4;
  }
  return out;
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

bool RunProgram(const QString& program, const QStringList& args, const QString& workDir,
                const QString& output = QProcess::nullDevice()) {
  QProcess p;
  p.setWorkingDirectory(workDir);
  p.setStandardOutputFile(output);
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
  const Int64 before = StatusBytes("VmRSS:");
  const bool peak = ResetPeak();
  for (auto _ : state) WriteOurs(Work().OurArchive());
  state.SetBytesProcessed(state.iterations() * Work().TotalBytes);
  state.counters["archive_MB"] = double(QFileInfo(Work().OurArchive()).size()) / 1e6;
  if (peak && before > 0) {
    state.counters["input_MB"] = double(Work().TotalBytes) / 1e6;
    state.counters["largest_MB"] = double(Work().LargestEntry()) / 1e6;
    state.counters["peak_over_input_MB"] = double(StatusBytes("VmHWM:") - before) / 1e6;
  }
}

void BM_TWXZipFile_WriteDeflated(benchmark::State& state) {
  TTimer t("write deflated");
  for (auto _ : state) WriteOurs(Work().DeflatedArchive(), true);
  t.Stop(state);
  state.SetBytesProcessed(state.iterations() * Work().DeflatedBytes());
}

void BM_LibdeflateGzip_Deflated(benchmark::State& state) {
  QString gzip = QStandardPaths::findExecutable(QStringLiteral("libdeflate-gzip"));
  if (gzip.isEmpty()) {
    state.SkipWithError("libdeflate-gzip is not installed");
    return;
  }
  const QString out = Work().Dir.path() + QStringLiteral("/deflated.gz");
  TTimer t("libdeflate-gzip -6");
  for (auto _ : state) {
    if (!RunProgram(gzip, QStringList{QStringLiteral("-6"), QStringLiteral("-c")} + Work().DeflatedFiles(),
                    Work().Dir.path(), out))
      state.SkipWithError("libdeflate-gzip failed");
  }
  t.Stop(state);
  state.SetBytesProcessed(state.iterations() * Work().DeflatedBytes());
}

QByteArray ReadWhole(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What libdeflate-gzip -6 does for each file, in this process: read it, compress it, write the result.
void BM_LibdeflateInProcess_Deflate(benchmark::State& state) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  const QString out = Work().Dir.path() + QStringLiteral("/deflated-in-process.gz");
  TTimer t("libdeflate in process, level 6");
  for (auto _ : state) {
    QFile target(out);
    if (!target.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write");
    for (const QString& file : Work().DeflatedFiles()) {
      const QByteArray in = ReadWhole(file);
      const size_t bound = libdeflate_gzip_compress_bound(c, size_t(in.size()));
      std::unique_ptr<char[]> buffer(new char[bound]);
      const size_t n = libdeflate_gzip_compress(c, in.constData(), size_t(in.size()), buffer.get(), bound);
      if (n == 0 || target.write(buffer.get(), qint64(n)) != qint64(n)) state.SkipWithError("compression failed");
    }
  }
  t.Stop(state);
  libdeflate_free_compressor(c);
  state.SetBytesProcessed(state.iterations() * Work().DeflatedBytes());
}

// What libdeflate-gunzip does for each file, in this process: read it, inflate it into a buffer of the
// size its trailer declares, check the CRC.
void BM_LibdeflateInProcess_Inflate(benchmark::State& state) {
  WriteOurs(Work().DeflatedArchive(), true);
  const QStringList files = GzipFilesOfArchive(Work().DeflatedArchive());
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  TTimer t("libdeflate in process, inflate");
  for (auto _ : state) {
    Int64 total = 0;
    for (const QString& file : files) {
      const QByteArray in = ReadWhole(file);
      const size_t size = qFromLittleEndian<quint32>(in.constData() + in.size() - 4);
      std::unique_ptr<char[]> out(new char[std::max<size_t>(size, 1)]);
      size_t actual = 0;
      if (libdeflate_gzip_decompress(d, in.constData(), size_t(in.size()), out.get(), size, &actual) !=
          LIBDEFLATE_SUCCESS)
        state.SkipWithError("inflate failed");
      total += Int64(actual);
    }
    if (total != Work().DeflatedBytes()) state.SkipWithError("wrong size");
  }
  t.Stop(state);
  libdeflate_free_decompressor(d);
  state.SetBytesProcessed(state.iterations() * Work().DeflatedBytes());
}

void BM_TWXZipFile_ReadDeflated(benchmark::State& state) {
  WriteOurs(Work().DeflatedArchive(), true);
  TTimer t("read deflated");
  for (auto _ : state) {
    if (ReadOurs(Work().DeflatedArchive()) != Work().DeflatedBytes()) state.SkipWithError("wrong size read back");
  }
  t.Stop(state);
  state.SetBytesProcessed(state.iterations() * Work().DeflatedBytes());
}

void BM_LibdeflateGunzip_Deflated(benchmark::State& state) {
  QString gunzip = QStandardPaths::findExecutable(QStringLiteral("libdeflate-gunzip"));
  if (gunzip.isEmpty()) {
    state.SkipWithError("libdeflate-gunzip is not installed");
    return;
  }
  WriteOurs(Work().DeflatedArchive(), true);
  const QStringList files = GzipFilesOfArchive(Work().DeflatedArchive());
  if (files.size() != 41) {
    state.SkipWithError("the archive's deflated bytes were not found");
    return;
  }
  TTimer t("libdeflate-gunzip");
  for (auto _ : state) {
    if (!RunProgram(gunzip, QStringList{QStringLiteral("-c")} + files, Work().Dir.path()))
      state.SkipWithError("libdeflate-gunzip failed");
  }
  t.Stop(state);
  state.SetBytesProcessed(state.iterations() * Work().DeflatedBytes());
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
BENCHMARK(BM_TWXZipFile_WriteDeflated)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LibdeflateGzip_Deflated)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LibdeflateInProcess_Deflate)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TWXZipFile_ReadDeflated)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_LibdeflateGunzip_Deflated)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_LibdeflateInProcess_Inflate)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_ZipProgram_Write)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TWXZipFile_Read)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TWXZipFile_ReadInfoZipArchive)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_UnzipProgram_Read)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QCoreApplication app(argc, argv);
  (void)Work();  // made before any timing
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto ratio = [](const char* what, const char* ours, const char* reference) {
    const auto& m = Seconds();
    if (m.count(ours) && m.count(reference) && m.at(reference) > 0)
      std::printf("%s: %.2fx %s\n", what, m.at(ours) / m.at(reference), reference);
  };
  ratio("archive write, deflated entries", "write deflated", "libdeflate in process, level 6");
  ratio("archive write, deflated entries", "write deflated", "libdeflate-gzip -6");
  ratio("archive extract-all, deflated entries", "read deflated", "libdeflate in process, inflate");
  ratio("archive extract-all, deflated entries", "read deflated", "libdeflate-gunzip");
  return 0;
}
