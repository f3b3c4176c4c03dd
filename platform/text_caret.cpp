/*
 * Supplies the blinking caret and painter setup that text controls share. Create must run before
 * Restart or Stop, which use the timer it makes; each tick flips the flag that Due reads when the
 * owner paints.
 */
#include "platform/text_caret.h"

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/geometry.h"
#include "platform/timer.h"

#include <QChar>
#include <QColor>
#include <QPainter>

void TCaretBlink::Create(TControl* owner) {
  FTimer = new TTimer(owner);
  FTimer->SetInterval(500);
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this, owner](TTimer*) {
    FOn = !FOn;
    owner->Repaint();
  };
}

void TCaretBlink::Restart(bool blink) {
  // SetEnabled ignores an unchanged value, so without switching off first a running timer would
  // keep its old count.
  FOn = true;
  // Enabling restarts the count.
  FTimer->SetEnabled(false);
  FTimer->SetEnabled(blink);
}

void TCaretBlink::Stop() { FTimer->SetEnabled(false); }

bool TCaretBlink::Due(const TPaintContext& context, bool shown) const { return !context.PaintTo && shown && FOn; }

void LeaveTextFocus(TControl& control, TCaretBlink& blink, bool& dragging) {
  blink.Stop();
  dragging = false;
  control.Repaint();
}

void UseUpKey(bool taken, Word& key, QChar& keyChar) {
  if (!taken) return;
  key = 0;
  keyChar = QChar();
}

void PaintCaretBar(QPainter& p, const TRectF& rect, TAlphaColor color) {
  if (rect.Height() <= 0) return;
  // Forces full alpha: 0x663399FF is drawn as 0xFF3399FF.
  const TAlphaColor c = color | 0xFF000000;
  p.fillRect(rect.ToQt(), QColor(RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c)));
}

TTextPaintScope::TTextPaintScope(const TPaintContext& context)
    : FPainter(context.Canvas ? context.Canvas->Painter() : nullptr) {
  if (!FPainter) return;
  FPainter->save();
  // Multiplies, so opacity already on the painter still counts: 0.5 under 0.5 gives 0.25.
  FPainter->setOpacity(FPainter->opacity() * context.Opacity);
  FPainter->setRenderHint(QPainter::Antialiasing, true);
}

TTextPaintScope::~TTextPaintScope() {
  if (FPainter) FPainter->restore();
}
