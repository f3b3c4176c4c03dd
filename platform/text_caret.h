#pragma once

// What the text controls (the memo and the HTML editor) share: the blinking caret, the painter their Paint
// works on, and the colour of the selection.

#include "platform/types.h"

class QChar;
class QPainter;
class TControl;
class TTimer;
struct TPaintContext;
struct TRectF;

inline constexpr TAlphaColor kTextSelectionColor = 0x663399FF;

// On for half a second after each move, then blinking while it may.
class TCaretBlink {
 public:
  // Makes the timer, a component of Owner that repaints it at each change.
  void Create(TControl* owner);
  // Shows the caret and starts the count again, so that it stays on a whole period after a move; it then
  // blinks when Blink, else stays on.
  void Restart(bool blink);
  void Stop();
  bool On() const { return FOn; }
  // Whether a paint draws the caret: one to the screen, while the control shows one (Shown) and the blink
  // is on.
  bool Due(const TPaintContext& context, bool shown) const;

 private:
  bool FOn = true;
  TTimer* FTimer = nullptr;
};

// A text control losing the focus: the caret goes out at once, a drag in progress ends, and the control
// repaints without them.
void LeaveTextFocus(TControl& control, TCaretBlink& blink, bool& dragging);

// The end of a text control's key handler: a key it took is used up, so nothing after it sees the key.
void UseUpKey(bool taken, Word& key, QChar& keyChar);

// The caret as a bar of Rect in Color, opaque; a rectangle without height draws nothing.
void PaintCaretBar(QPainter& p, const TRectF& rect, TAlphaColor color);

// The painter of a control's Paint: saved, at the context's opacity and antialiased, restored when this
// goes. Painter() is null when the context has no painter.
class TTextPaintScope {
 public:
  explicit TTextPaintScope(const TPaintContext& context);
  ~TTextPaintScope();
  TTextPaintScope(const TTextPaintScope&) = delete;
  TTextPaintScope& operator=(const TTextPaintScope&) = delete;
  QPainter* Painter() const { return FPainter; }

 private:
  QPainter* FPainter;
};
