// The readers of other programs' clipboard data: SVG in text, file lists, clipboard HTML with its
// fragment, its safe form and its pictures.
#include "editor/shell/clipboard_formats.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

namespace {

using namespace TClipboardFormats;

// The UTF-8 byte order mark. ReadSvgText must put these three bytes before the document it hands
// out, and DecodeHtml must drop them from the front of its input.
const QByteArray kMark("\xEF\xBB\xBF");

// Gives the PNG file bytes of a w by h picture in half-transparent red. Two sizes give different
// bytes, so a test can tell by comparing bytes which picture it got back.
QByteArray Png(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(0x80FF0000);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Writes the bytes to a file in a folder that must already exist, and gives its path. The file
// closes as f goes out of scope, so a reader that is handed the path finds the whole content on
// disk.
QString WriteFile(const QString& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir + QLatin1Char('/') + name;
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

TEST(ClipboardSvgText, TheStartTheFirst255CharactersAndTheDataAddressDecide) {
  const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  const QString encoded = QString::fromLatin1(svg.toUtf8().toBase64());
  struct Case {
    QString text;
    bool isSvg;
    QString document;  // what the stream receives after the mark
  };
  // The 260 letters put the root past the 255 characters that are looked at, and <svgx/> shows
  // that the name must end right after svg. A line break inside the base64 text is skipped, while
  // !!! gives no document. A data address may name the SVG type and still be refused: the one that
  // holds <html/> is.
  const Case cases[] = {
      // A root in capitals, as web pages may write it, comes in the lower case XML needs.
      {QStringLiteral("  <SVG width=\"1\"/>\n"), true, QStringLiteral("<svg width=\"1\"/>")},
      {QStringLiteral("<Svg width=\"1\"><RECT/></sVG>"), true, QStringLiteral("<svg width=\"1\"><RECT/></svg>")},
      {QStringLiteral("<?xml version=\"1.0\"?>") + svg, true, QStringLiteral("<?xml version=\"1.0\"?>") + svg},
      {QString(260, QLatin1Char('x')) + svg, false, {}},
      {QStringLiteral("<svgx/>"), false, {}},
      {QStringLiteral("data:image/svg+xml;base64,") + encoded, true, svg},
      {QStringLiteral("data:image/svg+xml;base64,") + encoded.left(10) + QStringLiteral("\n") + encoded.mid(10), true, svg},
      {QStringLiteral("data:image/svg+xml;base64,!!!"), false, {}},
      // The type must come near the start, and the decoded text must be an SVG document.
      {QStringLiteral("a longer note first: image/svg+xml;base64,") + encoded, false, {}},
      {QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(QByteArray("<html/>").toBase64()), false, {}},
      {QStringLiteral("a < b"), false, {}},
      {QString(), false, {}},
  };
  for (const Case& c : cases) {
    QByteArray document;
    // The messages show just the first 60 characters, as some rows are long. For a refused text
    // the document is not compared, so callers must go by the result before they use it.
    EXPECT_EQ(ReadSvgText(c.text, &document), c.isSvg) << c.text.left(60).toStdString();
    if (c.isSvg) {
      EXPECT_EQ(document, kMark + c.document.toUtf8()) << c.text.left(60).toStdString();
    }
  }
}

TEST(ClipboardFileLists, TheFirstLocalFileAddressCountsAndOthersArePassedOver) {
  struct Case {
    QByteArray data;
    QString path;
  };
  // Lines may end in CR LF or LF, and the last one needs no end. Lines starting with # and web
  // addresses are skipped. An empty host or localhost means this machine, while otherhost does
  // not. Escapes decode as UTF-8, so %C3%A9 gives one letter, and an address with an escaped zero
  // byte gives no path.
  const Case cases[] = {
      {"file:///tmp/a%20b.png\r\nfile:///tmp/c.png\r\n", QStringLiteral("/tmp/a b.png")},
      {"# comment\nhttps://example.com/x.png\nfile:///tmp/d.zorbx", QStringLiteral("/tmp/d.zorbx")},
      {"https://example.com/x.png\r\n", QString()},
      {"file://otherhost/tmp/x.png\n", QString()},
      {"file://localhost/tmp/%C3%A9.png\n", QStringLiteral("/tmp/\u00e9.png")},
      {"file:///tmp/zero%00.png\n", QString()},
      {"", QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadUriList(c.data), c.path) << c.data.toStdString();

  // Here the first line is a word for the action and the addresses follow, one to a line. Copy and
  // cut give the path alike, and the word alone gives none.
  EXPECT_EQ(ReadFileManagerFiles("copy\nfile:///tmp/a.png\nfile:///tmp/b.png"), QStringLiteral("/tmp/a.png"));
  EXPECT_EQ(ReadFileManagerFiles("cut\nfile:///tmp/b.png"), QStringLiteral("/tmp/b.png"));
  EXPECT_EQ(ReadFileManagerFiles("copy"), QString());

  // What the editor writes reads back.
  const QString path = QStringLiteral("/tmp/with space/\u00e9.zorbx");
  // The path holds a blank and a letter outside ASCII, so it comes back whole only if the writer's
  // escapes and the reader's decoding agree.
  EXPECT_EQ(ReadUriList(UriListOf(path)), path);
  EXPECT_TRUE(UriListOf(path).endsWith("\r\n"));
  EXPECT_TRUE(FileManagerFilesOf(path).startsWith("copy\nfile:///tmp/with%20space/"));
  EXPECT_EQ(ReadFileManagerFiles(FileManagerFilesOf(path)), path);
}

TEST(ClipboardFileLists, OnlyExistingFilesOfTheAcceptedTypesCount) {
  const QString dir = zbtest::TempDir();
  // The capitals in the extension show that its letter case does not matter.
  const QString png = WriteFile(dir, QStringLiteral("a.PNG"), Png(2, 2));
  const QString project = WriteFile(dir, QStringLiteral("b.zorbx"), "x");
  const QString text = WriteFile(dir, QStringLiteral("c.txt"), "x");
  // The second argument says whether project files count: b.zorbx is refused with false and taken
  // with true, while a picture is taken either way.
  EXPECT_TRUE(IsAcceptedFile(png, false));
  EXPECT_TRUE(IsAcceptedFile(png, true));
  EXPECT_FALSE(IsAcceptedFile(project, false));
  EXPECT_TRUE(IsAcceptedFile(project, true));
  EXPECT_FALSE(IsAcceptedFile(text, true));
  // These two ask with the wider setting, so it is the missing file and the folder themselves that
  // are refused, not the type.
  EXPECT_FALSE(IsAcceptedFile(dir + QStringLiteral("/missing.png"), true));
  EXPECT_FALSE(IsAcceptedFile(dir, true));
  // Neither of these paths is created by the test: the name alone decides, in any letter case, and
  // the extension must match whole, so .zorb is not enough.
  EXPECT_TRUE(IsProjectFile(QStringLiteral("/x/A.MURVEL")));
  EXPECT_FALSE(IsProjectFile(QStringLiteral("/x/a.zorb")));
  QDir(dir).removeRecursively();
}

// The same text must come out of plain UTF-8, UTF-8 with a mark, and UTF-16 with a mark.
TEST(ClipboardHtml, BytesFragmentAndSafeForm) {
  const QString html = QStringLiteral("<b>\u00e9</b>");
  EXPECT_EQ(DecodeHtml(html.toUtf8()), html);
  EXPECT_EQ(DecodeHtml(kMark + html.toUtf8()), html);
  QByteArray utf16("\xFF\xFE");
  // Sizes count 16-bit units, so the 8 characters of the text are 16 bytes. They are copied in the
  // machine's own byte order, which agrees with the FF FE mark on a little-endian machine.
  utf16.append(reinterpret_cast<const char*>(html.utf16()), html.size() * 2);
  EXPECT_EQ(DecodeHtml(utf16), html);

  EXPECT_EQ(HtmlFragment(QStringLiteral("<html><!--StartFragment--><i>x</i><!--EndFragment--></html>")),
            QStringLiteral("<i>x</i>"));
  // Either mark may be absent: with neither, the whole text is the fragment, and with the end mark
  // alone it runs from the start of the text.
  EXPECT_EQ(HtmlFragment(QStringLiteral("<i>x</i>")), QStringLiteral("<i>x</i>"));
  EXPECT_EQ(HtmlFragment(QStringLiteral("a<!--EndFragment-->b")), QStringLiteral("a"));

  const QString safe = SafeHtml(QStringLiteral(
      "<p onclick=\"steal()\">Hi <a href=\"https://example.com/\">link</a> <a href=\"javascript:alert(1)\">bad</a>"
      "<script>alert(2)</script><iframe src=\"https://example.com\"></iframe><object data=\"x\"></object></p>"));
  EXPECT_FALSE(safe.contains(QLatin1String("onclick")));
  // Searching the whole output covers tags, attributes and addresses at once, so the bad link's
  // address must go as well as the script element.
  EXPECT_FALSE(safe.contains(QLatin1String("script"), Qt::CaseInsensitive));
  EXPECT_FALSE(safe.contains(QLatin1String("javascript")));
  EXPECT_FALSE(safe.contains(QLatin1String("iframe")));
  EXPECT_FALSE(safe.contains(QLatin1String("object")));
  // The web link keeps its address and the plain text stays, so a SafeHtml that simply threw
  // everything away would fail here.
  EXPECT_TRUE(safe.contains(QLatin1String("href=\"https://example.com/\""))) << safe.toStdString();
  EXPECT_TRUE(safe.contains(QLatin1String("Hi ")));
}

// An HTML parser takes the slash in <foo/onclick=alert(1)> as a space. A reader that took
// foo/onclick for one name and wrote it out again would therefore pass the attribute on.
TEST(ClipboardHtml, NamesThatAreNoNamesAreNeverWritten) {
  // Each would give markup that any HTML parser reads with a live event attribute.
  const char* const inputs[] = {"</><foo onclick=alert(1)>x", "</ ><foo onclick=alert(1)>x", "</x y><foo onclick=alert(1)>x",
                                "<foo/onclick=alert(1)>x", "<p \"onclick=alert(1)>x"};
  for (const char* input : inputs) {
    // Names the input in each failure of this pass, since the last two checks print no message of
    // their own.
    SCOPED_TRACE(input);
    const QString safe = SafeHtml(QString::fromLatin1(input));
    EXPECT_FALSE(safe.contains(QLatin1String("onclick"))) << safe.toStdString();
    EXPECT_TRUE(safe.contains(QLatin1Char('x')));
    // What is written reads back as the same markup.
    EXPECT_EQ(SafeHtml(safe), safe);
  }
}

TEST(ClipboardHtml, PicturesComeOnlyFromDataAddressesAndLocalFiles) {
  const QString dir = zbtest::TempDir();
  // The two sizes differ so that the bytes show which source was chosen.
  const QByteArray first = Png(3, 2);
  const QByteArray second = Png(5, 4);
  const QString file = WriteFile(dir, QStringLiteral("p.png"), second);
  // A picture by its name but not by its content. It stands before a real one in a row below, so
  // the search must look at the bytes and go on.
  const QString noPicture = WriteFile(dir, QStringLiteral("fake.png"), "not a picture at all, just text");
  const QString dataAddress = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(first.toBase64());

  struct Case {
    QString html;
    QByteArray picture;
  };
  // The first usable source wins, and web addresses are passed over. A full path works without a
  // scheme, but the relative p.png does not, though a file of that name exists in the test's
  // folder. The text/plain row carries real PNG bytes and is still refused for its stated type.
  const Case cases[] = {
      {QStringLiteral("<p><img src=\"https://example.com/a.png\"><img src=\"%1\"></p>").arg(dataAddress), first},
      {QStringLiteral("<img src=\"%1\"><img src=\"%2\">").arg(QUrl::fromLocalFile(noPicture).toString(),
                                                              QUrl::fromLocalFile(file).toString()),
       second},
      {QStringLiteral("<img src=\"%1\">").arg(file), second},
      {QStringLiteral("<img src=\"p.png\"><img src=\"http://example.com/p.png\">"), QByteArray()},
      {QStringLiteral("<img src=\"data:text/plain;base64,%1\">").arg(QString::fromLatin1(first.toBase64())), QByteArray()},
      {QStringLiteral("<p>no picture</p>"), QByteArray()},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstHtmlPicture(c.html), c.picture) << c.html.left(80).toStdString();
  // Sources come in document order, also from nested elements, with the blanks around them
  // removed.
  EXPECT_EQ(HtmlImageSources(QStringLiteral("<div><img src=\" a \"><span><img src=\"b\"></span></div>")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  QDir(dir).removeRecursively();
}

}  // namespace
