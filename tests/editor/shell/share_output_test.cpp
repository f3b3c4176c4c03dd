// The share forms the editor builds itself, byte for byte against the files in tests/fixtures/share/ (the
// embedded PNG and the base64 archive replaced by a marker after they are checked), the numbering table's
// order, symbols and escapes, and the temporary files a share makes. ZB_UPDATE_GOLDEN=1 rewrites the
// files from what the code makes now.

#include "editor/shell/share_output.h"

#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "support/test_support.h"
#include "tools/share_fixture.h"
#include "tools/zorbx_dump_lines.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

namespace {

// The canvas has no parent, so the returned pointer is its one owner. A test that calls this works
// on its own copy, and whatever it does to the document stays out of the other tests. The numbers,
// texts and sizes expected further down come from what sharefixture::Build puts in.
std::unique_ptr<TVEKCanvas> FixtureCanvas() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  sharefixture::Build(*canvas);
  return canvas;
}

// Compares with the golden file, or writes it when ZB_UPDATE_GOLDEN is set.
void ExpectGolden(const QByteArray& actual, const char* name) {
  // The asserts below leave only this function, not the test that called it, so a loop over
  // several forms goes on to the next one after a failure.
  const QString path = zbtest::FixturePath(QStringLiteral("share/") + QLatin1String(name));
  // Being set is enough, even to an empty value. Nothing is compared in this mode: the run writes
  // what the code makes now and returns.
  if (qEnvironmentVariableIsSet("ZB_UPDATE_GOLDEN")) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(actual);
    return;
  }
  const QByteArray expected = zbtest::ReadFileBytes(path);
  // An empty file counts as missing, so a golden file that was cut to nothing cannot match an
  // empty result.
  ASSERT_FALSE(expected.isEmpty()) << "missing " << path.toStdString();
  EXPECT_EQ(actual, expected) << name;
}

// Cuts the text between the first from and the following to, puts marker there and gives the cut.
QByteArray CutOut(QByteArray& text, const QByteArray& from, const QByteArray& to, const QByteArray& marker) {
  // Both marks stay in the text: with from "[" and to "]", "a[xyz]b" gives "xyz" and leaves
  // "a[M]b" for the marker "M". If a mark is missing, the text stays as it was and the result is
  // empty, which the callers assert against.
  const qsizetype start = text.indexOf(from);
  if (start < 0) return {};
  const qsizetype begin = start + from.size();
  // The search for the end starts behind the opening mark, so an earlier occurrence of the closing
  // text is not taken.
  const qsizetype end = text.indexOf(to, begin);
  if (end < 0) return {};
  // The copy has to be made before the replacement below overwrites these bytes.
  const QByteArray cut = text.mid(begin, end - begin);
  text.replace(begin, end - begin, marker);
  return cut;
}

// The folder must exist already, since QFile does not create one. An existing file is emptied
// first, and f closes on return, so the bytes can be read back right after the call.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(ShareSymbols, NumbersAndLettersBecomeCircledSymbolsInEachForm) {
  struct Case {
    const char* text;
    const char* rtf;
    const char* html;
  };
  // Numbers use two runs of symbols: 1 to 10 start at 10102, so 10 is 10102 + 9 = 10111, and 11 to
  // 20 start at 9451. Capital letters lie beyond 16 bits, so RTF needs two signed code units: A is
  // 127312, or D83C DD50 in hex, written as 55356 - 65536 = -10180 and 56656 - 65536 = -8880. HTML
  // takes the same character as one number.
  const Case cases[] = {
      {"1", "\\u10102?", "&#10102;"},
      {"10", "\\u10111?", "&#10111;"},
      {"11", "\\u9451?", "&#9451;"},
      {"20", "\\u9460?", "&#9460;"},
      {"21", "21", "21"},
      {"0", "0", "0"},
      {"A", "\\u-10180?\\u-8880?", "&#127312;"},
      {"B", "\\u-10180?\\u-8879?", "&#127313;"},
      {"Z", "\\u-10180?\\u-8855?", "&#127337;"},
      {"a", "\\u9424?", "&#9424;"},
      {"z", "\\u9449?", "&#9449;"},
      {"", "", ""},
      // Only a single letter is a letter step: longer texts stay texts.
      {"BC", "BC", "BC"},
      {"<&>", "<&>", "&lt;&amp;&gt;"},
      {"{\\}", "\\{\\\\\\}", "{\\}"},
  };
  for (const Case& c : cases) {
    // The flag picks RTF or HTML. A text that gets no symbol is still escaped for its form: braces
    // and backslashes change only in RTF, angle brackets and ampersands only in HTML.
    EXPECT_EQ(StepNumberSymbol(QString::fromUtf8(c.text), true), QString::fromUtf8(c.rtf)) << c.text;
    EXPECT_EQ(StepNumberSymbol(QString::fromUtf8(c.text), false), QString::fromUtf8(c.html)) << c.text;
  }
}

TEST(ShareSymbols, RtfEscapeLeavesOnlyAsciiAndEscapesTheGroupCharacters) {
  struct Case {
    QString text;
    const char* expected;
  };
  // The signed value is the code unit less 65536 once it passes 32767: 8A9E in hex is 35486, which
  // becomes -30050.
  const Case cases[] = {
      {QStringLiteral("plain text 123"), "plain text 123"},
      {QStringLiteral("a{b}\\c"), "a\\{b\\}\\\\c"},
      {QStringLiteral("\u00fc"), "{\\u252}"},
      {QStringLiteral("5 \u20ac"), "5 {\\u8364}"},
      // Above 32767 signed, as RTF reads it; beyond 16 bits one group per UTF-16 code unit.
      {QStringLiteral("\u8a9e"), "{\\u-30050}"},
      {QString::fromUtf8("\xF0\x9F\x98\x80"), "{\\u-10179}{\\u-8704}"},
  };
  for (const Case& c : cases) {
    const QString escaped = RtfEscape(c.text);
    EXPECT_EQ(escaped, QString::fromLatin1(c.expected)) << c.text.toStdString();
    for (const QChar ch : escaped) EXPECT_LT(ch.unicode(), 128) << c.text.toStdString();
  }
}

TEST(ShareSymbols, HexDigitsAreUpperCaseTwoPerByte) {
  // The length is given because the first byte is zero: without it the constructor would stop
  // there and make an empty array.
  EXPECT_EQ(HexDigits(QByteArray("\x00\xAB\x0F\xFF", 4)), QByteArray("00AB0FFF"));
  EXPECT_EQ(HexDigits(QByteArray()), QByteArray());
}

TEST(ShareNumbering, NumbersSortAsIntegersAndTextsLast) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Two letters tie at 999999, so their texts decide, and by character code: "a" (97) comes after
  // "B" (66), where a comparison that ignores case would put it first.
  const Case cases[] = {
      {"2", "10", -1}, {"10", "B", -1}, {"B", "A", 1}, {"a", "B", 1},
      {"01", "1", -1},  // equal numbers: by the texts
      {"999998", "x", -1}, {"999999", "x", -1},  // a text counts as 999999, then the texts decide
      {"3", "3", 0},
  };
  for (const Case& c : cases) {
    const int r = CompareStepNumbers(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
    // Only the sign is compared, so the function may return any size of number: -7 becomes 0 - 1 =
    // -1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(ShareNumbering, CallOutsAreFoundInFramesAndGroupsAndListedInNumberOrder) {
  auto canvas = FixtureCanvas();
  const std::vector<TStepEntry> entries = CollectStepCallouts(canvas.get());
  QStringList numbers, texts;
  for (const TStepEntry& e : entries) {
    numbers << e.Number;
    texts << GetStepText(e.Callout);
  }
  // Sorting by text would give 1, 10, 2, B; the expected order needs the numbers compared as
  // integers and the letter put last.
  EXPECT_EQ(numbers, (QStringList{"1", "2", "10", "B"}));
  EXPECT_EQ(texts, (QStringList{"Done <&> saved", "Pick C:\\Pictures", "Open the {menu}",
                                QStringLiteral("Gr\u00fc\u00dfe f\u00fcr alle")}));
}

TEST(ShareNames, FormsByNameAndFileNames) {
  // Names are matched without regard to case, and an unknown or empty name gives -1. The indexes
  // found here are the ones the file name functions below take.
  EXPECT_EQ(ShareFormatIndex(QStringLiteral("wx")), 6);
  EXPECT_EQ(ShareFormatIndex(QStringLiteral("Html")), 5);
  EXPECT_EQ(ShareFormatIndex(QStringLiteral("PNG")), 0);
  EXPECT_EQ(ShareFormatIndex(QStringLiteral("gif")), -1);
  EXPECT_EQ(ShareFormatIndex(QString()), -1);
  EXPECT_EQ(ShareFormatExt(6), QStringLiteral(".zorbx"));
  const QDateTime at(QDate(2026, 12, 6), QTime(9, 5, 7));
  // Hours, minutes and seconds are padded to two digits: 9:05:07 becomes 090507.
  EXPECT_EQ(MakeShareFileName(QStringLiteral(".png"), at), QStringLiteral("Zorb-20261206-090507.png"));
  // The folder's name has a dot too. Only a suffix after the last slash may be replaced, and a
  // name without one gets the new suffix added, so neither path may be cut at "my".
  EXPECT_EQ(ShareFileNameOf(QStringLiteral("/home/u/my.pics/shot.svg"), 4), QStringLiteral("/home/u/my.pics/shot.rtf"));
  EXPECT_EQ(ShareFileNameOf(QStringLiteral("/home/u/my.pics/shot"), 1), QStringLiteral("/home/u/my.pics/shot.jpg"));
}

// ---- The three documents against their golden files ----

TEST(ShareDocuments, RtfMatchesItsGoldenFilesWithThePngOfTheFirstFrame) {
  auto canvas = FixtureCanvas();
  for (const bool table : {true, false}) {
    // The text is built anew for each pass, because CutOut changes it.
    QByteArray rtf = BuildShareRtf(canvas.get(), table);
    // Without the cast a byte above 127 could be negative where char is signed, and would pass as
    // below 128.
    for (const char byte : rtf) ASSERT_LT(uint8_t(byte), 128) << "table " << table;
    // The size is part of the mark, so a picture written with other dimensions is not found and
    // the cut comes back empty.
    const QByteArray hex = CutOut(rtf, "\\pngblip\\picw400\\pich300 \r\n", "} \\par", "<PNG>");
    ASSERT_FALSE(hex.isEmpty()) << "the picture's size is the first frame's, not the canvas's";
    // Decoding shows that the hex digits really hold a picture of the stated size, which the
    // golden file no longer can once the marker replaces them.
    const QImage picture = TBitmapCodecManager::DecodeImage(QByteArray::fromHex(hex));
    EXPECT_EQ(picture.size(), QSize(sharefixture::kFrameWidth, sharefixture::kFrameHeight));
    if (table) {
      // "2" and "10" share their red: one colour-table entry, one index.
      EXPECT_TRUE(rtf.contains("\\pard \\cf3\\u10103?\\tab"));
      EXPECT_TRUE(rtf.contains("\\pard \\cf3\\u10111?\\tab"));
      EXPECT_EQ(rtf.count("\\red208\\green48\\blue48;"), 1);
    }
    ExpectGolden(rtf, table ? "table.rtf" : "plain.rtf");
  }
}

TEST(ShareDocuments, HtmlMatchesItsGoldenFiles) {
  auto canvas = FixtureCanvas();
  ExpectGolden(BuildShareHtml(canvas.get(), true, true), "table_scaled.html");
  ExpectGolden(BuildShareHtml(canvas.get(), false, false), "plain.html");
}

TEST(ShareDocuments, XmlMatchesItsGoldenFilesAndCarriesTheProject) {
  auto canvas = FixtureCanvas();
  TMemoryStream archive;
  {
    // The inner block ends the writer before the archive's bytes are used.
    TVEKWriter writer(canvas.get());
    ASSERT_TRUE(writer.SaveToStream(archive, nullptr));
  }
  // The ampersand and the quotes must be escaped in the form, or they would break the attribute
  // that holds the name.
  const QString name = QStringLiteral("/home/u/Tour & \"more\".zorbx");
  for (const bool options : {true, false}) {
    QByteArray xml = BuildShareWx(canvas.get(), name, archive.Bytes(), options, options).toUtf8();
    const QByteArray base64 = CutOut(xml, "<zorbxdata><![CDATA[", "]]>", "<ARCHIVE>");
    ASSERT_FALSE(base64.isEmpty());
    // With this option a stray character makes the decoding fail instead of being skipped, so
    // damaged base64 cannot pass as equal.
    EXPECT_EQ(QByteArray::fromBase64(base64, QByteArray::AbortOnBase64DecodingErrors), archive.Bytes());
    ExpectGolden(xml, options ? "table_scaled.xml" : "plain.xml");
  }
  // The archive a help-authoring tool gets holds the document's objects.
  const QString dir = zbtest::TempDir();
  WriteFile(dir + QStringLiteral("/shared.zorbx"), archive.Bytes());
  {
    TVEKWriter writer(canvas.get());
    ASSERT_TRUE(writer.SaveToFile(dir + QStringLiteral("/saved.zorbx")));
  }
  const QStringList shared = ZorbxDumpLines(dir + QStringLiteral("/shared.zorbx"));
  EXPECT_TRUE(shared.join(QLatin1Char('\n')).contains(QStringLiteral("Done <&> saved")));
  // The dumped lines are compared, not the files' bytes: both ways of saving must hold the same
  // content.
  EXPECT_EQ(shared, ZorbxDumpLines(dir + QStringLiteral("/saved.zorbx")));
}

TEST(ShareDocuments, ADocumentWithoutStepCalloutsWritesNoTableInAnyForm) {
  TVEKCanvas canvas(nullptr);
  canvas.SetSize(200, 100);
  auto* frame = new TVEKFrame(&canvas);
  frame->SetParent(&canvas);
  frame->SetBounds(0, 0, 200, 100);
  frame->SetIsFrame(true);
  auto* box = new TVEKShape(&canvas);
  box->SetParent(frame);
  box->SetBounds(10, 10, 50, 50);
  box->SetShape(new TRectangle());
  // The table is asked for, so its absence comes from the missing call-outs and not from the
  // option.
  const QByteArray rtf = BuildShareRtf(&canvas, true);
  EXPECT_FALSE(rtf.contains("\\tab")) << "no rows";
  EXPECT_TRUE(rtf.contains("{\\colortbl;\\red0\\green0\\blue0;}"));
  EXPECT_TRUE(rtf.contains("\\pngblip\\picw200\\pich100 "));
  const QByteArray html = BuildShareHtml(&canvas, true, true);
  EXPECT_FALSE(html.contains("<table"));
  EXPECT_FALSE(html.contains("<p>&nbsp;</p>"));
  EXPECT_TRUE(html.endsWith("</body>\r\n</html>\r\n"));
  const QString xml = BuildShareWx(&canvas, QStringLiteral("a.zorbx"), QByteArray("PK"), true, true);
  EXPECT_FALSE(xml.contains(QStringLiteral("zorbnumber")));
  // The matched text runs from the file name to the archive without a gap, so no numbering can
  // stand between them.
  EXPECT_TRUE(xml.contains(QStringLiteral("<zorbfilename value=\"a.zorbx\"/><zorbscalepagewidth value=\"100\"/><zorbxdata>")));
}

// ---- Temporary files ----

TEST(ShareFiles, ATakenNameGetsANumberAndNothingIsWrittenThroughIt) {
  const QString dir = zbtest::TempDir() + QStringLiteral("/temp-shares");
  QDir().mkpath(dir);
  // A free name is used as it is; only a taken one gets a number, placed before the suffix and
  // counted from 2.
  const QString first = WriteNewShareFile(dir, QStringLiteral("Zorb-1-2.png"), "one");
  const QString second = WriteNewShareFile(dir, QStringLiteral("Zorb-1-2.png"), "two");
  // A link planted under the next name is passed over, never followed.
  const QString target = zbtest::TempDir() + QStringLiteral("/planted-target");
  WriteFile(target, "keep");
  ASSERT_TRUE(QFile::link(target, dir + QStringLiteral("/Zorb-1-2-3.png")));
  // The plain name and "-2" are files by now and "-3" is the link, so "-4" is the first free name.
  const QString fourth = WriteNewShareFile(dir, QStringLiteral("Zorb-1-2.png"), "four");
  EXPECT_EQ(first, dir + QStringLiteral("/Zorb-1-2.png"));
  EXPECT_EQ(second, dir + QStringLiteral("/Zorb-1-2-2.png"));
  EXPECT_EQ(fourth, dir + QStringLiteral("/Zorb-1-2-4.png"));
  EXPECT_EQ(zbtest::ReadFileBytes(first), QByteArray("one"));
  EXPECT_EQ(zbtest::ReadFileBytes(second), QByteArray("two"));
  EXPECT_EQ(zbtest::ReadFileBytes(fourth), QByteArray("four"));
  // Had the link been opened for writing, the target would now hold "four".
  EXPECT_EQ(zbtest::ReadFileBytes(target), QByteArray("keep"));
  // A missing folder is not created: the call throws instead of returning a name.
  EXPECT_THROW(WriteNewShareFile(dir + QStringLiteral("/missing"), QStringLiteral("a.png"), "x"), Exception);
}

}  // namespace
