#pragma once

// A colour button: its first child is the swatch (drawn over a checkerboard where the colour is not
// opaque), with "▼" at its right. The colour is read and written through the swatch, and every write
// goes through UpdateColorButtonHint, so the hint always names the colour. A click only reports to the
// owner, which opens the colour picker.

#include "editor/shell/shell_routines.h"
#include "platform/types.h"

#include <QPushButton>

#include <functional>

class QLabel;

// The swatch: TColorRectangle, over a checkerboard.
class TColorSwatch : public TColorRectangle {
 public:
  explicit TColorSwatch(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TColorButton : public QPushButton {
 public:
  explicit TColorButton(QWidget* parent = nullptr, TAlphaColor color = 0xFF000000);

  TAlphaColor Color() const;
  // Writes the swatch and the hint; no event.
  void SetColor(TAlphaColor color);
  TColorSwatch* Swatch() const { return FSwatch; }

  // The owner opens the picker from here.
  std::function<void(TColorButton*)> OnColorClick;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceChildren();

  TColorSwatch* FSwatch;
  QLabel* FArrow;
};

// The colour of any button that holds a swatch (0 when it holds none), and the write of one.
TAlphaColor ColorButtonColor(QWidget* button);
void SetColorButtonColor(QWidget* button, TAlphaColor color);
