/*
 * Checks a list that lays its items out as a grid: the cells it works out, the moves its keys
 * make, selection by key and mouse, and painting. TGrid holds a shown list of known size, fills it
 * from a pattern and sends it keys. The tests then compare cell rectangles and item indexes with
 * values worked out by hand. Keys and clicks are sent straight to the widget and handled before
 * the call returns, so the results can be read at once.
 */
#include "editor/shell/fwh_listbox.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// A grid of the given size with no frame and no scroll bar, so that its content width is its width.
struct TGrid {
  TFwhListbox list;
  // The default 240 over 6 columns makes cells 40 wide, which the expected rectangles build on.
  // Rows are 19 high unless a test sets a height.
  explicit TGrid(int width = 240, int height = 200, int columns = 6) {
    list.setFrameShape(QFrame::NoFrame);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(width, height);
    list.show();
    list.SetColumns(columns);
  }
  // Items and headers from a pattern: 'i' an item, 'h' a header.
  void Fill(const char* pattern) {
    list.BeginUpdate();
    // Headers take an index like items do: in "hiii" the header is 0 and the first item 1. The
    // expected indexes in the tests count them.
    for (const char* p = pattern; *p; ++p) {
      if (*p == 'h') list.AddGroupHeader(QStringLiteral("Header"));
      else list.AddItem(QStringLiteral("Item"));
    }
    list.EndUpdate();
  }
  // Sends a complete key event; true when the list took it.
  bool Key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    // A key event starts out accepted, and Qt's default handler for a widget ignores it. A key the
    // list does not handle thus comes back as not accepted.
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(&list, &press);
    return press.isAccepted();
  }
  QRectF Bounds(int i) const { return list.ListItems(i)->BoundsRect(); }
};

TEST(FwhListbox, RowsTakeTheHeightOfTheirTallestItem) {
  TGrid g;
  // One item of 35 makes its two neighbours of 20 as tall, since they share a row.
  for (float h : {20.f, 35.f, 20.f}) g.list.AddItem()->SetHeight(h);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Bounds(i), QRectF(40 * i, 0, 40, 35)) << i;
  EXPECT_EQ(g.list.ContentBounds().height(), 35);
}

TEST(FwhListbox, AHeaderClosesTheRowBeforeItAndSpansTheWidth) {
  TGrid g;
  // The header starts below the first row at 19, though half of that row is empty, and the items
  // after it start a new row at 38. Three rows of 19 make the 57 of the content.
  g.Fill("iiihii");
  EXPECT_EQ(g.Bounds(0), QRectF(0, 0, 40, 19));
  EXPECT_EQ(g.Bounds(2), QRectF(80, 0, 40, 19));
  EXPECT_EQ(g.Bounds(3), QRectF(0, 19, 240, 19));  // the header
  EXPECT_EQ(g.Bounds(4), QRectF(0, 38, 40, 19));
  EXPECT_EQ(g.Bounds(5), QRectF(40, 38, 40, 19));
  EXPECT_EQ(g.list.ContentBounds(), QRectF(0, 0, 240, 57));
}

TEST(FwhListbox, ItemWidthSetsTheColumnsAndMarginsShrinkTheCell) {
  // 230 has room for 4 columns of 50, and the 30 left over are not part of the content, which is
  // 200 wide.
  TGrid g(230);
  g.list.SetItemWidth(50);
  g.list.SetItemHeight(50);
  g.Fill("iiiiii");
  g.list.ListItems(5)->SetMargins({2, 3, 4, 5});
  // A hidden item leaves no gap: item 2 moves into the second column, items 0, 2, 3 and 4 fill the
  // first row, and item 5 starts the second.
  g.list.ListItems(1)->SetVisible(false);
  EXPECT_EQ(g.list.Columns(), 4);
  EXPECT_TRUE(g.Bounds(1).isNull());  // hidden: no cell
  EXPECT_EQ(g.Bounds(2), QRectF(50, 0, 50, 50));
  EXPECT_EQ(g.Bounds(4), QRectF(150, 0, 50, 50));
  // Its margins raise the second row to 58 and shrink the cell by them.
  EXPECT_EQ(g.Bounds(5), QRectF(2, 53, 44, 50));
  EXPECT_EQ(g.list.ContentBounds(), QRectF(0, 0, 200, 108));
}

TEST(FwhListbox, HomeSkipsALeadingHeader) {
  TGrid g;
  g.Fill("hiiiiiiiiiiii");
  g.list.SetItemIndex(7);
  EXPECT_TRUE(g.Key(Qt::Key_Home));
  EXPECT_EQ(g.list.ItemIndex(), 1);
  EXPECT_TRUE(g.list.ListItems(1)->IsSelected());
  EXPECT_FALSE(g.list.ListItems(7)->IsSelected());
  EXPECT_TRUE(g.Key(Qt::Key_End));
  // There are 13 entries with the header, and End goes to the count less the columns: 7, the first
  // cell of the last row.
  EXPECT_EQ(g.list.ItemIndex(), 13 - 6);
}

TEST(FwhListbox, ArrowKeysMoveByCellsAndRowsAroundHeaders) {
  // Two full rows, a header, one row, a header, three items.
  const char* layout = "iiiiiiiiiiiihiiiiiihiii";
  struct Case {
    int from;
    int key;
    int expected;
  };
  // The headers are at 12 and 19. Left and Right step over them, so 11 goes to 13. Up and Down
  // keep the column across a header: 14 is the second cell of its row, and Up gives 7, the second
  // cell of the row above. With no row to go to, Up ends on the first item, as from 3, and Down on
  // the last, as from 20.
  const Case cases[] = {
      {11, Qt::Key_Right, 13}, {13, Qt::Key_Left, 11},  {22, Qt::Key_Right, 22}, {0, Qt::Key_Left, 0},
      {7, Qt::Key_Up, 1},      {3, Qt::Key_Up, 0},      {13, Qt::Key_Up, 6},     {14, Qt::Key_Up, 7},
      {20, Qt::Key_Up, 13},    {7, Qt::Key_Down, 14},   {13, Qt::Key_Down, 20},  {20, Qt::Key_Down, 22},
      {1, Qt::Key_Down, 7},
  };
  for (const auto& c : cases) {
    // A new list for each case, so that no selection or scroll position carries over.
    TGrid g;
    g.Fill(layout);
    g.list.SetItemIndex(c.from);
    EXPECT_TRUE(g.Key(c.key)) << c.from << " " << c.key;
    EXPECT_EQ(g.list.ItemIndex(), c.expected) << c.from << " " << c.key;
  }
  // Left onto a leading header would leave the list: no move.
  TGrid g;
  g.Fill("hiii");
  g.list.SetItemIndex(1);
  // The key counts as taken even when nothing moves.
  EXPECT_TRUE(g.Key(Qt::Key_Left));
  EXPECT_EQ(g.list.ItemIndex(), 1);
  EXPECT_TRUE(g.Key(Qt::Key_Up));  // a header above: stays
  EXPECT_EQ(g.list.ItemIndex(), 1);
}

TEST(FwhListbox, PageKeysMoveByTheVisibleItems) {
  TGrid g(240, 100);
  g.list.SetItemHeight(20);
  // Sixty items make ten rows, twice what the height of 100 shows, so there is a page to move by
  // and something to scroll.
  g.Fill(std::string(60, 'i').c_str());
  struct Case {
    int from;
    int key;
    int expected;
  };
  // Five rows of six show: from the first cell to the cell under the bottom-right corner is 29.
  const Case cases[] = {{0, Qt::Key_PageDown, 29}, {40, Qt::Key_PageDown, 59}, {59, Qt::Key_PageDown, 59},
                        {29, Qt::Key_PageUp, 0},   {10, Qt::Key_PageUp, 0},    {0, Qt::Key_PageUp, 0}};
  for (const auto& c : cases) {
    // A page is a step of 29, held inside the list: 40 + 29 would be 69 and ends at 59, and 10 -
    // 29 ends at 0.
    g.list.SetItemIndex(c.from);
    // The page is measured from what is visible, so each case starts from the same scroll
    // position.
    g.list.verticalScrollBar()->setValue(0);
    EXPECT_TRUE(g.Key(c.key));
    EXPECT_EQ(g.list.ItemIndex(), c.expected) << c.from << " " << c.key;
  }
  // The move scrolls the new item into view.
  g.list.SetItemIndex(0);
  g.list.verticalScrollBar()->setValue(0);
  g.Key(Qt::Key_PageDown);
  // The first press ends on 29, which is still in view. The second goes to 58, in the last row,
  // and has to scroll.
  g.Key(Qt::Key_PageDown);
  EXPECT_GT(g.list.verticalScrollBar()->value(), 0);
}

TEST(FwhListbox, ATypedLetterSelectsTheFirstItemStartingWithIt) {
  TGrid g;
  for (const char* t : {"apple", "Banana", "blue", "Äther"}) g.list.AddItem(QString::fromUtf8(t));
  int changes = 0;
  g.list.OnChange = [&] { ++changes; };
  EXPECT_TRUE(g.Key(Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
  EXPECT_EQ(g.list.ItemIndex(), 1);
  // The search starts from the top again, so a second b stays on Banana and does not go on to
  // blue.
  EXPECT_TRUE(g.Key(Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B")));
  EXPECT_EQ(g.list.ItemIndex(), 1);
  // The key code is 0, so the typed text must decide, and ignoring case has to work outside ASCII
  // too.
  EXPECT_TRUE(g.Key(0, Qt::NoModifier, QString::fromUtf8("ä")));
  EXPECT_EQ(g.list.ItemIndex(), 3);
  EXPECT_TRUE(g.Key(Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")));  // no match: taken, no move
  EXPECT_EQ(g.list.ItemIndex(), 3);
  // The moves to 1 and to 3 count. The repeated letter and the one without a match report no
  // change.
  EXPECT_EQ(changes, 2);
}

TEST(FwhListbox, ABlankTogglesTheCheckMarkOrTheSelection) {
  TGrid g;
  g.Fill("iii");
  g.list.SetMultiSelectStyle(TMultiSelectStyle::Default);
  g.list.SetItemIndex(1);
  EXPECT_TRUE(g.Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
  // Taking away the selection leaves the current item where it is, so the next blank acts on the
  // same item.
  EXPECT_FALSE(g.list.ListItems(1)->IsSelected());
  EXPECT_EQ(g.list.ItemIndex(), 1);
  EXPECT_TRUE(g.Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
  EXPECT_TRUE(g.list.ListItems(1)->IsSelected());
  // With check boxes shown, the blank changes the mark and leaves the selection alone.
  g.list.SetShowCheckboxes(true);
  EXPECT_TRUE(g.Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
  EXPECT_TRUE(g.list.ListItems(1)->IsChecked());
  EXPECT_TRUE(g.list.ListItems(1)->IsSelected());
  EXPECT_TRUE(g.Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
  EXPECT_FALSE(g.list.ListItems(1)->IsChecked());
}

TEST(FwhListbox, ShiftF8SwitchesTheMultiSelectStyle) {
  TGrid g;
  g.Fill("iii");
  g.list.SetMultiSelectStyle(TMultiSelectStyle::Default);
  EXPECT_TRUE(g.Key(Qt::Key_F8, Qt::ShiftModifier));
  EXPECT_EQ(g.list.MultiSelectStyle(), TMultiSelectStyle::Extended);
  EXPECT_TRUE(g.Key(Qt::Key_F8, Qt::ShiftModifier));
  EXPECT_EQ(g.list.MultiSelectStyle(), TMultiSelectStyle::Default);
  EXPECT_FALSE(g.Key(Qt::Key_F8));  // F8 alone is left to others
  g.list.SetMultiSelectStyle(TMultiSelectStyle::None);
  // With single selection there is no style to switch, so None must stay. Whether the key is taken
  // is left open here.
  g.Key(Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(g.list.MultiSelectStyle(), TMultiSelectStyle::None);
}

TEST(FwhListbox, ShiftExtendsAKeyboardMoveWhenSeveralMayBeSelected) {
  TGrid g;
  g.Fill("iiiiiiiiiiii");
  g.list.SetMultiSelectStyle(TMultiSelectStyle::Default);
  g.list.SetItemIndex(2);
  g.Key(Qt::Key_Down, Qt::ShiftModifier);
  // Down goes from 2 to 8, and the selection covers both ends and all between, 7 items. The plain
  // move after it drops the range and selects one.
  EXPECT_EQ(g.list.ItemIndex(), 8);
  EXPECT_EQ(g.list.SelectedCount(), 7);
  g.Key(Qt::Key_Right);
  EXPECT_EQ(g.list.SelectedCount(), 1);
}

TEST(FwhListbox, AnEmptyListIgnoresEveryKey) {
  TGrid g;
  for (int key : {int(Qt::Key_Home), int(Qt::Key_End), int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_Left),
                  int(Qt::Key_Right), int(Qt::Key_PageUp), int(Qt::Key_PageDown), int(Qt::Key_F8)})
    EXPECT_FALSE(g.Key(key, key == Qt::Key_F8 ? Qt::ShiftModifier : Qt::NoModifier)) << key;
  EXPECT_FALSE(g.Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
  EXPECT_FALSE(g.Key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  EXPECT_EQ(g.list.ItemIndex(), -1);
}

TEST(ListBox, ClicksSelectByStyleAndReachTheItem) {
  TGrid g;
  g.Fill("iiih");
  int clicks = 0, downs = 0;
  QPointF local;
  g.list.ListItems(1)->OnClick = [&](TListBoxItem*) { ++clicks; };
  g.list.ListItems(1)->OnMouseDown = [&](TListBoxItem*, Qt::MouseButton, Qt::KeyboardModifiers, QPointF p) {
    ++downs;
    local = p;
  };
  // Sends press and release to the viewport, since a scroll area gets its mouse events there.
  auto click = [&](QPointF at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent press(QEvent::MouseButtonPress, at, g.list.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, mods);
    QApplication::sendEvent(g.list.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, g.list.viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, mods);
    QApplication::sendEvent(g.list.viewport(), &release);
  };
  click(QPointF(45, 5));
  EXPECT_EQ(g.list.ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1);
  // The item gets the point measured from its own cell: 45 less the cell's left edge of 40 is 5.
  EXPECT_EQ(local, QPointF(5, 5));
  g.list.SetMultiSelectStyle(TMultiSelectStyle::Extended);
  // Item 1 is still selected from the click before the style changed, so adding item 2 makes two.
  click(QPointF(85, 5));
  EXPECT_EQ(g.list.SelectedCount(), 2);  // Extended: a click adds
  click(QPointF(85, 5));
  EXPECT_EQ(g.list.SelectedCount(), 1);  // and takes away
  click(QPointF(100, 25));               // the header selects nothing
  EXPECT_EQ(g.list.SelectedCount(), 1);
}

TEST(ListBox, ItemsPaintThemselvesIntoTheirCells) {
  TGrid g(246, 150);
  g.list.SetItemWidth(40);
  g.list.SetItemHeight(40);
  const QColor colours[] = {QColor(0x13, 0x4E, 0x6F), QColor(0xFF, 0xA8, 0x22), QColor(0xBB, 0xD4, 0xCE)};
  for (int i = 0; i < 8; ++i) {
    // The header takes index 6, so the item with tag 6 is at index 7 in the list.
    if (i == 6) g.list.AddGroupHeader(QStringLiteral("Apply Shadow"));
    TListBoxItem* item = g.list.AddItem();
    item->SetMargins({2, 2, 2, 2});
    item->Tag = i;
    // The colour comes from the item's tag, because painting happens after the loop, when its
    // counter is gone. The colours are held by reference and must outlive the painting.
    item->OnPaint = [&colours](TListBoxItem* it, QPainter& p, const QRectF& r) {
      p.fillRect(r, colours[it->Tag % 3]);
    };
  }
  const QImage shot = g.list.grab().toImage();
  // The picture is saved only when this variable is set, for a person to look at; the checks do
  // not need it.
  const QByteArray shots = qgetenv("ZB_SCREENSHOT_DIR");
  if (!shots.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(shots));
    shot.save(QString::fromLocal8Bit(shots) + QStringLiteral("/grid_list_box.png"));
  }
  // Cell 1 (second column), the header's full-width row, and the first cell after the header.
  EXPECT_EQ(shot.pixelColor(60, 20), colours[1]);
  // The first row is 40 + 2 + 2 = 44 high, so the header starts there and takes the full 246, also
  // the 6 that the columns leave over. The row after it starts at 84, and its margins put the cell
  // at 86 with a width of 36.
  EXPECT_EQ(g.Bounds(6), QRectF(0, 44, 246, 40));
  EXPECT_EQ(g.Bounds(7), QRectF(2, 86, 36, 40));
  // This item has tag 6, and 6 % 3 picks the first colour.
  EXPECT_EQ(shot.pixelColor(20, 100), colours[0]);
  // Cell 0 paints up to 38 and cell 1 from 42 on, so 40 lies between them.
  EXPECT_NE(shot.pixelColor(40, 20), colours[1]);  // the margin between two cells stays unpainted
}

}  // namespace
