// The seeds of the object-state and image-effect list fuzz targets, replayed in every test run.
#include "fuzz/image_effect_list_check.h"
#include "fuzz/object_state_check.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// A missing or empty folder gives an empty list, and the loops below would then pass without
// checking one seed. The expectation turns that into a failure naming the folder.
QStringList Seeds(const QDir& dir) {
  const QStringList names = dir.entryList(QDir::Files);
  EXPECT_FALSE(names.isEmpty()) << dir.path().toStdString();
  return names;
}

TEST(ObjectStateSeeds, EverySeedReadsIntoItsObjectAndBackCleanly) {
  const QDir seeds(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/object_state"));
  // The check returns an empty string on success; otherwise its message is shown beside the seed's
  // name, and the loop goes on.
  for (const QString& name : Seeds(seeds))
    EXPECT_STREQ(CheckObjectState(zbtest::ReadFileBytes(seeds.filePath(name))), "") << name.toStdString();
}

TEST(ImageEffectListSeeds, EverySeedReadsItsCompleteItems) {
  const QDir seeds(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/image_effect_list"));
  for (const QString& name : Seeds(seeds))
    EXPECT_STREQ(CheckImageEffectList(zbtest::ReadFileBytes(seeds.filePath(name))), "") << name.toStdString();
}

}  // namespace
