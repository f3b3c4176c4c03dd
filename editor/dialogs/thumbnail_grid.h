#pragma once

// The one grid of thumbnails that the gallery, the favourites, the quick formats, the crop shapes, the
// skew presets and the share tiles use: items with a bitmap, a tag object, tag and detail texts and a
// hint, in fixed cells and columns. The mouse over an item selects it and leaving deselects it; the
// default painter draws the bitmap inset by 6 at opacity 0.8. A left press keeps its point in the item's
// tag (X × 65536 + Y) and a move of 3 pixels or more with the button held starts an internal drag of the
// item. Drops are offered to the owner, which accepts only its own kinds.

#include "editor/dialogs/internal_drag.h"
#include "editor/shell/fwh_listbox.h"

#include <QImage>
#include <QString>

#include <functional>
#include <unordered_map>

class TThumbnailGrid : public TFwhListbox {
 public:
  explicit TThumbnailGrid(QWidget* parent = nullptr);

  // Fixed cells: every item takes this size; columns as many as fit, or exactly columns when given.
  void SetCellSize(int width, int height);
  int CellWidth() const { return FCellWidth; }
  int CellHeight() const { return FCellHeight; }
  // Fixes the number of columns: the list's width becomes cell width × columns (+ frame).
  void SetFixedColumns(int columns);

  TListBoxItem* AddThumbnail(const QImage& bitmap, void* tagObject, const QString& hint = QString(),
                             const QString& tagText = QString(), const QString& detail = QString());
  QString Detail(const TListBoxItem* item) const;
  void SetDetail(const TListBoxItem* item, const QString& detail);
  // Whether items can be dragged (on by default).
  void SetDragEnabled(bool enabled) { FDragEnabled = enabled; }

  // The default painter: the bitmap inset by 6 at opacity 0.8.
  static void PaintThumbnail(const TListBoxItem* item, QPainter& painter, const QRectF& rect);

  // An item drag started (the data is made already); the owner may add to it.
  std::function<void(TListBoxItem*)> OnStartDrag;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void SetupItem(TListBoxItem* item);
  void StartDrag(TListBoxItem* item);

  int FCellWidth = 0;
  int FCellHeight = 0;
  bool FDragEnabled = true;
  Qt::MouseButtons FHeld;
  TListBoxItem* FDragCandidate = nullptr;
  std::unordered_map<const TListBoxItem*, QString> FDetails;
};
