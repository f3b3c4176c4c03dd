/*
 * Wires thumbnail items for painting, hover selection and dragging. A left press stores its point
 * in the item's tag and makes the item the drag candidate; a later move far enough away hands it
 * to StartDrag, which packs the item and its picture into an internal drag. The list's own mouse
 * overrides update the held buttons and the candidate before calling the base class, so that the
 * item handlers find them current.
 */
#include "editor/dialogs/thumbnail_grid.h"

#include <QMouseEvent>
#include <QPainter>

TThumbnailGrid::TThumbnailGrid(QWidget* parent) : TFwhListbox(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without tracking Qt reports moves only while a button is down, so hovering could not select.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // By default the grid takes its own items back (a reorder) and nothing else; owners widen or narrow it.
  OnDragOver = [this](TListBoxItem*, const QMimeData* data) {
    const TInternalDrag* d = ReadInternalDrag(data, drag_kind::ListItem);
    return d && (d->Source == this || d->Source == viewport());
  };
}

void TThumbnailGrid::SetCellSize(int width, int height) {
  FCellWidth = width;
  FCellHeight = height;
  SetItemWidth(float(width));
  SetItemHeight(float(height));
}

// The width comes from the cell width, so call SetCellSize first; 3 columns of 100 with a frame of
// 1 give 302. Zero or fewer columns count as one.
void TThumbnailGrid::SetFixedColumns(int columns) {
  const int frame = 2 * frameWidth();
  setFixedWidth(FCellWidth * std::max(1, columns) + frame);
  Realign();
}

TListBoxItem* TThumbnailGrid::AddThumbnail(const QImage& bitmap, void* tagObject, const QString& hint,
                                           const QString& tagText, const QString& detail) {
  TListBoxItem* item = AddItem();
  item->SetBitmap(bitmap);
  item->TagObject = tagObject;
  item->SetHint(hint);
  item->TagString = tagText;
  FDetails[item] = detail;  // also replaces what an earlier item at this address left
  SetupItem(item);
  return item;
}

QString TThumbnailGrid::Detail(const TListBoxItem* item) const {
  const auto it = FDetails.find(item);
  return it == FDetails.end() ? QString() : it->second;
}

void TThumbnailGrid::SetDetail(const TListBoxItem* item, const QString& detail) { FDetails[item] = detail; }

// The image is stretched to the inner rect without keeping its proportions: a 100 × 80 cell leaves
// 88 × 68. A side of 12 or less leaves nothing to draw but the selection tint.
void TThumbnailGrid::PaintThumbnail(const TListBoxItem* item, QPainter& painter, const QRectF& rect) {
  if (item->IsSelected()) painter.fillRect(rect, QColor(0x80, 0x80, 0x80, 0x50));
  const QRectF inner = rect.adjusted(6, 6, -6, -6);
  if (item->Bitmap().isNull() || inner.isEmpty()) return;
  painter.setOpacity(0.8);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(inner, item->Bitmap());
  painter.setOpacity(1);
}

void TThumbnailGrid::SetupItem(TListBoxItem* item) {
  item->OnPaint = [](TListBoxItem* it, QPainter& p, const QRectF& r) { PaintThumbnail(it, p, r); };
  item->OnMouseEnter = [](TListBoxItem* it) { it->SetIsSelected(true); };
  item->OnMouseLeave = [](TListBoxItem* it) { it->SetIsSelected(false); };
  item->OnMouseDown = [this](TListBoxItem* it, Qt::MouseButton button, Qt::KeyboardModifiers, QPointF p) {
    if (button != Qt::LeftButton) return;
    it->Tag = PressPointTag(p.toPoint());
    FDragCandidate = it;
  };
  item->OnMouseMove = [this](TListBoxItem* it, Qt::MouseButton, Qt::KeyboardModifiers, QPointF p) {
    if (!FDragEnabled || it != FDragCandidate || !(FHeld & Qt::LeftButton)) return;
    if (!IsDragDistance(TagPressPoint(it->Tag), p.toPoint())) return;
    // Cleared first, so that further moves of the same press cannot start a second drag.
    FDragCandidate = nullptr;
    StartDrag(it);
  };
}

void TThumbnailGrid::mousePressEvent(QMouseEvent* event) {
  // A press that lands on no item, or with another button, must not leave the previous candidate
  // behind.
  FDragCandidate = nullptr;
  TFwhListbox::mousePressEvent(event);
}

void TThumbnailGrid::mouseMoveEvent(QMouseEvent* event) {
  FHeld = event->buttons();
  if (!(FHeld & Qt::LeftButton)) FDragCandidate = nullptr;
  TFwhListbox::mouseMoveEvent(event);
}

void TThumbnailGrid::StartDrag(TListBoxItem* item) {
  TInternalDrag drag;
  drag.Kind = drag_kind::ListItem;
  drag.Source = this;
  drag.Payload = item;
  drag.PressPoint = TagPressPoint(item->Tag);
  QMimeData* data = MakeInternalDragData(drag);
  if (OnStartDrag) OnStartDrag(item);
  // A snapshot of the item as the drag picture.
  QImage snapshot(QSize(int(item->BoundsRect().width()), int(item->BoundsRect().height())).expandedTo(QSize(1, 1)),
                  QImage::Format_ARGB32_Premultiplied);
  snapshot.fill(Qt::transparent);
  {
    QPainter p(&snapshot);
    PaintThumbnail(item, p, QRectF(QPointF(0, 0), item->BoundsRect().size()));
  }
  StartInternalDrag(viewport(), data, snapshot);
}
