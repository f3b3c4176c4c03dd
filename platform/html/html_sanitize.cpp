/*
 * Parses outside HTML as body content, cleans the nodes in place and returns them under a new body
 * element or written out as text. CleanNode walks the tree depth first and only reports whether a
 * node stays; the caller holding the node removes it or dissolves its wrapper. Clean does this for
 * top-level nodes, CleanNode for children. Elements are refused by list, while attributes, address
 * schemes and style declarations must be on a list or known to stay.
 */
#include "platform/html/html_sanitize.h"

#include "platform/html/html_css.h"
#include "platform/html/html_document.h"
#include "platform/html/html_parser.h"
#include "platform/html/html_style.h"
#include "platform/html/html_writer.h"

#include <QSet>

namespace {

bool IsDroppedElement(const QString& tag) {
  // A listed element goes with its whole subtree, so svg and math need only their root names here.
  // Names are compared exactly, in lower case.
  static const QSet<QString> dropped = {
      QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("iframe"),  QStringLiteral("frame"),
      QStringLiteral("frameset"), QStringLiteral("object"),   QStringLiteral("embed"),   QStringLiteral("applet"),
      QStringLiteral("param"),    QStringLiteral("input"),    QStringLiteral("button"),  QStringLiteral("select"),
      QStringLiteral("option"),   QStringLiteral("optgroup"), QStringLiteral("textarea"), QStringLiteral("datalist"),
      QStringLiteral("output"),   QStringLiteral("link"),     QStringLiteral("meta"),    QStringLiteral("base"),
      QStringLiteral("head"),     QStringLiteral("title"),    QStringLiteral("noscript"), QStringLiteral("template"),
      QStringLiteral("svg"),      QStringLiteral("math"),     QStringLiteral("audio"),   QStringLiteral("video"),
      QStringLiteral("source"),   QStringLiteral("track"),    QStringLiteral("canvas"),  QStringLiteral("portal"),
      QStringLiteral("dialog"),   QStringLiteral("slot")};
  return dropped.contains(tag);
}

// Elements that go while what they hold stays: a form's text is ordinary content.
bool IsUnwrappedElement(const QString& tag) {
  return tag == QLatin1String("form") || tag == QLatin1String("fieldset") || tag == QLatin1String("label") ||
         tag == QLatin1String("legend");
}

// Attributes that carry formatting or structure; anything else (event handlers, form targets, frames'
// sources, namespaced links) is dropped.
bool IsKeptAttribute(const QString& name) {
  static const QSet<QString> kept = {
      QStringLiteral("href"),    QStringLiteral("src"),         QStringLiteral("alt"),         QStringLiteral("title"),
      QStringLiteral("style"),   QStringLiteral("class"),       QStringLiteral("id"),          QStringLiteral("dir"),
      QStringLiteral("lang"),    QStringLiteral("align"),       QStringLiteral("valign"),      QStringLiteral("width"),
      QStringLiteral("height"),  QStringLiteral("colspan"),     QStringLiteral("rowspan"),     QStringLiteral("border"),
      QStringLiteral("cellpadding"), QStringLiteral("cellspacing"), QStringLiteral("bgcolor"), QStringLiteral("color"),
      QStringLiteral("face"),    QStringLiteral("size"),        QStringLiteral("start"),       QStringLiteral("type"),
      QStringLiteral("value"),   QStringLiteral("nowrap"),      QStringLiteral("span"),        QStringLiteral("target"),
      QStringLiteral("name")};
  // The bare prefix "data-" has five characters, so at least one more must follow.
  return kept.contains(name) || (name.startsWith(QLatin1String("data-")) && name.size() > 5);
}

// The scheme of an address as a browser reads it (control characters and blanks inside it are skipped),
// lower case; empty when the address has none.
QString SchemeOf(const QString& address) {
  QString compact;
  for (QChar c : address) {
    if (c.unicode() <= 0x20 || c == QChar(0x7F)) continue;
    compact += c;
  }
  for (qsizetype i = 0; i < compact.size(); ++i) {
    const QChar c = compact[i];
    // A colon in first place returns ":" instead of empty, because empty means relative and would
    // be accepted; ":" matches no accepted scheme.
    if (c == QLatin1Char(':')) return i > 0 ? compact.left(i).toLower() : QStringLiteral(":");
    // Digits, plus, minus and dot count only after the first character: "a1:x" has the scheme
    // "a1", "1a:x" has none.
    const bool schemeChar = c.isLetter() ? c.unicode() < 0x80 : (i > 0 && (c.isDigit() || c == QLatin1Char('+') ||
                                                                           c == QLatin1Char('-') || c == QLatin1Char('.')));
    if (!schemeChar) return {};  // a path, query or fragment comes first: relative
  }
  return {};
}

// Gives the style without the declarations that load or compute something or are not known; empty
// when none is left, which makes CleanAttributes remove the attribute.
QString CleanStyle(const QString& css) {
  QString out;
  bool dropped = false;
  const TCSSDeclarations declarations = TCSSDeclarations::Parse(css);
  for (const TCSSDeclaration& d : declarations.Items()) {
    // The match may be anywhere in the value, and one hit drops the whole declaration: "color:red;
    // background:url(a)" becomes "color:red;" if the color is known.
    if (d.Value.contains(QLatin1String("url("), Qt::CaseInsensitive) ||
        d.Value.contains(QLatin1String("expression("), Qt::CaseInsensitive) || !CssKnownDeclaration(d)) {
      dropped = true;
      continue;
    }
    // The important mark is held apart from the value, so it has to be written back or the
    // rewritten style would lose its priority.
    out += d.Name + QLatin1Char(':') + d.Value + (d.Important ? QStringLiteral(" !important;") : QStringLiteral(";"));
  }
  // A style that keeps every declaration keeps its spelling too (the editor's own texts read back the same);
  // escapes and functions that could spell a loaded address are rewritten from the declarations.
  if (!dropped && !css.contains(QLatin1Char('\\')) && !css.contains(QLatin1String("url("), Qt::CaseInsensitive) &&
      !css.contains(QLatin1String("expression("), Qt::CaseInsensitive) && !css.contains(QLatin1Char('<')))
    return css;
  return out;
}

void CleanAttributes(TElement* e) {
  const auto attributes = e->Attributes();  // a copy: the loop changes them
  for (const auto& [name, value] : attributes) {
    bool keep = IsKeptAttribute(name);
    if (keep && name == QLatin1String("href")) keep = THtSanitizer::IsSafeLink(value);
    // A src is kept on img alone; on any other element it goes whatever its address.
    if (keep && name == QLatin1String("src"))
      keep = e->Tag() == QLatin1String("img") && THtSanitizer::IsSafeImageSource(value);
    if (!keep) {
      e->RemoveAttribute(name);
      continue;
    }
    if (name == QLatin1String("style")) {
      const QString clean = CleanStyle(value);
      // Compared first, so that an unchanged style is not set again.
      if (clean.isEmpty()) e->RemoveAttribute(name);
      else if (clean != value) e->SetAttribute(name, clean);
    }
  }
}

// False when the node is to go.
bool CleanNode(TElement* e) {
  if (e->IsComment()) return false;
  // Text has no attributes or children to clean, so it stays as it is.
  if (e->IsText()) return true;
  if (e->Kind() == THtNodeKind::Element && IsDroppedElement(e->Tag())) return false;
  CleanAttributes(e);
  // The index moves only past children that stay; after a deletion the next sibling already stands
  // at the same index.
  for (int i = 0; i < e->ChildCount();) {
    TElement* c = e->Child(i);
    // The child is cleaned before it may be unwrapped, so the nodes it releases are clean and hold
    // no wrappers of their own, and the loop can step over them.
    if (!CleanNode(c)) {
      e->DeleteChild(c);
    } else if (c->Kind() == THtNodeKind::Element && IsUnwrappedElement(c->Tag())) {
      while (c->ChildCount() > 0) e->InsertChild(i++, c->RemoveChild(c->FirstChild()));
      // Each insertion pushes the wrapper one place on: a label at index 2 with two children
      // leaves them at 2 and 3 and stands at 4, where the index now points. Deleting it brings the
      // next sibling there.
      e->DeleteChild(c);
    } else {
      ++i;
    }
  }
  return true;
}

}  // namespace

namespace THtSanitizer {

void Clean(std::vector<std::unique_ptr<TElement>>& nodes) {
  std::erase_if(nodes, [](const std::unique_ptr<TElement>& n) { return !CleanNode(n.get()); });
  // Wrappers at the top have no parent node to dissolve them, so a second pass puts their children
  // in their place in the list, in the same order.
  for (size_t i = 0; i < nodes.size();) {
    TElement* n = nodes[i].get();
    if (n->Kind() != THtNodeKind::Element || !IsUnwrappedElement(n->Tag())) {
      ++i;
      continue;
    }
    // Taken out of the list before the erase, which would otherwise destroy the wrapper together
    // with the children still to be moved.
    std::unique_ptr<TElement> wrapper = std::move(nodes[i]);
    nodes.erase(nodes.begin() + std::ptrdiff_t(i));
    while (wrapper->ChildCount() > 0) nodes.insert(nodes.begin() + std::ptrdiff_t(i++), wrapper->RemoveChild(wrapper->FirstChild()));
  }
}

bool IsSafeLink(const QString& address) {
  const QString scheme = SchemeOf(address);
  return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}

bool IsSafeImageSource(const QString& address) {
  const QString scheme = SchemeOf(address);
  if (scheme == QLatin1String("data")) {
    // Skips the five characters of "data:" and compares the start of the media type, so "
    // DATA:image/PNG;base64," passes. With a blank inside the scheme, "da ta:image/png" leaves
    // ":image/png" and is refused.
    const QString s = address.trimmed().mid(5).toLower();
    return s.startsWith(QLatin1String("image/png")) || s.startsWith(QLatin1String("image/jpeg")) ||
           s.startsWith(QLatin1String("image/gif")) || s.startsWith(QLatin1String("image/bmp")) ||
           s.startsWith(QLatin1String("image/webp"));
  }
  return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace THtSanitizer

std::unique_ptr<TElement> THtSanitizer::SafeContent(const QString& html) {
  std::vector<std::unique_ptr<TElement>> nodes = THtParser::ParseFragment(html, QStringLiteral("body"));
  Clean(nodes);
  std::unique_ptr<TElement> body = THtDocument::CreateElement(QStringLiteral("body"));
  for (auto& n : nodes) body->AddChild(std::move(n));
  return body;
}

// The temporary body lives until the end of the full expression, so the plain pointer stays valid
// while the writer runs.
QString THtSanitizer::SafeFragment(const QString& html) { return THtWriter::InnerHTML(SafeContent(html).get()); }
