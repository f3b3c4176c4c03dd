/*
 * Draws a shape's plain text along a curve by building a small SVG document and handing it to a
 * child image. UpdateSvgText does the work: it takes text and format from the base class, fits the
 * curve to the object's size and passes the document on only if it differs from the last one.
 * Changed and ApplyNewSize let the base class finish first, then call it, so it reads settled
 * values. While the text is being edited the image is hidden.
 */
#include "engine/model/curved_text.h"

#include "engine/model/text_forms.h"
#include "platform/html/html_encoder.h"
#include "platform/html/html_panel.h"
#include "platform/numeric.h"
#include "platform/path_data.h"
#include "platform/shapes.h"
#include "platform/svg/svg_image.h"

#include <memory>

namespace {

// Characters an XML document cannot hold, not even as references (most control characters, unpaired
// surrogates, U+FFFE and U+FFFF), left out: HTML text may hold them, the document would not parse.
QString XmlChars(const QString& s) {
  QString out;
  out.reserve(s.size());
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = s[i];
    const char16_t u = c.unicode();
    // A valid pair is copied whole and the index moves past its second half, so any surrogate
    // reaching the test below is unpaired and is dropped.
    if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
      out += c;
      out += s[++i];
      continue;
    }
    if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) continue;
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') continue;
    out += c;
  }
  return out;
}

// A font name inside the double-quoted style attribute of an XML document.
QString XmlAttributeText(const QString& s) {
  QString out;
  for (QChar c : XmlChars(s)) {
    // Each source character is replaced once, so the ampersand of an inserted reference is not
    // escaped again: A&B becomes A&amp;B.
    if (c == QLatin1Char('&')) out += QLatin1String("&amp;");
    else if (c == QLatin1Char('<')) out += QLatin1String("&lt;");
    else if (c == QLatin1Char('"')) out += QLatin1String("&quot;");
    else if (c == QLatin1Char('\'')) out += QLatin1String("&apos;");
    else out += c;
  }
  return out;
}

// Ends the update bracket of a control when the scope ends, also on failure.
class TUpdateScope {
 public:
  explicit TUpdateScope(TControl& c) : FControl(c) { FControl.BeginUpdate(); }
  ~TUpdateScope() { FControl.EndUpdate(); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TControl& FControl;
};

}  // namespace

TVEKCurvedText::TVEKCurvedText(TComponent* AOwner, QStringView AClassName) : TVEKTextShape(AOwner, AClassName) {
  // The panel is no control of its own: it keeps laying the text out (and giving its format) unseen.
  fVAlign = TVerticalAlign::vaMiddle;
  Fill()->SetIsStored(false);
  fAutoSize = false;
  HtPanel()->SetVisible(false);
  fSVGImage = new TSVG2Image(this);
  fSVGImage->SetParent(this);
  fSVGImage->SetHitTest(false);
  fSVGImage->SetPosition(TPointF(-20, -20));
  auto* curve = new TPath(this);
  // Only the form of this starting curve matters, since UpdateSvgText stretches it to the object's
  // size.
  curve->Data().SetData(QStringLiteral("M0,0 Q0,10 10,10"));
  AddShape(curve, true);
}

TVEKCurvedText::~TVEKCurvedText() { delete fSVGImage; }

// Rebuilds the SVG document from the current text, format, size and curve. The flag's reset is
// declared before the update scope and so is destroyed after it: a change reported by EndUpdate
// still finds the flag set and returns at once. Early return and exceptions clear it too.
void TVEKCurvedText::UpdateSvgText() {
  // Ending the update bracket below may report a change, which comes back here.
  if (fUpdatingSvg || !fSVGImage) return;
  fUpdatingSvg = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{fUpdatingSvg};

  TVEKTextFormat f;
  GetPlainTextFormat(f);
  const Integer p = f.FontSize;
  QString style = QStringLiteral("font-family:'%1';font-size:%2px;fill:%3")
                      .arg(XmlAttributeText(f.FontName))
                      .arg(f.FontSize)
                      .arg(AlphaColorToHex(TAlphaColor(f.Color), false));
  if (f.bold == 1) style += QStringLiteral(";font-weight:bold");
  if (f.italic == 1) style += QStringLiteral(";font-style:italic");
  if (f.underline == 1) style += QStringLiteral(";text-decoration:underline");
  QString alignment;
  // 1 centres the text on the middle of the path, 2 ends it at the path's end; other values start
  // it at the beginning.
  if (f.Align == 1) alignment = QStringLiteral(" startOffset=\"50%\" text-anchor=\"middle\"");
  else if (f.Align == 2) alignment = QStringLiteral(" startOffset=\"100%\" text-anchor=\"end\"");
  // One font size of padding on each side leaves room for glyphs outside the curve's box. At 200
  // by 100 with size 20 the document is 240 by 140, the curve spans 20 to 220 across, and the
  // image sits at -20,-20.
  const Single w = Width() + 2 * p;
  const Single h = Height() + 2 * p;

  std::unique_ptr<TPathData> curve = Shape() ? PathDataFromShape(Shape(), true) : std::make_unique<TPathData>();
  TUpdateScope update(*this);
  curve->FitToRect(TRectF(0, 0, Width(), Height()));
  curve->Translate(Single(p), Single(p));
  // The padded document is centred on the object.
  fSVGImage->SetBounds(Single(-p), Single(-p), w, h);
  const QString W = QString::number(Round(w));
  const QString H = QString::number(Round(h));
  // Style, alignment and text go in through a single arg call, so a typed %1 stays text and is not
  // taken for a placeholder.
  const QString text =
      QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\r\n").arg(W, H) +
      QStringLiteral("<path id=\"mypath\" fill=\"none\" stroke=\"none\" d=\"%1\" />\r\n").arg(curve->Data()) +
      QStringLiteral("<text style=\"%1\"><textPath xlink:href=\"#mypath\"%2>%3</textPath></text></svg>")
          .arg(style, alignment, THtmlEncoder::Encode(XmlChars(GetPlainText(0))));
  if (text == fSvgText) return;
  fSvgText = text;
  fSVGImage->SVG().SetText(text);
}

bool TVEKCurvedText::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                                  Single& ALastHeight) {
  // The height is raised before the base class sees it: with a thickness of 3, a requested height
  // of 2 becomes 6.
  const Single minHeight = 2 * Stroke()->Thickness();
  if (ANewHeight < minHeight) ANewHeight = minHeight;
  const bool result = TVEKTextShape::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
  UpdateSvgText();
  return result;
}

void TVEKCurvedText::SetAutoSize(bool) { TVEKTextShape::SetAutoSize(false); }

void TVEKCurvedText::Changed(TComponent* Sender) {
  TVEKTextShape::Changed(Sender);
  UpdateSvgText();
}

// Adds the padded image's area to the base rectangle, because glyphs may reach beyond the object's
// own bounds.
TRectF TVEKCurvedText::PaintRect(Single ARotationAngle, bool IncludeEffects) const {
  const TRectF r = TVEKTextShape::PaintRect(ARotationAngle, IncludeEffects);
  if (!fSVGImage || !fSVGImage->Visible()) return r;
  TPathData area;
  area.AddRectangle(fSVGImage->BoundsRect());
  TRectF text = OutlinePaintRect(area, ARotationAngle, IncludeEffects);
  text.Offset(Position());
  return UnionRect(r, text);
}

// The whole rectangle counts as a hit, including the empty space around the curve.
bool TVEKCurvedText::PointInObjectLocal(Single X, Single Y) const { return LocalRect().Contains(TPointF(X, Y)); }

void TVEKCurvedText::SetEditing(bool Value) {
  TVEKTextShape::SetEditing(Value);
  fSVGImage->SetVisible(!Value);
  if (!Value) SetMargins(TRectF(0, 0, 0, 0));
}

void TVEKCurvedText::SetVAlign(TVerticalAlign) { fVAlign = TVerticalAlign::vaMiddle; }
