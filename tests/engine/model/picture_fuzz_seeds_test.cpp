// The picture fuzz target's seeds, replayed in every test run.
#include "fuzz/picture_check.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(PictureSeeds, EverySeedBuildsAndPaintsAPicture) {
  const QDir seeds(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/picture"));
  const QStringList names = seeds.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) EXPECT_STREQ(CheckPicture(zbtest::ReadFileBytes(seeds.filePath(name))), "") << name.toStdString();
}
