/*
 * Runs ChangeFileExt over a table of names and compares each result.
 */
#include "platform/file_names.h"

#include <gtest/gtest.h>

TEST(ChangeFileExt, ReplacesOnlyTheExtensionOfTheLastPart) {
  struct Case {
    const char* name;
    const char* ext;
    const char* expected;
  };
  // Only a dot after the last slash or backslash starts an extension, so "/my.pics/shot" gains
  // ".png" and keeps its folder. An empty extension removes the old one.
  const Case cases[] = {
      {"shot.png", ".svg", "shot.svg"},
      {"/pics/shot.tar.gz", ".zip", "/pics/shot.tar.zip"},
      {"shot", ".png", "shot.png"},
      {"/my.pics/shot", ".png", "/my.pics/shot.png"},
      {"C:\\my.pics\\shot", ".png", "C:\\my.pics\\shot.png"},
      {"shot.png", "", "shot"},
      {"", ".png", ".png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChangeFileExt(QString::fromLatin1(c.name), QString::fromLatin1(c.ext)), QString::fromLatin1(c.expected))
        << c.name;
}
