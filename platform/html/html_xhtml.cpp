/*
 * Writes the children of an element for an XML parser, which rejects a whole document at its first
 * error. The walk is a recursion between WriteNode and WriteChildren, and each step drops or
 * rewrites what would not be well-formed instead of passing it on. Names go through IsXmlName, and
 * text and attribute values through Escaped.
 */
#include "platform/html/html_xhtml.h"

#include "platform/html/html_document.h"
#include "platform/html/html_writer.h"

#include <QSet>

namespace {

// Plain XML names without a namespace prefix: a letter or "_", then letters, digits, "_", "-" and ".".
bool IsXmlName(const QString& name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    // The colon is refused, so an attribute such as "xlink:href" is left out: its prefix would
    // need a declaration. Each UTF-16 unit is tested alone, so names with surrogate pairs fail.
    const bool ok = c.isLetter() || c == QLatin1Char('_') ||
                    (i > 0 && (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')));
    if (!ok) return false;
  }
  return true;
}

bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

QString Escaped(const QString& s, bool attribute) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    char32_t c = s.at(i).unicode();
    // A proper pair stands for U+10000 to U+10FFFF, all of which XML allows, so it is copied
    // without a check, and ++i consumes its second half. A half on its own falls through to the
    // next test and is dropped.
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
      out += s.at(i);
      out += s.at(++i);
      continue;
    }
    if (QChar::isSurrogate(c) || !IsXmlChar(c)) continue;
    switch (c) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
      // An XML parser would turn a bare carriage return into a line feed.
      case '\r': out += QLatin1String("&#13;"); break;
      default: out += QChar(char16_t(c));
    }
  }
  return out;
}

void WriteNode(const TElement* e, QString& out);

void WriteChildren(const TElement* e, QString& out) {
  for (int i = 0; i < e->ChildCount(); ++i) WriteNode(e->Child(i), out);
}

void WriteNode(const TElement* e, QString& out) {
  switch (e->Kind()) {
    // Takes the decoded text, not the source form, which may hold HTML entities such as "&nbsp;"
    // that XML does not know.
    case THtNodeKind::Text: out += Escaped(static_cast<const TTextElement*>(e)->Text(), false); return;
    case THtNodeKind::Comment: return;
    case THtNodeKind::Document: WriteChildren(e, out); return;
    case THtNodeKind::Element: break;
  }
  if ((e->HasFlag(TElementFlag::efImplied) && e->Attributes().empty()) || !IsXmlName(e->Tag())) {
    WriteChildren(e, out);
    return;
  }
  out += QLatin1Char('<') + e->Tag();
  QSet<QString> seen;
  for (const auto& [name, value] : e->Attributes()) {
    // Names are compared without case and the first one wins: of "ID" and "id" only "ID" is
    // written, in its own spelling. An xmlns attribute is skipped because it would move the
    // element into another namespace.
    const QString lower = name.toLower();
    if (!IsXmlName(name) || lower == QLatin1String("xmlns") || seen.contains(lower)) continue;
    seen.insert(lower);
    out += QLatin1Char(' ') + name + QLatin1String("=\"") + Escaped(value, true) + QLatin1Char('"');
  }
  if (THtWriter::IsVoidElement(e->Tag())) {
    out += QLatin1String("/>");
    return;
  }
  out += QLatin1Char('>');
  WriteChildren(e, out);
  out += QLatin1String("</") + e->Tag() + QLatin1Char('>');
}

}  // namespace

QString THtXhtmlWriter::InnerXHTML(const TElement* e) {
  QString out;
  // A null element gives an empty string.
  if (e) WriteChildren(e, out);
  return out;
}
