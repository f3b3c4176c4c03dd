/*
 * Finds the textPath elements of a document, works out their style, text, path and transform, and
 * has them drawn along their paths. CollectTextPaths does the search and builds one item per
 * element that shows; PaintTextPaths draws the items in document order. Style flows from the root
 * down: StyleOf walks the ancestors, StyleOfElement copies the parent's style, and Apply changes
 * it one declaration at a time. Paints stay symbolic until MakeRun, where the id map and the
 * finished style turn them into colours. The tree is read and not changed.
 */
#include "platform/svg/svg_text_style.h"

#include "platform/exception.h"
#include "platform/svg/svg_document_impl.h"
#include "platform/svg/svg_units.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// The renderer's defaults, so that text on paths matches the other text of a document.
constexpr double kDefaultFontSize = 12;
const char* const kDefaultFamily = "Times New Roman";
// A longer text cannot show along any path; the rest is left out rather than measured.
constexpr qsizetype kMaxTextPathChars = 100000;

// A fill or stroke as written. It is kept unresolved because currentColor needs the finished style
// and url() needs the id map; ResolvePaint makes a colour of it.
struct TPaint {
  enum class Kind : uint8_t { None, Color, CurrentColor, Url } Type = Kind::None;
  QColor Color;
  QString Url;  // the id a url() names; its fallback colour, if any, is Color with FallbackSet
  bool FallbackSet = false;
};

// The values in force at one element. A child starts as a copy of its parent's style, which is how
// inheritance works here; the initializers are what the root element starts from.
struct TStyle {
  QStringList Families{QString::fromLatin1(kDefaultFamily)};
  double FontSize = kDefaultFontSize;
  int Weight = 400;
  bool Italic = false;
  bool Underline = false, LineThrough = false, Overline = false;
  TPaint Fill{TPaint::Kind::Color, QColor(Qt::black), {}, false};
  TPaint Stroke;
  double FillOpacity = 1, StrokeOpacity = 1, StrokeWidth = 1;
  QColor Color = QColor(Qt::black);
  double LetterSpacing = 0;
  TTextPathAnchor Anchor = TTextPathAnchor::Start;
  bool PreserveSpace = false;
  bool Visible = true;
  // Not inherited: the product along the chain stands in for group opacity.
  double Opacity = 1;
  bool Displayed = true;
};

QString Str(const char* s) { return QString::fromUtf8(s); }

// Compares without the prefix, so svg:textPath and textPath are the same element.
bool LocalIs(const pugi::xml_node& n, const char* name) { return std::strcmp(SVGTree::LocalName(n.name()), name) == 0; }

// Elements whose content never shows where it stands.
bool IsHiddenContainer(const pugi::xml_node& n) {
  // One of these among its ancestors is enough to keep a textPath from being collected.
  static const char* const kNames[] = {"defs",   "clipPath", "mask",  "pattern",       "marker",
                                       "symbol", "linearGradient", "radialGradient", "filter", "metadata",
                                       "title",  "desc",     "style", "script",        "foreignObject", "switch"};
  for (const char* name : kNames)
    if (LocalIs(n, name)) return true;
  return false;
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// Relative units resolve against fontSize and percentages against percentOf: 1.5em at a size of 20
// gives 30, and an ex counts as half an em. For a unit that cannot be turned into pixels ok is
// false and the 0 must not be used.
double ParseLengthPx(QStringView text, double fontSize, double percentOf, bool* ok) {
  const TSVGDimension d = TSVGDimension::Parse(text);
  *ok = true;
  switch (d.Unit) {
    case TSVGUnit::Em: return d.Value * fontSize;
    case TSVGUnit::Ex: return d.Value * fontSize / 2;
    case TSVGUnit::Percent: return d.Value * percentOf / 100;
    default:
      if (d.IsAbsolute()) return d.ToPixels();
      *ok = false;
      return 0;
  }
}

QStringList ParseFamilies(QStringView text) {
  QStringList out;
  for (const QString& item : text.toString().split(u',')) {
    QString f = item.trimmed();
    // Takes off a matching pair of quotes: 'Times New Roman', serif gives two plain names. The
    // size test keeps a lone quote character from matching itself.
    if (f.size() >= 2 && (f.front() == u'"' || f.front() == u'\'') && f.back() == f.front()) f = f.mid(1, f.size() - 2);
    if (!f.isEmpty()) out.append(f);
  }
  return out;
}

// With ok false the value was not understood, and callers keep what the style held before. The
// default TPaint means none.
TPaint ParsePaint(QStringView text, bool& ok) {
  TPaint p;
  ok = true;
  const QString t = text.trimmed().toString();
  if (t == u"none") return p;
  if (t == u"currentColor") {
    p.Type = TPaint::Kind::CurrentColor;
    return p;
  }
  if (t.startsWith(u"url(")) {
    const qsizetype close = t.indexOf(u')');
    if (close < 0) {
      ok = false;
      return p;
    }
    QString ref = t.mid(4, close - 4).trimmed();
    if (ref.size() >= 2 && (ref.front() == u'"' || ref.front() == u'\'')) ref = ref.mid(1, ref.size() - 2);
    p.Type = TPaint::Kind::Url;
    // Just references into this document keep an id; the leading # is dropped because the id map
    // holds bare ids.
    p.Url = ref.startsWith(u'#') ? ref.mid(1) : QString();
    const QString fallback = t.mid(close + 1).trimmed();
    if (!fallback.isEmpty()) {
      // A fallback of none is recorded as FallbackSet with an invalid colour, which ResolvePaint
      // reads as "draw nothing". A fallback that cannot be read is ignored and the url alone
      // remains.
      if (fallback == u"none") {
        p.FallbackSet = true;
        p.Color = QColor();
      } else if (SVGTextStyle::ParseColor(fallback, p.Color)) {
        p.FallbackSet = true;
      }
    }
    return p;
  }
  if (SVGTextStyle::ParseColor(t, p.Color)) {
    p.Type = TPaint::Kind::Color;
    return p;
  }
  ok = false;
  return p;
}

// Takes a plain number or a percentage: 50% gives 0.5, and 1.7 is cut to 1. Other units set ok to
// false while a number is still returned, so ok has to be tested first.
double ParseOpacity(QStringView text, bool& ok) {
  const TSVGDimension d = TSVGDimension::Parse(text);
  ok = d.Unit == TSVGUnit::Default || d.Unit == TSVGUnit::Percent;
  const double v = d.Unit == TSVGUnit::Percent ? d.Value / 100 : d.Value;
  return std::clamp(v, 0.0, 1.0);
}

// Applies one declaration to a style whose inherited values came from the parent.
void Apply(TStyle& s, const TStyle& parent, const QString& name, QStringView value) {
  const QStringView v = value.trimmed();
  if (v == u"inherit") {
    // Inherited properties already hold the parent's value; opacity and display are handled by the caller.
    return;
  }
  // Below, a value that cannot be read leaves the style as it was, so the inherited or earlier
  // value stays in force.
  bool ok = true;
  if (name == u"font-family") {
    const QStringList f = ParseFamilies(v);
    if (!f.isEmpty()) s.Families = f;
  } else if (name == u"font-size") {
    struct TKeyword {
      const char16_t* Name;
      double Factor;
    };
    // Factors of the default size and not of the parent's: large is 12 * 1.2 = 14.4 wherever it
    // stands.
    static constexpr TKeyword kKeywords[] = {{u"xx-small", 0.6}, {u"x-small", 0.75}, {u"small", 0.89},
                                             {u"medium", 1.0},   {u"large", 1.2},    {u"x-large", 1.5},
                                             {u"xx-large", 2.0}};
    for (const auto& k : kKeywords)
      if (v == QStringView(k.Name)) {
        s.FontSize = kDefaultFontSize * k.Factor;
        return;
      }
    if (v == u"larger") s.FontSize = parent.FontSize * 1.2;
    else if (v == u"smaller") s.FontSize = parent.FontSize / 1.2;
    else {
      // Relative sizes refer to the parent, not to what this element has set so far. Under a
      // parent of 10, an attribute of 20 followed by a style of 2em gives 20, not 40.
      const double px = ParseLengthPx(v, parent.FontSize, parent.FontSize, &ok);
      if (ok && px >= 0) s.FontSize = px;
    }
  } else if (name == u"font-weight") {
    // The relative weights move in steps of 300 within 100 to 900: bolder takes 400 to 700, and a
    // second bolder stops at 900.
    if (v == u"normal") s.Weight = 400;
    else if (v == u"bold") s.Weight = 700;
    else if (v == u"bolder") s.Weight = std::min(900, parent.Weight + 300);
    else if (v == u"lighter") s.Weight = std::max(100, parent.Weight - 300);
    else {
      double w = 0;
      if (SVGSyntax::ParseNumber(v, w) && w >= 1 && w <= 1000) s.Weight = int(w);
    }
  } else if (name == u"font-style") {
    if (v == u"italic" || v == u"oblique") s.Italic = true;
    else if (v == u"normal") s.Italic = false;
  } else if (name == u"text-decoration" || name == u"text-decoration-line") {
    if (v == u"none") {
      s.Underline = s.LineThrough = s.Overline = false;
    } else {
      // One value may name several lines, as in "underline overline", so each word is searched for
      // instead of comparing the whole value.
      s.Underline = s.Underline || v.contains(u"underline");
      s.LineThrough = s.LineThrough || v.contains(u"line-through");
      s.Overline = s.Overline || v.contains(u"overline");
    }
  } else if (name == u"fill") {
    const TPaint p = ParsePaint(v, ok);
    if (ok) s.Fill = p;
  } else if (name == u"stroke") {
    const TPaint p = ParsePaint(v, ok);
    if (ok) s.Stroke = p;
  } else if (name == u"fill-opacity") {
    const double o = ParseOpacity(v, ok);
    if (ok) s.FillOpacity = o;
  } else if (name == u"stroke-opacity") {
    const double o = ParseOpacity(v, ok);
    if (ok) s.StrokeOpacity = o;
  } else if (name == u"stroke-width") {
    const double w = ParseLengthPx(v, s.FontSize, 0, &ok);
    if (ok && w >= 0) s.StrokeWidth = w;
  } else if (name == u"opacity") {
    const double o = ParseOpacity(v, ok);
    // Multiplies the parent's product, not this element's, so a second declaration replaces the
    // first: with 0.5 from the parent, an attribute of 0.5 and then a style of 0.8 give 0.4.
    if (ok) s.Opacity = parent.Opacity * o;
  } else if (name == u"color") {
    QColor c;
    if (SVGTextStyle::ParseColor(v, c)) s.Color = c;
  } else if (name == u"letter-spacing") {
    if (v == u"normal") s.LetterSpacing = 0;
    else {
      const double px = ParseLengthPx(v, s.FontSize, s.FontSize, &ok);
      if (ok) s.LetterSpacing = px;
    }
  } else if (name == u"text-anchor") {
    if (v == u"start") s.Anchor = TTextPathAnchor::Start;
    else if (v == u"middle") s.Anchor = TTextPathAnchor::Middle;
    else if (v == u"end") s.Anchor = TTextPathAnchor::End;
  } else if (name == u"visibility") {
    if (v == u"visible") s.Visible = true;
    else if (v == u"hidden" || v == u"collapse") s.Visible = false;
  } else if (name == u"display") {
    if (v == u"none") s.Displayed = false;
  } else if (name == u"xml:space") {
    if (v == u"preserve") s.PreserveSpace = true;
    else if (v == u"default") s.PreserveSpace = false;
  }
}

// Says which attributes StyleOfElement hands to Apply. A property that Apply learns but this list
// lacks works in a style attribute and not as an attribute of its own.
bool IsStyleProperty(const char* name) {
  static const char* const kNames[] = {"font-family", "font-size", "font-weight", "font-style", "text-decoration",
                                       "fill", "stroke", "fill-opacity", "stroke-opacity", "stroke-width", "opacity",
                                       "color", "letter-spacing", "text-anchor", "visibility", "display",
                                       "xml:space"};
  for (const char* n : kNames)
    if (std::strcmp(n, name) == 0) return true;
  return false;
}

TStyle StyleOfElement(const pugi::xml_node& n, const TStyle& parent) {
  TStyle s = parent;
  // Reset for each element, since display is not inherited; StyleOf joins the answers along the
  // chain.
  s.Displayed = true;
  // Presentation attributes first, then the style attribute's declarations over them; a declaration
  // marked important gives way only to another important one.
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (IsStyleProperty(a.name())) Apply(s, parent, Str(a.name()), Str(a.value()));
  const pugi::xml_attribute style = n.attribute("style");
  if (style) {
    const QString text = Str(style.value());
    std::vector<std::pair<QString, QString>> normal, important;
    for (const QString& decl : text.split(u';')) {
      const qsizetype colon = decl.indexOf(u':');
      // Drops the empty piece after a final semicolon and any declaration without a name.
      if (colon <= 0) continue;
      // Property names in CSS ignore case, and Apply compares with lower-case names.
      const QString name = decl.left(colon).trimmed().toLower();
      QString value = decl.mid(colon + 1).trimmed();
      if (value.endsWith(QLatin1String("!important"), Qt::CaseInsensitive)) {
        // Ten is the length of "!important"; "red !important" leaves "red" after trimming.
        value.chop(10);
        important.emplace_back(name, value.trimmed());
      } else {
        normal.emplace_back(name, value);
      }
    }
    // Two passes put the important declarations last. Within a pass the order of the text holds,
    // so of two equal names the later one wins.
    for (const auto& [name, value] : normal) Apply(s, parent, name, value);
    for (const auto& [name, value] : important) Apply(s, parent, name, value);
  }
  return s;
}

// The style of an element, its ancestors applied from the root down.
TStyle StyleOf(pugi::xml_node n) {
  std::vector<pugi::xml_node> chain;
  // Collected from the element upwards and ended by the document node, which is not an element;
  // the loop below reads it backwards to start at the root.
  for (; n && SVGTree::IsElement(n); n = n.parent()) chain.push_back(n);
  TStyle s;
  bool displayed = true;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    s = StyleOfElement(*it, s);
    // Once an ancestor has display none, nothing below it can show again, whatever its own display
    // says.
    displayed = displayed && s.Displayed;
  }
  s.Displayed = displayed;
  return s;
}

// Looks elements up by id without a walk of the tree for each reference. It holds node handles
// into the document, so it must not outlive the tree it was built from.
class TIdMap {
 public:
  explicit TIdMap(const pugi::xml_document& doc) {
    SVGTree::ForEachElement(doc.document_element(), [&](pugi::xml_node n) {
      // emplace keeps an entry that exists, so of several elements with one id the first in
      // document order is found.
      if (const pugi::xml_attribute id = n.attribute("id")) FMap.emplace(Str(id.value()), n);
    });
  }
  pugi::xml_node Find(const QString& id) const {
    const auto it = FMap.find(id);
    // An unknown id gives a null node, which tests as false; callers check for that.
    return it == FMap.end() ? pugi::xml_node() : it->second;
  }

 private:
  std::unordered_map<QString, pugi::xml_node> FMap;
};

// Matches on the local name, so href and xlink:href are both found, whatever prefix the document
// binds.
QString HrefOf(const pugi::xml_node& n) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (std::strcmp(SVGTree::LocalName(a.name()), "href") == 0) return Str(a.value()).trimmed();
  return QString();
}

// The colour a gradient starts with: what text on a path shows for a gradient fill.
bool GradientColor(const TIdMap& ids, const QString& id, QColor& color) {
  pugi::xml_node g = ids.Find(id);
  // A gradient without stops may take them from another one through its href. The limit of four
  // gradients also ends a chain that leads back to itself.
  for (int hop = 0; g && hop < 4; ++hop) {
    if (!LocalIs(g, "linearGradient") && !LocalIs(g, "radialGradient")) return false;
    for (pugi::xml_node stop = g.first_child(); stop; stop = stop.next_sibling()) {
      if (!SVGTree::IsElement(stop) || !LocalIs(stop, "stop")) continue;
      QString c = Str(stop.attribute("stop-color").value());
      QString o = Str(stop.attribute("stop-opacity").value());
      // Read after the attributes, so a declaration in style overrides the attribute of the same
      // name.
      for (const QString& decl : Str(stop.attribute("style").value()).split(u';')) {
        const qsizetype colon = decl.indexOf(u':');
        if (colon <= 0) continue;
        const QString name = decl.left(colon).trimmed();
        if (name == u"stop-color") c = decl.mid(colon + 1).trimmed();
        if (name == u"stop-opacity") o = decl.mid(colon + 1).trimmed();
      }
      if (c.isEmpty()) c = QStringLiteral("black");
      if (!SVGTextStyle::ParseColor(c, color)) return false;
      bool ok = false;
      const double opacity = o.isEmpty() ? 1 : ParseOpacity(o, ok);
      // The colour's own alpha and the stop's opacity multiply: an alpha of 0.5 with stop-opacity
      // 0.5 leaves 0.25.
      color.setAlphaF(float(color.alphaF() * opacity));
      return true;
    }
    // Reached when this gradient has no stop child at all.
    const QString href = HrefOf(g);
    g = href.startsWith(u'#') ? ids.Find(href.mid(1)) : pugi::xml_node();
  }
  return false;
}

// False means there is nothing to draw, and out must not be used then. A url takes the gradient's
// colour first and its fallback second; without either the paint is left out.
bool ResolvePaint(const TIdMap& ids, const TPaint& p, const TStyle& s, double opacity, QColor& out) {
  switch (p.Type) {
    case TPaint::Kind::None: return false;
    case TPaint::Kind::Color: out = p.Color; break;
    case TPaint::Kind::CurrentColor: out = s.Color; break;
    case TPaint::Kind::Url:
      if (!GradientColor(ids, p.Url, out)) {
        if (!p.FallbackSet || !p.Color.isValid()) return false;
        out = p.Color;
      }
      break;
  }
  // The property's opacity goes into the alpha; the element's own opacity stays apart in
  // TTextPathRun::Opacity. A result that is fully transparent counts as no paint.
  out.setAlphaF(float(out.alphaF() * opacity));
  return out.alpha() > 0;
}

TTextPathRun MakeRun(const TIdMap& ids, const TStyle& s, const QString& text) {
  TTextPathRun run;
  run.Text = text;
  run.Font.setFamilies(s.Families);
  // QFont takes weights from 1 to 1000.
  run.Font.setWeight(QFont::Weight(std::clamp(s.Weight, 1, 1000)));
  run.Font.setItalic(s.Italic);
  run.Font.setUnderline(s.Underline);
  run.Font.setStrikeOut(s.LineThrough);
  run.Font.setOverline(s.Overline);
  run.FontSize = s.FontSize;
  run.LetterSpacing = s.LetterSpacing;
  run.Opacity = s.Opacity;
  QColor c;
  // Hidden text still becomes a run, merely without brush and pen, because its advance must go on
  // pushing the text after it along the path.
  run.Fill = s.Visible && ResolvePaint(ids, s.Fill, s, s.FillOpacity, c) ? QBrush(c) : QBrush(Qt::NoBrush);
  // The width is tested because Qt draws a pen of width 0 as a hairline, where SVG draws no
  // stroke. The run's default pen is NoPen.
  if (s.Visible && s.StrokeWidth > 0 && ResolvePaint(ids, s.Stroke, s, s.StrokeOpacity, c)) {
    QPen pen(c, s.StrokeWidth);
    // SVG joins strokes with a miter by default; a QPen would bevel them.
    pen.setJoinStyle(Qt::MiterJoin);
    run.Stroke = pen;
  }
  return run;
}

// The textPath's text in runs of one style each, its white space handled as SVG text does: line breaks
// and tabs become blanks, and unless space is preserved, runs of blanks become one and the ends are
// trimmed.
std::vector<TTextPathRun> CollectRuns(const TIdMap& ids, const pugi::xml_node& textPath) {
  // Each piece of text with the element it stands in, since that element decides its style. The
  // walk goes by child, sibling and parent links, so deep nesting costs no stack.
  std::vector<std::pair<pugi::xml_node, QString>> pieces;
  qsizetype total = 0;
  pugi::xml_node n = textPath.first_child();
  while (n && n != textPath && total < kMaxTextPathChars) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      QString t = Str(n.value());
      // Cuts the piece that crosses the limit; total then equals the limit and the loop ends.
      if (total + t.size() > kMaxTextPathChars) t.truncate(kMaxTextPathChars - total);
      total += t.size();
      pieces.emplace_back(n.parent(), t);
    }
    // A nested textPath is not entered, because CollectTextPaths makes an item of its own from it.
    if (SVGTree::IsElement(n) && n.first_child() && !LocalIs(n, "textPath")) {
      n = n.first_child();
      continue;
    }
    while (n && n != textPath && !n.next_sibling()) n = n.parent();
    if (!n || n == textPath) break;
    n = n.next_sibling();
  }
  std::vector<TTextPathRun> runs;
  // Starts as true to drop leading blanks, and lives across pieces so that "a " in one element and
  // " b" in the next keep one blank between them. "\n  Hello   world" becomes "Hello world".
  bool lastBlank = true;
  for (auto& [element, text] : pieces) {
    const TStyle s = StyleOf(element);
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
      if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
      if (!s.PreserveSpace && c == u' ' && lastBlank) continue;
      lastBlank = c == u' ';
      out += c;
    }
    if (!out.isEmpty()) runs.push_back(MakeRun(ids, s, out));
  }
  // Trailing blanks go unless the last run preserves them.
  while (!runs.empty() && !StyleOf(pieces.back().first).PreserveSpace) {
    QString& t = runs.back().Text;
    while (!t.isEmpty() && t.back() == u' ') t.chop(1);
    // Remaining text ends the trimming. A run of nothing but blanks is dropped, and the run before
    // it is then trimmed in turn.
    if (!t.isEmpty()) break;
    runs.pop_back();
  }
  return runs;
}

// The transform from an element's user space to the outer svg's.
QTransform TransformOf(pugi::xml_node n) {
  QTransform t;
  // The outer svg element's own transform is left to the viewport fitting.
  for (; n && SVGTree::IsElement(n) && SVGTree::IsElement(n.parent()); n = n.parent()) {
    // QTransform applies the left factor first, so multiplying on the right while walking up puts
    // the inner transform before the outer. With translate(10) inside scale(2), x = 1 goes to 11
    // and then to 22.
    if (const pugi::xml_attribute a = n.attribute("transform")) t = t * SVGSyntax::ParseTransform(Str(a.value()));
  }
  return t;
}

}  // namespace

namespace SVGTextStyle {

// Reads #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba() and colour names. On false the caller's
// colour is unchanged, because each branch assigns it after its last test.
bool ParseColor(QStringView text, QColor& color) {
  const QStringView t = text.trimmed();
  if (t.isEmpty()) return false;
  // Digits are read here and not by QColor, which takes alpha from the front of an eight-digit
  // value where CSS has it at the end.
  if (t[0] == u'#') {
    const QStringView h = t.mid(1);
    int d[8];
    if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
    for (qsizetype i = 0; i < h.size(); ++i)
      if ((d[i] = HexDigit(h[i])) < 0) return false;
    if (h.size() <= 4) {
      // Short digits are doubled, which is a factor of 17: #f80 gives 255, 136, 0.
      color = QColor(d[0] * 17, d[1] * 17, d[2] * 17, h.size() == 4 ? d[3] * 17 : 255);
    } else {
      color = QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], h.size() == 8 ? d[6] * 16 + d[7] : 255);
    }
    return true;
  }
  if (t.startsWith(u"rgb(", Qt::CaseInsensitive) || t.startsWith(u"rgba(", Qt::CaseInsensitive)) {
    const qsizetype open = t.indexOf(u'('), close = t.lastIndexOf(u')');
    if (close <= open) return false;
    const QStringList parts = t.mid(open + 1, close - open - 1).toString().split(u',');
    if (parts.size() != 3 && parts.size() != 4) return false;
    double v[4] = {0, 0, 0, 1};
    for (int i = 0; i < parts.size(); ++i) {
      const TSVGDimension d = TSVGDimension::Parse(parts[i]);
      // Channels run from 0 to 255 and alpha from 0 to 1, so percentages scale differently: 20% of
      // a channel is 51, and an alpha of 50% is 0.5, which rounds to 128 below.
      if (d.Unit == TSVGUnit::Percent) v[i] = d.Value * (i == 3 ? 0.01 : 2.55);
      else if (d.Unit == TSVGUnit::Default) v[i] = d.Value;
      else return false;
    }
    color = QColor(std::clamp(int(std::lround(v[0])), 0, 255), std::clamp(int(std::lround(v[1])), 0, 255),
                   std::clamp(int(std::lround(v[2])), 0, 255), std::clamp(int(std::lround(v[3] * 255)), 0, 255));
    return true;
  }
  // Limits what reaches QColor to plain words, so its other notations are not taken for CSS names.
  for (QChar c : t)
    if (!c.isLetter()) return false;
  const QColor named = QColor::fromString(t.toString().toLower());
  if (!named.isValid()) return false;
  color = named;
  return true;
}

std::vector<TTextPathItem> CollectTextPaths(const pugi::xml_document& doc) {
  std::vector<pugi::xml_node> textPaths;
  SVGTree::ForEachElement(doc.document_element(), [&](pugi::xml_node n) {
    if (LocalIs(n, "textPath")) textPaths.push_back(n);
  });
  std::vector<TTextPathItem> items;
  // Documents without text on a path return before the id map is built.
  if (textPaths.empty()) return items;
  const TIdMap ids(doc);
  for (const pugi::xml_node& tp : textPaths) {
    // Only within a text element, and not inside anything that is not drawn in place.
    bool inText = false, hidden = false;
    // Looks through the whole chain of ancestors, since a container far above hides the element as
    // well as a direct parent does.
    for (pugi::xml_node a = tp.parent(); a && SVGTree::IsElement(a); a = a.parent()) {
      if (LocalIs(a, "text")) inText = true;
      if (IsHiddenContainer(a)) hidden = true;
    }
    if (!inText || hidden) continue;
    const TStyle style = StyleOf(tp);
    if (!style.Displayed) continue;

    TTextPathItem item;
    QTransform pathTransform;
    try {
      // An inline path attribute wins; the href is looked at when there is none.
      if (const pugi::xml_attribute inlinePath = tp.attribute("path")) {
        item.Path.SetData(Str(inlinePath.value()));
      } else {
        const QString href = HrefOf(tp);
        const pugi::xml_node target = href.startsWith(u'#') ? ids.Find(href.mid(1)) : pugi::xml_node();
        // Without a path to follow the text has no place to stand, so the element is skipped.
        if (!target || !LocalIs(target, "path")) continue;
        item.Path.SetData(Str(target.attribute("d").value()));
        if (const pugi::xml_attribute t = target.attribute("transform"))
          pathTransform = SVGSyntax::ParseTransform(Str(t.value()));
      }
    } catch (const Exception&) {
      // Path data or a transform that raises costs this one text and not the rest of the document.
      continue;
    }
    // The path's transform is applied to its points before layout, so offsets and advances are
    // measured along the path as it lies in the text's user space.
    if (!pathTransform.isIdentity()) item.Path.ApplyMatrix(TMatrix::FromQt(pathTransform));
    item.Runs = CollectRuns(ids, tp);
    if (item.Runs.empty()) continue;
    item.Placement.Anchor = style.Anchor;
    const QString offset = Str(tp.attribute("startOffset").value());
    if (!offset.isEmpty()) {
      const TSVGDimension d = TSVGDimension::Parse(offset);
      if (d.Unit == TSVGUnit::Percent) {
        // The percentage is passed on as it is, because the path's length is known once
        // LayoutTextOnPath has flattened it.
        item.Placement.StartOffset = d.Value;
        item.Placement.OffsetIsPercent = true;
      } else {
        bool ok = false;
        // Lengths such as 2em resolve against the textPath's own font size. One that cannot be
        // read leaves the offset at 0.
        const double px = ParseLengthPx(offset, style.FontSize, 0, &ok);
        if (ok) item.Placement.StartOffset = px;
      }
    }
    item.ToDocument = TransformOf(tp);
    items.push_back(std::move(item));
  }
  return items;
}

void PaintTextPaths(const pugi::xml_document& doc, QPainter& painter, const QTransform& documentToDevice) {
  for (const TTextPathItem& item : CollectTextPaths(doc)) {
    painter.save();
    // Replaces the painter's transform instead of adding to it, so documentToDevice must hold the
    // full mapping. Points pass through the element's transforms first and the viewport's after;
    // save and restore keep one item's state from the next.
    painter.setTransform(item.ToDocument * documentToDevice);
    PaintTextOnPath(painter, item.Path, item.Runs, item.Placement);
    painter.restore();
  }
}

}  // namespace SVGTextStyle
