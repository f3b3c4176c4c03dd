#pragma once

// A list box whose items are laid out by the list itself (so that a derived list can arrange them in a
// grid), each item a plain record with text, check mark, selection, size, margins, tags and its own
// paint, click, mouse and drag callbacks. Items are not widgets: the list paints them and routes the
// mouse to them.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QPainter;
class TListBox;

enum class TMultiSelectStyle : uint8_t { None, Default, Extended };
enum class TListStyle : uint8_t { Vertical, Horizontal };
enum class TListBoxItemKind : uint8_t { Item, GroupHeader };
// How an item's size follows its style: the default height holds for None and FixedWidth.
enum class TAdjustType : uint8_t { None, FixedSize, FixedWidth, FixedHeight };

struct TItemMargins {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TListBoxItem {
 public:
  using TNotify = std::function<void(TListBoxItem* item)>;
  using TPaint = std::function<void(TListBoxItem* item, QPainter& painter, const QRectF& rect)>;
  // The point is in the item's own coordinates.
  using TMouse = std::function<void(TListBoxItem* item, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                    QPointF point)>;

  TListBoxItem(const TListBoxItem&) = delete;
  TListBoxItem& operator=(const TListBoxItem&) = delete;

  TListBox* ListBox() const { return FList; }
  int Index() const;
  TListBoxItemKind Kind() const { return FKind; }
  bool IsGroupHeader() const { return FKind == TListBoxItemKind::GroupHeader; }

  QString Text() const { return FText; }
  void SetText(const QString& text);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  bool IsChecked() const { return FChecked; }
  void SetIsChecked(bool checked);
  bool IsSelected() const { return FSelected; }
  void SetIsSelected(bool selected);
  // The item's own size; setting the height leaves the platform's default size.
  float Height() const { return FHeight; }
  void SetHeight(float height);
  float Width() const { return FWidth; }
  void SetWidth(float width) { FWidth = width; }
  bool IsDefaultSize() const { return FDefaultSize; }
  void SetDefaultSize(bool v);
  TAdjustType AdjustType() const { return FAdjustType; }
  void SetAdjustType(TAdjustType t);
  // The height the item has when its size follows the platform.
  float DefaultHeight() const;
  const TItemMargins& Margins() const { return FMargins; }
  void SetMargins(const TItemMargins& m);
  bool Selectable() const { return FSelectable; }
  void SetSelectable(bool v) { FSelectable = v; }
  bool HitTest() const { return FHitTest; }
  void SetHitTest(bool v) { FHitTest = v; }
  QString Hint() const { return FHint; }
  void SetHint(const QString& h) { FHint = h; }
  const QImage& Bitmap() const { return FBitmap; }
  void SetBitmap(const QImage& bitmap);

  // Where the list laid the item out, in content coordinates (empty for hidden items).
  QRectF BoundsRect() const { return FBounds; }
  void SetBoundsRect(const QRectF& r) { FBounds = r; }

  intptr_t Tag = 0;
  QString TagString;
  void* TagObject = nullptr;  // not owned

  TPaint OnPaint;  // replaces the default painting of the item
  TNotify OnClick;
  TMouse OnMouseDown;
  TMouse OnMouseMove;
  TMouse OnMouseUp;
  TNotify OnMouseEnter;
  TNotify OnMouseLeave;

 private:
  friend class TListBox;
  TListBoxItem(TListBox* list, TListBoxItemKind kind, const QString& text);

  TListBox* FList;
  TListBoxItemKind FKind;
  QString FText;
  bool FVisible = true;
  bool FChecked = false;
  bool FSelected = false;
  float FHeight = 19;
  float FWidth = 0;
  bool FDefaultSize = true;
  TAdjustType FAdjustType = TAdjustType::None;
  TItemMargins FMargins;
  bool FSelectable = true;
  bool FHitTest = true;
  QString FHint;
  QImage FBitmap;
  QRectF FBounds;
};

class TListBox : public QAbstractScrollArea {
 public:
  explicit TListBox(QWidget* parent = nullptr);
  ~TListBox() override;

  // --- Items ----------------------------------------------------------------------------------------------
  int Count() const { return int(FItems.size()); }
  TListBoxItem* ListItems(int index) const;
  TListBoxItem* AddItem(const QString& text = QString());
  TListBoxItem* AddGroupHeader(const QString& text);
  TListBoxItem* InsertItem(int index, TListBoxItemKind kind, const QString& text);
  void Delete(int index);
  void Clear();
  int IndexOf(const TListBoxItem* item) const;

  // --- Updates and layout -----------------------------------------------------------------------------------
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();
  bool IsUpdating() const { return FUpdating > 0; }
  // Lays the items out again (nothing while updating) and fits the scroll range to the content.
  void Realign();
  QRectF ContentBounds() const { return FContentBounds; }
  // The visible area in the list's own coordinates: (0, 0, width, height) of the viewport.
  QRectF LocalRect() const;
  int Columns() const { return FColumns; }
  void SetColumns(int columns);
  float ItemWidth() const { return FItemWidth; }
  void SetItemWidth(float w);
  float ItemHeight() const { return FItemHeight; }
  void SetItemHeight(float h);
  TListStyle ListStyle() const { return FListStyle; }
  void SetListStyle(TListStyle s);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  // Sorts the items by text, without regard to case, when Sorted is set.
  void Sort();
  // The item under a point of the visible area; nullptr when none.
  TListBoxItem* ItemByPoint(float x, float y) const;
  void ScrollToItem(const TListBoxItem* item);

  // --- Selection --------------------------------------------------------------------------------------------
  int ItemIndex() const { return FItemIndex; }
  // Makes the item the current one and the only one selected (-1: none).
  void SetItemIndex(int index);
  TListBoxItem* Selected() const { return ListItems(FItemIndex); }
  TMultiSelectStyle MultiSelectStyle() const { return FMultiSelectStyle; }
  void SetMultiSelectStyle(TMultiSelectStyle s) { FMultiSelectStyle = s; }
  bool AllowMultiSelect() const { return FMultiSelectStyle != TMultiSelectStyle::None; }
  bool ShowCheckboxes() const { return FShowCheckboxes; }
  void SetShowCheckboxes(bool v);
  void ClearSelection();
  int SelectedCount() const;
  // The selector: a keyboard move to the item (Shift extends from the anchor where the style allows
  // several), and the toggle of one item's selection.
  void SelectorKeyboardMove(int index, Qt::KeyboardModifiers shift);
  void SelectorToggle(int index);

  // --- Keys -----------------------------------------------------------------------------------------------------
  // Key: a virtual-key code, keyChar: a typed character; each is set to 0 once taken.
  virtual void KeyDown(uint16_t& key, QChar& keyChar, Qt::KeyboardModifiers shift);

  // Observers of the current item and the selection.
  std::function<void()> OnChange;
  std::function<void(TListBoxItem*)> OnItemClick;
  // Drops onto the list: the item under the point (nullptr when none) and the data.
  std::function<bool(TListBoxItem* item, const QMimeData* data)> OnDragOver;
  std::function<void(TListBoxItem* item, const QMimeData* data, QPointF point)> OnDragDrop;

 protected:
  // Lays out every visible item and returns the content's rectangle. This one stacks the items, each
  // the full width and its own height.
  virtual QRectF DoCalcContentBounds();
  // The height an item takes in the layout.
  float LayoutHeight(const TListBoxItem* item) const;
  // The layout's own column count, set without laying out again.
  void SetColumnsQuietly(int columns) { FColumns = columns < 1 ? 1 : columns; }
  void Changed();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class TListBoxItem;
  void PaintItem(QPainter& p, TListBoxItem* item);
  void PaintFocusFrame(QPainter& p, const TListBoxItem* item) const;
  TListBoxItem* HitItem(QPointF viewportPoint) const;
  QPointF ToContent(QPointF viewportPoint) const;
  void SetHover(TListBoxItem* item);

  std::vector<std::unique_ptr<TListBoxItem>> FItems;
  int FUpdating = 0;
  int FItemIndex = -1;
  int FAnchor = -1;
  int FColumns = 1;
  float FItemWidth = 0;
  float FItemHeight = 0;
  TListStyle FListStyle = TListStyle::Vertical;
  TMultiSelectStyle FMultiSelectStyle = TMultiSelectStyle::None;
  bool FShowCheckboxes = false;
  bool FSorted = false;
  QRectF FContentBounds;
  TListBoxItem* FPressed = nullptr;
  TListBoxItem* FHover = nullptr;
};
