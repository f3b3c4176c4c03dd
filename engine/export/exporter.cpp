/*
 * Fills the placeholders in the canvas's text shapes and turns model values into the XML, SVG and
 * CSS text of an exported page. ReplaceVariables walks the object tree and passes the HTML of each
 * text shape through ExpandVariables, which looks names up in fVariables and expands the values in
 * turn, within a depth and a work limit. The other methods build markup from shadows, paths, fonts
 * and curved text and return it as strings, while WriteText and WriteLine put text into a stream
 * as UTF-8. The canvas must own the exporter, and its configuration is read at creation.
 */
#include "engine/export/exporter.h"

#include "engine/export/export_messages.h"
#include "engine/export/html_objects.h"
#include "engine/format/project_text.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/shadow.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/exception.h"
#include "platform/path_data.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <algorithm>
#include <cmath>

namespace {

// The searched texts are HTML, where the angle brackets of a placeholder stand escaped. Both marks
// are five characters long, which the fixed steps in ExpandVariables rely on.
const QString kOpen = QStringLiteral("&lt;%");
const QString kClose = QStringLiteral("%&gt;");
// Depths 0 to 4 are expanded and depth 5 is returned as it is, which ends a variable whose value
// contains its own placeholder.
constexpr Integer kMaxVariableDepth = 5;
// How far after its opening a placeholder's closing is looked for.
constexpr qsizetype kMaxPlaceholderLength = 255;
// Characters one expansion may scan and put in, its nested values included (far beyond any real text).
constexpr qsizetype kMaxExpansionWork = qsizetype(1) << 22;

// The owner is checked before the component joins it, so a refused exporter leaves nothing behind.
TComponent* CanvasOwner(TComponent* AOwner) {
  if (!dynamic_cast<TVEKCanvas*>(AOwner)) throw EInvalidOperation(SInstanceNotCreated(QStringLiteral("TVEKExporter")));
  return AOwner;
}

// Blanks and control characters at both ends removed (non-breaking spaces stay).
QString TrimBlanks(const QString& s) {
  qsizetype first = 0, last = s.size();
  while (first < last && s.at(first).unicode() <= 32) ++first;
  while (last > first && s.at(last - 1).unicode() <= 32) --last;
  return s.mid(first, last - first);
}

// Characters an XML document cannot hold (control characters, lone surrogates, U+FFFE and U+FFFF) left out.
QString XmlChars(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s.at(i).unicode();
    // A full pair is copied first, both halves at once; the surrogate test further down would drop
    // them one by one.
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
      out += s.at(i);
      out += s.at(++i);
      continue;
    }
    if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) continue;
    if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) continue;
    out += s.at(i);
  }
  return out;
}

// Text inside a double-quoted attribute: what would end the attribute or start markup is escaped.
QString AttributeText(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : XmlChars(s)) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      default: out += c;
    }
  }
  return out;
}

QString PointText(const TPointF& p) { return FormatFloatTrimmed(p.X, 2) + QLatin1Char(',') + FormatFloatTrimmed(p.Y, 2); }

void ReplaceVariablesIn(const TVEKExporter& exporter, const TControl& parent) {
  for (TVEKObject* child : ChildObjects(parent)) {
    if (auto* shape = dynamic_cast<TVEKTextShape*>(child)) {
      const QString html = shape->HTML();
      const QString expanded = exporter.ExpandVariables(html, 0);
      // The result is stored in the shape itself, so its placeholders are gone from the canvas
      // afterwards. A shape whose text does not change is not set again.
      if (expanded != html) shape->SetHTML(expanded);
    }
    ReplaceVariablesIn(exporter, *child);
  }
}

}  // namespace

// ---- Creation ----

TVEKExporter::TVEKExporter(TComponent* AOwner)
    : TComponent(CanvasOwner(AOwner)),
      fVariables(std::make_unique<TStringList>()),
      fNotifications(std::make_unique<TStringList>()),
      fCanvas(static_cast<TVEKCanvas*>(AOwner)),
      fFontAlternatives(std::make_unique<TStringList>()) {
  // CanvasOwner has checked the owner in the base initialiser, before the static_cast to fCanvas.
  // The settings are copied, so a later change of the configuration does not reach these two
  // members.
  const TVEKCanvasConfig& config = *fCanvas->Config();
  ExportShadows = config.ExportShadows;
  fMaxImgSize = config.MaxImageSize;
  fFontAlternatives->SetText(FontStackTableText());
}

TVEKExporter::~TVEKExporter() = default;

void TVEKExporter::SetExportVariables(std::unique_ptr<TStringList> Value) {
  // A null list becomes an empty one, so VariableValue can use fVariables without a check.
  fVariables = Value ? std::move(Value) : std::make_unique<TStringList>();
}

void TVEKExporter::AddNotification(const QString& AText) { fNotifications->Add(AText); }

// ---- Export variables ----

void TVEKExporter::ReplaceVariables() { ReplaceVariablesIn(*this, *fCanvas); }

QString TVEKExporter::VariableValue(const QString& AName) const {
  // The first name that matches, in any case, wins, and its value is escaped for the HTML it goes
  // into. A name not found comes back as it is, so the page then shows the bare name.
  for (Integer i = 0; i < fVariables->Count(); ++i)
    if (fVariables->Names(i).compare(AName, Qt::CaseInsensitive) == 0) return XmlEscape(fVariables->ValueFromIndex(i));
  return AName;
}

QString TVEKExporter::ExpandVariables(const QString& AText, Integer ADepth) const {
  // One budget serves the whole expansion and is handed down by reference, so many small nested
  // values count together.
  qsizetype budget = kMaxExpansionWork;
  return ExpandVariables(AText, ADepth, budget);
}

QString TVEKExporter::ExpandVariables(const QString& AText, Integer ADepth, qsizetype& ABudget) const {
  if (ADepth + 1 > kMaxVariableDepth || !AText.contains(kOpen)) return AText;
  // Charged with the text scanned here and, below, with each value put in; text without an opening
  // has already returned and costs nothing. A text of 100 characters with one plain value of 10
  // uses 110.
  ABudget -= AText.size();
  QString result, name;
  bool inside = false;
  const qsizetype n = AText.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = AText.at(i);
    // An opening without a closing in reach stays ordinary text, so it does not swallow what
    // follows. With an opening at 0 and the name x, the closing stands at 6, where the search
    // begins.
    if (c == QLatin1Char('&') && QStringView(AText).mid(i, 5) == kOpen &&
        QStringView(AText).mid(i + 6, kMaxPlaceholderLength).contains(kClose)) {
      inside = true;
      i += 4;
      continue;
    }
    if (c == QLatin1Char('%')) {
      if (inside && QStringView(AText).mid(i, 5) == kClose) {
        if (ABudget < 0) {
          // Values that hold their own placeholders many times would grow without end: past the work
          // limit the placeholders stay as they are.
          result += kOpen + name + kClose;
        } else {
          QString value = VariableValue(name);
          // Expanded before it is added, since the loop reads AText and does not look at result
          // again. A value equal to its name is not expanded further.
          if (value != name) value = ExpandVariables(value, ADepth + 1, ABudget);
          ABudget -= value.size();
          result += value;
        }
        name.clear();
        inside = false;
        i += 4;
      } else {
        result += c;
      }
      continue;
    }
    (inside ? name : result) += c;
  }
  return result + name;
}

// ---- Writing routines ----

void TVEKExporter::IncXMLIndent() {
  if (!fCompactXML) fXMLIndent += QLatin1Char('\t');
}

void TVEKExporter::DecXMLIndent() {
  if (!fCompactXML && !fXMLIndent.isEmpty()) fXMLIndent.chop(1);
}

QString TVEKExporter::XMLAttribute(const QString& AName, const QString& AValue) {
  // A value of nothing but blanks gives no attribute at all. The value goes in as it stands, so
  // the caller must escape quotes and markup.
  const QString value = TrimBlanks(AValue);
  if (value.isEmpty()) return QString();
  return QLatin1Char(' ') + AName + QStringLiteral("=\"") + value + QLatin1Char('"');
}

void TVEKExporter::WriteText(TStream& AStream, const QString& AText) const { AStream.WriteBytes(AText.toUtf8()); }

// The indent kept by IncXMLIndent and DecXMLIndent is not added here; a caller that wants it puts
// it into AText.
void TVEKExporter::WriteLine(TStream& AStream, const QString& AText) const {
  WriteText(AStream, fCompactXML ? AText : AText + QStringLiteral("\r\n"));
}

QString TVEKExporter::CssFontStack(const QString& AFontName) const {
  for (Integer i = 0; i < fFontAlternatives->Count(); ++i)
    if (fFontAlternatives->Names(i).compare(AFontName, Qt::CaseInsensitive) == 0)
      return fFontAlternatives->ValueFromIndex(i);
  // The name comes from the document: quoted and escaped, it stays one family name.
  return QuoteFontFamilies(AFontName);
}

QString TVEKExporter::ShadowFilterDefinition(const QString& AId, const TVEKObject& AObject, const TPointF& AOffset) {
  const TVEKShadowEffect* shadow = AObject.ShadowEffect();
  if (!shadow) return QString();
  auto num = [](double v) { return FormatFloatTrimmed(Single(v), 2); };
  const TAlphaColor c = shadow->ShadowColor();
  QString functions;
  // SourceAlpha is black already, so a black shadow needs no colour functions.
  if ((c & 0xFFFFFF) != 0) {
    const auto part = [&](const char* AChannel, unsigned AByte) {
      // A discrete table of four values maps inputs from 0 to below 0.25 to its first value. The
      // colour channels of SourceAlpha are 0, so each takes the shadow's share: a byte of 51 gives
      // 0.2.
      return QStringLiteral("<feFunc%1 type=\"discrete\" tableValues=\"%2 1 0 0\" />")
          .arg(QLatin1String(AChannel), FormatFloatTrimmed(Single(double(AByte) / 255), 4));
    };
    functions = part("R", (c >> 16) & 0xFF) + part("G", (c >> 8) & 0xFF) + part("B", c & 0xFF);
  }
  const TPointF pos = AObject.Position();
  TRectF area = AObject.PaintRect(0, false);
  // The object's position is subtracted, so the filter area is measured from the object's own
  // origin.
  area.Offset(-pos.X, -pos.Y);
  // The area must hold the shadow too, or its edge would be cut off: a blur extent of 12 with an
  // offset of 3 and -4 gives 12 + 4 + 2 = 18 on each side. The spare 2 also covers the rounding of
  // the area to whole numbers.
  const Single reach = shadow->BlurExtent() + std::max(std::fabs(AOffset.X), std::fabs(AOffset.Y)) + 2;
  area.Inflate(reach, reach);
  // The effect's opacity and the colour's own alpha multiply: 0.5 with an alpha byte of 128 gives
  // about 0.25.
  const double opacity = double(std::clamp(shadow->Opacity(), 0.f, 1.f)) * double(c >> 24) / 255;
  // sRGB: the colour table and the blur work on the values the canvas blends.
  return QStringLiteral("<filter id=\"%1\" filterUnits=\"userSpaceOnUse\" x=\"%2\" y=\"%3\" width=\"%4\" "
                        "height=\"%5\" color-interpolation-filters=\"sRGB\">"
                        "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"%6\" /><feOffset dx=\"%7\" dy=\"%8\" />"
                        "<feComponentTransfer>%9<feFuncA type=\"linear\" slope=\"%10\"/></feComponentTransfer>"
                        "<feMerge><feMergeNode /><feMergeNode in=\"SourceGraphic\" /></feMerge></filter>")
      .arg(AId, QString::number(std::floor(area.Left)), QString::number(std::floor(area.Top)),
           QString::number(std::ceil(area.Width())), QString::number(std::ceil(area.Height())), num(shadow->BlurSigma()),
           num(AOffset.X), num(AOffset.Y), functions, num(opacity));
}

QString TVEKExporter::CssShadowValue(const TVEKObject& AObject, const TPointF& AOffset) {
  const TVEKShadowEffect* shadow = AObject.ShadowEffect();
  if (!shadow) return QString();
  const TAlphaColor c = shadow->ShadowColor();
  // The same product as in ShadowFilterDefinition, so a shadow is equally strong in both forms.
  // The colour 0x80336699 at opacity 1 gives 51, 102, 153 and an alpha of about 0.5.
  const double opacity = double(std::clamp(shadow->Opacity(), 0.f, 1.f)) * double(c >> 24) / 255;
  // A CSS blur radius is twice the standard deviation.
  return QStringLiteral("%1px %2px %3px rgba(%4,%5,%6,%7)")
      .arg(FormatFloatTrimmed(AOffset.X, 2), FormatFloatTrimmed(AOffset.Y, 2),
           FormatFloatTrimmed(2 * shadow->BlurSigma(), 2), QString::number((c >> 16) & 0xFF),
           QString::number((c >> 8) & 0xFF), QString::number(c & 0xFF), FormatFloatTrimmed(Single(opacity), 2));
}

QString TVEKExporter::PathDataText(const TPathData& APath) {
  QString out;
  const int n = APath.Count();
  for (int i = 0; i < n; ++i) {
    const TPathPoint& p = APath.Points(i);
    switch (p.Kind) {
      case TPathPointKind::MoveTo: out += QLatin1Char('M') + PointText(p.Point) + QLatin1Char(' '); break;
      case TPathPointKind::LineTo: out += QLatin1Char('L') + PointText(p.Point) + QLatin1Char(' '); break;
      case TPathPointKind::CurveTo:
        // A curve point without its two followers has no curve to write.
        if (i + 2 < n) {
          out += QLatin1Char('C') + PointText(p.Point) + QLatin1Char(' ') + PointText(APath.Points(i + 1).Point) +
                 QLatin1Char(' ') + PointText(APath.Points(i + 2).Point) + QLatin1Char(' ');
        }
        // A curve takes three points, two controls and the end; the loop's own step passes the
        // third. An incomplete curve is skipped the same way, which ends the loop.
        i += 2;
        break;
      case TPathPointKind::Close: out += QStringLiteral("Z "); break;
    }
  }
  return out;
}

// The text refers to its path by an id made of the object's name and "-path", so the page must
// define the path under that id.
QString TVEKExporter::CurvedTextMarkup(const TVEKCurvedText& AObject, bool AGenericFallback) const {
  TVEKTextFormat f;
  AObject.GetPlainTextFormat(f);
  QString style = QStringLiteral("font-family:") + CssFontStack(f.FontName) + QStringLiteral(";font-size:") +
                  QString::number(f.FontSize) + QStringLiteral("px;fill:") +
                  AlphaColorToHex(TAlphaColor(f.Color), false);
  if (f.bold == 1) style += QStringLiteral(";font-weight:bold");
  if (f.italic == 1) style += QStringLiteral(";font-style:italic");
  if (f.underline == 1) style += QStringLiteral(";text-decoration:underline");
  QString offset;
  // Offset and anchor belong together: the offset picks a point on the path, the anchor says which
  // part of the text sits there. On a path of length 200, a text of length 80 runs from 60 to 140
  // when centred and from 120 to 200 when aligned to the end.
  switch (f.Align) {
    case 1:
      offset = QStringLiteral(" startOffset=\"50%\"");
      style += QStringLiteral(";text-anchor:middle");
      break;
    case 2:
      offset = QStringLiteral(" startOffset=\"100%\"");
      style += QStringLiteral(";text-anchor:end");
      break;
    default: style += QStringLiteral(";text-anchor:start");
  }
  if (AGenericFallback) style = WithSansFallback(style);
  // The font name comes from the text: it must not end the attribute.
  return QStringLiteral("<text style=\"%1\"><textPath xlink:href=\"#%2-path\"%3>%4</textPath></text>")
      .arg(AttributeText(style), XmlEscape(AObject.Name()), offset, XmlEscape(XmlChars(AObject.GetPlainText(0))));
}
