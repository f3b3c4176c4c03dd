/*
 * Recognizes and converts the clipboard's forms of pictures, files and HTML. SVG text is brought
 * into one UTF-8 form whether it arrives as markup or as a base64 address. File lists are reduced
 * to the first address that names a local path, and the same address check serves pictures
 * referenced from HTML. For HTML, the image sources are collected in document order and each is
 * loaded from its data address or local file until one decodes. Input that does not fit gives an
 * empty result or false.
 */
#include "editor/shell/clipboard_formats.h"

#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/html/html_document.h"
#include "platform/html/html_parser.h"
#include "platform/html/html_sanitize.h"
#include "platform/html/html_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <exception>
#include <memory>
#include <vector>

QStringList TClipboardMime::All() { return {Object, Svg, UriList, FileManagerFiles, Html, Png}; }

namespace TClipboardFormats {

namespace {

const QString kSvgStart = QStringLiteral("<svg ");
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// The document as the SVG decoder takes it. SVG from a web page's source may spell its root in capitals,
// which HTML allows and XML does not.
QByteArray SvgDocument(QString svg) {
  if (svg.startsWith(kSvgStart, Qt::CaseInsensitive)) {
    // Only the root's opening tag and the last closing tag are respelled, so <SVG width="1"></SVG>
    // becomes <svg width="1"></svg> and tags in between keep their case. Text that starts with an
    // XML prolog skips this step.
    svg.replace(0, 4, QStringLiteral("<svg"));
    const qsizetype end = svg.lastIndexOf(QLatin1String("</svg"), -1, Qt::CaseInsensitive);
    if (end > 0) svg.replace(end, 5, QStringLiteral("</svg"));
  }
  return kUtf8Mark + svg.toUtf8();
}

// The local path of a file: address on the machine itself; empty for anything else.
QString LocalPathOf(const QByteArray& line) {
  const QUrl url = QUrl::fromEncoded(line.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return {};
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) return {};
  const QString path = url.path(QUrl::FullyDecoded);
  // A path with a zero character or no leading slash names no file here.
  if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return {};
  return path;
}

QString FirstLocalPath(const QList<QByteArray>& lines, qsizetype from) {
  for (qsizetype i = from; i < lines.size(); ++i) {
    // Trimming also removes the carriage return that splitting at line feeds leaves behind. Lines
    // that start with "#" are comments in a URI list, and addresses that are not local are passed
    // over.
    const QByteArray line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QString path = LocalPathOf(line);
    if (!path.isEmpty()) return path;
  }
  return {};
}

QString LowerSuffixWithDot(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

// Visits an element before its children, so the sources come out in document order.
void CollectImageSources(const TElement* e, QStringList& out) {
  if (!e) return;
  if (e->Kind() == THtNodeKind::Element && e->Tag().compare(QLatin1String("img"), Qt::CaseInsensitive) == 0 &&
      e->HasAttribute(QStringLiteral("src")))
    out.append(e->GetAttribute(QStringLiteral("src")).trimmed());
  for (int i = 0; i < e->ChildCount(); ++i) CollectImageSources(e->Child(i), out);
}

// The payload of a data: address whose media type is a picture's; empty otherwise.
QByteArray DataAddressBytes(const QString& source) {
  const qsizetype comma = source.indexOf(QLatin1Char(','));
  if (comma < 0) return {};
  // Relies on the caller having matched the five characters of "data:". For
  // data:image/png;base64,AAAA the head is "image/png;base64" and the payload "AAAA".
  const QString head = source.mid(5, comma - 5).trimmed().toLower();  // after "data:"
  if (!head.startsWith(QLatin1String("image/"))) return {};
  const QByteArray payload = source.mid(comma + 1).toLatin1();
  if (head.endsWith(QLatin1String(";base64"))) {
    // Percent escapes are undone first because "+", "/" and "=" may be written as escapes in an
    // address, and the strict base64 decoding would fail on the "%".
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromPercentEncoding(payload).trimmed(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
  }
  return QByteArray::fromPercentEncoding(payload);
}

}  // namespace

bool ReadSvgText(const QString& Text, QByteArray* Document) {
  const QString text = Text.trimmed();
  // The opening tag counts in any case at the very start, but only in lower case further on, where
  // the first 255 characters leave room for an XML prolog. Document is written only on success and
  // may be nullptr for a mere test.
  if (text.startsWith(kSvgStart, Qt::CaseInsensitive) || text.left(255).contains(kSvgStart)) {
    if (Document) *Document = SvgDocument(text);
    return true;
  }
  const qsizetype type = text.indexOf(QLatin1String("image/svg+xml"));
  const qsizetype marker = text.indexOf(QLatin1String("base64,"));
  // The media type must begin within the first 19 characters, which leaves room for a short
  // prefix. In data:image/svg+xml;base64, the type is at 5 and the marker at 19, so the payload
  // starts at 26.
  if (type < 0 || type >= 19 || marker < 0) return false;
  QByteArray payload = text.mid(marker + 7).toLatin1();
  // Wrapped base64 contains line breaks, which the strict decoding below would treat as errors.
  payload.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return false;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString svg = QString(utf8.decode(*decoded)).trimmed();
  if (utf8.hasError() || !svg.startsWith(kSvgStart, Qt::CaseInsensitive)) return false;
  if (Document) *Document = SvgDocument(svg);
  return true;
}

QString ReadUriList(const QByteArray& Data) { return FirstLocalPath(Data.split('\n'), 0); }

QString ReadFileManagerFiles(const QByteArray& Data) {
  const QList<QByteArray> lines = Data.split('\n');
  if (lines.isEmpty()) return {};
  const QByteArray first = lines.first().trimmed();
  // A first line of "copy" or "cut" is skipped as the operation, and the caller is not told which
  // it was. Without one, the first line is already an address.
  return FirstLocalPath(lines, first == "copy" || first == "cut" ? 1 : 0);
}

QByteArray UriListOf(const QString& Path) { return QUrl::fromLocalFile(Path).toEncoded() + "\r\n"; }

QByteArray FileManagerFilesOf(const QString& Path) { return "copy\n" + QUrl::fromLocalFile(Path).toEncoded(); }

bool IsAcceptedFile(const QString& Path, bool AllTypes) {
  if (Path.isEmpty()) return false;
  const QString ext = LowerSuffixWithDot(Path);
  if (ext.isEmpty()) return false;
  const QString list = AllTypes ? QStringLiteral(".svg.zorbx.murvel.png.gif.jpg.jpeg.bmp.tif.tiff.pvq.")
                                : QStringLiteral(".png.gif.jpg.jpeg.bmp.tif.tiff.");
  // The dots on both sides force a whole match: ".tif" is looked up as ".tif." and found, while
  // ".ti" becomes ".ti." and is not. The disk is asked only after the extension has passed.
  if (!list.contains(ext + QLatin1Char('.'))) return false;
  const QFileInfo info(Path);
  return info.exists() && info.isFile();
}

// Judges by the extension alone; the file need not exist.
bool IsProjectFile(const QString& Path) {
  const QString ext = LowerSuffixWithDot(Path);
  return !ext.isEmpty() && QStringLiteral(".zorbx.murvel.").contains(ext + QLatin1Char('.'));
}

QString DecodeHtml(const QByteArray& Data) {
  if (Data.startsWith("\xFF\xFE") || Data.startsWith("\xFE\xFF")) {
    // The decoder takes the byte order from the mark at the start. Text without such a mark is
    // read as UTF-8 below.
    QStringDecoder utf16(QStringDecoder::Utf16, QStringDecoder::Flag::Stateless);
    return utf16.decode(Data);
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  return utf8.decode(Data.startsWith(kUtf8Mark) ? Data.mid(3) : Data);
}

QString HtmlFragment(const QString& Html) {
  QString html = Html;
  const QString start = QStringLiteral("<!--StartFragment-->");
  const qsizetype s = html.indexOf(start);
  // Each marker is optional, and without it the text on that side is kept. Cutting at the start
  // first means that an end marker in front of it is not considered.
  if (s >= 0) html = html.mid(s + start.size());
  const qsizetype e = html.indexOf(QLatin1String("<!--EndFragment-->"));
  if (e >= 0) html.truncate(e);
  return html;
}

QString SafeHtml(const QString& Html) { return THtSanitizer::SafeFragment(Html); }

QStringList HtmlImageSources(const QString& Html) {
  QStringList sources;
  for (const auto& n : THtParser::ParseFragment(Html, QStringLiteral("body"))) CollectImageSources(n.get(), sources);
  return sources;
}

QByteArray PictureBytesOf(const QString& Source) {
  if (Source.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return DataAddressBytes(Source);
  QString path;
  if (Source.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) path = LocalPathOf(Source.toUtf8());
  else if (Source.startsWith(QLatin1Char('/'))) path = Source;
  // Sources of another kind, such as web or relative addresses, leave the path empty, so nothing
  // is fetched over the network.
  if (path.isEmpty()) return {};
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMaxPictureFileBytes) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The limit is given again because the file may have grown since its size was checked.
  return file.read(kMaxPictureFileBytes);
}

QByteArray FirstHtmlPicture(const QString& Html) {
  for (const QString& source : HtmlImageSources(Html)) {
    const QByteArray bytes = PictureBytesOf(source);
    if (bytes.isEmpty()) continue;
    try {
      // Decoding serves only as a test; the caller gets the original encoded bytes.
      if (!TBitmapCodecManager::DecodeImage(bytes).isNull()) return bytes;
    } catch (const Exception&) {
      // Not a picture the decoder takes: the next one may be.
    } catch (const std::exception&) {
    }
  }
  return {};
}

}  // namespace TClipboardFormats
