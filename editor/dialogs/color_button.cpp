/*
 * Shows a colour on a push button. The swatch child holds the only copy of the colour, and the
 * free functions reach it through the widget's children, so the button's own getter and setter
 * keep no second value.
 */
#include "editor/dialogs/color_button.h"
#include "platform/guarded.h"

#include <QLabel>
#include <QPainter>

TColorSwatch::TColorSwatch(QWidget* parent) : TColorRectangle(parent) {
  // Clicks pass through the swatch to the button beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor c = QColor::fromRgba(FillColor());
  // A translucent colour is painted over a checkerboard; the square at x 4, y 0 has the odd sum 1
  // and is grey.
  if (c.alpha() < 255) {
    const int cell = 4;
    for (int y = 0; y < height(); y += cell)
      for (int x = 0; x < width(); x += cell)
        p.fillRect(x, y, cell, cell, ((x / cell + y / cell) % 2) ? QColor(0xCC, 0xCC, 0xCC) : Qt::white);
  }
  p.fillRect(rect(), c);
  p.setPen(QColor(0x64, 0x64, 0x64));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TColorButton::TColorButton(QWidget* parent, TAlphaColor color) : QPushButton(parent) {
  // The swatch is the first child, as UpdateColorButtonHint expects.
  FSwatch = new TColorSwatch(this);
  FSwatch->setObjectName(QStringLiteral("rectColor"));
  FArrow = new QLabel(QStringLiteral("▼"), this);
  FArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  FArrow->setAlignment(Qt::AlignCenter);
  QFont f = FArrow->font();
  f.setPointSizeF(f.pointSizeF() * 0.7);
  FArrow->setFont(f);
  setMinimumSize(44, 22);
  // The swatch must exist by now, as the colour is stored in it.
  SetColor(color);
  ConnectGuarded(this, &QPushButton::clicked, this, [this] {
    if (OnColorClick) OnColorClick(this);
  });
  PlaceChildren();
}

TAlphaColor TColorButton::Color() const { return FSwatch->FillColor(); }

void TColorButton::SetColor(TAlphaColor color) { SetColorButtonColor(this, color); }

void TColorButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  PlaceChildren();
}

void TColorButton::PlaceChildren() {
  const int arrow = 14;
  // At 44 by 22 the swatch gets 22 by 14 pixels; neither side falls below 4.
  FSwatch->setGeometry(4, 4, std::max(4, width() - 8 - arrow), std::max(4, height() - 8));
  FArrow->setGeometry(width() - arrow - 3, 0, arrow, height());
}

TAlphaColor ColorButtonColor(QWidget* button) {
  const TColorRectangle* swatch = UpdateColorButtonHint(button);
  // A result of 0 can mean no swatch or a stored colour of 0.
  return swatch ? swatch->FillColor() : 0;
}

void SetColorButtonColor(QWidget* button, TAlphaColor color) {
  if (!button) return;
  for (QObject* child : button->children())
    if (auto* swatch = dynamic_cast<TColorRectangle*>(child)) {
      // Only the first matching direct child is coloured.
      swatch->SetFillColor(color);
      break;
    }
  UpdateColorButtonHint(button);
}
