// The HTML editor fuzz target's seeds, replayed in every test run, and scripts of random bytes from a
// fixed seed.
#include "fuzz/html_editor_check.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>

#include <random>

TEST(HtmlEditorFuzzSeeds, EverySeedKeepsTheDocumentWhole) {
  const QDir seeds(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/html_editor"));
  const QStringList names = seeds.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names)
    EXPECT_STREQ(htmleditorcheck::RunHtmlEditorScript(zbtest::ReadFileBytes(seeds.filePath(name))), "")
        << name.toStdString();
}

TEST(HtmlEditorFuzzSeeds, RandomScriptsKeepTheDocumentWhole) {
  std::mt19937 random(20261217);
  for (int run = 0; run < 150; ++run) {
    QByteArray bytes;
    const int size = 20 + int(random() % 300);
    for (int i = 0; i < size; ++i) bytes += char(random() % 256);
    if (run % 4 != 0) bytes[0] = char(uint8_t(bytes[0]) & 0x7F);  // mostly one of the built-in documents
    EXPECT_STREQ(htmleditorcheck::RunHtmlEditorScript(bytes), "") << "run " << run << ": " << bytes.toHex().constData();
  }
}
