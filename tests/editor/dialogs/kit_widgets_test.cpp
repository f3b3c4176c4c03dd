// The kit's widgets driven with complete events: colour buttons, the button-grid popups, the drop-down
// button, the popup panel, thumbnail grids with their drags, and stacked sections.
#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/internal_drag.h"
#include "editor/dialogs/popup_panel.h"
#include "editor/dialogs/sections.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/dialogs/track_bar.h"

#include "support/contrast.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QVBoxLayout>

namespace {

using zbtest::TWidgetDriver;

// ---- Colour button ----

TEST(ColorButton, SwatchRoundTrip_AndTheHintFollows) {
  // Covers opaque, half transparent and fully transparent colours, since the alpha must survive
  // the round trip.
  const TAlphaColor colours[] = {0xFF112233, 0x80FF0000, 0x00000000, 0xFFFFFFFF};
  TColorButton button;
  for (TAlphaColor c : colours) {
    SetColorButtonColor(&button, c);
    EXPECT_EQ(ColorButtonColor(&button), c);
    EXPECT_EQ(button.Color(), c);
    // The hint shows six digits without the alpha: 0x80FF0000 reads "#FF0000", and zero is padded
    // to "#000000".
    EXPECT_EQ(button.toolTip(), QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
  }
  // The swatch is the first child, so the shell's routine finds it.
  EXPECT_EQ(UpdateColorButtonHint(&button), button.Swatch());
}

TEST(ColorButton, ATranslucentColour_ShowsTheCheckerboardThrough_AndAClickReportsToTheOwner) {
  TColorButton button(nullptr, 0x000000FF);  // blue, fully transparent
  button.resize(60, 24);
  TWidgetDriver::ShowActive(&button);
  const QImage shot = TWidgetDriver::Render(button.Swatch());
  QSet<QRgb> seen;
  // Reads twelve pixels along one row, enough to cross from one square to the next. The mask drops
  // the alpha, so just visible colours are counted.
  for (int x = 2; x < 14; ++x) seen.insert(shot.pixel(x, 6) & 0xFFFFFF);
  EXPECT_GE(seen.size(), 2);  // light and dark squares
  int clicks = 0;
  button.OnColorClick = [&](TColorButton* b) {
    EXPECT_EQ(b, &button);
    ++clicks;
  };
  TWidgetDriver driver;
  driver.Click(&button);
  EXPECT_EQ(clicks, 1);
}

// ---- Button-grid popups ----

struct TGridForm {
  QWidget form;
  TGridOwnerButton* owner;
  TButtonGridPopup* popup;
  TWidgetDriver driver;
  std::vector<int> choices;
  explicit TGridForm(bool directions) {
    form.resize(200, 120);
    owner = new TGridOwnerButton(&form);
    owner->setObjectName(QStringLiteral("btnDirection"));
    owner->setGeometry(10, 10, 40, 28);
    popup = directions ? CreateDirectionPopup(&form) : CreateCapsPopup(&form);
    owner->SetPopup(popup);
    // Collects the reported tags, so a test can tell "closed without a choice" from a choice.
    owner->OnChoice = [this](TGridOwnerButton*, int tag) { choices.push_back(tag); };
    TWidgetDriver::ShowActive(&form);
  }
};

TEST(ButtonGridPopup, TheOwnerOpensItAtItself_AndASecondClickClosesIt) {
  TGridForm f(true);
  f.driver.Click(f.owner);
  ASSERT_TRUE(f.popup->IsOpen());
  EXPECT_EQ(f.popup->OpenFor(), f.owner);
  // The owner's bottom left corner in screen coordinates.
  const QPoint under = f.owner->mapToGlobal(QPoint(0, f.owner->height()));
  // The frame inside the popup is compared, not the popup's own corner.
  EXPECT_EQ(f.popup->Frame()->mapToGlobal(QPoint(0, 0)), under);
  f.driver.Click(f.owner);
  EXPECT_FALSE(f.popup->IsOpen());
  EXPECT_TRUE(f.choices.empty());
  // Losing the activation closes it too.
  f.driver.Click(f.owner);
  ASSERT_TRUE(f.popup->IsOpen());
  // Sent directly to the popup, so the check does not depend on how the window system moves the
  // activation.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(f.popup, &deactivate);
  EXPECT_FALSE(f.popup->IsOpen());
}

TEST(ButtonGridPopup, AChoice_GivesTheOwnerItsTagAndPicture_ClosesAndReports) {
  TGridForm f(true);
  EXPECT_TRUE(f.owner->icon().isNull());  // tag -1 shows no picture
  f.driver.Click(f.owner);
  QToolButton* b = f.popup->ButtonOfTag(3);
  ASSERT_NE(b, nullptr);
  f.driver.Click(b);
  EXPECT_FALSE(f.popup->IsOpen());
  EXPECT_EQ(f.owner->Tag(), 3);
  EXPECT_EQ(f.choices, std::vector<int>{3});
  const QImage shown = f.owner->icon().pixmap(20, 20).toImage();
  EXPECT_FALSE(shown.isNull());
  EXPECT_FALSE(f.popup->Image(3).isNull());
  // Going back to -1 takes the picture away again.
  f.owner->SetTag(-1);
  EXPECT_TRUE(f.owner->icon().isNull());
}

TEST(ButtonGridPopup, Directions_RunByRow_WithTheirHints_AndCapsInOneRow) {
  TGridForm f(true);
  f.driver.Click(f.owner);
  // Rows from the top as the buttons lie on screen.
  const int rows[3][3] = {{5, 6, 7}, {4, 8, 0}, {3, 2, 1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Buttons are looked up by tag and compared by position, so the order in which they were
      // created does not matter.
      QToolButton* b = f.popup->ButtonOfTag(rows[r][c]);
      ASSERT_NE(b, nullptr);
      if (c > 0) {
        EXPECT_GT(b->x(), f.popup->ButtonOfTag(rows[r][c - 1])->x());
      }
      if (r > 0) {
        EXPECT_GT(b->y(), f.popup->ButtonOfTag(rows[r - 1][c])->y());
      }
    }
  // For tags 0 to 7 the angle is the tag times 45, running clockwise from the right: tag 2 is 90°
  // and lies at the bottom of the table above. Tag 8 in the middle is the radial one.
  const char* hints[] = {"0°", "45°", "90°", "135°", "180°", "225°", "270°", "315°", "Radial"};
  for (int t = 0; t < 9; ++t) EXPECT_EQ(f.popup->ButtonOfTag(t)->toolTip(), QString::fromUtf8(hints[t]));
  for (int t = 0; t < 9; ++t) EXPECT_FALSE(f.popup->Image(t).isNull()) << t;

  TGridForm caps(false);
  const char* capHints[] = {"None", "Circle", "Square", "Diamond", "Arrow"};
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(caps.popup->ButtonOfTag(t)->toolTip(), QString::fromUtf8(capHints[t]));
    EXPECT_EQ(caps.popup->ButtonOfTag(t)->y(), caps.popup->ButtonOfTag(0)->y());
  }
  // Ten pictures for five buttons, so the size of this list is not the number of tags.
  EXPECT_EQ(caps.popup->Images().size(), 10);
}

// ---- Drop-down button and popup panel ----

TEST(DropDownButton, OpensItsMenuAtItsBottomLeftCorner) {
  QWidget form;
  form.resize(300, 200);
  auto* button = new TDropDownButton(&form);
  button->setGeometry(40, 30, 60, 24);
  QMenu menu;
  menu.addAction(QStringLiteral("Simple Text"));
  button->SetDropDownMenu(&menu);
  TWidgetDriver::ShowActive(&form);
  TWidgetDriver driver;
  driver.Click(button);
  EXPECT_TRUE(menu.isVisible());
  // 24 is the button's height as set above, so the menu starts right below it.
  EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 24)));
  menu.close();
}

TEST(PopupPanel, TakesTheContentIn_AndGivesItBackOnClosing) {
  QWidget form;
  form.resize(300, 200);
  auto* content = new QWidget(&form);
  content->resize(120, 80);
  content->hide();
  auto* anchor = new QWidget(&form);
  anchor->setGeometry(20, 20, 50, 20);
  TWidgetDriver::ShowActive(&form);
  TPopupPanel popup(&form);
  int closes = 0;
  popup.OnClose = [&] {
    // The content must already be back with its old parent when the callback runs, so a handler
    // may use it in its usual place.
    EXPECT_EQ(content->parentWidget(), &form);
    ++closes;
  };
  popup.Popup(content, anchor);
  EXPECT_TRUE(popup.IsOpen());
  EXPECT_TRUE(popup.isAncestorOf(content));
  // The panel grows around the content by the shadow margin on each side; the content keeps its
  // 120 by 80.
  EXPECT_EQ(popup.size(), QSize(120 + 2 * TPopupPanel::kShadowMargin, 80 + 2 * TPopupPanel::kShadowMargin));
  popup.ClosePopup();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(content->parentWidget(), &form);
  EXPECT_FALSE(content->isVisible());
}

// ---- Track bar ----

TEST(TrackBar, ReportsWhileDragged_SnapsToItsFrequency_AndShowsItsText) {
  QWidget form;
  form.resize(260, 40);
  auto* bar = new TTrackBar(&form, 0, 255, 1);
  bar->setGeometry(0, 0, 250, 24);
  // The range runs to 255 but the text shows percent: 128 / 255 * 100 is about 50.2, shown as 50%.
  bar->SetFormatter([](float v) { return QStringLiteral("%1%").arg(std::lround(v / 255 * 100)); });
  std::vector<float> seen;
  bar->OnChange = [&](TTrackBar* b) { seen.push_back(b->Value()); };
  TWidgetDriver::ShowActive(&form);
  bar->SetValue(128);
  EXPECT_EQ(bar->ValueText(), QStringLiteral("50%"));
  EXPECT_TRUE(seen.empty());  // set by the program
  TWidgetDriver driver;
  QSlider* s = bar->Slider();
  // With 128 of 255 the handle stands near the middle, so a press at the centre takes hold of it.
  const QPoint handle = s->rect().center();
  driver.Drag(s, handle, handle + QPoint(40, 0), 4);
  // More than one report from a single drag shows that changes are passed on while the mouse
  // moves, not just on release.
  EXPECT_GE(seen.size(), 2u);
  EXPECT_GT(bar->Value(), 128);
  EXPECT_FLOAT_EQ(bar->Value(), std::round(bar->Value()));

  TTrackBar sizes(nullptr, 1, 4, 1);
  sizes.SetFormatter(TTrackBar::Names({"S", "M", "L", "XL"}));
  // With a step of 1 the value 2.4 snaps to 2, and as the range starts at 1 that is the second
  // name, "M".
  sizes.SetValue(2.4f);
  EXPECT_FLOAT_EQ(sizes.Value(), 2);
  EXPECT_EQ(sizes.ValueText(), QStringLiteral("M"));
  // A step of 0 means no snapping; the small tolerance allows for the slider's own resolution.
  TTrackBar free(nullptr, 0, 1, 0);
  free.SetValue(0.3337f);
  EXPECT_NEAR(free.Value(), 0.3337f, 0.001f);
}

// ---- Thumbnail grids ----

struct TThumbs {
  QWidget form;
  TThumbnailGrid* grid;
  TWidgetDriver driver;
  // Their addresses serve as the items' tag objects. There are six, so count must not exceed 6.
  int objects[6] = {};
  std::vector<TListBoxItem*> dragged;
  TDragStarter previous;
  explicit TThumbs(int count = 6) {
    form.resize(300, 200);
    grid = new TThumbnailGrid(&form);
    grid->setFrameShape(QFrame::NoFrame);
    grid->SetCellSize(40, 40);
    // Without a frame the 120 pixels hold exactly three cells of 40, which the positions used in
    // the tests rely on.
    grid->setGeometry(0, 0, 120, 120);
    QImage pic(32, 32, QImage::Format_ARGB32);
    pic.fill(Qt::red);
    for (int i = 0; i < count; ++i) grid->AddThumbnail(pic, &objects[i], QStringLiteral("hint %1").arg(i));
    // Replaces the real drag, which would wait for the mouse. The starter takes over the data, so
    // it deletes it after noting the dragged item.
    previous = SetDragStarter([this](QWidget*, QMimeData* data, const QImage&) {
      const TInternalDrag* d = ReadInternalDrag(data, drag_kind::ListItem);
      if (d) dragged.push_back(static_cast<TListBoxItem*>(d->Payload));
      delete data;
    });
    TWidgetDriver::ShowActive(&form);
    grid->Realign();
  }
  // The starter refers to this object, so the previous one is put back, and the drag still on
  // record is ended.
  ~TThumbs() {
    SetDragStarter(previous);
    EndInternalDrag();
  }
  QWidget* View() { return grid->viewport(); }
};

// The cell under the mouse is tinted, not filled: a dark picture keeps its contrast on the light look's
// highlight. With the focus the current cell (else the first) wears a frame in the highlight colour.
TEST(ThumbnailGrid, TheHoveredCellStaysReadable_AndTheFocusShows) {
  TThumbs t(3);
  QPalette palette = t.grid->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(0x00, 0x67, 0xC0));
  t.grid->setPalette(palette);
  QImage ink(32, 32, QImage::Format_ARGB32);
  ink.fill(Qt::black);
  t.grid->ListItems(0)->SetBitmap(ink);
  t.driver.Move(t.View(), QPoint(20, 20));
  ASSERT_TRUE(t.grid->ListItems(0)->IsSelected());
  const QImage hovered = TWidgetDriver::Render(t.View());
  const qreal r = hovered.devicePixelRatio();
  // Three pixels in from the corner is outside the 32 pixel picture in its 40 pixel cell, so this
  // is the tint; (20, 20) is inside the picture.
  const QColor ground = hovered.pixelColor(int(3 * r), int(3 * r));
  const QColor picture = hovered.pixelColor(int(20 * r), int(20 * r));
  EXPECT_GE(zbtest::ContrastRatio(ground, picture), 4.5);

  // Mouse, current item and focus are all cleared, so the plain picture differs from the focused
  // one by the focus frame alone.
  t.driver.Leave();
  t.grid->SetItemIndex(-1);
  t.grid->clearFocus();
  const QImage plain = TWidgetDriver::Render(t.View());
  TWidgetDriver::Focus(t.grid);
  ASSERT_TRUE(t.grid->hasFocus());
  const QImage focused = TWidgetDriver::Render(t.View());
  // Just inside the left edge at half height, where the frame runs and the picture does not reach.
  const QPoint edge(int(1.5 * r), int(20 * r));
  EXPECT_EQ(focused.pixelColor(edge), palette.color(QPalette::Highlight));
  EXPECT_NE(plain.pixelColor(edge), palette.color(QPalette::Highlight));
}

TEST(ThumbnailGrid, CellsAreFixed_AndHoverSelects_AndLeavingDeselects) {
  TThumbs t;
  EXPECT_EQ(t.grid->Columns(), 3);
  // Three columns put item 4 in the second column of the second row, hence (40, 40).
  EXPECT_EQ(t.grid->ListItems(4)->BoundsRect(), QRectF(40, 40, 40, 40));
  t.driver.Move(t.View(), QPoint(50, 50));
  EXPECT_TRUE(t.grid->ListItems(4)->IsSelected());
  t.driver.Move(t.View(), QPoint(90, 10));
  EXPECT_FALSE(t.grid->ListItems(4)->IsSelected());
  EXPECT_TRUE(t.grid->ListItems(2)->IsSelected());
  EXPECT_EQ(t.grid->ListItems(2)->TagObject, &t.objects[2]);
  EXPECT_EQ(t.grid->ListItems(2)->Hint(), QStringLiteral("hint 2"));
}

TEST(ThumbnailGrid, APress_KeepsItsPointInTheTag_AndADragStartsAtThreePixels) {
  struct Case {
    QPoint move;
    bool drags;
  };
  // The limit is three pixels. A move by (2, 2) still starts nothing although its two parts add up
  // to 4, so the parts are not simply summed.
  const Case cases[] = {{{2, 0}, false}, {{0, 2}, false}, {{2, 2}, false}, {{3, 0}, true}, {{0, -3}, true}};
  for (const Case& c : cases) {
    TThumbs t;
    const QPoint press(40 + 7, 40 + 9);  // item 4, at (7, 9) inside it
    t.driver.Press(t.View(), press);
    // The horizontal offset is kept in the upper 16 bits and the vertical one in the lower: 7 *
    // 65536 + 9 = 458761.
    EXPECT_EQ(t.grid->ListItems(4)->Tag, 7 * 65536 + 9);
    EXPECT_EQ(TagPressPoint(t.grid->ListItems(4)->Tag), QPoint(7, 9));
    t.driver.Move(t.View(), press + c.move);
    t.driver.Release(t.View(), press + c.move);
    EXPECT_EQ(t.dragged.size(), c.drags ? 1u : 0u) << c.move.x() << "," << c.move.y();
    if (c.drags) {
      EXPECT_EQ(t.dragged[0], t.grid->ListItems(4));
    }
  }
  // A move without the button held starts nothing.
  TThumbs t;
  // The pointer travels 20 pixels here, far beyond the limit, so it is the missing button that
  // prevents a drag.
  t.driver.Move(t.View(), QPoint(5, 5));
  t.driver.Move(t.View(), QPoint(25, 5));
  EXPECT_TRUE(t.dragged.empty());
}

TEST(ThumbnailGrid, TakesItsOwnItemsBack_AndRefusesForeignDrops) {
  TThumbs t;
  std::vector<int> drops;
  t.grid->OnDragDrop = [&](TListBoxItem* on, const QMimeData*, QPointF) { drops.push_back(on ? on->Index() : -1); };
  TInternalDrag own;
  own.Kind = drag_kind::ListItem;
  own.Source = t.grid;
  own.Payload = t.grid->ListItems(0);
  std::unique_ptr<QMimeData> data(MakeInternalDragData(own));
  EXPECT_NE(t.driver.Drop(t.View(), QPoint(90, 50), *data), Qt::IgnoreAction);
  // (90, 50) lies in the third column of the second row: 1 * 3 + 2 = 5.
  EXPECT_EQ(drops, std::vector<int>{5});

  // The same type from another process (another token), another kind, plain text, another grid's item.
  QMimeData forged;
  // Has the right type and shape, but a token that this process did not issue.
  forged.setData(InternalDragMimeType(), "0123456789abcdef0123456789abcdef:1");
  EXPECT_EQ(t.driver.Drop(t.View(), QPoint(90, 50), forged), Qt::IgnoreAction);
  QMimeData text;
  text.setText(QStringLiteral("hello"));
  EXPECT_EQ(t.driver.Drop(t.View(), QPoint(90, 50), text), Qt::IgnoreAction);
  // Copies of the accepted drag with one field changed, so each refusal can be put down to that
  // field.
  TInternalDrag swatch = own;
  swatch.Kind = drag_kind::CustomColor;
  std::unique_ptr<QMimeData> swatchData(MakeInternalDragData(swatch));
  EXPECT_EQ(t.driver.Drop(t.View(), QPoint(90, 50), *swatchData), Qt::IgnoreAction);
  TThumbnailGrid other;
  TInternalDrag foreign = own;
  foreign.Source = &other;
  std::unique_ptr<QMimeData> otherData(MakeInternalDragData(foreign));
  EXPECT_EQ(t.driver.Drop(t.View(), QPoint(90, 50), *otherData), Qt::IgnoreAction);
  // An old drag's data names nothing once a new one started.
  EXPECT_EQ(t.driver.Drop(t.View(), QPoint(90, 50), *data), Qt::IgnoreAction);
  // Still the one accepted drop: the refused ones did not reach the handler.
  EXPECT_EQ(drops.size(), 1u);
}

// ---- Sections ----

TEST(Sections, ThreeStacked_WithTheMiddleOneCollapsed) {
  QWidget panel;
  panel.resize(200, 400);
  auto make = [&](int h) {
    auto* w = new QWidget(&panel);
    // The height is what counts; the width of 10 is replaced when the controls are stacked.
    w->resize(10, h);
    return w;
  };
  auto* h1 = new TSectionHeading(QStringLiteral("▼Fill"), &panel);
  auto* s1 = make(50);
  auto* h2 = new TSectionHeading(QStringLiteral("▼Outline"), &panel);
  auto* s2 = make(40);
  auto* h3 = new TSectionHeading(QStringLiteral("▼Shadow"), &panel);
  auto* s3 = make(30);
  for (TSectionHeading* h : {h1, h2, h3}) h->resize(10, 23);
  h1->SetSection(s1);
  h2->SetSection(s2);
  h3->SetSection(s3);
  // The four numbers are the margins left, top, right and bottom: {2, 3, 2, 4} puts the first
  // section at x 2 with a width of 200 - 2 - 2 = 196.
  const QList<TStackEntry> stack = {{h1, {}}, {s1, {2, 3, 2, 4}}, {h2, {}}, {s2, {5, 5, 5, 5}},
                                    {h3, {}}, {s3, {1, 1, 1, 1}}};
  int stacked = 0;
  // Stacking runs from the toggle alone, so nothing is in place before the first click.
  for (TSectionHeading* h : {h1, h2, h3}) h->OnToggle = [&](TSectionHeading*) { stacked = StackControls(stack, 200); };
  TWidgetDriver::ShowActive(&panel);
  TWidgetDriver driver;
  driver.Click(h2);  // collapses the middle one

  EXPECT_EQ(h2->text(), QStringLiteral("▶Outline"));
  // The heading's tag is 0 while its section is collapsed.
  EXPECT_EQ(WidgetTag(h2), 0);
  EXPECT_FALSE(s2->isVisible());
  // By hand: 0 + 23; 23 + 3 = 26 (50 high) + 4; 80 + 23; 103 + 23 + 1 = 127 (30 high) + 1 = 158.
  EXPECT_EQ(h1->geometry(), QRect(0, 0, 200, 23));
  EXPECT_EQ(s1->geometry(), QRect(2, 26, 196, 50));
  EXPECT_EQ(h2->geometry(), QRect(0, 80, 200, 23));
  EXPECT_EQ(h3->geometry(), QRect(0, 103, 200, 23));
  EXPECT_EQ(s3->geometry(), QRect(1, 127, 198, 30));
  EXPECT_EQ(stacked, 158);
  driver.Click(h2);
  EXPECT_EQ(h2->text(), QStringLiteral("▼Outline"));
  // Expanded again: 80 + 23 + 5 = 108 for the section, and 108 + 40 + 5 = 153 for the heading
  // after it.
  EXPECT_EQ(s2->geometry(), QRect(5, 108, 190, 40));
  EXPECT_EQ(h3->geometry().top(), 153);
}

}  // namespace
