// The committed resources are what the generator makes: regenerated into the build folder, the archive
// dumps the same text and every picture decodes to the same pixels (the compression may differ). Two runs
// give the same bytes. scripts/make-resources writes them again after a change.

#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "support/test_support.h"
#include "tools/project_dump.h"
#include "tools/resgen/resource_set.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kCommitted = QStringLiteral(ZB_SOURCE_DIR "/resources");

class Regeneration : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FFirst = new QString(zbtest::TempDir() + QStringLiteral("/resgen-first"));
    QDir(*FFirst).removeRecursively();
    FWritten = new QStringList(WriteResources(*FFirst));
  }
  static void TearDownTestSuite() {
    delete FFirst;
    delete FWritten;
  }

  static QString* FFirst;
  static QStringList* FWritten;
};

QString* Regeneration::FFirst = nullptr;
QStringList* Regeneration::FWritten = nullptr;

QString DumpProject(const QString& Path) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  TVEKReader reader(canvas.get());
  if (!reader.LoadFromFile(Path, true)) return QStringLiteral("(no readable project)");
  return projectdump::DumpCanvas(*canvas);
}

// The first pixel that differs by more than a rounding step, as text; empty when none does.
QString PixelDifference(const QString& A, const QString& B) {
  const QImage a = QImage(A).convertToFormat(QImage::Format_ARGB32);
  const QImage b = QImage(B).convertToFormat(QImage::Format_ARGB32);
  if (a.isNull() || b.isNull()) return QStringLiteral("not a picture");
  if (a.size() != b.size())
    return QStringLiteral("size %1 x %2, committed %3 x %4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qAlpha(p) - qAlpha(q)) > 2 || std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
          std::abs(qBlue(p) - qBlue(q)) > 2)
        return QStringLiteral("pixel %1,%2 is %3, committed %4").arg(x).arg(y).arg(p, 8, 16).arg(q, 8, 16);
    }
  return QString();
}

TEST_F(Regeneration, CommittedResourcesAreWhatTheCodeMakes) {
  ASSERT_FALSE(FWritten->isEmpty());
  for (const QString& file : *FWritten) {
    SCOPED_TRACE(file.toStdString() + " (run scripts/make-resources and commit the result)");
    const QString made = QDir(*FFirst).filePath(file), committed = QDir(kCommitted).filePath(file);
    ASSERT_TRUE(QFileInfo::exists(committed)) << "not committed";
    const QString suffix = QFileInfo(file).suffix();
    if (suffix == QLatin1String("zorbx"))
      EXPECT_EQ(DumpProject(made).toStdString(), DumpProject(committed).toStdString());
    else if (suffix == QLatin1String("png"))
      EXPECT_EQ(PixelDifference(made, committed).toStdString(), "");
    else
      EXPECT_EQ(zbtest::ReadFileBytes(made), zbtest::ReadFileBytes(committed));
  }
}

TEST_F(Regeneration, NoCommittedResourceIsLeftOver) {
  QStringList known = *FWritten + KeptResourceFiles();
  QDirIterator it(kCommitted + QStringLiteral("/rcdata"), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = QDir(kCommitted).relativeFilePath(it.next());
    EXPECT_TRUE(known.contains(file)) << file.toStdString() << " is no longer made: remove it";
  }
}

TEST_F(Regeneration, TwoRunsGiveTheSameBytes) {
  const QString second = zbtest::TempDir() + QStringLiteral("/resgen-second");
  QDir(second).removeRecursively();
  EXPECT_EQ(WriteResources(second), *FWritten);
  for (const QString& file : *FWritten) {
    SCOPED_TRACE(file.toStdString());
    EXPECT_TRUE(zbtest::ReadFileBytes(QDir(*FFirst).filePath(file)) == zbtest::ReadFileBytes(QDir(second).filePath(file)));
  }
}

}  // namespace

namespace {

// What fontconfig answers in this process's environment: the files it lists or matches, one a line.
QStringList FontFiles(const QString& Program, const QStringList& Args) {
  QProcess p;
  p.start(Program, Args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {QStringLiteral("(%1 failed)").arg(Program)};
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// The resources and every test are drawn from the font files scripts/setup installs, never from another copy
// of a family the machine has (Liberation 1.07 beside 2.1 drew the gallery's bold serif texts differently on
// every first run of a process).
TEST(PinnedFonts, OnlyThePinnedFontFilesAreSeen) {
  if (QStandardPaths::findExecutable(QStringLiteral("fc-list")).isEmpty()) GTEST_SKIP() << "fontconfig's tools are missing";
  const QStringList pinned = {QStringLiteral("/usr/share/fonts/truetype/dejavu/"),
                              QStringLiteral("/usr/share/fonts/truetype/liberation2/")};
  const auto isPinned = [&](const QString& file) {
    return std::any_of(pinned.begin(), pinned.end(), [&](const QString& dir) { return file.startsWith(dir); });
  };
  const QStringList listed = FontFiles(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("file")});
  EXPECT_FALSE(listed.isEmpty());
  for (const QString& line : listed) EXPECT_TRUE(isPinned(line)) << line.toStdString();
  for (const char* family : {"Liberation Serif:bold:italic", "Liberation Sans", "DejaVu Sans", "Arial", "sans-serif"}) {
    const QStringList matched = FontFiles(QStringLiteral("fc-match"), {QStringLiteral("--format=%{file}"), QLatin1String(family)});
    ASSERT_EQ(matched.size(), 1) << family;
    EXPECT_TRUE(isPinned(matched[0])) << family << " -> " << matched[0].toStdString();
  }
}
