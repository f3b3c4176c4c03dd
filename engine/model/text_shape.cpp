#include "engine/model/text_shape.h"

#include "engine/model/canvas.h"
#include "engine/model/text_forms.h"
#include "platform/canvas.h"
#include "platform/html/html_document.h"
#include "platform/html/html_encoder.h"
#include "platform/html/html_panel.h"
#include "platform/html/html_writer.h"
#include "platform/numeric.h"
#include "platform/string_list.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <typeinfo>

namespace {

QString& TextBaseCSSSetting() {
  static QString css = BuiltInTextBaseCSS();
  return css;
}

// Blanks and control characters off both ends (the non-breaking space stays).
QString TrimControls(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 0x20) ++b;
  while (e > b && s[e - 1].unicode() <= 0x20) --e;
  return s.mid(b, e - b);
}

bool IsBlank(const QString& s) { return TrimControls(s).isEmpty(); }

bool IsBlockLike(const TElement* e) { return e && e->Kind() == THtNodeKind::Element && e->Style().IsBlockLike(); }

// White space between blocks (the line breaks of formatted HTML) shows nothing: it is no text to read a
// format from, to put plain text into or to count as plain text.
bool ShowsText(const TElement* e) {
  if (!e->IsText()) return false;
  const QString& text = static_cast<const TTextElement*>(e)->Text();
  for (QChar c : text)
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n') &&
        c != QLatin1Char('\f'))
      return true;
  const TWhiteSpace ws = e->Style().WhiteSpace();
  if (ws == TWhiteSpace::wsPre || ws == TWhiteSpace::wsPreWrap || ws == TWhiteSpace::wsPreLine) return true;
  const TElement* prev = e->PrevSibling();
  const TElement* next = e->NextSibling();
  return !((!prev || IsBlockLike(prev)) && (!next || IsBlockLike(next)));
}

// The first text at or after From in document order that shows.
TTextElement* FirstShownText(const TElement* from) {
  for (const TElement* e = from; e; e = e->NextElement())
    if (ShowsText(e)) return static_cast<TTextElement*>(const_cast<TElement*>(e));
  return nullptr;
}

bool IsParagraphTag(const QString& tag) {
  return tag == QLatin1String("p") || tag == QLatin1String("h1") || tag == QLatin1String("h2") ||
         tag == QLatin1String("h3") || tag == QLatin1String("pre") || tag == QLatin1String("li");
}

bool IsListTag(const QString& tag) { return tag == QLatin1String("ol") || tag == QLatin1String("ul"); }

bool IsContainerTag(const QString& tag) {
  static const char* const tags[] = {"div", "table", "tr", "th", "td", "thead", "tbody", "tfoot"};
  for (const char* t : tags)
    if (tag == QLatin1String(t)) return true;
  return false;
}

// The format's alignment of a computed alignment: -1 where it says nothing a format can hold.
Integer FormatAlign(THAlign a) {
  switch (a) {
    case THAlign::thRight: return 2;
    case THAlign::thCenter: return 1;
    case THAlign::thJustify: return 3;
    case THAlign::thEnd:
    case THAlign::thXCenter: return -1;
    default: return 0;
  }
}

QString AlignStyle(Integer align) {
  switch (align) {
    case 1: return QStringLiteral("text-align:center;");
    case 2: return QStringLiteral("text-align:right;");
    case 3: return QStringLiteral("text-align:justify;");
    default: return QString();
  }
}

QString Attribute(const QString& name, const QString& value) {
  return QLatin1Char(' ') + name + QStringLiteral("=\"") + THtWriter::EscapeAttribute(value) + QLatin1Char('"');
}

// A style text as the style attribute, nothing when it is blank.
QString StyleAttribute(const QString& style) { return IsBlank(style) ? QString() : Attribute(QStringLiteral("style"), style); }

QString AllAttributes(const TElement* e) {
  QString s;
  for (const auto& [name, value] : e->Attributes()) s += Attribute(name, value);
  return s;
}

QString ColorText(TAlphaColor c) { return AlphaColorToHex(c, false); }

// A line style is a tag name; a paragraph path read from plain text ("html/body/p") gives its last tag.
// Anything that is no tag name is no line style: it must never become markup.
QString LineStyleTag(const QString& lineStyle) {
  const QString tag = lineStyle.section(QLatin1Char('/'), -1).trimmed().toLower();
  if (tag.isEmpty() || !(tag[0] >= QLatin1Char('a') && tag[0] <= QLatin1Char('z'))) return QString();
  for (QChar c : tag)
    if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
      return QString();
  return tag;
}

// Whether the plain text (its first 50 characters or so) holds more than blanks, found without the
// styles where the answer is sure: 1 or 0, and -1 where only the full walk can tell. A character that
// is no blank shows whatever the style; everything before it adds at most its length (or one separator)
// to the text, which ends the walk only past 50 characters.
int QuickHasPlainText(const THtDocument& doc) {
  qsizetype before = 0;
  for (const TElement* e = doc.BodyElement(); e; e = e->NextElement()) {
    if (e->HasFlag(TElementFlag::efLineBreak)) {
      ++before;
    } else if (e->IsText()) {
      const QString& text = static_cast<const TTextElement*>(e)->Text();
      for (const QChar c : text)
        if (c.unicode() > 0x20 && c.unicode() != 0xA0) return before <= 50 ? 1 : -1;
      before += text.size() + 1;
    } else {
      ++before;
    }
  }
  return 0;
}

struct TInlineTags {
  QString Open, Close;
};

TInlineTags InlineTags(const TVEKTextFormat& f) {
  TInlineTags t;
  if (f.bold == 1) t.Open += QStringLiteral("<b>");
  if (f.italic == 1) t.Open += QStringLiteral("<i>");
  if (f.underline == 1) t.Open += QStringLiteral("<u>");
  if (f.underline == 1) t.Close += QStringLiteral("</u>");
  if (f.italic == 1) t.Close += QStringLiteral("</i>");
  if (f.bold == 1) t.Close += QStringLiteral("</b>");
  return t;
}

QString DefaultParagraph(bool autoSize, const QString& html) {
  const QString text = html.isEmpty() ? QStringLiteral("&nbsp;") : html;
  if (autoSize) return QStringLiteral("<p>") + text + QStringLiteral("</p>");
  return QStringLiteral("<p style=\"text-align:center\">") + text + QStringLiteral("</p>");
}

}  // namespace

// ---- Text formats and the base style text ----

void ClearTextFormat(TVEKTextFormat& AFormat) { AFormat = TVEKTextFormat(); }

QString BuiltInTextBaseCSS() {
  return QStringLiteral(
      "body {\r\n"
      "  font-family: Arial,sans-serif;\r\n"
      "  font-size: 36px;\r\n"
      "  margin: 0;\r\n"
      "  padding: 0;\r\n"
      "}\r\n");
}

QString TextBaseCSS() { return TextBaseCSSSetting(); }

void SetTextBaseCSS(const QString& ACSS) { TextBaseCSSSetting() = ACSS; }

// ---- Creation ----

TVEKTextShape::TVEKTextShape(TComponent* AOwner, QStringView AClassName) : TVEKCustomShape(AOwner, AClassName) {
  // The panel starts at the top left, as wide as the shape.
  fPanelPlace.Width = Width();
  if (TVEKCanvas* canvas = GetBase()) SetPanelStyles(canvas->ColorScheme());
  SetPanelHTML(DefaultHTML(QString()));
}

TVEKTextShape::~TVEKTextShape() = default;

namespace {

// Panels may be styled on more than one thread (each keeps its own sheet above).
std::atomic<uint64_t> gPanelSheetJoins{0};

// The base text, the canvas CSS and the scheme's rules in one text, joined again only when a part changed:
// the texts of a drawing all ask for the same one, twice each while a drawing is read. The scheme's rules
// are known by the text values they are made from, so that an unchanged scheme builds none of them.
const QString& PanelCSS(const TVEKCanvas* ACanvas, const TVEKCanvasColorScheme* AScheme) {
  struct TInputs {
    bool Valid = false;
    QString Base;
    bool WithScheme = false;
    QString BodyFont, HeadingFont;
    Integer BodySize = -1, HeadingSize = -1, BodyWeight = -1, HeadingWeight = -1;
    Int64 BodyColor = -1, HeadingColor = -1;
    bool BodyUppercase = false, HeadingUppercase = false;
    // The canvas lines are known by their revision, which no other list or state of a list shares.
    bool WithCanvas = false;
    quint64 CanvasRevision = 0;
    QString Joined;
  };
  static thread_local TInputs last;
  const QString& b = TextBaseCSSSetting();
  const TStringList* lines = ACanvas ? ACanvas->CSS() : nullptr;
  const auto sameText = [](const QString& x, const QString& y) {
    return (x.constData() == y.constData() && x.size() == y.size()) || x == y;
  };
  const TVEKCanvasColorScheme* c = AScheme;
  const bool same =
      last.Valid && sameText(b, last.Base) && (c != nullptr) == last.WithScheme &&
      (!c || (c->BodySize == last.BodySize && c->HeadingSize == last.HeadingSize && c->BodyWeight == last.BodyWeight &&
              c->HeadingWeight == last.HeadingWeight && c->BodyColor == last.BodyColor &&
              c->HeadingColor == last.HeadingColor && c->BodyUppercase == last.BodyUppercase &&
              c->HeadingUppercase == last.HeadingUppercase && sameText(c->BodyFont, last.BodyFont) &&
              sameText(c->HeadingFont, last.HeadingFont))) &&
      (lines != nullptr) == last.WithCanvas && (!lines || lines->Revision() == last.CanvasRevision);
  if (!same) {
    gPanelSheetJoins.fetch_add(1, std::memory_order_relaxed);
    QString joined = b;
    if (lines) joined += lines->Text();
    if (c) joined += c->AddOnCSS();
    last.Base = b;
    last.WithScheme = c != nullptr;
    if (c) {
      last.BodyFont = c->BodyFont;
      last.HeadingFont = c->HeadingFont;
      last.BodySize = c->BodySize;
      last.HeadingSize = c->HeadingSize;
      last.BodyWeight = c->BodyWeight;
      last.HeadingWeight = c->HeadingWeight;
      last.BodyColor = c->BodyColor;
      last.HeadingColor = c->HeadingColor;
      last.BodyUppercase = c->BodyUppercase;
      last.HeadingUppercase = c->HeadingUppercase;
    }
    last.WithCanvas = lines != nullptr;
    last.CanvasRevision = lines ? lines->Revision() : 0;
    // Kept when equal, so that the shapes holding the old text go on sharing it with the new ones.
    if (!(joined == last.Joined)) last.Joined = std::move(joined);
    last.Valid = true;
  }
  return last.Joined;
}

}  // namespace

namespace {

void AssignPanelStyles(THtPanel& APanel, const QString& ACSS) {
  // Every text of a drawing takes the same sheet: the lines of the last one split serve the next.
  static thread_local QString lastCSS;
  static thread_local TStringList lastLines;
  if (lastLines.Count() == 0 || ACSS != lastCSS) {
    lastLines.SetText(ACSS);
    lastCSS = ACSS;
  }
  APanel.Styles().Assign(lastLines);
}

// The text as HTML lines give it back: every line ended by CR LF.
QString AsLines(const QString& AText) {
  static thread_local TStringList lines;
  lines.SetText(AText);
  return lines.Text();
}

}  // namespace

uint64_t TVEKTextShape::PanelSheetJoinCount() { return gPanelSheetJoins.load(std::memory_order_relaxed); }

bool TVEKTextShape::SetPanelStyles(const TVEKCanvasColorScheme* AScheme) {
  const QString& css = PanelCSS(GetBase(), AScheme);
  // A read sets the same sheet again after the constructor did: splitting it into lines and joining them
  // for the document once more would change nothing. The sheets of a drawing share one text.
  if (fPanelStylesSet && ((css.constData() == fPanelCSS.constData() && css.size() == fPanelCSS.size()) || css == fPanelCSS))
    return false;
  fPanelCSS = css;
  fPanelStylesSet = true;
  fPaintsNoText = -1;
  if (fHtPanel) AssignPanelStyles(*fHtPanel, fPanelCSS);
  return true;
}

THtPanel& TVEKTextShape::OwnPanel() const {
  if (!fHtPanel) {
    auto panel = std::make_unique<THtPanel>();
    panel->SetBackgroundColor(0);
    panel->SetAutoHeight(true);
    panel->SetScrollingDirections(0);
    panel->SetShowScrollBars(false);
    panel->SetHitTest(false);
    PlacePanel(*panel);
    if (fPanelStylesSet) AssignPanelStyles(*panel, fPanelCSS);
    if (!fPanelHTML.isEmpty()) panel->HTML().SetText(fPanelHTML);
    fPanelHTML = QString();
    fHtPanel = std::move(panel);
  }
  return *fHtPanel;
}

namespace {

// Whether a sheet may draw something around or beside text: backgrounds, borders, outlines, shadows,
// decorations or generated content.
bool MayDrawBoxes(const QString& ACSS) {
  static thread_local QString last;
  static thread_local bool lastResult = false;
  static thread_local bool known = false;
  if (known && ACSS == last) return lastResult;
  static const char* const kWords[] = {"background", "border", "outline", "shadow", "decoration", "content"};
  bool result = false;
  for (const char* w : kWords)
    if (ACSS.contains(QLatin1String(w), Qt::CaseInsensitive)) result = true;
  last = ACSS;
  lastResult = result;
  known = true;
  return result;
}

// The text a new shape holds (as set or as written back, ended by a line break or not), or none.
bool IsEmptyParagraph(const QString& AText, const QString& AAutoSized, const QString& ACentred) {
  QStringView t(AText);
  while (!t.isEmpty() && (t.back() == QLatin1Char('\n') || t.back() == QLatin1Char('\r'))) t.chop(1);
  return t.isEmpty() || t == AAutoSized || t == ACentred;
}

}  // namespace

bool TVEKTextShape::PaintsNoText() const {
  if (fStandInPanel || fHtPanel) return false;
  if (fPaintsNoText < 0) {
    static const QString autoSized = QStringLiteral("<body>") + DefaultParagraph(true, QString()) + QStringLiteral("</body>");
    static const QString centred = QStringLiteral("<body>") + DefaultParagraph(false, QString()) + QStringLiteral("</body>");
    fPaintsNoText = IsEmptyParagraph(fPanelHTML, autoSized, centred) && !MayDrawBoxes(fPanelCSS) ? 1 : 0;
  }
  return fPaintsNoText == 1;
}

TRectF TVEKTextShape::PanelBounds() const {
  if (!PaintsNoText()) return OwnPanel().BoundsRect();
  const TPanelPlace& p = fPanelPlace;
  static QHash<QString, Single> heights;
  const QString key = (fPanelStylesSet ? fPanelCSS : QStringLiteral("\x01")) + QLatin1Char('\x02') + fPanelHTML +
                      QLatin1Char('\x02') + QString::number(double(p.Width), 'g', 9);
  auto it = heights.find(key);
  if (it == heights.end()) {
    THtPanel panel;
    panel.SetAutoHeight(true);
    panel.SetWidth(p.Width);
    if (fPanelStylesSet) AssignPanelStyles(panel, fPanelCSS);
    if (!fPanelHTML.isEmpty()) panel.HTML().SetText(fPanelHTML);
    it = heights.insert(key, panel.Height());
  }
  const Single h = *it;
  switch (p.Align) {
    case TVerticalAlign::vaMiddle: return TRectF(TPointF(p.X, (p.AreaHeight - h) / 2), p.Width, h);
    case TVerticalAlign::vaBottom: return TRectF(TPointF(p.X, p.AreaHeight - h - p.Top), p.Width, h);
    case TVerticalAlign::vaTop: break;
  }
  return TRectF(TPointF(p.X, p.Top), p.Width, h);
}

void TVEKTextShape::SetPanelHTML(const QString& AText) {
  fPaintsNoText = -1;
  if (fStandInPanel) fStandInPanel->HTML().SetText(AText);
  else if (fHtPanel) fHtPanel->HTML().SetText(AText);
  else fPanelHTML = AText;
}

// ---- HTML ----

QString TVEKTextShape::GetHTML() const {
  if (!fStandInPanel && !fHtPanel) return AsLines(fPanelHTML);
  return HtPanel()->HTML().Text();
}

void TVEKTextShape::SetHTML(const QString& Value) {
  SetPanelHTML(Value.isEmpty() ? DefaultHTML(QString()) : Value);
  fPlainTextValid = false;
  Changed(this);
}

QString TVEKTextShape::GetBodyHTML() const {
  const THtDocument& doc = HtPanel()->Doc();
  if (TElement* body = doc.Root()->FindNode(QStringLiteral("body"))) return body->InnerHTML();
  return doc.InnerHTML();
}

QString TVEKTextShape::DefaultHTML(const QString& DefaultText) const {
  // Every new shape asks for the empty one: made once for each kind.
  if (DefaultText.isEmpty()) {
    static const QString autoSized = QStringLiteral("<body>") + DefaultParagraph(true, QString()) + QStringLiteral("</body>");
    static const QString centred = QStringLiteral("<body>") + DefaultParagraph(false, QString()) + QStringLiteral("</body>");
    return fAutoSize ? autoSized : centred;
  }
  return QStringLiteral("<body>") + DefaultParagraph(fAutoSize, DefaultText) + QStringLiteral("</body>");
}

void TVEKTextShape::Clear() {
  fPaintsNoText = -1;
  if (!fStandInPanel && !fHtPanel) fPanelHTML = QString();
  else HtPanel()->HTML().Clear();
}

void TVEKTextShape::CommitDocument() {
  HtPanel()->Recalc();
  HtPanel()->HTML().SetText(HtPanel()->Doc().InnerHTML());
}

// ---- Plain text ----

QString TVEKTextShape::GetPlainTextRaw(Integer maxlen, bool RawText) const {
  const QString separator = RawText ? QStringLiteral("\r\n") : QStringLiteral(" ");
  QString result;
  bool separatorDue = false;
  for (const TElement* e = HtPanel()->Doc().BodyElement(); e; e = e->NextElement()) {
    if (e->HasFlag(TElementFlag::efLineBreak)) {
      result += separator;
      separatorDue = false;
    } else if (e->IsText()) {
      if (!ShowsText(e)) continue;
      if (separatorDue) result += separator;
      QString text = static_cast<const TTextElement*>(e)->Text();
      if (!RawText) text.replace(QChar(0x00A0), QLatin1Char(' '));
      result += text;
      separatorDue = false;
    } else if (e->Kind() == THtNodeKind::Element) {
      switch (e->Style().Display()) {
        case TDisplayStyle::dsBlock:
        case TDisplayStyle::dsTable:
        case TDisplayStyle::dsTableRow:
        case TDisplayStyle::dsListItem:
        case TDisplayStyle::dsFlex: separatorDue = true; break;
        case TDisplayStyle::dsTableCell: result += separator; break;
        default: break;
      }
    }
    if (maxlen > 0 && result.size() > maxlen) break;
  }
  return TrimControls(result);
}

void TVEKTextShape::SetPlainText(const QString& Value) {
  // The cache keeps the text from before, until the caller reports the change.
  (void)PlainText();
  THtDocument& doc = HtPanel()->Doc();
  const QString text = Value.isEmpty() ? QString(QChar(0x00A0)) : Value;
  try {
    if (doc.BodyElement() == nullptr) doc.SetInnerHTML(DefaultHTML(QString()));
    TElement* body = doc.BodyElement();
    TTextElement* t = FirstShownText(body);
    TElement* last = t;
    if (t) {
      t->SetAndPrepareContent(text);
    } else if (body) {
      // A document without any text (an empty paragraph, a picture) still takes the text: into its first
      // paragraph, else into the body.
      TElement* target = body->FindNode([](TElement* e) { return IsParagraphTag(e->Tag()); });
      if (!target) target = body;
      last = target->AddChild(std::make_unique<TTextElement>(text));
    }
    // Everything after the text in document order goes: the following siblings of the text and of each
    // of its parents up to the body.
    for (TElement* n = last; n && n != body; n = n->Parent()) {
      TElement* parent = n->Parent();
      if (!parent) break;
      while (TElement* next = n->NextSibling()) parent->DeleteChild(next);
    }
  } catch (...) {
    CommitDocument();
    throw;
  }
  CommitDocument();
}

void TVEKTextShape::PlainTextChanged() {
  fPlainTextValid = false;
  Changed(this);
}

// ---- Text format ----

void TVEKTextShape::GetPlainTextFormat(TVEKTextFormat& AFormat, const TElement* ABodyElement) const {
  ClearTextFormat(AFormat);
  const THtDocument& doc = HtPanel()->Doc();
  const TTextElement* text = FirstShownText(ABodyElement ? ABodyElement : doc.BodyElement());
  if (!text) {
    AFormat.FontSize = 32;
    AFormat.FontName = QStringLiteral("Arial");
    AFormat.Color = Int64(0xFF000000u);
    AFormat.LineStyle = QStringLiteral("p");
    AFormat.Align = 1;
    return;
  }
  const TBaseElementStyle& s = text->Style();
  AFormat.FontSize = s.FontSizePx();
  AFormat.FontName = FirstFontName(s.FontFamily());
  AFormat.bold = (s.TextStyle() & THtTextStyle::Bold) ? 1 : 0;
  AFormat.italic = (s.TextStyle() & THtTextStyle::Italic) ? 1 : 0;
  AFormat.underline = (s.TextStyle() & THtTextStyle::Underline) ? 1 : 0;
  AFormat.Color = Int64(s.TextColor());
  if (const TElement* block = text->NearestBlockParent()) {
    AFormat.LineStyle = block->Path();
    AFormat.Align = FormatAlign(block->Style().TextAlign());
  }
}

void TVEKTextShape::GetTextFormat(TVEKTextFormat& AFormat) const {
  if (!fIsHTML) {
    GetPlainTextFormat(AFormat);
    return;
  }
  ClearTextFormat(AFormat);
  const std::function<void(const TElement*)> visit = [&](const TElement* e) {
    if (e->IsText()) {
      if (!ShowsText(e)) return;
      const TBaseElementStyle& s = e->Style();
      if (AFormat.FontName.isEmpty()) AFormat.FontName = s.FontFamily();
      if (AFormat.FontSize == -1) AFormat.FontSize = s.FontSizePx();
      if (AFormat.bold == -1) AFormat.bold = (s.TextStyle() & THtTextStyle::Bold) ? 1 : 0;
      if (AFormat.italic == -1) AFormat.italic = (s.TextStyle() & THtTextStyle::Italic) ? 1 : 0;
      if (AFormat.underline == -1) AFormat.underline = (s.TextStyle() & THtTextStyle::Underline) ? 1 : 0;
      if (AFormat.Color == -1) AFormat.Color = Int64(s.TextColor());
      return;
    }
    if (e->Kind() != THtNodeKind::Element) return;
    if (IsParagraphTag(e->Tag())) {
      if (AFormat.LineStyle.isEmpty()) AFormat.LineStyle = e->Tag();
      if (AFormat.Align == -1) AFormat.Align = FormatAlign(e->Style().TextAlign());
    }
    for (int i = 0; i < e->ChildCount(); ++i) visit(e->Child(i));
  };
  if (const TElement* body = HtPanel()->Doc().BodyElement()) visit(body);
}

QString TVEKTextShape::SetTextFormatAll(const TElement* Node, const TVEKTextFormat& AFormat) const {
  if (!Node) return QString();
  if (Node->IsText()) return THtmlEncoder::Encode(static_cast<const TTextElement*>(Node)->Text());
  if (Node->Kind() != THtNodeKind::Element) return QString();

  QString content;
  for (int i = 0; i < Node->ChildCount(); ++i) content += SetTextFormatAll(Node->Child(i), AFormat);

  const QString& tag = Node->Tag();
  const TBaseElementStyle& computed = Node->Style();
  const bool clear = AFormat.ClearInline;

  if (IsParagraphTag(tag) || IsListTag(tag)) {
    QString style;
    if (AFormat.Align != -1) style += AlignStyle(AFormat.Align);
    else if (!clear && Node->HasAttribute(QStringLiteral("style"))) style += AlignStyle(FormatAlign(computed.TextAlign()));
    if (!AFormat.FontName.isEmpty())
      style += QStringLiteral("font-family:%1;").arg(QuoteFontFamilies(AFormat.FontName));
    else if (!clear && Node->NamesProperty(QStringLiteral("font-family")))
      style += QStringLiteral("font-family:%1;").arg(QuoteFontFamilies(computed.FontFamily()));
    if (AFormat.FontSize != -1)
      style += QStringLiteral("font-size:%1px;").arg(AFormat.FontSize);
    else if (!clear && Node->NamesProperty(QStringLiteral("font-size")))
      style += QStringLiteral("font-size:%1px;").arg(computed.FontSizePx());
    if (AFormat.Color != -1)
      style += QStringLiteral("color:%1;").arg(ColorText(TAlphaColor(AFormat.Color)));
    else if (!clear && Node->NamesProperty(QStringLiteral("color")))
      style += QStringLiteral("color:%1;").arg(ColorText(computed.TextColor()));
    const QString attr = StyleAttribute(style);
    const TInlineTags inl = InlineTags(AFormat);
    const QString lineStyle = LineStyleTag(AFormat.LineStyle);
    const QString inner = inl.Open + content + inl.Close;
    if (lineStyle.isEmpty()) return QStringLiteral("<%1%2>%3</%1>").arg(tag, attr, inner);
    // A list gives way to its items, which become the line style themselves; with a list style too, so
    // that a list turned into another never holds an item inside an item.
    if (IsListTag(tag)) return content;
    if (IsListTag(lineStyle)) return QStringLiteral("<li%1>%2</li>").arg(attr, inner);
    return QStringLiteral("<%1%2>%3</%1>").arg(lineStyle, attr, inner);
  }

  const bool isItalicTag = tag == QLatin1String("i") || tag == QLatin1String("em");
  if (tag == QLatin1String("b") || tag == QLatin1String("u") || isItalicTag) {
    if (clear) return content;
    const Integer set = tag == QLatin1String("b") ? AFormat.bold : tag == QLatin1String("u") ? AFormat.underline
                                                                                                : AFormat.italic;
    if (set != -1) return content;
    return QStringLiteral("<%1>%2</%1>").arg(tag, content);
  }
  if (tag == QLatin1String("span")) {
    if (clear || !Node->HasAttribute(QStringLiteral("style"))) return content;
    QString style;
    if (AFormat.FontName.isEmpty() && Node->NamesProperty(QStringLiteral("font-family")))
      style += QStringLiteral("font-family:%1;").arg(QuoteFontFamilies(computed.FontFamily()));
    if (AFormat.FontSize == -1 && Node->NamesProperty(QStringLiteral("font-size")))
      style += QStringLiteral("font-size:%1px;").arg(computed.FontSizePx());
    if (AFormat.Color == -1 && Node->NamesProperty(QStringLiteral("color")))
      style += QStringLiteral("color:%1;").arg(ColorText(computed.TextColor()));
    if (IsBlank(style)) return content;
    return QStringLiteral("<span%1>%2</span>").arg(StyleAttribute(style), content);
  }
  if (tag == QLatin1String("body")) return content;
  if (IsContainerTag(tag)) {
    QString attrs;
    const QString own = Node->SelfStyle();
    if (!own.isEmpty()) attrs += Attribute(QStringLiteral("style"), own);
    for (const char* name : {"colspan", "rowspan"})
      if (Node->HasAttribute(QLatin1String(name)))
        attrs += Attribute(QLatin1String(name), Node->GetAttribute(QLatin1String(name)));
    return QStringLiteral("<%1%2>%3</%1>").arg(tag, attrs, content);
  }
  // Line breaks, links and pictures are content, not format: they stay as they are.
  if (tag == QLatin1String("br") || tag == QLatin1String("img"))
    return QStringLiteral("<%1%2>").arg(tag, AllAttributes(Node));
  if (tag == QLatin1String("a")) return QStringLiteral("<a%1>%2</a>").arg(AllAttributes(Node), content);
  return Node->InnerHTML();
}

void TVEKTextShape::SetTextFormat(const TVEKTextFormat& AFormat) {
  if (!fIsHTML) {
    SetPlainTextFormat(AFormat);
    return;
  }
  const TElement* body = HtPanel()->Doc().BodyElement();
  QString text = SetTextFormatAll(body, AFormat);
  // Text, never markup: the body's text may hold markup characters.
  if (IsBlank(text)) text = THtmlEncoder::Encode(body ? body->InnerText() : QString());
  const QString lineStyle = LineStyleTag(AFormat.LineStyle);
  HtPanel()->HTML().Clear();
  if (IsListTag(lineStyle))
    SetHTML(QStringLiteral("<body><%1>%2</%1></body>").arg(lineStyle, text));
  else
    SetHTML(QStringLiteral("<body>") + text + QStringLiteral("</body>"));
}

void TVEKTextShape::SetPlainTextFormat(const TVEKTextFormat& AFormat) {
  TVEKTextFormat current;
  GetPlainTextFormat(current);
  TVEKTextFormat f = AFormat;
  if (f.FontName.isEmpty()) f.FontName = current.FontName;
  if (f.FontSize <= 0) f.FontSize = current.FontSize;
  if (f.Align == -1) f.Align = current.Align;
  if (f.bold == -1) f.bold = current.bold;
  if (f.italic == -1) f.italic = current.italic;
  if (f.underline == -1) f.underline = current.underline;
  if (f.Color == -1) f.Color = current.Color;
  QString style = AlignStyle(f.Align);
  style += QStringLiteral("font-family:%1;").arg(QuoteFontFamilies(f.FontName));
  style += QStringLiteral("font-size:%1px;").arg(f.FontSize);
  style += QStringLiteral("color:%1;").arg(ColorText(TAlphaColor(f.Color)));
  const TInlineTags inl = InlineTags(f);
  // The plain text is text: markup characters typed in it stay characters. An empty text keeps its line
  // (and a text for SetPlainText to fill).
  const QString text = GetPlainText(0);
  const QString html = text.isEmpty() ? QStringLiteral("&nbsp;") : THtmlEncoder::Encode(text);
  SetHTML(QStringLiteral("<body><p") + StyleAttribute(style) + QLatin1Char('>') + inl.Open + html + inl.Close +
          QStringLiteral("</p></body>"));
}

// ---- Layout ----

void TVEKTextShape::LayoutPanel(Single AWidth, Single AHeight) {
  const Single bw = GetBorderWidth();
  fPanelPlace.Width = std::max<Single>(0, AWidth - 2 * bw - fMargins.Left - fMargins.Right);
  fPanelPlace.X = bw + fMargins.Left;
  fPanelPlace.Top = bw;
  fPanelPlace.AreaHeight = AHeight;
  fPanelPlace.Align = fVAlign;
  if (fHtPanel) PlacePanel(*fHtPanel);
}

void TVEKTextShape::PlacePanel(THtPanel& APanel) const {
  const TPanelPlace& p = fPanelPlace;
  APanel.SetWidth(p.Width);
  switch (p.Align) {
    case TVerticalAlign::vaTop: APanel.SetPosition(TPointF(p.X, p.Top)); break;
    case TVerticalAlign::vaMiddle: APanel.SetPositionMiddle(p.X, p.AreaHeight); break;
    case TVerticalAlign::vaBottom: APanel.SetPositionBottom(p.X, p.AreaHeight, p.Top); break;
  }
}

void TVEKTextShape::Changed(TComponent* Sender) {
  TVEKCustomShape::Changed(Sender);
  LayoutPanel(Width(), Height());
  if (fVAlign == TVerticalAlign::vaTop && fAutoSize) SetHeight(OwnPanel().Height() + 2 * GetBorderWidth());
}

namespace {
uint64_t gSizePasses = 0;
}  // namespace

uint64_t TVEKTextShape::SizePassCount() { return gSizePasses; }

bool TVEKTextShape::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                                 Single& ALastHeight) {
  ++gSizePasses;
  // Whether there is text decides between two minimums; a width at or above both needs no answer, which
  // would cost a parse of the HTML that a shape read from a file need not have before it is shown.
  const Single withText = 2 * GetBorderWidth() + 10;
  if (!(ANewWidth >= withText && ANewWidth >= TVEKCustomShape::GetMinWidth()))
    ANewWidth = std::max(ANewWidth, GetMinWidth());
  if (GetBase() && !IsLoading()) {
    LayoutPanel(ANewWidth, ANewHeight);
    const Single requested = ANewHeight;
    if (fVAlign == TVerticalAlign::vaTop && !IsUpdating() && fAutoSize) ANewHeight = GetMinHeight();
    if (!fAutoSize && ANewHeight <= GetMinHeight()) ANewHeight = GetMinHeight();
    // A middle or bottom panel follows the height that is applied.
    if (ANewHeight != requested) LayoutPanel(ANewWidth, ANewHeight);
  }
  return TVEKCustomShape::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
}

Single TVEKTextShape::GetMinWidth() const {
  const int quick = fPlainTextValid ? -1 : QuickHasPlainText(HtPanel()->Doc());
  const bool hasText = quick >= 0 ? quick == 1 : !TrimControls(PlainText()).isEmpty();
  if (hasText) return 2 * GetBorderWidth() + 10;
  return TVEKCustomShape::GetMinWidth();
}

Single TVEKTextShape::GetMinHeight() const {
  const Single bw = GetBorderWidth();
  if (fAutoSize && GetBase()) return std::max(TVEKCustomShape::GetMinHeight(), OwnPanel().Height() + 2 * bw);
  return 2 * bw + 5;
}

void TVEKTextShape::SetAutoSize(bool Value) {
  if (Value == fAutoSize) return;
  fAutoSize = Value;
  if (!Value) return;
  fVAlign = TVerticalAlign::vaTop;
  fMargins = TRectF();
  Changed(this);
}

TVEKTextShape::TVerticalAlign TVEKTextShape::GetVAlign() const { return fVAlign; }

void TVEKTextShape::SetVAlign(TVerticalAlign Value) {
  if (Value == fVAlign) return;
  fVAlign = Value;
  Changed(this);
}

void TVEKTextShape::SetMargins(const TRectF& Value) {
  if (SameValue(Value.Left, fMargins.Left) && SameValue(Value.Right, fMargins.Right)) return;
  fMargins = Value;
  Changed(this);
}

void TVEKTextShape::StrokeChanged(TComponent* Sender) {
  TVEKCustomShape::StrokeChanged(Sender);
  Changed(this);
}

void TVEKTextShape::FinishUpdate() {
  TVEKCustomShape::FinishUpdate();
  if (fAutoSize) Changed(this);
}

bool TVEKTextShape::SizeStandsAsIs() const {
  // Only the plain shape and text box: the shapes derived from them size by rules of their own.
  if (typeid(*this) != typeid(TVEKShape) && typeid(*this) != typeid(TVEKText)) return false;
  // Auto-sized text sets the height; a fill effect and children take part in every size pass.
  if (fAutoSize || FillEffect()) return false;
  for (const TVEKObject* child : ChildObjects(*this)) {
    (void)child;
    return false;
  }
  const Single w = Width(), h = Height(), bw = GetBorderWidth();
  // The minimums of ApplyNewSize and its bases, the text's own width minimum being the larger one.
  const Single floor = std::max({1.0f, 2 * bw, TVEKCustomShape::GetMinWidth()});
  return w >= floor && w >= 2 * bw + 10 && h >= floor && h > 2 * bw + 5;
}

void TVEKTextShape::StyleChanged(TVEKCanvasColorScheme* NewStyle) {
  if (GetBase()) {
    // Every shape read from a file comes here with the sheet its constructor gave it and the size its
    // geometry set: a size pass for a size that already meets every minimum would change nothing.
    if (SetPanelStyles(NewStyle) || !SizeStandsAsIs()) {
      Single w = Width(), h = Height(), lw = w, lh = h;
      ApplyNewSize(false, w, h, lw, lh);
    } else if (!IsLoading()) {
      LayoutPanel(Width(), Height());
    }
  }
  TVEKCustomShape::StyleChanged(NewStyle);
}

void TVEKTextShape::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (Source == this) return;
  TVEKCustomShape::CopyFrom(Source, Attributes);
  auto* src = dynamic_cast<TVEKTextShape*>(Source);
  const bool format = Attributes.Contains(TCopyAttribute::CopyTextFormat);
  if (!src || !(format || Attributes.Contains(TCopyAttribute::CopyTextColor))) return;
  TVEKTextFormat f;
  src->GetTextFormat(f);
  if (!format) {
    const Int64 color = f.Color;
    ClearTextFormat(f);
    f.Color = color;
  }
  SetTextFormat(f);
}

// ---- Hit testing, repainting and painting ----

bool TVEKTextShape::PointInObjectLocal(Single X, Single Y) const {
  return TVEKCustomShape::PointInObjectLocal(X, Y) || PanelBounds().Contains(TPointF(X, Y));
}

bool TVEKTextShape::PointInTextLocal(Single X, Single Y) const { return TVEKCustomShape::PointInObjectLocal(X, Y); }

TRectF TVEKTextShape::CalcUpdateRect() const {
  TRectF r = TVEKCustomShape::CalcUpdateRect();
  if (!fAutoSize && !PaintsNoText()) r = UnionRect(r, LocalToAbsolute(OwnPanel().BoundsRect()));
  return r;
}

void TVEKTextShape::PaintChildren(const TPaintContext& Context) {
  // A hidden object's text stays out of previews, as its outline does.
  if (Context.Canvas && !PaintsNoText() && OwnPanel().Visible() && (Display() || !IsPreview(Context))) {
    if (QPainter* painter = Context.Canvas->Painter()) {
      painter->save();
      painter->setOpacity(Context.Opacity);
      fHtPanel->Paint(*painter);
      painter->restore();
    }
  }
  TVEKCustomShape::PaintChildren(Context);
}

// ---- Shapes and text boxes ----

TVEKShape::TVEKShape(TComponent* AOwner, QStringView AClassName) : TVEKTextShape(AOwner, AClassName) {
  Integer body = -1;
  if (TVEKCanvas* canvas = GetBase()) body = canvas->ColorScheme()->BodySize;
  if (body < 0) body = 36;
  fMargins.Left = fMargins.Right = Single(body / 2);
}

bool TVEKShape::CanEditShape() const { return dynamic_cast<const TPath*>(Shape()) != nullptr; }

TVEKText::TVEKText(TComponent* AOwner, QStringView AClassName) : TVEKTextShape(AOwner, AClassName) {
  fVAlign = TVerticalAlign::vaTop;
  Fill()->SetIsStored(false);
}
