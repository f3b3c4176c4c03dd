/*
 * Edits to the text or the style sheet only set a pending flag and notify OnChange; no parsing
 * happens then. Doc() calls EnsureParsed, which takes up what is pending, so painting, an
 * automatic height and a position that depends on it see the current content. Those calls are
 * const but may parse, which is why the document and flags are mutable.
 */
#include "platform/html/html_panel.h"

#include "platform/canvas.h"
#include "platform/html/html_layout.h"

#include <QPainter>

namespace {
// The lines joined with CR LF, without a final line break.
QString Joined(const TStringList& lines) {
  QString s;
  for (Integer i = 0; i < lines.Count(); ++i) {
    if (i > 0) s += QStringLiteral("\r\n");
    s += lines[i];
  }
  return s;
}
}  // namespace

THtPanel::THtPanel() {
  FHTML.OnChange = [this](TStringList*) { HTMLChanged(); };
  FStyles.OnChange = [this](TStringList*) { StylesChanged(); };
}

THtPanel::~THtPanel() = default;

void THtPanel::HTMLChanged() {
  FParsePending = true;
  if (OnChange) OnChange(this);
}

void THtPanel::EnsureParsed() const {
  if (FStylesPending) {
    FStylesPending = false;
    FDoc.SetStyleSheet(Joined(FStyles));
  }
  // A change of styles alone stops here, so the text is not parsed again.
  if (!FParsePending) return;
  FParsePending = false;
  if (FHTML.Count() == 0) FDoc.Clear();
  else FDoc.SetInnerHTML(Joined(FHTML));
}

void THtPanel::StylesChanged() {
  FStylesPending = true;
  if (OnChange) OnChange(this);
}

// Goes to FDoc directly rather than through Doc(), so setting a width does not force pending text
// to be parsed.
void THtPanel::SetWidth(Single w) {
  FWidth = w;
  FDoc.SetLayoutWidth(w);
}

void THtPanel::SetPositionMiddle(Single X, Single AreaHeight) {
  FPosition = TPointF(X, 0);
  FPlacement = TPlacement::Middle;
  FAreaHeight = AreaHeight;
}

void THtPanel::SetPositionBottom(Single X, Single AreaHeight, Single Edge) {
  FPosition = TPointF(X, 0);
  FPlacement = TPlacement::Bottom;
  FAreaHeight = AreaHeight;
  FEdge = Edge;
}

// In an area 100 high, a panel 40 high gets top 30 in the middle, and 50 at the bottom with edge
// 10. One 120 high gets -10 in the middle.
TPointF THtPanel::PlacedPosition() const {
  const Single ph = Height();
  if (FPlacement == TPlacement::Middle) return TPointF(FPosition.X, (FAreaHeight - ph) / 2);
  return TPointF(FPosition.X, FAreaHeight - ph - FEdge);
}

Single THtPanel::Height() const {
  if (!FAutoHeight) return FHeight;
  return Doc().ContentHeight();
}

void THtPanel::Paint(QPainter& painter) const {
  if (!FVisible) return;
  const Single h = Height();
  painter.save();
  const TPointF at = Position();
  painter.translate(at.X, at.Y);
  if (AlphaOf(FBackgroundColor) != 0)
    painter.fillRect(QRectF(0, 0, FWidth, h),
                     QColor(RedOf(FBackgroundColor), GreenOf(FBackgroundColor), BlueOf(FBackgroundColor), AlphaOf(FBackgroundColor)));
  Doc().Layout().Paint(painter);
  painter.restore();
}

void THtPanel::Paint(TCanvas& canvas) const {
  if (QPainter* p = canvas.Painter()) Paint(*p);
}
