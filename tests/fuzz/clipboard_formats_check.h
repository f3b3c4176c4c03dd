#pragma once

// Any bytes as what another program put on the clipboard: as text that may be an SVG document, as clipboard
// HTML whose fragment is pasted, and as the file lists of "text/uri-list" and the file managers. The SVG
// reader answers the same with and without a document, and a document it gives starts with the UTF-8 mark;
// the fragment is part of the HTML, and its safe form holds no element that runs or embeds anything, no
// event attribute and no unsafe link; a file list gives nothing or an absolute path without a zero
// character. Shared by the fuzz target and the test that replays its seeds.

#include "editor/shell/clipboard_formats.h"
#include "platform/html/html_document.h"
#include "platform/html/html_parser.h"
#include "platform/html/html_sanitize.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace clipboard_formats_check {

inline const char* CheckSafe(const TElement* e) {
  if (!e) return "";
  if (e->Kind() == THtNodeKind::Element) {
    static const char* const forbidden[] = {"script", "iframe", "frame", "frameset", "object", "embed", "applet", "form"};
    for (const char* tag : forbidden)
      if (e->Tag().compare(QLatin1String(tag), Qt::CaseInsensitive) == 0) return "the safe HTML kept an element that runs or embeds";
    for (const auto& a : e->Attributes()) {
      if (a.first.startsWith(QLatin1String("on"), Qt::CaseInsensitive)) return "the safe HTML kept an event attribute";
      if (a.first.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0 && !THtSanitizer::IsSafeLink(a.second))
        return "the safe HTML kept an unsafe link";
    }
  }
  for (int i = 0; i < e->ChildCount(); ++i)
    if (const char* fault = CheckSafe(e->Child(i)); *fault) return fault;
  return "";
}

inline const char* CheckPath(const QString& path) {
  if (path.isEmpty()) return "";
  if (!path.startsWith(QLatin1Char('/'))) return "a file list gave a path that is not absolute";
  if (path.contains(QChar(0))) return "a file list gave a path with a zero character";
  return "";
}

}  // namespace clipboard_formats_check

inline const char* CheckClipboardFormats(const QByteArray& data) {
  using namespace TClipboardFormats;
  using namespace clipboard_formats_check;
  const QString text = QString::fromUtf8(data);
  QByteArray document;
  const bool svg = ReadSvgText(text, &document);
  if (svg != ReadSvgText(text)) return "the SVG reader answered differently without a document";
  if (svg && !document.startsWith("\xEF\xBB\xBF")) return "an SVG document without the UTF-8 mark";

  const QString html = DecodeHtml(data);
  const QString fragment = HtmlFragment(html);
  if (!html.contains(fragment)) return "the fragment is not part of the HTML";
  const QString safe = SafeHtml(fragment);
  for (const auto& n : THtParser::ParseFragment(safe, QStringLiteral("body")))
    if (const char* fault = CheckSafe(n.get()); *fault) return fault;

  if (const char* fault = CheckPath(ReadUriList(data)); *fault) return fault;
  if (const char* fault = CheckPath(ReadFileManagerFiles(data)); *fault) return fault;
  return "";
}
