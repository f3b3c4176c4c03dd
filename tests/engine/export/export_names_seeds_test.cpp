// The export-names fuzz target's seeds, replayed in every test run.
#include "fuzz/export_names_check.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(ExportNamesSeeds, EverySeedGivesSafeUniqueNamesAndABoundedExpansion) {
  const QDir seeds(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/export_names"));
  const QStringList names = seeds.entryList(QDir::Files);
  // An empty or misplaced seed folder has to fail here, because the loop below would otherwise run
  // zero times and the test would pass without checking a single seed.
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names)
    EXPECT_STREQ(CheckExportNames(zbtest::ReadFileBytes(seeds.filePath(name))), "") << name.toStdString();
}
