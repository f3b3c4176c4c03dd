#pragma once

// What other programs put on the clipboard, read without touching it: SVG documents in text, file lists
// as the desktop's file managers copy them, clipboard HTML with its fragment and its pictures; and the
// file-list forms the editor writes itself. Every routine takes bytes or text and returns a value, so that
// the clipboard commands and the fuzz target call the same code.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The clipboard formats by their MIME names.
namespace TClipboardMime {
inline const QString Object = QStringLiteral("quadrel.vyrelo.object");
inline const QString Svg = QStringLiteral("image/svg+xml");
inline const QString UriList = QStringLiteral("text/uri-list");
inline const QString FileManagerFiles = QStringLiteral("x-special/gnome-copied-files");
inline const QString Html = QStringLiteral("text/html");
inline const QString Png = QStringLiteral("image/png");
// The formats the editor registers with the clipboard service.
QStringList All();
}  // namespace TClipboardMime

namespace TClipboardFormats {

// ---- SVG in text.
// Whether Text (trimmed) is an SVG document: "<svg " (any case) at its start or "<svg " within its first
// 255 characters; else a data address ("image/svg+xml" near the start and "base64,") whose decoded text
// starts with "<svg ". Document, when given, receives the UTF-8 mark and the UTF-8 of the (decoded) text,
// a root element spelt in capitals written in lower case.
bool ReadSvgText(const QString& Text, QByteArray* Document = nullptr);

// ---- File lists.
// The first local file: address of a "text/uri-list" (lines, "#" comments) as a path; any other address
// is passed over. Empty when there is none.
QString ReadUriList(const QByteArray& Data);
// The same for the file managers' form: "copy" or "cut" on the first line, then the addresses.
QString ReadFileManagerFiles(const QByteArray& Data);
// The forms the editor writes for one file: its address with CRLF, and "copy" and the address.
QByteArray UriListOf(const QString& Path);
QByteArray FileManagerFilesOf(const QString& Path);
// Whether the path names an existing file whose extension the paste takes (AllTypes: projects, SVG and
// legacy pictures as well as bitmaps; else bitmaps only).
bool IsAcceptedFile(const QString& Path, bool AllTypes);
// ".zorbx" and ".murvel": the paste opens these in a tab of their own.
bool IsProjectFile(const QString& Path);

// ---- Clipboard HTML.
// The bytes as text: UTF-16 when they start with its byte-order mark, else UTF-8 (a mark dropped).
QString DecodeHtml(const QByteArray& Data);
// The part between "<!--StartFragment-->" and "<!--EndFragment-->", each cut only when present.
QString HtmlFragment(const QString& Html);
// The fragment as the rich-text editor's paste keeps it: no scripts, styles, frames, objects or forms, no
// event attributes, links and picture addresses of safe schemes only.
QString SafeHtml(const QString& Html);
// The src of every img element, in document order.
QStringList HtmlImageSources(const QString& Html);
// The bytes a picture address stands for: a data: address of a picture type, or an existing local file
// (file: address or absolute path) of at most kMaxPictureFileBytes. Nothing is fetched from the network:
// any other address gives nothing.
QByteArray PictureBytesOf(const QString& Source);
// The bytes of the first picture of the HTML that decodes within the picture decoder's limits; empty
// when none does.
QByteArray FirstHtmlPicture(const QString& Html);
inline constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;

}  // namespace TClipboardFormats
