/*
 * Builds the content that a share hands over: picture markup, RTF, HTML and XML as bytes or text,
 * and the new file that holds them. The builders render the canvas first and then add a numbering
 * table, whose rows come from CollectStepCallouts, sorted by CompareStepNumbers, with GetStepText
 * for the wording and StepNumberSymbol for the circled number in RTF and HTML. Rendering failures
 * in the RTF and HTML builders are raised as EWriteError, so a caller gets a complete document or
 * none. WriteNewShareFile stands apart: it takes finished bytes and finds a free name for them.
 */
#include "editor/shell/share_output.h"

#include "engine/export/exporter.h"
#include "engine/format/project_text.h"
#include "engine/format/project_writer.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/exception.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/save_file.h"
#include "platform/numeric.h"
#include "platform/stream.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct TFormatRow {
  const char* Name;
  const char* Ext;
};
// The rows stand in the order of TShareFormat, because the index is used directly. A row too many
// does not compile; one too few would leave null names at the end.
constexpr std::array<TFormatRow, kShareFormatCount> kFormats = {{
    {"PNG", ".png"}, {"JPG", ".jpg"}, {"BMP", ".bmp"}, {"SVG", ".svg"},
    {"RTF", ".rtf"}, {"HTML", ".html"}, {"WX", ".zorbx"},
}};

const QString kCrLf = QStringLiteral("\r\n");
const QString kUpper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kLower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

// The position (from 1) of a text that is exactly one letter of the alphabet; 0 otherwise.
int LetterPosition(const QString& AText, const QString& AAlphabet) {
  // "C" in the capitals gives 2 + 1 = 3; an empty text, "AB" or a character outside the alphabet
  // gives 0, which callers read as "no letter".
  return AText.size() == 1 ? int(AAlphabet.indexOf(AText[0])) + 1 : 0;
}

// Width and height from a PNG's header; (0, 0) when the bytes are no PNG.
QSize PngSize(const QByteArray& APng) {
  static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
  // The signature takes 8 bytes and the chunk length 4, so "IHDR" stands at 12, the width at 16
  // and the height at 20: 24 bytes are the least that can be read.
  if (APng.size() < 24 || !APng.startsWith(signature) || APng.mid(12, 4) != "IHDR") return {};
  const auto u32 = [&APng](int at) {
    // Big-endian, and each byte goes through uint8_t so that values from 0x80 up are not
    // sign-extended: 00 00 07 80 gives 1920.
    return (uint32_t(uint8_t(APng[at])) << 24) | (uint32_t(uint8_t(APng[at + 1])) << 16) |
           (uint32_t(uint8_t(APng[at + 2])) << 8) | uint32_t(uint8_t(APng[at + 3]));
  };
  return QSize(int(u32(16)), int(u32(20)));
}

TAlphaColor FillOf(const TStepEntry& AEntry) { return AEntry.Callout->GetFillColor(); }

}  // namespace

QString ShareFormatName(int AFormatIndex) {
  if (AFormatIndex < 0 || AFormatIndex >= kShareFormatCount) return {};
  return QString::fromLatin1(kFormats[size_t(AFormatIndex)].Name);
}

int ShareFormatIndex(const QString& AName) {
  for (int i = 0; i < kShareFormatCount; ++i)
    if (AName.compare(QLatin1String(kFormats[size_t(i)].Name), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString ShareFormatExt(int AFormatIndex) {
  if (AFormatIndex < 0 || AFormatIndex >= kShareFormatCount) return {};
  return QString::fromLatin1(kFormats[size_t(AFormatIndex)].Ext);
}

QString MakeShareFileName(const QString& AExt, const QDateTime& ANow) {
  // The time without separators: the desktop's long time format may hold blanks and a zone name.
  return QStringLiteral("Zorb-%1-%2%3").arg(ANow.toString(QStringLiteral("yyyyMMdd")),
                                             ANow.toString(QStringLiteral("HHmmss")), AExt);
}

std::vector<TStepEntry> CollectStepCallouts(TVEKBase* AParent) {
  std::vector<TStepEntry> entries;
  if (!AParent) return entries;
  QList<TVEKStepCallout*> found;
  AParent->GetChildObjectsByClass(found);
  entries.reserve(size_t(found.size()));
  for (TVEKStepCallout* callout : found) entries.push_back({callout->GetPlainText(0), callout});
  // Stable, so that callouts with equal numbers stay in the order the tree search found them.
  std::stable_sort(entries.begin(), entries.end(), [](const TStepEntry& a, const TStepEntry& b) {
    return CompareStepNumbers(a.Number, b.Number) < 0;
  });
  return entries;
}

// "2" goes before "10" because integers decide first; "A" and "a" both count as 999999, so their
// code units decide and "A" (65) goes before "a" (97). Returning 0 needs identical texts, which
// keeps the order consistent for the sort.
int CompareStepNumbers(const QString& A, const QString& B) {
  const Integer a = StrToIntDef(A, 999999);
  const Integer b = StrToIntDef(B, 999999);
  if (a != b) return a < b ? -1 : 1;
  return A.compare(B, Qt::CaseSensitive);
}

QString GetStepText(const TVEKStepCallout* AStepCallout) {
  if (!AStepCallout) return {};
  // The loop returns in its first pass: it merely fetches the first text child. An empty text
  // there is returned as it is, and the link title serves callouts without such a child.
  for (TVEKTextShape* text : ChildObjects<TVEKTextShape>(*AStepCallout)) return text->GetPlainText(0);
  return AStepCallout->HrefTitle();
}

QString StepNumberSymbol(const QString& ANumberText, bool ForRtf) {
  const auto form = [ForRtf](int code) {
    return ForRtf ? QStringLiteral("\\u%1?").arg(code) : QStringLiteral("&#%1;").arg(code);
  };
  const Integer n = StrToIntDef(ANumberText, 0);
  // The filled circles lie in two separate Unicode runs: 1 to 10 give 10102 to 10111, 11 to 20
  // give 9451 to 9460. A text that is no number reads as 0 and falls through to the letters.
  if (n >= 1 && n <= 10) return form(10101 + n);
  if (n >= 11 && n <= 20) return form(9440 + n);
  // For "A" p is 1: HTML gets 127312 (U+1F150), RTF the surrogates D83C and DD50 as signed
  // numbers, -10180 and -8880. The high half is the same for all 26 letters, so the low half alone
  // depends on p.
  if (const int p = LetterPosition(ANumberText, kUpper)) {
    // Negative circled capitals lie beyond the 16-bit range: RTF takes them as a surrogate pair.
    if (ForRtf) return QStringLiteral("\\u-10180?\\u-%1?").arg(8881 - p);
    return form(127311 + p);
  }
  if (const int p = LetterPosition(ANumberText, kLower)) return form(9423 + p);
  // Numbers above 20, 0 and longer texts have no symbol here and go out as text, which is user
  // input and so must be escaped for the target format.
  return ForRtf ? RtfEscape(ANumberText) : XmlEscape(ANumberText);
}

QString RtfEscape(const QString& AText) {
  QString out;
  out.reserve(AText.size());
  for (const QChar c : AText) {
    const char16_t u = c.unicode();
    if (u >= 128) {
      // RTF reads \uN as a signed 16-bit number: code units above 32767 go negative, or strict readers
      // drop them.
      out += QStringLiteral("{\\u%1}").arg(int(int16_t(u)));
      continue;
    }
    // These three are RTF syntax: an unescaped brace in a step's text would open or close a group
    // and break the document around it.
    if (u == u'\\' || u == u'{' || u == u'}') out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

bool WriteShareSvg(TVEKCanvas* ACanvas, bool AFullWidth, bool AEditorAttributes, bool AWriteBOMHeader, QByteArray& AOut) {
  TMemoryStream svg;
  TVEKExporter exporter(ACanvas);
  exporter.ExportHtmlPlaintext = false;
  // Pictures go in as base64, so that the SVG needs no other files where it is opened.
  exporter.ExportImagesBase64 = true;
  exporter.ExportShadows = true;
  exporter.SetSVGMaxImgSizeMultiplicator(2.0f);
  exporter.ExportSVGFullWidth = AFullWidth;
  exporter.ExportVEKAttributes = AEditorAttributes;
  // AOut is assigned after success, so on false it still holds what the caller passed in.
  if (!exporter.SaveToSVG(svg, 0, AWriteBOMHeader)) return false;
  AOut = svg.Bytes();
  return true;
}

QByteArray HexDigits(const QByteArray& ABytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Left uninitialised because the loop fills it exactly, two digits for each byte.
  QByteArray out(ABytes.size() * 2, Qt::Uninitialized);
  char* to = out.data();
  for (const char byte : ABytes) {
    // Plain char may be signed: without the cast a byte such as 0xAF would shift to a negative
    // index instead of giving "AF".
    const auto b = uint8_t(byte);
    *to++ = kDigits[b >> 4];
    *to++ = kDigits[b & 15];
  }
  return out;
}

// The table rows are built before the header, because they collect the fill colours that the
// header's colour table lists. The picture follows as hexadecimal digits, and the tail closes its
// group, adds the rows and ends the document.
QByteArray BuildShareRtf(TVEKCanvas* ACanvas, bool ANumberingTable) {
  TMemoryStream png;
  {
    TVEKWriter writer(ACanvas);
    if (!writer.SaveToBitmap(png, QStringLiteral("picture.png"), 0)) throw EWriteError(QStringLiteral("PNG"));
  }
  // The picture's own pixel size: a canvas with frames is larger than the frame it shows.
  const QSize size = PngSize(png.Bytes());
  // Black takes the first place, so a black callout reuses it and other fills are appended once
  // each.
  std::vector<TAlphaColor> colors = {0xFF000000u};
  QString table;
  if (ANumberingTable) {
    for (const TStepEntry& entry : CollectStepCallouts(ACanvas)) {
      if (entry.Number.isEmpty()) continue;
      const TAlphaColor fill = FillOf(entry);
      auto at = std::find(colors.begin(), colors.end(), fill);
      if (at == colors.end()) at = colors.insert(colors.end(), fill);
      // The index is one higher than the position in colors, since the colour table opens with an
      // empty entry as number 0: black is \cf1, the first other fill \cf2. One arg call with all
      // three texts replaces them in a single pass, so a "%1" inside a step's text stays as typed.
      table += QStringLiteral("\\pard \\cf%1%2\\tab\\cf0 %3\\par")
                   .arg(QString::number(at - colors.begin() + 1), StepNumberSymbol(entry.Number, true),
                        RtfEscape(GetStepText(entry.Callout))) +
               kCrLf;
    }
  }
  QString head = QStringLiteral(
                     "{\\rtf1\\fbidis\\ansi\\ansicpg1252\\uc1\\deff0\\deflang0\\deflangfe0{\\fonttbl{\\f0\\fnil Arial;}"
                     "{\\f1\\fnil\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset0 Calibri;}}") +
                 kCrLf + QStringLiteral("{\\colortbl;");
  // Has to keep the order of colors, on which the \cf numbers in the rows depend. The alpha byte
  // is dropped: RTF colours have none.
  for (const TAlphaColor c : colors)
    head += QStringLiteral("\\red%1\\green%2\\blue%3;").arg((c >> 16) & 0xFF).arg((c >> 8) & 0xFF).arg(c & 0xFF);
  head += QStringLiteral("}") + kCrLf;
  head += QStringLiteral("\\pard\\sl256\\slmult1\\widctlpar\\fi0\\li0\\ql\\ri0\\sb0\\sa160\\itap0 {\\pict\\pngblip\\picw%1\\pich%2 ")
              .arg(size.width())
              .arg(size.height()) +
          kCrLf;
  const QString tail = QStringLiteral("} \\par \\pard\\fi0\\li0\\ql\\ri0\\sb150\\sa0\\itap0 ") + kCrLf + table +
                       QStringLiteral("\\pard\\sl256\\slmult1\\widctlpar\\fi0\\li0\\ql\\ri0\\sb0\\sa160\\itap0 \\plain "
                                      "\\f1\\fs22 \\par}") +
                       kCrLf;
  // Every character is below 128 by now, so Latin-1 is the bytes themselves.
  const QByteArray headBytes = head.toLatin1();
  const QByteArray tailBytes = tail.toLatin1();
  QByteArray out;
  // Two digits for each PNG byte, reserved up front so that a large picture does not make the
  // buffer grow step by step.
  out.reserve(headBytes.size() + png.Size() * 2 + tailBytes.size());
  out += headBytes;
  out += HexDigits(png.Bytes());
  out += tailBytes;
  return out;
}

QByteArray BuildShareHtml(TVEKCanvas* ACanvas, bool AScaleToPageWidth, bool ANumberingTable) {
  QByteArray out;
  for (const char* line : {"<!DOCTYPE html>", "<html>", "<head>",
                           "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />",
                           "  <meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />", "</head>", "<body>"}) {
    out += line;
    out += "\r\n";
  }
  QByteArray svg;
  // No byte-order mark or XML declaration, since the SVG lands in the middle of the page, and no
  // editor attributes.
  if (!WriteShareSvg(ACanvas, AScaleToPageWidth, false, false, svg)) throw EWriteError(QStringLiteral("SVG"));
  out += svg;
  const std::vector<TStepEntry> entries = ANumberingTable ? CollectStepCallouts(ACanvas) : std::vector<TStepEntry>();
  // Without step callouts the table is left out altogether, not written empty.
  if (!entries.empty()) {
    QString table = QStringLiteral("<p>&nbsp;</p>") + kCrLf + QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\">");
    for (const TStepEntry& entry : entries) {
      // A callout without a number gets no row, as in the RTF and XML tables.
      if (entry.Number.isEmpty()) continue;
      table += QStringLiteral("<tr><td width=\"30\"><span style=\"color:%1;font-size:150%\">%2</span></td><td>%3</td></tr>")
                   .arg(AlphaColorToHex(FillOf(entry), false), StepNumberSymbol(entry.Number, false),
                        XmlEscape(GetStepText(entry.Callout))) +
               kCrLf;
    }
    table += QStringLiteral("</table>");
    out += table.toUtf8();
  }
  out += "</body>\r\n</html>\r\n";
  return out;
}

// The table comes before the project data and carries the plain number, not the circled symbol,
// with the colour as an attribute.
QString BuildShareWx(TVEKCanvas* ACanvas, const QString& AFileName, const QByteArray& AArchive, bool AScaleToPageWidth,
                     bool ANumberingTable) {
  QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kCrLf +
                QStringLiteral("<zorbix-share-to-wendamir>");
  out += QStringLiteral("<zorbfilename value=\"%1\"/>").arg(XmlEscape(AFileName));
  if (AScaleToPageWidth) out += QStringLiteral("<zorbscalepagewidth value=\"100\"/>");
  const std::vector<TStepEntry> entries = ANumberingTable ? CollectStepCallouts(ACanvas) : std::vector<TStepEntry>();
  if (!entries.empty()) {
    out += QStringLiteral("<zorbnumberingtable>");
    for (const TStepEntry& entry : entries) {
      // Skipped one by one, so the table element is still written when none of the callouts has a
      // number.
      if (entry.Number.isEmpty()) continue;
      out += QStringLiteral("<zorbnumber value=\"%1\" color=\"%2\">%3</zorbnumber>")
                 .arg(XmlEscape(entry.Number), AlphaColorToHex(FillOf(entry), false), XmlEscape(GetStepText(entry.Callout)));
    }
    out += QStringLiteral("</zorbnumberingtable>");
  }
  // Base64 has no "]" or ">" in its alphabet, so the data cannot end the CDATA section early.
  out += QStringLiteral("<zorbxdata><![CDATA[") + QString::fromLatin1(AArchive.toBase64()) + QStringLiteral("]]></zorbxdata>");
  out += kCrLf + QStringLiteral("</zorbix-share-to-wendamir>");
  return out;
}

QString WriteNewShareFile(const QString& AFolder, const QString& AName, const QByteArray& ABytes) {
  const QFileInfo name(AName);
  // Just the last suffix is split off: "a.b.png" becomes "a.b-2.png". A name without a suffix gets
  // the number at its end.
  const QString base = name.completeBaseName();
  const QString ext = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
  for (int n = 1;; ++n) {
    const QString path = AFolder + QLatin1Char('/') + (n == 1 ? AName : QStringLiteral("%1-%2%3").arg(base).arg(n).arg(ext));
    const QByteArray encoded = QFile::encodeName(path);
    // Exclusive: a name that is taken (also by a link) is never written through.
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Kept at once, because later library calls may overwrite errno before the message is built.
      const int error = errno;
      // A taken name leads to the next number, up to "-1000"; any other error, such as a missing
      // folder, ends the search at once because another name would not help.
      if (error == EEXIST && n < 1000) continue;
      throw EFCreateError(SCannotCreateFile(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    // The empty file holds the name; the content replaces it only when it is all written.
    ::close(fd);
    QString reason;
    if (!WriteFileAtomically(path, ABytes, &reason)) {
      ::unlink(encoded.constData());
      throw EWriteError(SCannotCreateFile(path, reason));
    }
    return path;
  }
}

