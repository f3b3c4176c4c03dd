#include "platform/html/html_parser.h"

#include "platform/html/html_document.h"

#include <gumbo.h>

#include <QByteArray>
#include <QRegularExpression>

namespace {

QString FromPiece(const GumboStringPiece& p) {
  if (!p.data || p.length == 0) return {};
  return QString::fromUtf8(p.data, qsizetype(p.length));
}

QString TagName(const GumboElement& el) {
  if (el.tag != GUMBO_TAG_UNKNOWN) {
    if (el.tag_namespace == GUMBO_NAMESPACE_SVG && el.original_tag.length > 0) {
      GumboStringPiece name = el.original_tag;
      gumbo_tag_from_original_text(&name);
      if (const char* fixed = gumbo_normalize_svg_tagname(&name)) return QString::fromLatin1(fixed);
    }
    return QString::fromLatin1(gumbo_normalized_tagname(el.tag));
  }
  GumboStringPiece name = el.original_tag;
  gumbo_tag_from_original_text(&name);
  QString n = FromPiece(name);
  // An end tag's text is taken whole ("</><foo x>" gives "><foo x"): the name ends where a tag name must.
  const qsizetype end = n.indexOf(QRegularExpression(QStringLiteral("[\\s/>]")));
  if (end >= 0) n.truncate(end);
  return el.tag_namespace == GUMBO_NAMESPACE_HTML ? n.toLower() : n;
}

TSelfClose SelfCloseOf(const GumboElement& el) {
  const QByteArray t(el.original_tag.data ? el.original_tag.data : "", qsizetype(el.original_tag.length));
  if (!t.endsWith("/>")) return TSelfClose::None;
  return t.size() >= 3 && (t[t.size() - 3] == ' ' || t[t.size() - 3] == '\t' || t[t.size() - 3] == '\n')
             ? TSelfClose::SpaceSlash
             : TSelfClose::Slash;
}

QString DecodeWithGumbo(const QString& source) {
  // The text a piece of source parses into, in the content of a div.
  const QByteArray utf8 = source.toUtf8();
  GumboOptions options = kGumboDefaultOptions;
  options.fragment_context = GUMBO_TAG_DIV;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  options.max_errors = 0;
  GumboOutput* out = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
  QString text;
  if (out && out->root && out->root->type == GUMBO_NODE_ELEMENT) {
    const GumboVector& ch = out->root->v.element.children;
    for (unsigned i = 0; i < ch.length; ++i) {
      const auto* n = static_cast<const GumboNode*>(ch.data[i]);
      if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE) text += QString::fromUtf8(n->v.text.text);
      else text += QChar(0xFFFF);  // anything else: not plain text
    }
  }
  if (out) gumbo_destroy_output(&options, out);
  return text;
}

// The text of a source piece whose entities are all of the common forms (&amp; &lt; &gt; &quot; &apos;
// &nbsp; and numeric ones with their semicolon); Simple is false for anything else, which the parser
// itself must decode.
QString DecodeCommonEntities(const QString& src, bool& simple) {
  simple = false;
  QString out;
  out.reserve(src.size());
  const qsizetype n = src.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = src[i];
    if (c == QLatin1Char('\r')) {
      out += QLatin1Char('\n');
      if (i + 1 < n && src[i + 1] == QLatin1Char('\n')) ++i;
      continue;
    }
    if (c != QLatin1Char('&')) {
      out += c;
      continue;
    }
    const qsizetype semi = src.indexOf(QLatin1Char(';'), i);
    if (semi < 0 || semi - i > 10) return {};
    const QStringView name = QStringView(src).mid(i + 1, semi - i - 1);
    if (name == QLatin1String("amp")) out += QLatin1Char('&');
    else if (name == QLatin1String("lt")) out += QLatin1Char('<');
    else if (name == QLatin1String("gt")) out += QLatin1Char('>');
    else if (name == QLatin1String("quot")) out += QLatin1Char('"');
    else if (name == QLatin1String("apos")) out += QLatin1Char('\'');
    else if (name == QLatin1String("nbsp")) out += QChar(0xA0);
    else if (name.startsWith(QLatin1Char('#'))) {
      bool ok = false;
      const uint code = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
                            ? name.mid(2).toUInt(&ok, 16)
                            : name.mid(1).toUInt(&ok, 10);
      // the parser maps these numbers to other characters or a replacement
      if (!ok || code == 0 || code < 0x20 || (code >= 0x7F && code <= 0x9F) || code > 0x10FFFF ||
          (code >= 0xD800 && code <= 0xDFFF))
        return {};
      out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    } else {
      return {};
    }
    i = semi;
  }
  simple = true;
  return out;
}

bool IsRawText(const QString& tag) {
  return tag == QLatin1String("style") || tag == QLatin1String("script") || tag == QLatin1String("xmp") ||
         tag == QLatin1String("iframe") || tag == QLatin1String("noembed") || tag == QLatin1String("noframes") ||
         tag == QLatin1String("plaintext");
}

QString NormalizeNewlines(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// The source form of a text node, when it reads back to the same characters. The parser's record of a
// text's source is approximate (it may start after a carriage return and run into the next tag), so the
// candidate is trimmed and then checked; a text that fails the check is written escaped instead.
QString VerifiedSource(const GumboText& t, const QString& text, const QString& parentTag, const char* bufferStart) {
  const char* data = t.original_text.data;
  size_t len = t.original_text.length;
  if (!data) return {};
  if (data > bufferStart && data[-1] == '\r' && (len == 0 || data[0] == '\n')) {
    --data;
    ++len;
  }
  QString src = QString::fromUtf8(data, qsizetype(len));
  const bool raw = IsRawText(parentTag);
  const int cut = int(src.indexOf(raw ? QStringLiteral("</") : QStringLiteral("<")));
  if (cut >= 0) src.truncate(cut);
  if (src.isEmpty()) return {};
  if (src == text) return src;
  if (raw || !src.contains(QLatin1Char('&'))) return NormalizeNewlines(src) == text ? src : QString();
  bool simple = false;
  const QString decoded = DecodeCommonEntities(src, simple);
  if (simple) return decoded == text ? src : QString();
  return DecodeWithGumbo(src) == text ? src : QString();
}

// The parser joins the blanks before the body's end tag with those after it into one text; only the first
// are content (the rest end the source), else a second reading of the written text would differ.
QString BlanksBeforeBodyEnd(const GumboText& t, const QString& text, size_t endOfBody, const char* bufferStart) {
  const char* data = t.original_text.data;
  if (!data || data < bufferStart) return text;
  const size_t start = size_t(data - bufferStart);
  if (endOfBody <= start) return text;
  const QString before = NormalizeNewlines(QString::fromUtf8(data, qsizetype(endOfBody - start)));
  const qsizetype tag = before.indexOf(QLatin1Char('<'));
  const QString blanks = tag >= 0 ? before.left(tag) : before;
  return text.startsWith(blanks) ? blanks : text;
}

class TConverter {
 public:
  // Converts the children of From into children of To; iterative, so that deep input cannot exhaust the
  // stack. Nodes below the depth limit are attached at the limit.
  explicit TConverter(const char* buffer) : FBuffer(buffer) {}

  void Convert(const GumboNode* from, TElement* to, size_t endOfBody) {
    struct Item {
      const GumboNode* Node;
      TElement* Out;
      unsigned Next;
      int Depth;
    };
    std::vector<Item> stack;
    stack.push_back({from, to, 0, 0});
    while (!stack.empty()) {
      Item& top = stack.back();
      const GumboVector& children = top.Node->type == GUMBO_NODE_DOCUMENT ? top.Node->v.document.children
                                                                           : top.Node->v.element.children;
      if (top.Next >= children.length) {
        stack.pop_back();
        continue;
      }
      const auto* n = static_cast<const GumboNode*>(children.data[top.Next++]);
      TElement* parent = top.Out;
      const int depth = top.Depth;
      switch (n->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA: {
          // Blanks after the body's end tag are the end of the source text, not content.
          if (n->type == GUMBO_NODE_WHITESPACE && endOfBody != size_t(-1) && n->v.text.start_pos.offset > endOfBody &&
              (parent->Tag() == QLatin1String("body") || parent->Tag() == QLatin1String("html")))
            break;
          QString text = QString::fromUtf8(n->v.text.text);
          if (n->type == GUMBO_NODE_WHITESPACE && endOfBody != size_t(-1) && n->v.text.start_pos.offset < endOfBody &&
              (parent->Tag() == QLatin1String("body") || parent->Tag() == QLatin1String("html")))
            text = BlanksBeforeBodyEnd(n->v.text, text, endOfBody, FBuffer);
          auto t = std::make_unique<TTextElement>(text);
          t->SetSourceText(VerifiedSource(n->v.text, text, parent->Tag(), FBuffer));
          parent->AddChild(std::move(t));
          break;
        }
        case GUMBO_NODE_COMMENT:
          parent->AddChild(std::make_unique<TCommentElement>(QString::fromUtf8(n->v.text.text)));
          break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
          const GumboElement& el = n->v.element;
          auto e = THtDocument::CreateElement(TagName(el));
          if (n->parse_flags & GUMBO_INSERTION_IMPLIED) e->SetFlag(TElementFlag::efImplied, true);
          e->SetSelfClose(SelfCloseOf(el));
          for (unsigned i = 0; i < el.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(el.attributes.data[i]);
            e->SetAttribute(QString::fromUtf8(a->name), QString::fromUtf8(a->value));
          }
          TElement* added = parent->AddChild(std::move(e));
          if (depth + 1 < THtParser::kMaxDepth) stack.push_back({n, added, 0, depth + 1});
          else stack.push_back({n, parent, 0, depth});
          break;
        }
        case GUMBO_NODE_DOCUMENT:
          break;
      }
    }
  }

 private:
  const char* FBuffer;
};

size_t BodyEndOffset(const GumboNode* html) {
  if (!html || html->type != GUMBO_NODE_ELEMENT) return size_t(-1);
  const GumboVector& ch = html->v.element.children;
  for (unsigned i = 0; i < ch.length; ++i) {
    const auto* n = static_cast<const GumboNode*>(ch.data[i]);
    if (n->type == GUMBO_NODE_ELEMENT && n->v.element.tag == GUMBO_TAG_BODY) {
      if ((n->parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG) || n->v.element.original_end_tag.length == 0)
        return size_t(-1);
      return n->v.element.end_pos.offset;
    }
  }
  return size_t(-1);
}

}  // namespace

void THtParser::ParseDocument(const QString& html, THtDocument& doc) {
  const QByteArray utf8 = html.toUtf8();
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // we keep no error list
  GumboOutput* out = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
  if (!out) return;
  const GumboDocument& d = out->document->v.document;
  if (d.has_doctype) {
    QString t = QStringLiteral("<!DOCTYPE ") + QString::fromUtf8(d.name);
    if (d.public_identifier && *d.public_identifier)
      t += QStringLiteral(" PUBLIC \"%1\"").arg(QString::fromUtf8(d.public_identifier));
    if (d.system_identifier && *d.system_identifier)
      t += (d.public_identifier && *d.public_identifier ? QStringLiteral(" \"%1\"") : QStringLiteral(" SYSTEM \"%1\""))
               .arg(QString::fromUtf8(d.system_identifier));
    doc.SetDoctype(true, t + QLatin1Char('>'));
  } else {
    doc.SetDoctype(false, {});
  }
  TConverter(utf8.constData()).Convert(out->document, doc.Root(), BodyEndOffset(out->root));
  gumbo_destroy_output(&options, out);
}

std::vector<std::unique_ptr<TElement>> THtParser::ParseFragment(const QString& html, const QString& context) {
  const QByteArray utf8 = html.toUtf8();
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  GumboTag tag = context.isEmpty() ? GUMBO_TAG_BODY : gumbo_tag_enum(context.toLatin1().constData());
  if (tag == GUMBO_TAG_UNKNOWN || tag == GUMBO_TAG_LAST || tag == GUMBO_TAG_HTML) tag = GUMBO_TAG_BODY;
  options.fragment_context = tag;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  GumboOutput* out = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
  std::vector<std::unique_ptr<TElement>> result;
  if (!out) return result;
  // The fragment's nodes are the children of the root element the parser made for it.
  TElement holder(QString{});
  if (out->root && out->root->type == GUMBO_NODE_ELEMENT) TConverter(utf8.constData()).Convert(out->root, &holder, size_t(-1));
  gumbo_destroy_output(&options, out);
  while (holder.ChildCount() > 0) result.push_back(holder.RemoveChild(holder.FirstChild()));
  return result;
}
