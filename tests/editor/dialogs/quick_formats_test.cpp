// The quick formats of the object panel: the colour routines and the palettes, the colour styles with
// their hints, the theme list, the preview and the cells shown for a selection, the resize timer, and the
// click that restyles the selected objects, driven with complete events on a small canvas.
#include "editor/dialogs/quick_formats.h"

#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/shell/list_box.h"
#include "editor/shell/userdata.h"
#include "engine/model/callout.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "engine/model/shadow.h"
#include "platform/animation.h"
#include "platform/bitmap.h"
#include "platform/string_list.h"
#include "format_panel_fixture.h"
#include "settings_folder.h"
#include "support/contrast.h"
#include "support/test_support.h"

#include "engine/model/table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <memory>

namespace {

using zbtest::StateOf;
using zbtest::TPanelFixture;
using TKind = TVEKQuickformat::TKind;

// A failed encode is reported by EXPECT, which does not stop the test, so the caller still gets
// whatever bytes there are.
QByteArray PngBytes(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes));
  return bytes;
}

// The panel with the gallery, the quick-format area tall enough for every cell.
struct TQuickFixture {
  // The order of these three matters: the gallery is a child of F's window and, being last, is
  // destroyed before it, and the settings folder outlasts both.
  zbtest::TSettingsFolder Settings;
  TPanelFixture F;
  std::unique_ptr<TFrmPopup> Gallery;
  explicit TQuickFixture(const QString& name = QStringLiteral("quick-formats"))
      : Settings(name), F(1000), Gallery(std::make_unique<TFrmPopup>(&F.Window)) {
    F.Panel->SetGallery(Gallery.get());
    F.Panel->SetQuickFormatHeight(700);
    Relayout();
  }
  // The body of a destructor runs before the members are destroyed, so the panel is released from
  // its canvas while window, panel and gallery all still exist.
  ~TQuickFixture() { F.Panel->Init(nullptr); }

  TQuickFormats* Q() const { return F.Panel->QuickFormats(); }
  TThumbnailGrid* Grid() const { return F.Panel->lbQuickformat; }
  // The cast is unchecked and relies on every row, headings included, carrying a TVEKQuickformat
  // in TagObject. The index has to be within the grid.
  TVEKQuickformat* Cell(int i) const { return static_cast<TVEKQuickformat*>(Grid()->ListItems(i)->TagObject); }
  // Waiting resize events are delivered first, then the timer's handler is called directly, so
  // tests get the final cell sizes without waiting for the delay to pass.
  void Relayout() {
    QApplication::processEvents();
    Q()->tmrQuickformatTimer();
  }
  // The range excludes its end and is cut at the grid's count, so asking beyond the last cell is
  // harmless and an empty range gives an empty list.
  std::vector<int> Visible(int from, int to) const {
    std::vector<int> shown;
    for (int i = from; i < to && i < Grid()->Count(); ++i)
      if (Grid()->ListItems(i)->Visible()) shown.push_back(i);
    return shown;
  }
  // Moves onto the cell and clicks it, as a user does.
  void ClickCell(int index) {
    TListBoxItem* item = Grid()->ListItems(index);
    ASSERT_TRUE(item && item->Visible()) << index;
    // Scrolling has to come first, because the scroll bars' values are then taken off the cell's
    // position to turn it into a point of the viewport. For instance, a centre at y 900 with the
    // bar at 700 is clicked at 200.
    Grid()->ScrollToItem(item);
    const QPointF c = item->BoundsRect().center();
    const QPoint p(int(c.x()) - Grid()->horizontalScrollBar()->value(), int(c.y()) - Grid()->verticalScrollBar()->value());
    // Checks that the computed point really hits this cell; otherwise a click on its neighbour
    // would show up as a puzzling failure later on.
    ASSERT_EQ(Grid()->ItemByPoint(float(p.x()), float(p.y())), item);
    F.Driver.Move(Grid()->viewport(), p);
    F.Driver.Click(Grid()->viewport(), p);
  }
  // The first shape cell whose gallery object passes the test.
  template <typename Pred>
  int ShapeCell(Pred pred) const {
    // Shape cells begin at 50: 42 colour cells, a heading, 6 shadow cells and a second heading
    // come before them. The result is -1 if no cell passes.
    for (int i = 50; i < Grid()->Count(); ++i)
      if (Cell(i)->Kind == TKind::Shape && Cell(i)->ShapeObject() && pred(Cell(i)->ShapeObject())) return i;
    return -1;
  }
};

// ---- Colours and palettes ----

TEST(QuickFormatColors, ShiftMixAndLuminance) {
  struct Shift {
    TAlphaColor color;
    int d;
    TAlphaColor expected;
  };
  // The shift is added to red, green and blue, each held within 0 to 255, and the alpha stays. In
  // the first case 13 hex is 19, and 19 - 32 stops at 0, while 4E becomes 2E and 6F becomes 4F.
  const Shift shifts[] = {{0xFF134E6F, -32, 0xFF002E4F}, {0xFF000000, 125, 0xFF7D7D7D},
                          {0x80FFFFFF, -125, 0x80828282}, {0xFFF0F0F0, 100, 0xFFFFFFFF}};
  for (const Shift& s : shifts) EXPECT_EQ(ShiftColor(s.color, s.d), s.expected) << std::hex << s.color;
  // Red, green and blue are averaged and rounded down: FF and 00 give 7F, 1 and 2 give 1. The
  // alpha stays at the 40 of the first colour and is not averaged.
  EXPECT_EQ(MixColors(0x40FF0001, 0xFF000002), 0x407F0001u);

  struct Lum {
    TAlphaColor color;
    float expected;
  };
  // These are relative luminances of sRGB: pure red weighs 0.2126, and the middle grey 80 comes to
  // about 0.216 rather than 0.5 because the channels are made linear before they are weighted.
  const Lum lums[] = {{0xFF000000, 0}, {0xFFFFFFFF, 1}, {0xFFFF0000, 0.2126f}, {0xFF808080, 0.2158605f},
                      // The alpha is divided out: a half-transparent grey counts as its opaque double.
                      {0x80404040, 0.2158605f},
                      // Nothing of a fully transparent colour shows.
                      {0x00FFFFFF, 0}};
  for (const Lum& l : lums) EXPECT_NEAR(ColorLuminance(l.color), l.expected, 2e-3) << std::hex << l.color;
}

TEST(QuickFormatColors, PaletteTexts) {
  const std::vector<QStringList>& groups = BuiltInPalettes();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].size(), 17);
  EXPECT_EQ(groups[1].size(), 28);
  EXPECT_EQ(groups[2].size(), 28);
  // Palette numbers are 32-bit ARGB values written as signed decimals: FF134E6F is 4279456367
  // unsigned, and less 2^32 that is -15511953.
  EXPECT_TRUE(groups[0][0].startsWith(QStringLiteral("-15511953,"))) << groups[0][0].toStdString();
  EXPECT_EQ(ReadPalette(groups[2].last())[4], 0xFF010D00u);

  // Unreadable numbers are 0; missing ones opaque white; "$" reads hexadecimal.
  const TPalette p = ReadPalette(QStringLiteral("-16777216,x,$FF00FF00"));
  EXPECT_EQ(p[0], 0xFF000000u);
  EXPECT_EQ(p[1], 0u);
  EXPECT_EQ(p[2], 0xFF00FF00u);
  EXPECT_EQ(p[3], 0xFFFFFFFFu);
  EXPECT_EQ(p[4], 0xFFFFFFFFu);
}

// The setting is a set of bits: 1 for Modern, 2 for Classic, 4 for Colorful. Custom palettes come
// first whenever there are any. With no custom palette and no known bit set, as for 0 and 8,
// Modern is listed and the setting becomes 1, so the list is never empty.
TEST(QuickFormatColors, ListedGroups_ByTheSettingAndTheCustomPalettes) {
  struct Case {
    Integer defaultThemes;
    int custom;
    QStringList headers;
    Integer stored;
  };
  const QString C = SCustomThemes(), M = QStringLiteral("Modern Themes"), K = QStringLiteral("Classic Themes"),
                F = QStringLiteral("Colorful Themes");
  const Case cases[] = {
      {7, 0, {M, K, F}, 7}, {0, 0, {M}, 1}, {8, 0, {M}, 1}, {0, 2, {C}, 0}, {6, 1, {C, K, F}, 6}, {4, 0, {F}, 4},
  };
  for (const Case& c : cases) {
    TStringList custom;
    for (int i = 0; i < c.custom; ++i) custom.Add(QStringLiteral("-1,-16777216"));
    // ListedThemeGroups takes the setting by reference and may change it, so it gets a copy and
    // the table keeps its input for the messages.
    Integer setting = c.defaultThemes;
    QStringList headers;
    for (const TThemeGroup& g : ListedThemeGroups(custom, setting)) headers << g.Header;
    EXPECT_EQ(headers, c.headers) << c.defaultThemes << " " << c.custom;
    EXPECT_EQ(setting, c.stored) << c.defaultThemes << " " << c.custom;
  }
  // A custom line gives five numbers: missing and unreadable ones are -1.
  TStringList custom;
  // The group's text already has all five numbers, so abc becomes -1, opaque white. ReadPalette
  // given the raw line would make it 0, fully transparent.
  custom.Add(QStringLiteral("-16777216,abc"));
  Integer setting = 0;
  EXPECT_EQ(ListedThemeGroups(custom, setting)[0].Palettes,
            QStringList{QStringLiteral("-16777216,-1,-1,-1,-1")});
}

// The order is direction, distance, colour, softness, with the softness in tenths: 7 is read as
// 0.7. An unreadable number takes its default just as a missing one does, so the x gives distance
// 3.
TEST(QuickFormatColors, ShadowPresetTexts_TakeTheDefaultsOfMissingNumbers) {
  const TShadowPreset full = ReadShadowPreset(QStringLiteral("90,5,$FFFCB700,7"));
  EXPECT_EQ(full.Direction, 90);
  EXPECT_EQ(full.Distance, 5);
  EXPECT_EQ(full.Color, 0xFFFCB700u);
  EXPECT_FLOAT_EQ(full.Softness, 0.7f);
  const TShadowPreset part = ReadShadowPreset(QStringLiteral("10,x"));
  EXPECT_EQ(part.Direction, 10);
  EXPECT_EQ(part.Distance, 3);
  EXPECT_EQ(part.Color, 0xFF000000u);
  EXPECT_FLOAT_EQ(part.Softness, 0.3f);
}

// ---- Colour styles ----

TEST(QuickFormatStyles, TheBlackColumn_GradientAndSemitransparentRows) {
  const TPalette palette = ReadPalette(BuiltInPalettes()[0][0]);
  // One object goes through all the calls, so each call has to overwrite what the style before it
  // left behind.
  TVEKQuickformat q;
  SetColorStyle(q, 3, 0, palette);
  EXPECT_EQ(q.FillKind, TBrushKind::Gradient);
  // The arguments are row, then column, and column 0 is black whatever the palette. Row 3 is the
  // gradient row: black is dark, so its start is lightened by 125, which is 7D.
  EXPECT_EQ(q.FillColor1, 0xFF7D7D7Du);
  EXPECT_EQ(q.FillColor2, 0xFF000000u);
  EXPECT_EQ(q.StrokeColor, 0xFF000000u);
  EXPECT_EQ(q.StrokeKind, TBrushKind::Solid);
  SetColorStyle(q, 6, 0, palette);
  // The alpha B2 is 178 of 255, about 70% opaque; the colour itself stays black.
  EXPECT_EQ(q.FillColor1, 0xB2000000u);
  EXPECT_EQ(q.StrokeKind, TBrushKind::None);
  SetColorStyle(q, 4, 0, palette);
  EXPECT_EQ(q.StrokeKind, TBrushKind::None);
  // Row 4 draws no outline but still carries a stroke colour, so the kind and not the colour tells
  // whether there is one.
  EXPECT_EQ(q.StrokeColor, 0xFF000000u);
}

TEST(QuickFormatStyles, LightColoursDarkenTheEnd_DarkOnesLightenTheStart_TextColourAtHalf) {
  // Column 1 light (luminance 0.7 or more), column 2 dark, 3 and 4 on either side of 0.5.
  const TPalette palette = {0xFFE0E0E0, 0xFF203040, 0xFFBABABA, 0xFFBDBDBD, 0xFFFFFFFF};
  // These three checks tie the sample colours to the thresholds of 0.7 and 0.5. If the luminance
  // formula changed, the test would stop here instead of comparing colours on the wrong side.
  ASSERT_GE(ColorLuminance(0xFFE0E0E0), 0.7f);
  ASSERT_LT(ColorLuminance(0xFFBABABA), 0.5f);
  ASSERT_GE(ColorLuminance(0xFFBDBDBD), 0.5f);
  TVEKQuickformat q;
  SetColorStyle(q, 3, 1, palette);
  EXPECT_EQ(q.FillColor1, 0xFFE0E0E0u);
  // A light colour stays as the start and its end is darkened by 125: E0 is 224, and 224 - 125 =
  // 99, which is 63 hex.
  EXPECT_EQ(q.FillColor2, 0xFF636363u);
  EXPECT_EQ(q.TextColor, 0xFFFFFFFFu);  // the mix of the two ends is below half
  SetColorStyle(q, 3, 2, palette);
  // The dark colour goes to the end and the start is lightened by 125: 20, 30 and 40 become 9D, AD
  // and BD.
  EXPECT_EQ(q.FillColor1, 0xFF9DADBDu);
  EXPECT_EQ(q.FillColor2, 0xFF203040u);
  SetColorStyle(q, 1, 3, palette);
  // Black text begins at a fill luminance of 0.5: BABABA lies just below and gets white, BDBDBD
  // just above and gets black.
  EXPECT_EQ(q.TextColor, 0xFFFFFFFFu);
  SetColorStyle(q, 1, 4, palette);
  EXPECT_EQ(q.TextColor, 0xFF000000u);
  // Row 0 has no fill: its white makes the text black.
  EXPECT_EQ(SetColorStyle(q, 0, 2, palette), QStringLiteral("Colored outline: #001020, no fill"));
  EXPECT_EQ(q.TextColor, 0xFF000000u);
  EXPECT_EQ(q.FillKind, TBrushKind::None);
}

TEST(QuickFormatStyles, TheGridHoldsTheCellsInOrder_WithHints) {
  TQuickFixture t;
  TThumbnailGrid* grid = t.Grid();
  // The gallery fills when first needed: the shape cells come with the first selection.
  EXPECT_FALSE(t.Gallery->GalleryBuilt());
  EXPECT_EQ(grid->Count(), 50);
  // The first selection fills the gallery and appends the shape cells, so the count has to be
  // checked before it.
  t.F.Select({t.F.Box("Box")});
  ASSERT_GT(grid->Count(), 50);
  for (int i = 0; i < 42; ++i) EXPECT_EQ(t.Cell(i)->Kind, TKind::Color) << i;
  EXPECT_TRUE(grid->ListItems(42)->IsGroupHeader());
  EXPECT_EQ(grid->ListItems(42)->Text(), QStringLiteral("Apply Shadow"));
  EXPECT_FALSE(grid->ListItems(42)->Selectable());
  EXPECT_FALSE(grid->ListItems(42)->HitTest());
  EXPECT_EQ(grid->ListItems(43)->Hint(), QStringLiteral("No shadow"));
  EXPECT_EQ(grid->ListItems(46)->Hint(), QStringLiteral("Shadow Preset 3"));
  // Cell 43 holds -1, which means no shadow, and cells 44 to 48 hold the presets 0 to 4. The hints
  // count from one, so cell 46 with preset 2 reads as the third.
  for (int i = 43; i < 49; ++i) EXPECT_EQ(t.Cell(i)->ShadowPreset, i - 44);
  EXPECT_EQ(grid->ListItems(49)->Text(), QStringLiteral("Change Shape"));
  // The first palette of the first group is current.
  EXPECT_EQ(t.F.Panel->PaletteText(), BuiltInPalettes()[0][0]);
  // A colour cell's index is row * 6 + column, so this is row 0, column 1. Its outline is the
  // palette's first colour, 134E6F, shifted by -32.
  EXPECT_EQ(grid->ListItems(1)->Hint(), QStringLiteral("Colored outline: #002E4F, no fill"));
  EXPECT_EQ(grid->ListItems(6 * 6 + 1)->Hint(), QStringLiteral("Semitransparent fill: #B2134E6F, 70% opaque"));

  // The gallery's lists in the cells' order, the step callouts' first 12 only.
  std::vector<const TListBoxItem*> expected;
  for (const TThumbnailGrid* list : {t.Gallery->lbShapeBasic, t.Gallery->lbShapePaper, t.Gallery->lbCallouts,
                                     t.Gallery->lbStepCallouts, t.Gallery->lbLines, t.Gallery->lbShapeArrows,
                                     t.Gallery->lbMarkers, t.Gallery->lbFlowchart, t.Gallery->lbCurvedText}) {
    const int n = list == t.Gallery->lbStepCallouts ? std::min(12, list->Count()) : list->Count();
    for (int i = 0; i < n; ++i) expected.push_back(list->ListItems(i));
  }
  // Without more than 12 step callouts in the gallery, the limit on them would not be tested at
  // all.
  ASSERT_GT(t.Gallery->lbStepCallouts->Count(), 12);
  ASSERT_EQ(grid->Count(), 50 + int(expected.size()));
  // The cells refer to the gallery's own items and not to copies, so the very same pointers are
  // expected, in the same order.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(t.Cell(50 + int(i))->ShapePointer, expected[i]) << i;
}

TEST(QuickFormatStyles, PaletteStripes_SeventhsAndTheRestForTheLast) {
  TListBox list;
  TListBoxItem* item = list.AddItem();
  item->TagString = QStringLiteral("-65536,-16711936,-16776961,-256,-16777216");  // red, green, blue, yellow, black
  QImage image(76, 20, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The painter lives in a block of its own, so that it has finished with the image before
    // pixels are read from it.
    QPainter p(&image);
    TQuickFormats::PaletteItemPaint(item, p, QRectF(0, 0, 76, 20));
  }
  // Shrunk by 3: 70 wide, stripes of 10; the last from 43 to 73.
  struct Probe {
    int x;
    QRgb color;
  };
  // The stripes begin at 3, 13, 23, 33 and 43: four of a seventh each, and the last takes the
  // remaining three sevenths. The probes at 12 and 14 sit on either side of the first border,
  // those at 1 and 74 outside the shrunk rectangle.
  const Probe probes[] = {{1, 0xFFFFFFFF}, {4, 0xFFFF0000}, {12, 0xFFFF0000}, {14, 0xFF00FF00}, {24, 0xFF0000FF},
                          {34, 0xFFFFFF00}, {44, 0xFF000000}, {72, 0xFF000000}, {74, 0xFFFFFFFF}};
  for (const Probe& p : probes) EXPECT_EQ(image.pixel(p.x, 10), p.color) << p.x;
  EXPECT_EQ(image.pixel(40, 1), 0xFFFFFFFFu);
}

// ---- The theme list ----

TEST(QuickFormatThemes, DefaultThemesZero_ListsModern_AndStoresOne) {
  zbtest::TSettingsFolder settings(QStringLiteral("quick-themes-zero"));
  // Has to be set before the panel is built, because the theme list is filled from it then and the
  // corrected value is written back.
  Userdata->DefaultThemes = 0;
  TPanelFixture f;
  TListBox* list = f.Panel->QuickFormats()->lbPaletteList;
  // The heading and the 17 Modern palettes, and no other group.
  ASSERT_EQ(list->Count(), 18);
  EXPECT_EQ(list->ListItems(0)->Text(), QStringLiteral("Modern Themes"));
  EXPECT_EQ(list->ListItems(0)->Height(), 30);
  EXPECT_EQ(list->ListItems(1)->Height(), 60);
  EXPECT_EQ(Userdata->DefaultThemes, 1);
}

TEST(QuickFormatThemes, CustomPalettesWithZero_OnlyCustom_TheFirstCurrent) {
  zbtest::TSettingsFolder settings(QStringLiteral("quick-themes-custom"));
  Userdata->DefaultThemes = 0;
  // The sixth number, 77, is dropped when the line is read: a palette has five. The second line
  // has only one, and -1 fills up the rest.
  Userdata->CLR.Add(QStringLiteral("-16777216,-1,-65536,-16711936,-16776961,77"));
  Userdata->CLR.Add(QStringLiteral("-1"));
  TPanelFixture f;
  TListBox* list = f.Panel->QuickFormats()->lbPaletteList;
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->ListItems(0)->Text(), QStringLiteral("Custom Themes"));
  EXPECT_EQ(f.Panel->PaletteText(), QStringLiteral("-16777216,-1,-65536,-16711936,-16776961"));
  EXPECT_EQ(list->ListItems(2)->TagString, QStringLiteral("-1,-1,-1,-1,-1"));
  EXPECT_EQ(Userdata->DefaultThemes, 0);
}

TEST(QuickFormatThemes, TheDropDownShowsTheCurrentPalette_AndAClickChoosesAnother) {
  TQuickFixture t(QStringLiteral("quick-themes-drop"));
  TQuickFormats* q = t.Q();
  // A palette from the second group is made current, so opening the list has to find and select a
  // row that is not the first.
  t.F.Panel->RebuildQuickformat(BuiltInPalettes()[1][2]);
  t.F.Driver.Click(t.F.Panel->btnTheme);
  ASSERT_TRUE(t.Gallery->IsPopupOpen());
  ASSERT_TRUE(q->pnlColorTheme->isVisible());
  TListBox* list = q->lbPaletteList;
  // Modern header, 17, Classic header, then the third classic palette.
  EXPECT_EQ(list->ItemIndex(), 1 + 17 + 1 + 2);
  EXPECT_LE(q->pnlColorTheme->height(), t.F.Panel->height() - t.F.Panel->lblQuickFormat->height());

  // Row 0 is the heading, so row 3 is the palette with index 2 in the first group.
  TListBoxItem* item = list->ListItems(3);
  list->ScrollToItem(item);
  const QPoint p = (item->BoundsRect().center() - QPointF(0, list->verticalScrollBar()->value())).toPoint();
  t.F.Driver.Click(list->viewport(), p);
  EXPECT_FALSE(t.Gallery->IsPopupOpen());
  EXPECT_EQ(t.F.Panel->PaletteText(), BuiltInPalettes()[0][2]);
  const TPalette palette = ReadPalette(BuiltInPalettes()[0][2]);
  // Cell 7 is row 1, column 1, whose fill is the palette's first colour as it stands. This shows
  // that the cells were rebuilt and not only the stored text changed.
  EXPECT_EQ(t.Cell(6 + 1)->FillColor1, palette[0]);
}

// ---- Preview and cells ----

TEST(QuickFormatPreview, ALineShowsRowZero_ARectangleAllRows) {
  TQuickFixture t;
  TVEKLine* line = t.F.Line("Line");
  t.F.Select({line});
  // A line has nothing to fill, so only the outline row is left, while all six shadow cells stay.
  EXPECT_EQ(t.Visible(0, 42), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(t.Visible(43, 49).size(), 6u);
  // Without a path the preview is the cell's rectangle, without text.
  EXPECT_TRUE(t.Q()->QuickFormatShapeTextrect().isEmpty());
  EXPECT_EQ(t.Q()->QuickFormatShape().GetBounds().Left, 4);

  TVEKShape* box = t.F.Box("Box");
  t.F.Select({box});
  EXPECT_EQ(t.Visible(0, 42).size(), 42u);
  EXPECT_FALSE(t.Q()->QuickFormatShapeTextrect().isEmpty());
  // The shape cells of the shape's own class.
  const std::vector<int> shapes = t.Visible(50, t.Grid()->Count());
  ASSERT_FALSE(shapes.empty());
  for (int i : shapes) EXPECT_EQ(t.Cell(i)->ShapeObject()->ClassName(), box->ClassName()) << i;
}

// The letter of a cell without a fill (the first row) reads on the ground it shows on (4.5:1), on the
// light and the dark panel: its black letter needs a light ground of its own.
TEST(QuickFormatPreview, TheLetterOfACellWithoutFill_ReadsOnBothPanels) {
  TQuickFixture t;
  t.F.Select({t.F.Box("Box")});
  // The box for the letter comes from the preview of the selected object, so it is known only
  // after the selection.
  const QRectF text = t.Q()->QuickFormatShapeTextrect();
  ASSERT_FALSE(text.isEmpty());
  const QSize cell(int(t.Grid()->ItemWidth()), int(t.Grid()->ItemHeight()));
  for (const QRgb panel : {0xFFFFFFFFu, 0xFF2B2B2Bu}) {
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(testing::Message() << std::hex << panel << std::dec << " cell " << i);
      TListBoxItem* item = t.Grid()->ListItems(i);
      ASSERT_EQ(t.Cell(i)->Kind, TKind::Color);
      ASSERT_EQ(t.Cell(i)->FillKind, TBrushKind::None);
      QImage shown(cell, QImage::Format_ARGB32);
      // A cell of this row has no fill, so what it leaves unpainted shows the panel. The image
      // starts out in that colour to give the letter the ground it would have on screen.
      shown.fill(panel);
      {
        QPainter p(&shown);
        t.Q()->QuickformatItemPaint(item, p, QRectF(QPointF(0, 0), QSizeF(cell)));
      }
      // The letter's ground is what most of its box shows.
      const QRect box = text.toRect().intersected(shown.rect());
      // The commonest colour in the box is taken as the ground, as the strokes of a letter and
      // their soft edges cover fewer pixels than what lies behind them.
      std::map<QRgb, int> counts;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) ++counts[shown.pixel(x, y)];
      const QRgb ground =
          std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
      // 4.5 is the least contrast that WCAG level AA asks for normal text.
      EXPECT_GE(zbtest::MaxContrast(shown, QColor::fromRgb(ground), box), 4.5);
    }
  }
}

// The shadow presets are drawn on opaque cards: light on the light look, a middle grey on the dark one (no
// light strip across the dark panel); on either the soft black shadow shows against its card.
TEST(QuickFormatStyles, ShadowPresetPictures_AreOpaqueCardsForTheLook) {
  TVEKCanvas canvas(nullptr);
  for (const bool dark : {false, true}) {
    for (const int preset : {-1, 0, 2}) {
      SCOPED_TRACE(testing::Message() << (dark ? "dark " : "light ") << preset);
      const QImage card = ShadowPresetBitmap(preset, &canvas, dark).convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(card.size(), QSize(64, 64));
      // Points near the four corners lie clear of the square in the middle, so they show the card
      // itself.
      for (const QPoint p : {QPoint(1, 1), QPoint(62, 1), QPoint(1, 62), QPoint(62, 62)}) {
        EXPECT_EQ(qAlpha(card.pixel(p)), 255);
        if (dark)
          EXPECT_LT(QColor(card.pixel(p)).lightness(), 128);
        else
          EXPECT_GT(qGray(card.pixel(p)), 200);
      }
      // The first preset's shadow falls down and to the right of the square (12..52).
      if (preset == 0) {
        // The strip is 3 pixels wide from x = 53, just past the square's right edge at 52, where
        // the shadow has to stand out from the card.
        EXPECT_GE(zbtest::MaxContrast(card, QColor(card.pixel(1, 1)), QRect(53, 20, 3, 30)), 1.6);
      }
    }
  }
}

// The presets' cards make a band across the panel: it runs on to where the headings end, with no strip of
// the panel's colour after the last card.
TEST(QuickFormatPreview, TheShadowPresetBand_Should_ReachTheHeadingsEdge) {
  TQuickFixture t;
  t.F.Select({t.F.Box("Box")});
  // Lays the grid out for the current selection before any bounds are read; they would otherwise
  // still belong to the old arrangement.
  t.Relayout();
  TListBoxItem* heading = t.Grid()->ListItems(42);
  TListBoxItem* last = t.Grid()->ListItems(48);
  ASSERT_EQ(t.Cell(42)->Kind, TKind::Header);
  ASSERT_EQ(t.Cell(48)->Kind, TKind::Shadow);
  ASSERT_EQ(t.Cell(48)->ShadowPreset, 4);
  t.Grid()->ScrollToItem(last);
  const int dy = t.Grid()->verticalScrollBar()->value();
  // There must be a gap of more than 3 pixels after the last card. If the cards filled the row,
  // both probes would miss the band.
  ASSERT_GT(heading->BoundsRect().right(), last->BoundsRect().right() + 3) << "the cards already fill the row";
  const QImage shown = t.Grid()->viewport()->grab().toImage();
  // Item bounds belong to the scrolled content and the grabbed picture to the viewport, so the
  // scroll value is taken off. The 3 pixels move the probe inside the card's top edge.
  const int y = int(last->BoundsRect().top()) - dy + 3;
  const QColor card(last->Bitmap().pixel(0, 0));
  // The first probe lies just after the last card, the second just before the heading ends, so a
  // band that stops short fails at the second.
  for (const double x : {last->BoundsRect().right() + 1, heading->BoundsRect().right() - 2})
    EXPECT_EQ(QColor(shown.pixel(int(x), y)).name().toStdString(), card.name().toStdString()) << x;
}

// A heading shows only over cells that show: "Change Shape" goes for a table, which no shape fits.
TEST(QuickFormatPreview, AHeadingWithoutVisibleCells_IsHidden) {
  TQuickFixture t;
  ASSERT_EQ(t.Grid()->ListItems(49)->Text(), QStringLiteral("Change Shape"));
  ASSERT_EQ(t.Grid()->ListItems(42)->Text(), QStringLiteral("Apply Shadow"));
  auto* table = t.F.Make<TVEKTable>(QStringLiteral("Table"));
  table->SetBounds(10, 10, 200, 80);
  t.F.Select({table});
  ASSERT_TRUE(t.Visible(50, t.Grid()->Count()).empty());
  EXPECT_FALSE(t.Grid()->ListItems(49)->Visible());
  EXPECT_TRUE(t.Grid()->ListItems(42)->Visible());
  // A shape brings the heading back, so it is worked out anew for each selection.
  t.F.Select({t.F.Box("Box")});
  EXPECT_TRUE(t.Grid()->ListItems(49)->Visible());
}

TEST(QuickFormatPreview, APictureShowsClosedAndNonPathShapes_NoCalloutsOrSteps) {
  TQuickFixture t;
  auto* picture = t.F.Make<TVEKImage>(QStringLiteral("Picture"));
  TMemoryStream s(PngBytes(40, 20, 0xFF336699));
  picture->LoadFromStream(s, QStringLiteral("p.png"));
  picture->SetBounds(10, 10, 80, 40);
  t.F.Select({picture});
  // Only one row of the colour cells is left for a picture.
  EXPECT_EQ(t.Visible(0, 42).size(), 6u);
  const std::vector<int> shapes = t.Visible(50, t.Grid()->Count());
  ASSERT_GT(shapes.size(), 5u);
  int paths = 0;
  for (int i : shapes) {
    const auto* shape = dynamic_cast<const TVEKShape*>(t.Cell(i)->ShapeObject());
    // Stops at a cell without a shape, because the checks after it follow the pointer.
    ASSERT_TRUE(shape && shape->Shape()) << i;
    EXPECT_EQ(dynamic_cast<const TVEKCalloutShape*>(shape), nullptr) << i;
    if (const auto* path = dynamic_cast<const TPath*>(shape->Shape())) {
      ++paths;
      ASSERT_FALSE(path->Data().IsEmpty());
      // The last point of a closed path is a Close. Shapes that are no paths, such as an ellipse,
      // have no such point and are let through.
      EXPECT_EQ(path->Data()[path->Data().Count() - 1].Kind, TPathPointKind::Close) << i;
    }
  }
  EXPECT_GT(paths, 0);
  // An open path of the gallery is left out.
  const int open = t.ShapeCell([](const TVEKObject* o) {
    const auto* s = dynamic_cast<const TVEKShape*>(o);
    const auto* p = s ? dynamic_cast<const TPath*>(s->Shape()) : nullptr;
    // Callouts are passed over in this search: they are hidden for a picture anyway, so one of
    // them would prove nothing about open paths.
    return p && !dynamic_cast<const TVEKCalloutShape*>(o) && !p->Data().IsEmpty() &&
           p->Data()[p->Data().Count() - 1].Kind != TPathPointKind::Close;
  });
  // The gallery need not hold an open path; without one ShapeCell gives -1 and there is nothing to
  // check.
  if (open >= 0) {
    EXPECT_FALSE(t.Grid()->ListItems(open)->Visible());
  }
}

TEST(QuickFormatPreview, SeveralResizes_OneRelayout250msAfterTheLast) {
  // In stepped mode time moves only through Advance, so the delay is measured exactly. The ticker
  // is shared, so the mode is switched back at the end, after the inner block has destroyed the
  // fixture.
  TAnimationTicker::Instance().SetStepped(true);
  {
    TQuickFixture t;
    TQuickFormats* q = t.Q();
    // Building the fixture already causes relayouts, so the test counts from here and not from
    // zero.
    const int before = q->Relayouts();
    for (int w : {320, 340, 360}) {
      t.F.Window.resize(w, 1000);
      // Delivers the resize event, so the panel's timer has started before time is moved on.
      QApplication::processEvents();
      TAnimationTicker::Instance().Advance(0.1f);
    }
    // 0.3 seconds have passed since the first resize, more than the delay, so each resize must
    // have started the wait again.
    EXPECT_EQ(q->Relayouts(), before);
    TAnimationTicker::Instance().Advance(0.1f);
    EXPECT_EQ(q->Relayouts(), before);
    // Since the last resize 0.1 + 0.1 + 0.06 = 0.26 seconds have now passed, just beyond the 0.25;
    // at 0.2 nothing was due yet.
    TAnimationTicker::Instance().Advance(0.06f);
    EXPECT_EQ(q->Relayouts(), before + 1);
    // Six columns share the width less 20 pixels, rounded down: a grid 330 wide gives (330 - 20) /
    // 6 = 51. The cells are square.
    const int expected = int((t.Grid()->width() - 20) / 6);
    EXPECT_EQ(t.Grid()->ItemWidth(), expected);
    EXPECT_EQ(t.Grid()->ItemHeight(), expected);
    TAnimationTicker::Instance().Advance(1);
    // A whole second later the count is the same: the timer fires once and does not repeat.
    EXPECT_EQ(q->Relayouts(), before + 1);
  }
  TAnimationTicker::Instance().SetStepped(false);
}

// ---- Applying ----

TEST(QuickFormatApply, AColourCellRestylesShapeLineAndFramedText_InOneUndoStep) {
  TQuickFixture t;
  TVEKShape* box = t.F.Box("Box");
  TVEKLine* line = t.F.Line("Line");
  auto* frame = t.F.Make<TVEKFrame>(QStringLiteral("Frame"), TRectF(150, 150, 390, 290));
  auto* text = t.F.Make<TVEKText>(QStringLiteral("Text"), TRectF(10, 10, 200, 60));
  // The text becomes a child of the frame, which is what lets a colour cell restyle it; a text
  // lying directly on the canvas is left alone.
  text->SetParent(frame);
  text->SetHTML(QStringLiteral("<p>Hello</p>"));
  // The full states are taken before the click, so the undo is compared with everything in the
  // objects and not just with the colours checked in between.
  const QByteArray boxBefore = StateOf(box), lineBefore = StateOf(line), textBefore = StateOf(text);
  t.F.Select({box, line, text});
  const int depth = t.F.UndoDepth();

  t.ClickCell(6 * 1 + 1);  // coloured fill with a darker outline, the palette's first colour
  EXPECT_EQ(box->FillType(), TVEKCustomShape::TFillType::Color);
  EXPECT_EQ(box->FillColor(), 0xFF134E6Fu);
  EXPECT_EQ(box->Stroke()->Color(), 0xFF002E4Fu);
  EXPECT_FALSE(box->FillDefault());
  // A line takes the style's outline colour, as it has no fill of its own.
  EXPECT_EQ(line->Stroke()->Color(), 0xFF002E4Fu);
  TVEKTextFormat format;
  text->GetTextFormat(format);
  // The fill 134E6F is well below half luminance, so the style's text colour is white.
  EXPECT_EQ(TAlphaColor(format.Color), 0xFFFFFFFFu);
  // Three objects change but a single step is added, so one undo takes all of it back.
  EXPECT_EQ(t.F.UndoDepth(), depth + 1);

  t.F.Stack().Undo();
  EXPECT_EQ(StateOf(box), boxBefore);
  EXPECT_EQ(StateOf(line), lineBefore);
  EXPECT_EQ(StateOf(text), textBefore);
}

TEST(QuickFormatApply, AGradientCellAndATextOnTheCanvas) {
  TQuickFixture t;
  TVEKShape* box = t.F.Box("Box");
  // The outline starts with no kind and no width, so that the click has to restore both.
  box->Stroke()->SetKind(TBrushKind::None);
  box->Stroke()->SetThickness(0);
  auto* text = t.F.Make<TVEKText>(QStringLiteral("Text"), TRectF(10, 150, 200, 200));
  text->SetHTML(QStringLiteral("<p>Hello</p>"));
  t.F.Select({box});
  t.ClickCell(6 * 3 + 2);
  EXPECT_EQ(box->FillType(), TVEKCustomShape::TFillType::GradientLinear);
  EXPECT_EQ(box->FillGradientDirection(), 90);
  // The palette's second colour is darker than 0.7: the start is lightened.
  EXPECT_EQ(box->FillColor(), 0xFFFFFF9Fu);
  EXPECT_EQ(box->FillColor2(), 0xFFFFA822u);
  // An outline of no kind becomes a solid one of width 1.
  EXPECT_EQ(box->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(box->Stroke()->Thickness(), 1);

  const QString html = text->HTML();
  t.F.Select({text});
  EXPECT_EQ(t.Visible(0, 42).size(), 6u);
  t.ClickCell(1);
  // The HTML is compared as a whole, so a colour written anywhere into the text would fail here.
  EXPECT_EQ(text->HTML(), html);
}

TEST(QuickFormatApply, AShadowPresetOnATurnedObject_PointsTheSameWayOnScreen) {
  TQuickFixture t;
  Userdata->ShadowPresets[1] = QStringLiteral("90,5,$FFFCB700,7");
  // The preset was changed after the panel had made its cells, so they are built again, with the
  // same palette, to take it in.
  t.F.Panel->RebuildQuickformat(t.F.Panel->PaletteText());
  TVEKShape* box = t.F.Box("Box");
  box->SetRotationAngle(30);
  t.F.Select({box});
  t.ClickCell(45);  // the second preset
  ASSERT_TRUE(box->Shadow());
  // The stored direction is relative to the object: the preset's 90 less the rotation of 30 gives
  // 60, so on screen the shadow still falls at 90.
  EXPECT_FLOAT_EQ(box->ShadowEffect()->Direction(), 60);
  EXPECT_FLOAT_EQ(box->ShadowEffect()->Distance(), 5);
  EXPECT_EQ(box->ShadowEffect()->ShadowColor(), 0xFFFCB700u);
  EXPECT_FLOAT_EQ(box->ShadowEffect()->Softness(), 0.7f);
  // Cell 43 carries preset -1 and takes the shadow off again.
  t.ClickCell(43);
  EXPECT_FALSE(box->Shadow());
}

TEST(QuickFormatApply, AShapeCellCopiesOnlyTheShape) {
  TQuickFixture t;
  TVEKShape* box = t.F.Box("Box");
  t.F.Select({box});
  // The class name is compared as well as the shape, because derived classes such as callouts pass
  // the cast to TVEKShape and could hold an ellipse too.
  const int ellipse = t.ShapeCell([](const TVEKObject* o) {
    const auto* s = dynamic_cast<const TVEKShape*>(o);
    return s && s->ClassName() == QLatin1String("TVEKShape") && dynamic_cast<const TEllipse*>(s->Shape());
  });
  ASSERT_GE(ellipse, 0);
  // Position and size are noted before the click, since the same object is changed in place and
  // compared afterwards.
  const TRectF bounds(box->Position().X, box->Position().Y, box->Position().X + box->Width(),
                      box->Position().Y + box->Height());
  t.ClickCell(ellipse);
  EXPECT_NE(dynamic_cast<TEllipse*>(box->Shape()), nullptr);
  // Fill and outline width must still be those of the box and not those of the gallery's ellipse.
  EXPECT_EQ(box->FillColor(), 0xFFD8E4F0u);
  EXPECT_EQ(box->Stroke()->Thickness(), 2);
  EXPECT_FLOAT_EQ(box->Width(), bounds.Width());
  EXPECT_FLOAT_EQ(box->Position().X, bounds.Left);
}

}  // namespace
