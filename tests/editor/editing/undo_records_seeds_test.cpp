// The seeds of the undo record fuzz target, replayed in every test run, and the check's own file cut and
// damaged throughout.
#include "fuzz/undo_records_check.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(UndoRecordSeeds, EverySeedReplaysCleanly) {
  const QDir seeds(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/undo_records"));
  const QStringList names = seeds.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names)
    EXPECT_STREQ(CheckUndoRecords(zbtest::ReadFileBytes(seeds.filePath(name))), "") << name.toStdString();
}

TEST(UndoRecordSeeds, TheStepsOwnFile_CutOrWithAByteChanged_ReplaysCleanly) {
  const QByteArray whole = undo_records_check::ScriptFile();
  ASSERT_GT(whole.size(), 100);
  EXPECT_STREQ(CheckUndoRecords(whole), "");
  for (qsizetype at = 0; at < whole.size(); at += 37) {
    SCOPED_TRACE(at);
    EXPECT_STREQ(CheckUndoRecords(whole.left(at)), "");
    QByteArray damaged = whole;
    damaged[at] = char(damaged[at] ^ 0x5A);
    EXPECT_STREQ(CheckUndoRecords(damaged), "");
  }
}

}  // namespace
