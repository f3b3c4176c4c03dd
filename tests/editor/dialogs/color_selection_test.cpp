// The colour picker driven with complete events: hex entry, the palette, the callback's timing, the
// opacity row, custom colours with their drags, the eyedropper, and the settings.
#include "editor/dialogs/color_selection.h"

#include "editor/dialogs/color_button.h"
#include "editor/dialogs/internal_drag.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "support/host/widget_driver.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

namespace {

using zbtest::TWidgetDriver;

// A form with a colour button and a picker, plus recorders for what leaves the picker: the
// callback's colours and the widgets from which drags were started. The button and the picker are
// children of the form, which deletes them. The drag starter is replaced for the fixture's
// lifetime.
struct TPicker {
  QWidget form;
  TColorButton* button;
  TFMXColorSelection* picker;
  TWidgetDriver driver;
  // The colours passed to the callback, oldest first; its size is the number of calls.
  std::vector<TAlphaColor> calls;
  TDragStarter previousStarter;
  std::vector<QWidget*> dragged;
  TPicker() {
    form.setObjectName(QStringLiteral("frmTest"));
    form.resize(400, 300);
    button = new TColorButton(&form, 0xFF00FF00);
    button->setObjectName(QStringLiteral("btnFillColor"));
    button->setGeometry(10, 10, 60, 24);
    picker = new TFMXColorSelection(&form);
    // The form has to be the active window, since Qt gives the keyboard focus only to widgets in
    // an active window.
    TWidgetDriver::ShowActive(&form);
    // Takes the place of a real drag, which would run its own event loop and wait for a drop. It
    // notes the source, keeps the data for the test to drop later, and returns at once.
    previousStarter = SetDragStarter([this](QWidget* source, QMimeData* data, const QImage&) {
      dragged.push_back(source);
      Data.reset(data);
    });
  }
  ~TPicker() {
    // The starter installed above captures this fixture, so it must not stay in place after the
    // fixture is gone.
    SetDragStarter(previousStarter);
    EndInternalDrag();
  }
  void Open(TAlphaColor init, bool alpha) {
    picker->ColorDropdown(button, init, alpha, [this](TAlphaColor c) { calls.push_back(c); });
    // Lets events posted by the opening arrive before the test sends its first input.
    QApplication::processEvents();
  }
  template <typename T = QWidget>
  T* Find(const char* name) {
    return TWidgetDriver::Find<T>(picker, QString::fromLatin1(name));
  }
  // Replaces the hex text through key events, as a user would. Deleting and typing are separate
  // edits, so calls may grow by more than one; tests look at the last entry.
  void TypeHex(const QString& text) {
    auto* hex = Find<QLineEdit>("edColorGridHex");
    TWidgetDriver::Focus(hex);
    // Without the selection, Delete would remove at most one character and the new text would be
    // mixed with the old.
    hex->selectAll();
    driver.Key(Qt::Key_Delete);
    driver.Type(text);
  }
  // The data of the latest drag, null until one has started. A new drag frees the data of the one
  // before.
  std::unique_ptr<QMimeData> Data;
};

// The alpha is the top byte: 0x80123456 gives 0x80, which is 128. The other channels have bits
// above them after the shift and need the mask.
int A(TAlphaColor c) { return int(c >> 24); }
int R(TAlphaColor c) { return int(c >> 16) & 0xFF; }
int G(TAlphaColor c) { return int(c >> 8) & 0xFF; }
int B(TAlphaColor c) { return int(c) & 0xFF; }

TEST(ColorSelection, HexEntry_GivesTheChannels) {
  struct Case {
    const char* typed;
    bool alpha;
    int r, g, b, a;
    const char* opacity;
  };
  // Digits are read in pairs from the left and what is missing counts as 0: "12" is red 0x12 = 18,
  // and "#FFF" is red FF = 255, green F = 15, blue 0. A fourth pair is the alpha, here 0x80 = 128,
  // about 50 percent, and is ignored when the opacity row is off. "#zz" leaves no digit at all and
  // gives opaque black.
  const Case cases[] = {
      {"#ff0000", false, 255, 0, 0, 255, nullptr}, {"12", false, 18, 0, 0, 255, nullptr},
      {"#FF000080", true, 255, 0, 0, 128, "50%"},  {"#FFF", false, 255, 15, 0, 255, nullptr},
      {"#FF000080", false, 255, 0, 0, 255, nullptr}, {"#zz", false, 0, 0, 0, 255, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TPicker t;
    // None of this colour's red, green and blue values (51, 102, 153) is expected in a case, so a
    // channel that was not updated shows up.
    t.Open(0xFF336699, c.alpha);
    t.TypeHex(QString::fromLatin1(c.typed));
    const TAlphaColor got = t.picker->SelectedColor();
    EXPECT_EQ(R(got), c.r);
    EXPECT_EQ(G(got), c.g);
    EXPECT_EQ(B(got), c.b);
    EXPECT_EQ(A(got), c.a);
    // Stops here when there was no call, because back() on an empty vector is undefined.
    ASSERT_FALSE(t.calls.empty());
    EXPECT_EQ(t.calls.back(), got);
    // Null in the cases that do not check the opacity text.
    if (c.opacity) {
      EXPECT_EQ(t.Find<QLineEdit>("edColorGridAlpha")->text(), QString::fromLatin1(c.opacity));
    }
    // Only the hexadecimal characters get in, in upper case.
    EXPECT_EQ(t.Find<QLineEdit>("edColorGridHex")->text(),
              QString::fromLatin1(c.typed).remove(QRegularExpression(QStringLiteral("[^#0-9a-fA-F]"))).toUpper());
  }
}

TEST(ColorSelection, WithoutTheOpacityRow_TheCallbackAlwaysGetsOpaqueColours_AndTheTextHasNoAlpha) {
  TPicker t;
  t.Open(0x80123456, false);
  EXPECT_EQ(t.Find<QLineEdit>("edColorGridHex")->text(), QStringLiteral("#123456"));
  EXPECT_EQ(t.picker->ColorToText(0x80123456), QStringLiteral("#123456"));
  // Eight digits: the last pair, 44, would be an alpha of 68 and must not reach the callback while
  // the opacity row is off.
  t.TypeHex(QStringLiteral("#11223344"));
  t.driver.Click(t.picker->PaletteGrid(), t.picker->PaletteGrid()->CellRect(3, 4).center());
  // Goes through all the calls, not just the last, so colours reported halfway through the typing
  // are checked as well.
  for (TAlphaColor c : t.calls) EXPECT_EQ(A(c), 255);
  // With the row shown the text carries the alpha last.
  TPicker s;
  s.Open(0x80123456, true);
  // The alpha leads in the number and ends the text: 0x80123456 becomes "#12345680".
  EXPECT_EQ(s.Find<QLineEdit>("edColorGridHex")->text(), QStringLiteral("#12345680"));
  // An opaque colour is written without its alpha even though the row is shown.
  EXPECT_EQ(s.picker->ColorToText(0xFF123456), QStringLiteral("#123456"));
}

TEST(ColorSelection, APaletteColourSelectsItsCellWhateverItsAlpha_AnotherColourNone) {
  struct Case {
    TAlphaColor color;
    int column, row;
  };
  // The second case differs from the first only in its alpha and finds the same cell. The last is
  // one step of blue away from it and finds none, so the match on red, green and blue is exact.
  const Case cases[] = {{0xFFFF0000, 5, 5}, {0x40FF0000, 5, 5}, {0xFF000000, 11, 0}, {0xFFCAEDC5, 11, 9},
                        {0xFFFF0001, -1, -1}};
  for (const Case& c : cases) {
    TPicker t;
    t.Open(0xFFFFFFFF, true);
    t.picker->SetSelectedColor(c.color);
    EXPECT_EQ(t.picker->PaletteGrid()->SelectedColumn(), c.column) << std::hex << c.color;
    EXPECT_EQ(t.picker->PaletteGrid()->SelectedRow(), c.row);
  }
  // The table is column-major by index: column × 10 + row.
  EXPECT_EQ(PaletteColor(4, 6), 0xFFFE0062u);
  // Column 0, row 9 is index 9, the end of the first column; the cell checked above, column 4 and
  // row 6, is index 46.
  EXPECT_EQ(PaletteColor(0, 9), 0xFF98F2FBu);
}

TEST(ColorSelection, OpeningCallsNothing_EachChangeCallsOnceAtOnce_AndClosingKeepsTheLastColour) {
  TPicker t;
  t.Open(0xFF00FF00, false);
  EXPECT_TRUE(t.calls.empty());
  // Cell (5, 5) is pure red, 0xFFFF0000. The steps below build on that colour, so their order
  // matters.
  t.driver.Click(t.picker->PaletteGrid(), t.picker->PaletteGrid()->CellRect(5, 5).center());
  ASSERT_EQ(t.calls.size(), 1u);
  EXPECT_EQ(t.calls[0], 0xFFFF0000u);
  auto* g = t.Find<TValueBox>("edColorGridG");
  // One step up takes green from 0 to 1, hence 0xFFFF0100.
  t.driver.Click(g->SpinUp());
  ASSERT_EQ(t.calls.size(), 2u);
  EXPECT_EQ(t.calls[1], 0xFFFF0100u);
  // Leaving the green box must not report a colour either: the count below allows just one more
  // call for everything up to Return.
  TWidgetDriver::Focus(t.Find<TValueBox>("edColorGridB")->Edit());
  t.Find<TValueBox>("edColorGridB")->Edit()->selectAll();
  // The box takes decimal numbers: 64 is 0x40, the last byte of 0xFFFF0140. Two digits and Return
  // together make a single call.
  t.driver.Type(QStringLiteral("64"));
  t.driver.Key(Qt::Key_Return);
  ASSERT_EQ(t.calls.size(), 3u);
  EXPECT_EQ(t.calls[2], 0xFFFF0140u);
  // A click outside deactivates and closes the picker; no further call, the last colour stays.
  QEvent deactivate(QEvent::WindowDeactivate);
  // Sent straight to the picker, so the close happens within this call and does not depend on a
  // window manager.
  QApplication::sendEvent(t.picker, &deactivate);
  EXPECT_FALSE(t.picker->IsOpen());
  EXPECT_EQ(t.calls.size(), 3u);
  EXPECT_EQ(t.picker->LastActiveForm(), nullptr);
  t.picker->SetSelectedColor(0xFF000000);  // no callback after closing
  EXPECT_EQ(t.calls.size(), 3u);
}

TEST(ColorSelection, TheOpacityRow_MovesTheAlphaAndShowsPercent) {
  TPicker t;
  t.Open(0xFF102030, true);
  EXPECT_EQ(t.Find<QLineEdit>("edColorGridAlpha")->text(), QStringLiteral("100%"));
  EXPECT_TRUE(t.Find("LayoutAlpha")->isVisible());
  auto* bar = t.Find<TTrackBar>("tbColorGridAlpha");
  QWidget* slider = bar->Slider();
  // Where the click lands in the range depends on the slider's size and style, so the test asks
  // only for an alpha below 255 and a percentage that agrees with it.
  t.driver.Click(slider, QPoint(2, slider->height() / 2));  // towards 0
  ASSERT_FALSE(t.calls.empty());
  EXPECT_LT(A(t.calls.back()), 255);
  // The expected text is worked out from the reported alpha; 128, for example, is 50.2 percent and
  // rounds to "50%".
  EXPECT_EQ(t.Find<QLineEdit>("edColorGridAlpha")->text(),
            QStringLiteral("%1%").arg(std::lround(A(t.calls.back()) / 255.0 * 100)));
}

// ---- Custom colours ----

std::vector<TAlphaColor> Fifteen() {
  // Fifteen different greys, from 0xFF000000 in steps of 0x101010 up to 0xFFE0E0E0. As no two are
  // equal, a moved or replaced entry can be told from its neighbours.
  std::vector<TAlphaColor> v;
  for (int i = 0; i < 15; ++i) v.push_back(0xFF000000u | TAlphaColor(i * 0x101010));
  return v;
}

TEST(ColorSelection, CustomColours_AppendReplaceTheFifteenthAndMove) {
  TPicker t;
  EXPECT_EQ(t.picker->GetCustomColors(), TFMXColorSelection::DefaultCustomColors());
  int fired = 0;
  t.picker->OnCustomColorsChanged = [&](TFMXColorSelection*) { ++fired; };
  t.picker->SetCustomColors(Fifteen());
  // Setting the list from code is not reported; only the click on the add button below is.
  EXPECT_EQ(fired, 0);
  t.Open(0xFFABCDEF, false);
  // The list already holds fifteen colours, so the new one takes the place of the last,
  // 0xFFE0E0E0, and the length stays the same.
  t.driver.Click(t.picker->AddButton());
  std::vector<TAlphaColor> expected = Fifteen();
  expected.back() = 0xFFABCDEF;
  EXPECT_EQ(t.picker->GetCustomColors(), expected);
  EXPECT_EQ(fired, 1);
  // One already listed moves to the end.
  t.picker->SetSelectedColor(expected[2]);
  t.driver.Click(t.picker->AddButton());
  std::vector<TAlphaColor> moved = expected;
  // The colour at index 2, 0xFF202020, is in the list already: it is taken out there and put at
  // the end, so nothing else is lost.
  moved.erase(moved.begin() + 2);
  moved.push_back(expected[2]);
  EXPECT_EQ(t.picker->GetCustomColors(), moved);
  EXPECT_EQ(t.picker->GetCustomColors().size(), 15u);
  // The swatches follow the order of the list, so the moved colour is now on the last one.
  EXPECT_EQ(t.picker->CustomColorButton(14)->toolTip(), t.picker->ColorToText(expected[2]));
  // Clicking a swatch loads its colour.
  t.calls.clear();
  t.driver.Click(t.picker->CustomColorButton(0));
  ASSERT_EQ(t.calls.size(), 1u);
  EXPECT_EQ(t.calls[0], moved[0]);
}

TEST(ColorSelection, ASwatchDraggedOntoAnother_Moves_DroppedOnThePanel_IsRemoved) {
  TPicker t;
  t.Open(0xFF000000, false);
  int fired = 0;
  t.picker->OnCustomColorsChanged = [&](TFMXColorSelection*) { ++fired; };
  const std::vector<TAlphaColor> start = t.picker->GetCustomColors();
  // Kept as a pointer to the widget, not as an index, to see below whether the button itself
  // travels with its colour.
  QWidget* first = t.picker->CustomColorButton(0);
  // Two pixels start nothing, three do.
  t.driver.Drag(first, QPoint(5, 5), QPoint(7, 5), 1);
  EXPECT_TRUE(t.dragged.empty());
  t.driver.Press(first, QPoint(5, 5));
  // Three pixels from the press, just enough to start the drag; the data arrives in t.Data through
  // the replaced starter.
  t.driver.Move(first, QPoint(8, 5));
  t.driver.Release(first, QPoint(8, 5));
  ASSERT_EQ(t.dragged.size(), 1u);
  ASSERT_TRUE(t.Data);
  // Index 3, so the fourth swatch in the row.
  QWidget* third = t.picker->CustomColorButton(3);
  EXPECT_NE(t.driver.Drop(third, QPoint(5, 5), *t.Data), Qt::IgnoreAction);
  std::vector<TAlphaColor> moved = start;
  moved.erase(moved.begin());
  // Inserted after the removal, so the index counts in the shortened list: a b c d e becomes b c d
  // a e. The dragged colour ends up at the index of the swatch it was dropped on.
  moved.insert(moved.begin() + 3, start[0]);
  EXPECT_EQ(t.picker->GetCustomColors(), moved);
  // The button is moved along with its colour; the swatches are not just recoloured in place.
  EXPECT_EQ(t.picker->CustomColorButton(3), first);
  // Index 3 at x = 60 puts the swatches 20 pixels apart.
  EXPECT_EQ(first->pos(), QPoint(60, 0));

  t.driver.Drag(first, QPoint(5, 5), QPoint(15, 5), 2);
  ASSERT_EQ(t.dragged.size(), 2u);
  QWidget* panel = t.Find("rectColorPopup");
  // A drop on the panel itself, beside the swatches, takes the colour out of the list.
  EXPECT_NE(t.driver.Drop(panel, QPoint(120, 5), *t.Data), Qt::IgnoreAction);
  moved.erase(moved.begin() + 3);
  EXPECT_EQ(t.picker->GetCustomColors(), moved);
  // Counted over both drops: the move and the removal together raise the notification once.
  EXPECT_EQ(fired, 1);
  // The "+" button cannot be dragged, and foreign data is refused.
  t.driver.Drag(t.picker->AddButton(), QPoint(5, 5), QPoint(15, 5), 2);
  EXPECT_EQ(t.dragged.size(), 2u);
  QMimeData text;
  text.setText(QStringLiteral("#FF0000"));
  // The text names a valid colour, yet it is refused because it does not come from a swatch.
  EXPECT_EQ(t.driver.Drop(panel, QPoint(120, 5), text), Qt::IgnoreAction);
}

TEST(ColorSelection, CustomColours_SurviveASettingsSaveAndLoad) {
  const QString dir = zbtest::TempDir() + QStringLiteral("/picker-settings");
  // Keeps the settings of this test in the temporary folder.
  qputenv("XDG_CONFIG_HOME", dir.toLocal8Bit());
  {
    // Lives only inside this block, so the second object below can know the colours only from what
    // was saved.
    TUserdata first(dir + QStringLiteral("/Zorbix"));
    first.Load();
    TPicker t;
    LoadCustomColors(*t.picker, first);
    EXPECT_EQ(t.picker->GetCustomColors(), TFMXColorSelection::DefaultCustomColors());  // a first start
    // Set up before the click; afterwards only Save is called, so the added colour has to get into
    // the settings without further help.
    KeepCustomColorsInSettings(*t.picker, first);
    t.Open(0xFF123456, false);
    t.driver.Click(t.picker->AddButton());
    first.Save();
  }
  TUserdata second(dir + QStringLiteral("/Zorbix"));
  second.Load();
  TPicker t;
  LoadCustomColors(*t.picker, second);
  std::vector<TAlphaColor> expected = TFMXColorSelection::DefaultCustomColors();
  // The default list has fewer than fifteen entries, so the added colour is appended and replaces
  // nothing.
  expected.push_back(0xFF123456);
  EXPECT_EQ(t.picker->GetCustomColors(), expected);
  // The variable belongs to the whole process and would otherwise still be set for the tests that
  // follow.
  qunsetenv("XDG_CONFIG_HOME");
}

// ---- Eyedropper ----

class TFourColours : public QWidget {
 protected:
  // Paints one colour in each quarter. The right and lower parts take what is left over, so an odd
  // width or height leaves no unpainted strip.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int w = width() / 2, h = height() / 2;
    p.fillRect(0, 0, w, h, QColor(0xE2, 0x01, 0x47));
    p.fillRect(w, 0, width() - w, h, QColor(0x01, 0xBB, 0x00));
    p.fillRect(0, h, w, height() - h, QColor(0x00, 0x70, 0xC0));
    // Half transparent, so the pixel on the screen is a mixture with the background and not this
    // colour.
    p.fillRect(w, h, width() - w, height() - h, QColor(0xFD, 0xBC, 0x00, 0x80));
  }
};

TEST(ColorSelection, TheEyedropper_ReadsThePixelUnderTheRelease_Opaque) {
  TFourColours form;
  form.resize(200, 160);
  form.move(100, 100);
  // Declared after its parent and so destroyed before it; the form then no longer lists it as a
  // child to delete.
  TFMXColorSelection picker(&form);
  TWidgetDriver::ShowActive(&form);
  std::vector<TAlphaColor> calls;
  QWidget anchor(&form);
  anchor.setGeometry(0, 0, 10, 10);
  struct Case {
    QPoint at;
    TAlphaColor expected;
  };
  // Supplies the expected value for the translucent quarter, whose mixed colour depends on the
  // background.
  const QImage painted = form.grab().toImage();
  const Case cases[] = {{{20, 20}, 0xFFE20147}, {{180, 20}, 0xFF01BB00}, {{20, 140}, 0xFF0070C0},
                        {{180, 140}, painted.pixel(180, 140) | 0xFF000000}};
  for (const Case& c : cases) {
    picker.ColorDropdown(&anchor, 0xFFFFFFFF, true, [&](TAlphaColor col) { calls.push_back(col); });
    auto* dropper = TWidgetDriver::Find<QToolButton>(&picker, QStringLiteral("btnDragColorPicker"));
    TWidgetDriver driver;
    driver.Press(dropper, QPoint(10, 10));
    // By the end of this short move the layer must exist: a child of the form that covers it
    // exactly and shows the cross cursor.
    driver.Move(dropper, QPoint(12, 14));
    ASSERT_NE(picker.ColorPickerLayout(), nullptr);
    EXPECT_EQ(picker.ColorPickerLayout()->parentWidget(), &form);
    EXPECT_EQ(picker.ColorPickerLayout()->geometry(), form.rect());
    EXPECT_EQ(picker.ColorPickerLayout()->cursor().shape(), Qt::CrossCursor);
    // The button that was pressed goes on receiving the mouse events while the pointer is
    // elsewhere, so the point in the form is converted to global and then to the button's
    // coordinates.
    const QPoint over = dropper->mapFromGlobal(form.mapToGlobal(c.at));
    driver.Move(dropper, over);
    driver.Release(dropper, over);
    EXPECT_EQ(picker.ColorPickerLayout(), nullptr);
    ASSERT_FALSE(calls.empty());
    // The picker was opened with the opacity row, yet the colour read must be opaque. The calls of
    // earlier cases are still in the list, so only the last is compared.
    EXPECT_EQ(calls.back(), c.expected) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(picker.SelectedColor(), c.expected);
    picker.ClosePopup();
  }
  // Esc and closing free the layer too.
  picker.ColorDropdown(&anchor, 0xFFFFFFFF, false, nullptr);
  // Started directly, without a mouse press, so that closing is the only thing that can end it.
  picker.EyedropperStart();
  ASSERT_NE(picker.ColorPickerLayout(), nullptr);
  picker.ClosePopup();
  EXPECT_EQ(picker.ColorPickerLayout(), nullptr);
}

// ---- A scripted session ----

TEST(ColorSelection, AColourButtonOpensThePicker_TypedHexAndAPaletteCell_ThenOK) {
  TPicker t;
  // The button stands for the fill of a shape on a small canvas, as a format panel's does.
  TVEKCanvas canvas(nullptr);
  // Created with the canvas as its owner, so the test does not delete it.
  auto* shape = new TVEKShape(&canvas);
  shape->SetParent(&canvas);
  shape->SetBounds(10, 10, 80, 40);
  shape->SetShape(new TRectangle());
  shape->SetFillDefault(false);
  shape->SetFillType(TVEKCustomShape::TFillType::Color);
  shape->SetFillColor(t.button->Color());
  // The loop a format panel closes: the click opens the picker with the button's own colour, and
  // each colour picked is written back to the button and the shape.
  t.button->OnColorClick = [&](TColorButton* b) {
    // The inner callback runs long after this handler has returned, so b, a parameter of the
    // handler, is captured by value; shape is a local of the test and can stay a reference.
    t.picker->ColorDropdown(b, b->Color(), false, [&, b](TAlphaColor c) {
      b->SetColor(c);
      shape->SetFillColor(c);
    });
  };
  t.driver.Click(t.button);
  ASSERT_TRUE(t.picker->IsOpen());
  EXPECT_EQ(shape->FillColor(), 0xFF00FF00u);  // opening changes nothing
  // Typing alone must carry the colour to the button and the shape; OK has not been pressed yet.
  t.TypeHex(QStringLiteral("#336699"));
  EXPECT_EQ(t.button->Color(), 0xFF336699u);
  EXPECT_EQ(shape->FillColor(), 0xFF336699u);
  EXPECT_EQ(t.button->toolTip(), QStringLiteral("#336699"));
  t.driver.Click(t.picker->PaletteGrid(), t.picker->PaletteGrid()->CellRect(7, 4).center());
  // The picker's preview follows the palette click as well.
  EXPECT_EQ(t.Find<TColorRectangle>("rectSelectedColor")->FillColor(), PaletteColor(7, 4));
  // OK only has to close the picker, since the cell's colour was handed over at the click; the
  // checks below expect that colour unchanged.
  t.driver.Click(t.Find<QPushButton>("btnColorOK"));
  EXPECT_FALSE(t.picker->IsOpen());
  EXPECT_EQ(t.button->Color(), PaletteColor(7, 4));
  EXPECT_EQ(shape->FillColor(), PaletteColor(7, 4));
  EXPECT_EQ(shape->FillType(), TVEKCustomShape::TFillType::Color);
  EXPECT_EQ(t.button->toolTip(), QStringLiteral("#F86402"));
}

}  // namespace
