/*
 * Feeds each file of the seed folder to the fuzz check, which must return an empty message; a
 * folder without files fails.
 */
#include "support/test_support.h"

#include "fuzz/text_shape_check.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(TextShapeSeeds, EverySeedPassesTheFuzzCheck) {
  const QDir seeds(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/text_shape"));
  const QStringList names = seeds.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names)
    EXPECT_STREQ(CheckTextShape(zbtest::ReadFileBytes(seeds.filePath(name))), "") << name.toStdString();
}
