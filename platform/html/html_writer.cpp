/*
 * Serialises a node tree by one recursive walk that appends to a single output string. WriteNode
 * chooses the form by node kind and passes the children to WriteChildren, which calls WriteNode
 * again, so deep nesting costs call stack. OuterHTML enters the walk at the node itself, InnerHTML
 * and DocumentHTML at the children. The escape and name tests depend on their argument alone.
 */
#include "platform/html/html_writer.h"

#include "platform/html/html_document.h"

namespace {

bool IsRawTextElement(const QString& tag) {
  // An HTML parser does not decode entities inside these elements, so escaping their text would
  // change it: a script's "a<b" would be read back as "a&lt;b". The comparison is case-sensitive
  // and expects lower-case tags.
  return tag == QLatin1String("style") || tag == QLatin1String("script") || tag == QLatin1String("xmp") ||
         tag == QLatin1String("iframe") || tag == QLatin1String("noembed") || tag == QLatin1String("noframes") ||
         tag == QLatin1String("plaintext");
}

void WriteNode(const TElement* e, QString& out);

void WriteChildren(const TElement* e, QString& out) {
  for (int i = 0; i < e->ChildCount(); ++i) WriteNode(e->Child(i), out);
}

void WriteNode(const TElement* e, QString& out) {
  switch (e->Kind()) {
    case THtNodeKind::Text: {
      const auto* t = static_cast<const TTextElement*>(e);
      // The order of the three cases matters: the source form wins, then raw text goes out as it
      // is, and only the rest is escaped. A text node without a parent counts as ordinary text.
      if (!t->SourceText().isEmpty()) out += t->SourceText();
      else if (e->Parent() && IsRawTextElement(e->Parent()->Tag())) out += t->Text();
      else out += THtWriter::EscapeText(t->Text());
      return;
    }
    case THtNodeKind::Comment:
      out += QLatin1String("<!--") + static_cast<const TCommentElement*>(e)->Text() + QLatin1String("-->");
      return;
    case THtNodeKind::Document:
      WriteChildren(e, out);
      return;
    case THtNodeKind::Element:
      break;
  }
  // A tag that is no name would be read as other markup, or as text that hides another tag.
  if ((e->HasFlag(TElementFlag::efImplied) && e->Attributes().empty()) || !THtWriter::IsElementName(e->Tag())) {
    // Only the tags are dropped, the children still go out. An implied element that has attributes
    // does not come here, because its start tag is the only place that can carry them.
    WriteChildren(e, out);
    return;
  }
  out += QLatin1Char('<') + e->Tag();
  for (const auto& [name, value] : e->Attributes())
    if (THtWriter::IsAttributeName(name))
      out += QLatin1Char(' ') + name + QLatin1String("=\"") + THtWriter::EscapeAttribute(value) + QLatin1Char('"');
  // Void elements return before the children are visited and get no end tag, so children that such
  // a node might hold are not written.
  if (THtWriter::IsVoidElement(e->Tag())) {
    switch (e->SelfClose()) {
      case TSelfClose::None: out += QLatin1Char('>'); break;
      case TSelfClose::Slash: out += QLatin1String("/>"); break;
      case TSelfClose::SpaceSlash: out += QLatin1String(" />"); break;
    }
    return;
  }
  // For a pre whose first text is a line feed and "x", the output is the start tag, two line feeds
  // and "x"; the parser drops the first and the text is the same again.
  out += QLatin1Char('>');
  // The parser drops one line feed right after these start tags: a text that starts with one gets
  // another, so that it survives being read again.
  if ((e->Tag() == QLatin1String("pre") || e->Tag() == QLatin1String("listing") || e->Tag() == QLatin1String("textarea")) &&
      e->ChildCount() > 0 && e->FirstChild()->IsText() &&
      static_cast<const TTextElement*>(e->FirstChild())->Text().startsWith(QLatin1Char('\n')))
    out += QLatin1Char('\n');
  WriteChildren(e, out);
  out += QLatin1String("</") + e->Tag() + QLatin1Char('>');
}

}  // namespace

bool THtWriter::IsVoidElement(const QString& tag) {
  // Built once, on the first call. The lookup is case-sensitive, so "BR" is not found.
  static const QStringList voids = {
    QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"), QStringLiteral("col"),
    QStringLiteral("embed"), QStringLiteral("hr"), QStringLiteral("img"), QStringLiteral("input"),
    QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"), QStringLiteral("source"),
    QStringLiteral("track"), QStringLiteral("wbr"), QStringLiteral("keygen"), QStringLiteral("basefont"),
    QStringLiteral("bgsound"), QStringLiteral("frame")};
  return voids.contains(tag);
}

bool THtWriter::IsElementName(const QString& tag) {
  if (tag.isEmpty()) return false;
  for (qsizetype i = 0; i < tag.size(); ++i) {
    const char16_t c = tag[i].unicode();
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // These characters are accepted only after the first position: "h1" is a name, "1h" is not.
    // The test runs on UTF-16 units, and both halves of a surrogate pair lie above 0xA0, so
    // characters outside the basic plane pass too.
    const bool other = (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':' || c >= 0xA0;
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

bool THtWriter::IsAttributeName(const QString& name) {
  if (name.isEmpty()) return false;
  for (const QChar ch : name) {
    const char16_t c = ch.unicode();
    // The ranges cover the ASCII blanks and the control characters; isSpace adds the wider Unicode
    // blanks, such as U+3000.
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == '"' || c == '\'' || c == '<' || c == '>' || c == '/' ||
        c == '=' || c == '`' || ch.isSpace())
      return false;
  }
  return true;
}

QString THtWriter::EscapeText(const QString& s) {
  QString out;
  out.reserve(s.size());
  // One pass over the input: the ampersands of the entities just written are not seen again, while
  // one that is already in the text is escaped, so "&lt;" becomes "&amp;lt;".
  for (const QChar c : s) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case 0x00A0: out += QLatin1String("&nbsp;"); break;
      // A parser turns a bare carriage return into a line feed; only the numeric reference brings
      // it back as itself.
      case '\r': out += QLatin1String("&#13;"); break;
      default: out += c;
    }
  }
  return out;
}

QString THtWriter::EscapeAttribute(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (const QChar c : s) {
    switch (c.unicode()) {
      // "<" and ">" stay as they are, since inside double quotes they end neither the value nor
      // the tag.
      case '&': out += QLatin1String("&amp;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case 0x00A0: out += QLatin1String("&nbsp;"); break;
      default: out += c;
    }
  }
  return out;
}

QString THtWriter::InnerHTML(const TElement* e) {
  QString out;
  WriteChildren(e, out);
  return out;
}

QString THtWriter::OuterHTML(const TElement* e) {
  QString out;
  WriteNode(e, out);
  return out;
}

QString THtWriter::DocumentHTML(const THtDocument& doc) {
  QString out;
  if (doc.HasDoctype()) out += doc.DoctypeText();
  // The root adds its children only, no tags of its own.
  WriteChildren(doc.Root(), out);
  return out;
}
