#include "editor/shell/list_box.h"

#include "platform/virtual_keys.h"

#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

#include <algorithm>

namespace {
// The height list items and group headers take when their size follows the platform.
constexpr float DefaultItemHeight = 19;
}  // namespace

// --- TListBoxItem ------------------------------------------------------------------------------------------

TListBoxItem::TListBoxItem(TListBox* list, TListBoxItemKind kind, const QString& text)
    : FList(list), FKind(kind), FText(text) {
  if (kind == TListBoxItemKind::GroupHeader) FSelectable = false;
}

int TListBoxItem::Index() const { return FList->IndexOf(this); }

void TListBoxItem::SetText(const QString& text) {
  FText = text;
  FList->viewport()->update();
}

void TListBoxItem::SetVisible(bool visible) {
  if (FVisible == visible) return;
  FVisible = visible;
  if (!visible) FBounds = QRectF();
  FList->Realign();
}

void TListBoxItem::SetIsChecked(bool checked) {
  FChecked = checked;
  FList->viewport()->update();
}

void TListBoxItem::SetIsSelected(bool selected) {
  FSelected = selected;
  FList->viewport()->update();
}

void TListBoxItem::SetHeight(float height) {
  FHeight = height;
  FDefaultSize = false;
  FList->Realign();
}

void TListBoxItem::SetDefaultSize(bool v) {
  FDefaultSize = v;
  FList->Realign();
}

void TListBoxItem::SetAdjustType(TAdjustType t) {
  FAdjustType = t;
  FList->Realign();
}

float TListBoxItem::DefaultHeight() const { return DefaultItemHeight; }

void TListBoxItem::SetMargins(const TItemMargins& m) {
  FMargins = m;
  FList->Realign();
}

void TListBoxItem::SetBitmap(const QImage& bitmap) {
  FBitmap = bitmap;
  FList->viewport()->update();
}

// --- TListBox ------------------------------------------------------------------------------------------------

TListBox::TListBox(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setMouseTracking(true);
  verticalScrollBar()->setSingleStep(20);
  setAcceptDrops(true);  // only the drop handlers decide what is taken
}

TListBox::~TListBox() {
  FPressed = FHover = nullptr;
  FItems.clear();
}

TListBoxItem* TListBox::ListItems(int index) const {
  return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

int TListBox::IndexOf(const TListBoxItem* item) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].get() == item) return i;
  return -1;
}

TListBoxItem* TListBox::AddItem(const QString& text) { return InsertItem(Count(), TListBoxItemKind::Item, text); }

TListBoxItem* TListBox::AddGroupHeader(const QString& text) {
  return InsertItem(Count(), TListBoxItemKind::GroupHeader, text);
}

TListBoxItem* TListBox::InsertItem(int index, TListBoxItemKind kind, const QString& text) {
  index = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + index, std::unique_ptr<TListBoxItem>(new TListBoxItem(this, kind, text)));
  if (FItemIndex >= index) ++FItemIndex;
  if (FAnchor >= index) ++FAnchor;
  Realign();
  return FItems[size_t(index)].get();
}

void TListBox::Delete(int index) {
  TListBoxItem* item = ListItems(index);
  if (!item) return;
  if (FPressed == item) FPressed = nullptr;
  if (FHover == item) FHover = nullptr;
  FItems.erase(FItems.begin() + index);
  if (FItemIndex == index) FItemIndex = -1;
  else if (FItemIndex > index) --FItemIndex;
  if (FAnchor >= index) FAnchor = FAnchor == index ? -1 : FAnchor - 1;
  Realign();
  Changed();
}

void TListBox::Clear() {
  FPressed = FHover = nullptr;
  FItems.clear();
  FItemIndex = FAnchor = -1;
  Realign();
}

void TListBox::EndUpdate() {
  if (FUpdating > 0 && --FUpdating == 0) Realign();
}

QRectF TListBox::LocalRect() const { return QRectF(0, 0, viewport()->width(), viewport()->height()); }

void TListBox::SetColumns(int columns) {
  FColumns = std::max(1, columns);
  Realign();
}

void TListBox::SetItemWidth(float w) {
  FItemWidth = w;
  Realign();
}

void TListBox::SetItemHeight(float h) {
  FItemHeight = h;
  Realign();
}

void TListBox::SetListStyle(TListStyle s) {
  FListStyle = s;
  Realign();
}

void TListBox::SetSorted(bool sorted) {
  FSorted = sorted;
  Realign();
}

void TListBox::SetShowCheckboxes(bool v) {
  FShowCheckboxes = v;
  viewport()->update();
}

void TListBox::Sort() {
  if (!FSorted) return;
  TListBoxItem* current = Selected();
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    return a->Text().compare(b->Text(), Qt::CaseInsensitive) < 0;
  });
  FItemIndex = IndexOf(current);
}

float TListBox::LayoutHeight(const TListBoxItem* item) const {
  if (FItemHeight != 0) return FItemHeight;
  if (item->IsDefaultSize() &&
      (item->AdjustType() == TAdjustType::None || item->AdjustType() == TAdjustType::FixedWidth))
    return item->DefaultHeight();
  return item->Height();
}

QRectF TListBox::DoCalcContentBounds() {
  QRectF r = LocalRect();
  float y = 0;
  for (const auto& item : FItems) {
    if (!item->Visible()) continue;
    const TItemMargins& m = item->Margins();
    const float h = LayoutHeight(item.get());
    item->SetBoundsRect(QRectF(m.Left, y + m.Top, r.width() - m.Left - m.Right, h));
    y += h + m.Top + m.Bottom;
  }
  if (y > 0) r.setBottom(r.top() + y);
  return r;
}

void TListBox::Realign() {
  if (IsUpdating()) return;
  FContentBounds = DoCalcContentBounds();
  const int view = viewport()->height();
  verticalScrollBar()->setPageStep(std::max(1, view));
  verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(FContentBounds.height())) - view));
  viewport()->update();
}

TListBoxItem* TListBox::ItemByPoint(float x, float y) const {
  const QPointF p = ToContent(QPointF(x, y));
  for (const auto& item : FItems)
    if (item->Visible() && item->BoundsRect().contains(p)) return item.get();
  return nullptr;
}

void TListBox::ScrollToItem(const TListBoxItem* item) {
  if (!item) return;
  const QRectF b = item->BoundsRect();
  QScrollBar* bar = verticalScrollBar();
  if (b.top() < bar->value()) bar->setValue(int(std::floor(b.top())));
  else if (b.bottom() > bar->value() + viewport()->height())
    bar->setValue(int(std::ceil(b.bottom())) - viewport()->height());
}

void TListBox::Changed() {
  viewport()->update();
  if (OnChange) OnChange();
}

void TListBox::SetItemIndex(int index) {
  if (!ListItems(index)) index = -1;
  for (const auto& item : FItems) item->FSelected = false;
  if (index >= 0) FItems[size_t(index)]->FSelected = true;
  FItemIndex = index;
  FAnchor = index;
  Changed();
}

void TListBox::ClearSelection() {
  for (const auto& item : FItems) item->FSelected = false;
  viewport()->update();
}

int TListBox::SelectedCount() const {
  return int(std::count_if(FItems.begin(), FItems.end(), [](const auto& i) { return i->IsSelected(); }));
}

void TListBox::SelectorKeyboardMove(int index, Qt::KeyboardModifiers shift) {
  if (!ListItems(index)) return;
  if (AllowMultiSelect() && (shift & Qt::ShiftModifier) && ListItems(FAnchor)) {
    ClearSelection();
    for (int i = std::min(FAnchor, index); i <= std::max(FAnchor, index); ++i)
      if (FItems[size_t(i)]->Selectable()) FItems[size_t(i)]->FSelected = true;
    FItemIndex = index;
    Changed();
    return;
  }
  SetItemIndex(index);
}

void TListBox::SelectorToggle(int index) {
  TListBoxItem* item = ListItems(index);
  if (!item || !item->Selectable()) return;
  if (!AllowMultiSelect()) {
    // A single selection can only move: the toggle selects the item or clears it.
    const bool select = !item->FSelected;
    for (const auto& i : FItems) i->FSelected = false;
    item->FSelected = select;
  } else {
    item->FSelected = !item->FSelected;
  }
  FItemIndex = index;
  FAnchor = index;
  Changed();
}

void TListBox::KeyDown(uint16_t& key, QChar& keyChar, Qt::KeyboardModifiers shift) {
  if (Count() == 0) return;
  int index = FItemIndex;
  if (keyChar == QLatin1Char(' ')) {
    if (FShowCheckboxes && Selected()) Selected()->SetIsChecked(!Selected()->IsChecked());
    else SelectorToggle(FItemIndex);
    keyChar = QChar();
    return;
  }
  switch (key) {
    case vk::Up: index = std::max(0, index - 1); break;
    case vk::Down: index = std::min(Count() - 1, index + 1); break;
    case vk::Home: index = 0; break;
    case vk::End: index = Count() - 1; break;
    default: return;
  }
  key = 0;
  if (index != FItemIndex) {
    SelectorKeyboardMove(index, shift);
    ScrollToItem(Selected());
  }
}

QPointF TListBox::ToContent(QPointF p) const { return p + QPointF(0, verticalScrollBar()->value()); }

TListBoxItem* TListBox::HitItem(QPointF viewportPoint) const {
  TListBoxItem* item = ItemByPoint(float(viewportPoint.x()), float(viewportPoint.y()));
  return item && item->HitTest() ? item : nullptr;
}

void TListBox::SetHover(TListBoxItem* item) {
  if (FHover == item) return;
  TListBoxItem* old = FHover;
  FHover = item;
  if (old && old->OnMouseLeave) old->OnMouseLeave(old);
  if (item && item->OnMouseEnter) item->OnMouseEnter(item);
}

void TListBox::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().base());
  p.translate(0, -verticalScrollBar()->value());
  const QRectF visible = QRectF(viewport()->rect()).translated(0, verticalScrollBar()->value());
  for (const auto& item : FItems)
    if (item->Visible() && item->BoundsRect().intersects(visible)) PaintItem(p, item.get());
}

void TListBox::PaintFocusFrame(QPainter& p, const TListBoxItem* item) const {
  // The keyboard's place in the list: the current item, else the first, while the list has the focus.
  if (!hasFocus()) return;
  const int current = FItemIndex >= 0 ? FItemIndex : 0;
  if (item->Index() != current) return;
  QColor frame = palette().color(QPalette::Highlight);
  if (item->IsSelected() && !item->OnPaint) frame = palette().color(QPalette::HighlightedText);
  p.setPen(QPen(frame, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(item->BoundsRect().adjusted(1, 1, -1, -1));
}

void TListBox::PaintItem(QPainter& p, TListBoxItem* item) {
  const QRectF r = item->BoundsRect();
  p.save();
  if (item->IsSelected()) {
    // Under a picture of its own the highlight is a tint: a solid one would hide the picture.
    QColor highlight = palette().color(QPalette::Highlight);
    if (item->OnPaint) highlight.setAlpha(0x50);
    p.fillRect(r, highlight);
  }
  if (item->IsGroupHeader()) p.fillRect(r, palette().alternateBase());
  if (item->OnPaint) {
    try {
      item->OnPaint(item, p, r);
    } catch (...) {
      // One item that cannot paint must not leave the list blank.
    }
    PaintFocusFrame(p, item);
    p.restore();
    return;
  }
  QRectF text = r.adjusted(4, 0, -4, 0);
  if (FShowCheckboxes && !item->IsGroupHeader()) {
    QStyleOptionButton box;
    box.rect = QRect(int(r.left() + 2), int(r.center().y() - 7), 14, 14);
    box.state = QStyle::State_Enabled | (item->IsChecked() ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
    text.setLeft(r.left() + 20);
  }
  QFont f = font();
  f.setBold(item->IsGroupHeader());
  p.setFont(f);
  p.setPen(item->IsSelected() ? palette().highlightedText().color() : palette().text().color());
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, item->Text());
  PaintFocusFrame(p, item);
  p.restore();
}

void TListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Realign();
}

void TListBox::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TListBox::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void TListBox::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const bool typed = !text.isEmpty() && text[0].isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  uint16_t key = typed ? 0 : QtKeyToVirtualKey(event->key(), event->modifiers() & Qt::KeypadModifier);
  QChar keyChar = typed ? text[0] : QChar();
  const bool hadSomething = key != 0 || !keyChar.isNull();
  KeyDown(key, keyChar, event->modifiers());
  if (hadSomething && key == 0 && keyChar.isNull()) event->accept();
  else event->ignore();
}

void TListBox::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  TListBoxItem* item = HitItem(event->position());
  FPressed = item;
  if (!item) return;
  const int index = item->Index();
  if (item->Selectable() && event->button() == Qt::LeftButton) {
    const Qt::KeyboardModifiers m = event->modifiers();
    if (FMultiSelectStyle == TMultiSelectStyle::Extended && !(m & Qt::ShiftModifier)) SelectorToggle(index);
    else if (FMultiSelectStyle == TMultiSelectStyle::Default && (m & Qt::ControlModifier)) SelectorToggle(index);
    else SelectorKeyboardMove(index, m);
  }
  if (item->OnMouseDown)
    item->OnMouseDown(item, event->button(), event->modifiers(), ToContent(event->position()) - item->BoundsRect().topLeft());
}

void TListBox::mouseMoveEvent(QMouseEvent* event) {
  TListBoxItem* under = HitItem(event->position());
  SetHover(under);
  TListBoxItem* target = FPressed ? FPressed : under;
  if (target && target->OnMouseMove)
    target->OnMouseMove(target, Qt::NoButton, event->modifiers(),
                        ToContent(event->position()) - target->BoundsRect().topLeft());
}

void TListBox::mouseReleaseEvent(QMouseEvent* event) {
  TListBoxItem* pressed = FPressed;
  FPressed = nullptr;
  if (!pressed) return;
  if (pressed->OnMouseUp)
    pressed->OnMouseUp(pressed, event->button(), event->modifiers(),
                       ToContent(event->position()) - pressed->BoundsRect().topLeft());
  // The handlers may have cleared the list.
  if (IndexOf(pressed) < 0 || HitItem(event->position()) != pressed || event->button() != Qt::LeftButton) return;
  if (pressed->OnClick) pressed->OnClick(pressed);
  if (IndexOf(pressed) >= 0 && OnItemClick) OnItemClick(pressed);
}

void TListBox::leaveEvent(QEvent* event) {
  SetHover(nullptr);
  QAbstractScrollArea::leaveEvent(event);
}

bool TListBox::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    TListBoxItem* item = HitItem(help->pos());
    if (item && !item->Hint().isEmpty()) QToolTip::showText(help->globalPos(), item->Hint(), viewport());
    else QToolTip::hideText();
    return true;
  }
  if (event->type() == QEvent::Leave) SetHover(nullptr);
  return QAbstractScrollArea::viewportEvent(event);
}

void TListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (OnDragOver && OnDragOver(HitItem(event->position()), event->mimeData())) event->acceptProposedAction();
  else event->ignore();
}

void TListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (OnDragOver && OnDragOver(HitItem(event->position()), event->mimeData())) event->acceptProposedAction();
  else event->ignore();
}

void TListBox::dropEvent(QDropEvent* event) {
  if (!OnDragDrop) return;
  OnDragDrop(HitItem(event->position()), event->mimeData(), ToContent(event->position()));
  event->acceptProposedAction();
}
