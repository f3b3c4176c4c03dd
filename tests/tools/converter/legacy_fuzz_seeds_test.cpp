// The legacy reader's fuzz seeds run through the fuzz target's checks in every test run, so the normal
// and sanitizer builds replay them without clang.
#include "fuzz/legacy_image_fuzz.cpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

TEST(LegacyImageFuzzSeeds, ReplayWithoutAFault) {
  const QDir dir(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/legacy_image"));
  const QStringList files = dir.entryList(QDir::Files);
  EXPECT_GE(files.size(), 4);
  for (const QString& name : files) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = file.readAll();
    SCOPED_TRACE(name.toStdString());
    for (qsizetype cut : {bytes.size(), bytes.size() / 2, qsizetype(9)})
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(std::min(cut, bytes.size())));
  }
}

TEST(LegacyImageFuzzSeeds, TheSeedsLoad) {
  QFile file(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/legacy_image/objects-zlib.pvq"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  TMemoryStream stream(file.readAll());
  TKXImage image(1, 1);
  image.OnReaderError = [](const QString& m) -> bool { throw Exception(m); };
  image.LoadFromStream(stream, true, true);
  EXPECT_EQ(image.ObjectCount(), 9);
  EXPECT_EQ(image.HotspotCount(), 1);
}

}  // namespace
