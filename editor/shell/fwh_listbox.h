#pragma once

// A grid list box: items in columns, each row as high as its tallest item, group headers across the
// whole width; the keys move by rows and columns and step over headers. It carries the quick formats,
// the gallery and the other thumbnail grids.

#include "editor/shell/list_box.h"

class TFwhListbox : public TListBox {
 public:
  explicit TFwhListbox(QWidget* parent = nullptr) : TListBox(parent) {}

  void KeyDown(uint16_t& key, QChar& keyChar, Qt::KeyboardModifiers shift) override;

 protected:
  QRectF DoCalcContentBounds() override;
};
