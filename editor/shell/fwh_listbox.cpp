/*
 * Lays out list items as a grid and moves the selection through it by keyboard.
 * DoCalcContentBounds sorts the items, gathers the visible ones into rows and sets their
 * rectangles; the column count it settles on is stored back into the list. KeyDown then steps by
 * that stored count, working on indexes and not on rectangles, apart from paging, which asks what
 * lies at two corners.
 */
#include "editor/shell/fwh_listbox.h"

#include "platform/virtual_keys.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
bool IsHeader(const TListBox* list, int index) {
  const TListBoxItem* item = list->ListItems(index);
  return item && item->IsGroupHeader();
}
}  // namespace

QRectF TFwhListbox::DoCalcContentBounds() {
  QRectF result = LocalRect();
  if (IsUpdating() || ListStyle() != TListStyle::Vertical) return result;

  Sort();
  if (!AllowMultiSelect() && Selected()) Selected()->SetIsSelected(true);

  const float contentWidth = float(result.width());
  int columns = Columns();
  float columnWidth;
  if (ItemWidth() != 0) {
    // A list 500 wide with items of 120 gets trunc(4.17) = 4 columns; one narrower than an item
    // still gets one column. Without an item width the stored count stands, and 3 columns in 500
    // are 166 wide each.
    columns = std::max(1, int(std::trunc(contentWidth / ItemWidth())));
    columnWidth = ItemWidth();
  } else {
    columnWidth = std::trunc(contentWidth / float(columns));
  }

  float offset = 0;
  std::vector<TListBoxItem*> row;
  float rowHeight = 0;
  // Places the gathered row and starts a new one below it. The margins come off inside the cell,
  // so a low item is stretched to the height of the tallest in its row.
  auto layOut = [&](float step, float width) {
    for (size_t i = 0; i < row.size(); ++i) {
      const TItemMargins& m = row[i]->Margins();
      row[i]->SetBoundsRect(QRectF(float(i) * step + m.Left, offset + m.Top, width - m.Left - m.Right,
                                   rowHeight - m.Top - m.Bottom));
    }
    offset += rowHeight;
    row.clear();
    rowHeight = 0;
  };
  auto add = [&](TListBoxItem* item) {
    const TItemMargins& m = item->Margins();
    const float h = LayoutHeight(item) + m.Top + m.Bottom;
    rowHeight = std::max(rowHeight, h);
    row.push_back(item);
  };

  for (int i = 0; i < Count(); ++i) {
    TListBoxItem* item = ListItems(i);
    if (!item->Visible()) {
      // A hidden item takes no cell; the next visible one closes the gap.
      item->SetBoundsRect(QRectF());
      continue;
    }
    if (item->IsGroupHeader()) {
      // The items before a header end their row in their columns; the header takes a row of its own.
      if (!row.empty()) layOut(columnWidth, columnWidth);
      add(item);
      layOut(contentWidth, contentWidth);
      continue;
    }
    add(item);
    if (int(row.size()) == columns) layOut(columnWidth, columnWidth);
  }
  if (!row.empty()) layOut(columnWidth, columnWidth);

  // With nothing placed the offset is 0 and the list's own height stands.
  if (offset > 0) result.setBottom(result.top() + offset);
  if (ItemWidth() != 0) result.setRight(result.left() + ItemWidth() * float(columns));
  if (columns != Columns()) SetColumnsQuietly(columns);
  return result;
}

void TFwhListbox::KeyDown(uint16_t& key, QChar& keyChar, Qt::KeyboardModifiers shift) {
  const int count = Count();
  if (count == 0) return;
  const int last = count - 1;
  const int current = ItemIndex();
  int index = current;
  bool handled = false;

  if (!keyChar.isNull()) {
    if (keyChar == QLatin1Char(' ')) {
      if (ShowCheckboxes() && Selected()) Selected()->SetIsChecked(!Selected()->IsChecked());
      else SelectorToggle(current);
    } else {
      const QLocale locale;
      const QString typed = locale.toLower(QString(keyChar));
      // The search starts at the top each time, so a letter typed again finds the same item.
      for (int i = 0; i < count; ++i)
        if (locale.toLower(ListItems(i)->Text()).startsWith(typed)) {
          index = i;
          break;
        }
    }
    keyChar = QChar();
    handled = true;
  }

  const int columns = Columns();
  auto headerWithin = [&](int from, int to) {
    for (int i = std::max(0, from); i <= std::min(last, to); ++i)
      if (IsHeader(this, i)) return true;
    return false;
  };
  // Items moved by a page: with item 8 at the upper left corner and 23 at the lower right the step
  // is 15. An empty corner counts as the first or last item.
  auto pageDistance = [&] {
    const QRectF r = LocalRect();
    const TListBoxItem* bottom = ItemByPoint(float(r.width() - 25), float(r.height() - 5));
    const TListBoxItem* top = ItemByPoint(5, 5);
    return (bottom ? bottom->Index() : last) - (top ? top->Index() : 0);
  };

  if (key != 0) {
    handled = true;
    const bool shiftOnly = (shift & Qt::ShiftModifier) && !(shift & (Qt::ControlModifier | Qt::AltModifier));
    switch (key) {
      case vk::Prior:
        if (index > 0) index = std::max(0, index - pageDistance());
        break;
      case vk::Next:
        if (index < last) index = std::min(last, index + pageDistance());
        break;
      case vk::End:
        index = std::max(0, count - columns);
        break;
      case vk::Home:
        index = IsHeader(this, 0) ? 1 : 0;
        break;
      case vk::Left:
        if (index > 0) {
          int target = index - 1;
          if (IsHeader(this, target)) target = target - 1 >= 0 ? target - 1 : index;
          index = target;
        }
        break;
      case vk::Up:
        if (index > 0) {
          // A header in the way counts as one index but fills a row. With 4 columns, items 1 to 4
          // and a header at 5, Up from 7 starts at 6 and reaches 2, the same column; Down from 2
          // starts at 3 and reaches 7. The column is kept while the row above the header is full.
          int base = index;
          if (columns >= 2 && headerWithin(index - columns, index - 1)) base = index - 1;
          int target = base - columns;
          if (target >= 0 && IsHeader(this, target)) --target;
          target = std::max(0, target);
          // When only a header is left above, the selection stays where it is.
          if (!IsHeader(this, target)) index = target;
        }
        break;
      case vk::Right:
        if (index < last) {
          int target = index + 1;
          if (IsHeader(this, target)) target = std::min(last, target + 1);
          index = target;
        }
        break;
      case vk::Down: {
        int base = index;
        if (columns >= 2 && headerWithin(index + 1, index + columns)) base = index + 1;
        index = std::min(last, base + columns);
        break;
      }
      default:
        if (key == vk::F1 + 7 && shiftOnly) {  // Shift+F8
          if (AllowMultiSelect())
            SetMultiSelectStyle(MultiSelectStyle() == TMultiSelectStyle::Default ? TMultiSelectStyle::Extended
                                                                                   : TMultiSelectStyle::Default);
        } else {
          handled = false;
        }
    }
    if (handled) key = 0;
  }

  if (handled && index != current && ListItems(index)) {
    // Scrolling comes after the move, as it follows the new Selected().
    SelectorKeyboardMove(index, shift);
    ScrollToItem(Selected());
  }
}
