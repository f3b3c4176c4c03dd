// The settings-file fuzz target's seeds, replayed in every test run.
#include "fuzz/config_strings_check.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(ConfigStringsSeeds, EverySeedSavesAgainToTheSameBytes) {
  const QDir seeds(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/config_strings"));
  const QStringList names = seeds.entryList(QDir::Files);
  // With a wrong or empty folder the loop would run no check and the test would still pass.
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    // An empty answer means the seed held; other text shows in the failure.
    EXPECT_STREQ(CheckConfigStrings(zbtest::ReadFileBytes(seeds.filePath(name))), "") << name.toStdString();
  }
}
