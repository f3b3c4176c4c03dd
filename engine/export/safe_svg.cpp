/*
 * Turns the bytes of an SVG document into a reduced copy, either a file of its own or markup to
 * stand inside an HTML page. Both entry points parse through Cleaned, which strips what surrounds
 * the root and lets a TCleaner walk the tree in place, and then print what remains. The cleaner
 * works from a list of kept elements, rules for attributes and rules for style sheets. For a copy
 * inside a page it also renames ids, the references to them and the style selectors, so that
 * several pictures can share one page. An empty result means that the input was refused.
 */
#include "engine/export/safe_svg.h"

#include "engine/export/svg_reader.h"
#include "engine/format/xml_helpers.h"
#include "platform/exception.h"

#include <QRegularExpression>
#include <QSet>

#include <cstring>
#include <sstream>
#include <string>

namespace {

// The elements a copy keeps: what draws, what it draws with, and animations of drawing attributes.
const QSet<QString>& KeptElements() {
  // Matched exactly, case and prefix included. An element not named here, such as script or
  // foreignObject, goes with everything inside it.
  static const QSet<QString> names = {
      "svg", "g", "defs", "symbol", "use", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
      "text", "tspan", "textPath", "title", "desc", "linearGradient", "radialGradient", "stop", "pattern",
      "clipPath", "mask", "marker", "filter", "image", "switch", "style", "animate", "animateTransform",
      "animateMotion", "set", "mpath", "feBlend", "feColorMatrix", "feComponentTransfer", "feComposite",
      "feConvolveMatrix", "feDiffuseLighting", "feDisplacementMap", "feDistantLight", "feDropShadow", "feFlood",
      "feFuncA", "feFuncB", "feFuncG", "feFuncR", "feGaussianBlur", "feImage", "feMerge", "feMergeNode",
      "feMorphology", "feOffset", "fePointLight", "feSpecularLighting", "feSpotLight", "feTile", "feTurbulence"};
  return names;
}

bool IsOutline(const QString& AName) {
  // The shapes that get the mvlsvgpath class in an inline copy; text and pictures do not.
  static const QSet<QString> names = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
  return names.contains(AName);
}

// Containers whose content is not drawn where it stands.
bool IsDefinition(const QString& AName) {
  static const QSet<QString> names = {"defs", "symbol", "clipPath", "mask", "marker", "pattern"};
  return names.contains(AName);
}

bool IsAnimation(const QString& AName) {
  return AName == QLatin1String("animate") || AName == QLatin1String("set") ||
         AName == QLatin1String("animateTransform") || AName == QLatin1String("animateMotion");
}

// The text as an address parser reads it: blanks, tabs and line breaks anywhere do not count.
QString Squeezed(const QString& AText) {
  QString out;
  out.reserve(AText.size());
  // Letters are lowered too, so "Java Script:" and "javascript:" compare alike. The result is for
  // searching and is never written back.
  for (const QChar c : AText)
    if (c.unicode() > 0x20) out += c.toLower();
  return out;
}

// Whether a value reaches outside the document or could run: url() of anything but "#id", imports,
// script addresses, old CSS expressions.
bool ReachesOutside(const QString& AValue) {
  const QString s = Squeezed(AValue);
  if (s.contains(QLatin1String("javascript:")) || s.contains(QLatin1String("vbscript:")) ||
      s.contains(QLatin1String("@import")) || s.contains(QLatin1String("expression(")) ||
      s.contains(QLatin1String("-moz-binding")))
    return true;
  // Looks at each url( in turn, and one that points elsewhere is enough. With the blanks gone, one
  // opening quote may stand before the "#": url("#a") passes, while url(pic.png) and a text that
  // ends right after the bracket do not.
  for (qsizetype i = s.indexOf(QLatin1String("url(")); i >= 0; i = s.indexOf(QLatin1String("url("), i + 4)) {
    qsizetype j = i + 4;
    if (j < s.size() && (s[j] == QLatin1Char('"') || s[j] == QLatin1Char('\''))) ++j;
    if (j >= s.size() || s[j] != QLatin1Char('#')) return true;
  }
  return false;
}

// An address as a browser reads it: blanks and control characters at its ends go, and tabs and line
// breaks inside it.
QString AddressForm(const QString& AValue) {
  // Unlike Squeezed this keeps case and inner blanks, because the result is written back into the
  // attribute and ids are case-sensitive.
  qsizetype start = 0, end = AValue.size();
  while (start < end && AValue[start].unicode() <= 0x20) ++start;
  while (end > start && AValue[end - 1].unicode() <= 0x20) --end;
  QString out = AValue.mid(start, end - start);
  out.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  return out;
}

bool IsRasterDataAddress(const QString& AAddress) {
  // The type must be followed by ";" or ",", and svg+xml is not among the types, so an SVG
  // document nested in a data address does not match.
  static const QRegularExpression raster(QStringLiteral("^data:image/(png|jpeg|jpg|gif|webp)[;,]"),
                                         QRegularExpression::CaseInsensitiveOption);
  return raster.match(AAddress).hasMatch();
}

QString Text(const char* AUtf8) { return QString::fromUtf8(AUtf8); }

// Cleans a tree in place, going down from the root. CleanElement removes unwanted children itself
// but cannot remove the element it was given, so it reports that to its caller by returning false.
class TCleaner {
 public:
  TCleaner(bool AInline, const QString& APrefix, const QString& AScope)
      : fInline(AInline), fPrefix(APrefix), fScope(AScope) {}

  // False when the node is to go.
  bool CleanElement(pugi::xml_node AElement, bool AInDefinitions) {
    QString name = Text(AElement.name());
    // A link becomes a plain group, so its drawing stays. The local name changes with it, because
    // the lookup below would not find "a".
    if (name == QLatin1String("a")) {
      AElement.set_name("g");
      name = QStringLiteral("g");
    }
    if (!KeptElements().contains(name)) return false;
    if (IsAnimation(name)) {
      // An animation can set an attribute after the attributes were checked, so one aimed at an
      // address or an event handler goes altogether. The prefix is cut first: "xlink:href" is
      // compared as "href".
      QString target = Text(AElement.attribute("attributeName").value()).trimmed().toLower();
      target = target.mid(target.lastIndexOf(QLatin1Char(':')) + 1);
      if (target == QLatin1String("href") || target.startsWith(QLatin1String("on"))) return false;
    }
    if (name == QLatin1String("style")) return CleanStyle(AElement);
    CleanAttributes(AElement, name);
    // Has to come after CleanAttributes, which strips classes that begin with "mvl" and would take
    // this one away again. Shapes inside definitions are passed over, as they are not drawn where
    // they stand.
    if (fInline && IsOutline(name) && !AInDefinitions) AddClass(AElement, QStringLiteral("mvlsvgpath"));
    const bool textOnly = name == QLatin1String("title") || name == QLatin1String("desc");
    // Handed down through the recursion, so everything below a definition counts as part of it,
    // however deep.
    const bool inDefinitions = AInDefinitions || IsDefinition(name);
    for (pugi::xml_node child = AElement.first_child(); child;) {
      // Taken before the child can be removed, since a removed node has no sibling to go on to.
      const pugi::xml_node next = child.next_sibling();
      bool keep = true;
      // A character reference to CR would be written as the character, which a reader turns into LF.
      if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && std::strchr(child.value(), '\r')) {
        std::string value = child.value();
        for (char& c : value)
          if (c == '\r') c = '\n';
        child.set_value(value.c_str());
      }
      switch (child.type()) {
        case pugi::node_element: keep = !textOnly && CleanElement(child, inDefinitions); break;
        case pugi::node_pcdata: break;
        case pugi::node_cdata:
          // Inside a page's HTML a CDATA section is read differently from XML: plain escaped text is not.
          if (fInline) {
            // The text node takes the section's place and the section is then removed. The value
            // is copied first and already has its CRs replaced; special characters are escaped
            // when the tree is printed.
            const std::string value = child.value();
            AElement.insert_child_before(pugi::node_pcdata, child).set_value(value.c_str());
            keep = false;
          }
          break;
        // Comments, processing instructions and other kinds of node are dropped.
        default: keep = false;
      }
      if (!keep) AElement.remove_child(child);
      child = next;
    }
    return true;
  }

 private:
  // The first matching branch decides, so the order matters: addresses are handled before the
  // general rule for prefixed names, which would drop xlink:href, and the outside check comes
  // before ids and url() references are rewritten.
  void CleanAttributes(pugi::xml_node AElement, const QString& AName) {
    const bool picture = AName == QLatin1String("image") || AName == QLatin1String("feImage");
    for (pugi::xml_attribute a = AElement.first_attribute(); a;) {
      const pugi::xml_attribute next = a.next_attribute();
      const QString name = Text(a.name());
      const QString lower = name.toLower();
      const QString value = Text(a.value());
      bool keep = true;
      // Covers every name with this beginning, not a list of known events, and ignores case.
      if (lower.startsWith(QLatin1String("on"))) {
        keep = false;
      } else if (lower == QLatin1String("href") || lower == QLatin1String("xlink:href")) {
        const QString address = AddressForm(value);
        if (address.startsWith(QLatin1Char('#'))) {
          // With the prefix "p1_", "#a" becomes "#p1_a", matching the renamed id below. A file
          // copy keeps "#a".
          a.set_value((QLatin1Char('#') + (fInline ? fPrefix : QString()) + address.mid(1)).toStdString().c_str());
        } else {
          // Any other address stays just on image and feImage, and there only as raster data; a
          // use element that points to another document loses its address.
          keep = picture && IsRasterDataAddress(address);
          if (keep) a.set_value(address.toStdString().c_str());
        }
      } else if (lower == QLatin1String("xmlns") || lower == QLatin1String("xmlns:xlink")) {
        // The copy is SVG whatever the document declared.
        a.set_value(lower == QLatin1String("xmlns") ? "http://www.w3.org/2000/svg" : "http://www.w3.org/1999/xlink");
      } else if (name.contains(QLatin1Char(':'))) {
        // Other prefixed attributes go, namespace declarations among them, since elements with a
        // prefix are not kept either.
        keep = lower == QLatin1String("xml:space") || lower == QLatin1String("xml:lang");
      } else if (ReachesOutside(value)) {
        keep = false;
      } else if (lower == QLatin1String("class")) {
        // The player's own classes mean something to it: a picture does not borrow them.
        QStringList kept;
        for (const QString& c : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
          if (!c.startsWith(QLatin1String("mvl"), Qt::CaseInsensitive)) kept << c;
        a.set_value(kept.join(QLatin1Char(' ')).toStdString().c_str());
      } else if (fInline && lower == QLatin1String("id")) {
        a.set_value((fPrefix + value).toStdString().c_str());
      } else if (fInline && value.contains(QLatin1String("url("))) {
        a.set_value(LocalUrls(value).toStdString().c_str());
      }
      if (!keep) AElement.remove_attribute(a);
      a = next;
    }
  }

  bool CleanStyle(pugi::xml_node AElement) {
    QString css;
    // The pieces are joined before the check, so a word split between a text node and a CDATA
    // section is still seen whole.
    for (pugi::xml_node child = AElement.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) css += Text(child.value());
    // One outside reference drops the whole sheet, not just the rule that holds it.
    if (ReachesOutside(css)) return false;
    while (pugi::xml_node child = AElement.first_child()) AElement.remove_child(child);
    for (pugi::xml_attribute a = AElement.first_attribute(); a;) {
      const pugi::xml_attribute next = a.next_attribute();
      if (Text(a.name()) != QLatin1String("type")) AElement.remove_attribute(a);
      a = next;
    }
    if (fInline) css = ScopedCss(css);
    AElement.append_child(pugi::node_pcdata).set_value(css.toStdString().c_str());
    return true;
  }

  static void AddClass(pugi::xml_node AElement, const QString& AClass) {
    pugi::xml_attribute a = AElement.attribute("class");
    if (!a) a = AElement.append_attribute("class");
    const QString now = Text(a.value());
    a.set_value((now.isEmpty() ? AClass : now + QLatin1Char(' ') + AClass).toStdString().c_str());
  }

  QString LocalUrls(const QString& AValue) const {
    // Keeps the opening quote through the first group and drops blanks before the "#". With the
    // prefix "p1_", url( "#g") becomes url("#p1_g").
    static const QRegularExpression url(QStringLiteral("url\\(\\s*(['\"]?)\\s*#"));
    QString out = AValue;
    return out.replace(url, QStringLiteral("url(\\1#") + fPrefix);
  }

  // The document's style rules, limited to the copy: each selector inside the copy's root, ids with the
  // copy's prefix. At-rules other than @media and @keyframes are left out.
  QString ScopedCss(const QString& ACss) const {
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // Applied to selectors alone. A colour such as #fff in a rule's body would match as well, so
    // bodies go through LocalUrls instead.
    static const QRegularExpression ids(QStringLiteral("#(-?[_a-zA-Z][\\w-]*)"));
    const QString css = QString(ACss).remove(comments);
    QString out;
    qsizetype i = 0;
    while (i < css.size()) {
      const qsizetype open = css.indexOf(QLatin1Char('{'), i);
      if (open < 0) break;
      qsizetype close = open + 1;
      // Counts braces, so a block with nested rules is taken whole. The loop stops one past the
      // closing brace, hence the 2 in the body's length: in "a{b}" open is 1 and close is 4, which
      // leaves one character. Text with no brace after it ends the outer loop and is dropped.
      for (int depth = 1; close < css.size() && depth > 0; ++close) {
        if (css[close] == QLatin1Char('{')) ++depth;
        else if (css[close] == QLatin1Char('}')) --depth;
      }
      const QString prelude = css.mid(i, open - i).trimmed();
      const QString body = css.mid(open + 1, close - open - 2);
      i = close;
      if (prelude.startsWith(QLatin1String("@media"), Qt::CaseInsensitive)) {
        // The rules inside a media block need the same limits, so the body goes through this
        // method again.
        out += prelude + QLatin1Char('{') + ScopedCss(body) + QLatin1Char('}');
      } else if (prelude.startsWith(QLatin1String("@keyframes"), Qt::CaseInsensitive) ||
                 prelude.startsWith(QLatin1String("@-webkit-keyframes"), Qt::CaseInsensitive)) {
        // Steps such as "from" and "50%" are not selectors, and a scope put before them would
        // break the animation.
        out += prelude + QLatin1Char('{') + body + QLatin1Char('}');
      } else if (!prelude.startsWith(QLatin1Char('@')) && !prelude.isEmpty() && !body.contains(QLatin1Char('{'))) {
        // With the prefix "p1_" and the scope "s1", "#a, .b{fill:red}" becomes "#s1 #p1_a,#s1
        // .b{fill:red}".
        QStringList selectors;
        for (QString s : prelude.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
          s = s.trimmed().replace(ids, QStringLiteral("#") + fPrefix + QStringLiteral("\\1"));
          selectors << QLatin1Char('#') + fScope + QLatin1Char(' ') + s;
        }
        out += selectors.join(QLatin1Char(',')) + QLatin1Char('{') + LocalUrls(body) + QLatin1Char('}');
      }
    }
    return out;
  }

  bool fInline;
  // fPrefix goes before the ids of the document; fScope is the full id of the copy's root and gets
  // no prefix. Both are empty for a file copy.
  QString fPrefix, fScope;
};

// The cleaned root, or a null node when the bytes are no SVG document.
pugi::xml_node Cleaned(pugi::xml_document& ADoc, const QByteArray& ABytes, TCleaner& ACleaner) {
  try {
    // The limits on depth and element count also bound the recursion of CleanElement. A parse that
    // throws ends as a null node, which both callers turn into an empty result.
    XmlParse(ADoc, ABytes, kXmlParseOptions, {kSvgImportMaxDepth, kSvgImportMaxElements});
  } catch (const Exception&) {
    return {};
  }
  pugi::xml_node root = ADoc.document_element();
  if (std::string(root.name()) != "svg") return {};
  // CleanElement sees the root and what is below it, so nodes beside the root, such as comments,
  // have to be removed here.
  for (pugi::xml_node n = ADoc.first_child(); n;) {
    const pugi::xml_node next = n.next_sibling();
    if (n != root) ADoc.remove_child(n);
    n = next;
  }
  if (!ACleaner.CleanElement(root, false)) return {};
  return root;
}

}  // namespace

QByteArray SafeSvgFile(const QByteArray& ABytes) {
  // The node that Cleaned returns is a handle into this document, so the document has to live
  // until the output is written.
  pugi::xml_document doc;
  TCleaner cleaner(false, QString(), QString());
  pugi::xml_node root = Cleaned(doc, ABytes, cleaner);
  if (!root) return {};
  // A browser does not draw a standalone file as SVG without the namespace. One that was declared
  // has already been set by the cleaner.
  if (!root.attribute("xmlns")) root.prepend_attribute("xmlns") = "http://www.w3.org/2000/svg";
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  const std::string text = out.str();
  return QByteArray(text.data(), qsizetype(text.size()));
}

QString SafeSvgInline(const QByteArray& ABytes, const QString& APrefix, const QString& AScope,
                      const QString& AViewBox) {
  pugi::xml_document doc;
  TCleaner cleaner(true, APrefix, AScope);
  pugi::xml_node root = Cleaned(doc, ABytes, cleaner);
  if (!root) return {};
  // The values for the page are appended below, and appending does not replace: an attribute left
  // here would appear twice.
  for (const char* name : {"id", "x", "y", "width", "height", "style"}) root.remove_attribute(name);
  // The caller's box is a fallback. Without any viewBox the drawing would not scale with the 100%
  // size set below.
  if (!root.attribute("viewBox") && !AViewBox.isEmpty())
    root.append_attribute("viewBox") = AViewBox.toStdString().c_str();
  // The same id that ScopedCss puts before each selector; with another one the copy's style rules
  // would match nothing.
  root.prepend_attribute("id") = AScope.toStdString().c_str();
  root.append_attribute("width") = "100%";
  root.append_attribute("height") = "100%";
  // The box is the object's: the document's own style of its root, which could move or hide the copy,
  // is left out.
  root.append_attribute("style") = "position:absolute;top:0;left:0;width:100%;height:100%;overflow:hidden";
  std::ostringstream out;
  // Prints the node and not the document, since saving the document would add an XML declaration,
  // which has no place inside HTML.
  root.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  return QString::fromStdString(out.str());
}
