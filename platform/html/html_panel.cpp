#include "platform/html/html_panel.h"

#include "platform/html/html_layout.h"

#include <QPainter>

QString THtLines::Text() const {
  QString s;
  for (const QString& l : FLines) s += l + QStringLiteral("\r\n");
  return s;
}

void THtLines::SetText(const QString& text) {
  FLines.clear();
  const int n = int(text.size());
  int start = 0;
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      FLines << text.mid(start, i - start);
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      start = i + 1;
    }
  }
  if (start < n) FLines << text.mid(start);
  Notify();
}

void THtLines::Clear() {
  FLines.clear();
  Notify();
}

void THtLines::Add(const QString& line) {
  FLines << line;
  Notify();
}

THtPanel::THtPanel() {
  FHTML.OnChange = [this] { HTMLChanged(); };
  FStyles.OnChange = [this] { StylesChanged(); };
}

THtPanel::~THtPanel() = default;

void THtPanel::HTMLChanged() {
  if (FHTML.Count() == 0) FDoc.Clear();
  else FDoc.SetInnerHTML(FHTML.Joined());
  if (OnChange) OnChange(this);
}

void THtPanel::StylesChanged() {
  FDoc.SetStyleSheet(FStyles.Joined());
  if (OnChange) OnChange(this);
}

void THtPanel::SetWidth(Single w) {
  FWidth = w;
  FDoc.SetLayoutWidth(w);
}

Single THtPanel::Height() const {
  if (!FAutoHeight) return FHeight;
  return FDoc.ContentHeight();
}

void THtPanel::Paint(QPainter& painter) const {
  if (!FVisible) return;
  const Single h = Height();
  painter.save();
  painter.translate(FPosition.X, FPosition.Y);
  if (AlphaOf(FBackgroundColor) != 0)
    painter.fillRect(QRectF(0, 0, FWidth, h),
                     QColor(RedOf(FBackgroundColor), GreenOf(FBackgroundColor), BlueOf(FBackgroundColor), AlphaOf(FBackgroundColor)));
  FDoc.Layout().Paint(painter);
  painter.restore();
}
