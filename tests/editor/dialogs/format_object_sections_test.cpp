// The fill and outline sections of the object format panel: what they show for a selection and what
// each control does to the selected objects.
#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "format_panel_fixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMenu>

namespace {

using zbtest::StateOf;
using zbtest::TPanelFixture;
using TFillType = TVEKCustomShape::TFillType;

// ---- Fill ----

TEST(FormatObjectFill, TheChoiceAndTheDirectionFollowTheFill) {
  // Type and Direction are put on a fresh box. Chosen names the one radio button that must be
  // checked. Tag is compared just in the rows that expect rbGradientFill, so the 0 in the other
  // rows is not tested.
  struct TCase {
    TFillType Type;
    Integer Direction;
    const char* Chosen;  // nullptr: no choice
    int Tag;
  };
  // For linear gradients the tag is the direction brought into one turn and divided by 45: 90
  // gives 2, 360 becomes 0 and gives 0, -45 becomes 315 and gives 7. Radial has the separate tag
  // 8, whatever direction is stored.
  const TCase cases[] = {
      {TFillType::GradientRadial, 0, "rbGradientFill", 8},
      {TFillType::GradientLinear, 90, "rbGradientFill", 2},
      {TFillType::GradientLinear, 360, "rbGradientFill", 0},  // a whole turn is 0°, not radial
      {TFillType::GradientLinear, -45, "rbGradientFill", 7},
      {TFillType::EffectBlur, 0, nullptr, 0},
      {TFillType::None, 0, "rbNoFill", 0},
      {TFillType::Bitmap, 0, "rbPictureFill", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Type));
    TPanelFixture f;
    auto* box = f.Box("Box");
    box->SetFillType(c.Type);
    box->SetFillGradientDirection(c.Direction);
    f.Select({box});
    // All four buttons are looked at in each case, so a row with a null Chosen demands that none
    // of them is checked, as for a blur fill, which has no button here.
    for (QRadioButton* b : {f.Panel->rbNoFill, f.Panel->rbSolidFill, f.Panel->rbGradientFill, f.Panel->rbPictureFill})
      EXPECT_EQ(b->isChecked(), c.Chosen && b->objectName() == QLatin1String(c.Chosen)) << b->objectName().toStdString();
    if (c.Chosen && QLatin1String(c.Chosen) == QLatin1String("rbGradientFill")) {
      EXPECT_EQ(f.Panel->btnFillDirection->Tag(), c.Tag);
    }
  }
}

TEST(FormatObjectFill, GradientFill_TakesTheDirectionShown_AndAnEndColourOf0BecomesTheFillColour) {
  TPanelFixture f;
  auto* a = f.Box("A");
  // The end colour is set to 0 before the selection is made, so the click on the gradient choice
  // has to replace it with the fill colour. Left at 0, the equality further down would fail.
  a->SetFillColor2(0);
  f.Select({a});
  f.Expand(f.Panel->lblFill);
  f.Click(f.Panel->rbGradientFill);
  EXPECT_EQ(a->FillType(), TFillType::GradientLinear);
  EXPECT_EQ(a->FillColor2(), a->FillColor());
  EXPECT_FALSE(a->FillDefault());
  EXPECT_TRUE(f.Panel->pnlFillGradient->isVisible());

  // The direction popup: "Radial", then 135°.
  f.Driver.Click(f.Panel->btnFillDirection);
  ASSERT_TRUE(f.Panel->popDirection->IsOpen());
  // Tag 8 is the radial entry. One click must both close the popup and switch the fill type; no
  // separate confirmation follows.
  f.Driver.Click(f.Panel->popDirection->ButtonOfTag(8));
  EXPECT_FALSE(f.Panel->popDirection->IsOpen());
  EXPECT_EQ(a->FillType(), TFillType::GradientRadial);
  f.Driver.Click(f.Panel->btnFillDirection);
  // Tag 3 stands for 3 * 45 = 135 degrees. The click also has to turn the radial fill back into a
  // linear one, because a direction has no meaning for a radial gradient.
  f.Driver.Click(f.Panel->popDirection->ButtonOfTag(3));
  EXPECT_EQ(a->FillType(), TFillType::GradientLinear);
  EXPECT_EQ(a->FillGradientDirection(), 135);
}

TEST(FormatObjectFill, GradientFillOverMixedDirections_KeepsEachLinearGradient_AndGivesTheOthers90) {
  TPanelFixture f;
  auto* a = f.Box("A");
  a->SetFillType(TFillType::GradientLinear);
  a->SetFillGradientDirection(45);
  auto* b = f.Box("B", TRectF(150, 20, 250, 80));
  b->SetFillType(TFillType::GradientLinear);
  b->SetFillGradientDirection(180);
  auto* c = f.Box("C", TRectF(20, 150, 120, 200));
  // C gets a direction but no gradient type, so its stored -45 belongs to no visible gradient.
  // That lets the test tell "keep the direction of linear gradients" from "keep any stored
  // direction": C must end at 90, not at -45.
  c->SetFillGradientDirection(-45);
  f.Select({a, b, c});
  f.Expand(f.Panel->lblFill);
  // The tag -1 means that the selection has no common direction. It is no real direction and must
  // not be written to an object, which is why C needs the fallback of 90.
  EXPECT_EQ(f.Panel->btnFillDirection->Tag(), -1);
  f.Click(f.Panel->rbGradientFill);
  EXPECT_EQ(a->FillGradientDirection(), 45);
  EXPECT_EQ(b->FillGradientDirection(), 180);
  EXPECT_EQ(c->FillType(), TFillType::GradientLinear);
  EXPECT_EQ(c->FillGradientDirection(), 90);
}

TEST(FormatObjectFill, TheFillColourThroughThePicker_IsOneStep_AndAMixedSelectionShowsWhite) {
  TPanelFixture f;
  auto* a = f.Box("A");
  auto* b = f.Box("B", TRectF(150, 20, 250, 80));
  b->SetFillColor(0xFF00FF00);
  f.Select({a, b});
  f.Expand(f.Panel->lblFill);
  // A and B have different fill colours here, so the button shows opaque white as a neutral value.
  // Showing it must not write white to the objects.
  EXPECT_EQ(f.Panel->btnFillColor->Color(), 0xFFFFFFFFu);
  f.Driver.Click(f.Panel->btnFillColor);
  ASSERT_TRUE(f.Picker->IsOpen());
  // Two palette cells one after the other: the picker reports each, the step stays one.
  TPaletteGrid* grid = f.Picker->PaletteGrid();
  // The picker stays open after a cell is clicked, so the second click needs no reopening. The
  // second cell has to win on both objects, and CellRect and PaletteColor take the same pair of
  // indexes.
  f.Driver.Click(grid, grid->CellRect(0, 3).center());
  f.Driver.Click(grid, grid->CellRect(4, 5).center());
  const TAlphaColor chosen = PaletteColor(4, 5);
  EXPECT_EQ(a->FillColor(), chosen);
  EXPECT_EQ(b->FillColor(), chosen);
  EXPECT_EQ(f.Panel->btnFillColor->Color(), chosen);
  EXPECT_EQ(f.UndoDepth(), 1);
}

// Returns the path so that a call can initialise a constant directly. The QFile is closed when it
// goes out of scope, so the bytes are on disk before the panel reads them. A failed open is
// recorded but does not stop the calling test.
QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

// Encodes a small picture of one colour in memory. The same colour gives the same bytes again,
// which lets the test compare the stored picture with a second call instead of keeping the first
// result.
QByteArray PngBytes(QColor colour) {
  QImage image(8, 6, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(FormatObjectFill, ChangePicture_TakesAPicture_IgnoresOtherExtensions_AndKeepsTheFillForAFileThatDoesNotDecode) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  f.Select({box});
  f.Expand(f.Panel->lblFill);
  f.Click(f.Panel->rbPictureFill);
  ASSERT_TRUE(f.Panel->btnChangePicture->isVisible());
  EXPECT_EQ(box->FillType(), TFillType::Color);  // the choice alone changes no fill

  // The .tif file holds valid PNG data, so its extension is the one reason for it to be ignored.
  // The broken file is the reverse: an accepted extension over data that does not decode. The
  // capital letters in "blue.PNG" check that the extension is matched without regard to case.
  const QString tif = WriteFile(f.Dir.filePath(QStringLiteral("red.tif")), PngBytes(Qt::red));
  const QString broken = WriteFile(f.Dir.filePath(QStringLiteral("broken.png")), QByteArray("\x89PNG not really", 15));
  const QString good = WriteFile(f.Dir.filePath(QStringLiteral("blue.PNG")), PngBytes(Qt::blue));
  TScriptedResponder responder;
  // The answers are used up in this order, one for each click on the button: first the wrong
  // extension, then the undecodable file, then the good picture. Reordering the list would break
  // the checks after each click.
  for (const QString& file : {tif, broken, good}) responder.AnswerOpen({true, file, 1});
  // Counted after the radio button was clicked, so the checks below measure what the file choices
  // add: nothing for the first two, one step for the third.
  const int stepsBefore = f.UndoDepth();

  f.Driver.Click(f.Panel->btnChangePicture);
  ASSERT_EQ(responder.OpenRequests.size(), 1u);
  EXPECT_EQ(responder.OpenRequests[0].Filter, QStringLiteral("Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp"));
  EXPECT_EQ(box->FillType(), TFillType::Color);
  f.Driver.Click(f.Panel->btnChangePicture);
  EXPECT_EQ(box->FillType(), TFillType::Color);
  EXPECT_EQ(box->FillImageData(), nullptr);
  EXPECT_EQ(f.UndoDepth(), stepsBefore);

  f.Driver.Click(f.Panel->btnChangePicture);
  EXPECT_EQ(box->FillType(), TFillType::Bitmap);
  EXPECT_EQ(box->FillImageName(), QStringLiteral("blue.PNG"));
  ASSERT_NE(box->FillImageData(), nullptr);
  // The object keeps the bytes of the file as they were, not a picture that was decoded and
  // encoded again. The name is stored without its folder and with its capitals.
  EXPECT_EQ(box->FillImageData()->Bytes(), PngBytes(Qt::blue));
  EXPECT_EQ(f.UndoDepth(), stepsBefore + 1);
  // The panel now shows the picture fill.
  EXPECT_TRUE(f.Panel->rbPictureFill->isChecked());
}

TEST(FormatObjectFill, ALineLeavesTheFillDisabled) {
  TPanelFixture f;
  auto* line = f.Line("Line");
  f.Select({line});
  f.Expand(f.Panel->lblFill);
  EXPECT_TRUE(f.Panel->pnlFill->isVisible());
  // The choices stay on screen but cannot be used, while the colour row is hidden altogether,
  // since a line has no fill to show there.
  EXPECT_FALSE(f.Panel->pnlFill->isEnabled());
  EXPECT_TRUE(f.Panel->pnlFillColor->isHidden());
}

// ---- Outline ----

TEST(FormatObjectOutline, ALineDisablesNoOutline_AndShowsTheLineRow) {
  TPanelFixture f;
  auto* line = f.Line("Line");
  line->SetEndCap(TVEKLine::TLineCap::lcArrow);
  line->SetEndCapSize(TVEKLine::TLineCapSize::lcsLarge);
  line->SetMiddleOffset(20);
  line->SetLineStyle(TVEKLine::TLineStyle::lsZigzag);
  f.Select({line});
  f.Expand(f.Panel->lblOutline);
  EXPECT_FALSE(f.Panel->rbNoOutline->isEnabled());
  EXPECT_TRUE(f.Panel->rbSolidOutline->isChecked());
  EXPECT_TRUE(f.Panel->pnlOutlineCaps->isVisible());
  EXPECT_EQ(f.Panel->btnStartCap->Tag(), 0);
  // The cap buttons use the tags of the cap popup: 0 is no cap, 4 the arrow. The line type has its
  // own numbering, in which a zigzag is 5. The size slider stands at 3 for large and shows a
  // letter instead of the number.
  EXPECT_EQ(f.Panel->btnEndCap->Tag(), 4);
  EXPECT_EQ(WidgetTag(f.Panel->btnLineType), 5);
  EXPECT_FLOAT_EQ(f.Panel->tbCapSize->Value(), 3);
  EXPECT_EQ(f.Panel->tbCapSize->ValueText(), QStringLiteral("L"));
  EXPECT_TRUE(f.Panel->btnEndCap->isEnabled());

  // With a box beside it the caps are off, and "No Outline" stays off.
  auto* box = f.Box("Box");
  // The caps need a selection of lines alone, so adding a box takes their row away. "No Outline"
  // works the other way: one line in the selection is enough to keep it disabled.
  f.Select({line, box});
  EXPECT_FALSE(f.Panel->rbNoOutline->isEnabled());
  EXPECT_TRUE(f.Panel->pnlOutlineCaps->isHidden());
  EXPECT_FALSE(f.Panel->btnEndCap->isEnabled());
}

TEST(FormatObjectOutline, DashAndDot_SetTheirCaps_AndNoOutlineThenSolid_ZeroesAndRestoresTheThickness) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  ASSERT_FLOAT_EQ(box->BorderWidth(), 2);
  // Set to true beforehand so that the later check proves that choosing a dash clears the flag.
  box->SetStrokeDefault(true);
  f.Select({box});
  f.Expand(f.Panel->lblOutline);
  EXPECT_EQ(f.Panel->edOutlineWidth->Text(), QStringLiteral("2"));
  f.Click(f.Panel->rbDottedOutline);
  EXPECT_EQ(box->Stroke()->Dash(), TStrokeDash::Dot);
  EXPECT_EQ(box->Stroke()->Cap(), TStrokeCap::Round);
  EXPECT_FALSE(box->StrokeDefault());
  f.Click(f.Panel->rbDashedOutline);
  EXPECT_EQ(box->Stroke()->Dash(), TStrokeDash::Dash);
  EXPECT_EQ(box->Stroke()->Cap(), TStrokeCap::Flat);
  f.Click(f.Panel->rbNoOutline);
  EXPECT_EQ(box->Stroke()->Kind(), TBrushKind::None);
  EXPECT_FLOAT_EQ(box->Stroke()->Thickness(), 0);
  EXPECT_TRUE(f.Panel->pnlOutlineWidth->isHidden());
  // Going back to solid after "No Outline" gives thickness 1, not the 2 the box started with: the
  // 0 written by "No Outline" has replaced the old value. The four clicks are four undo steps,
  // since each is a different control.
  f.Click(f.Panel->rbSolidOutline);
  EXPECT_EQ(box->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(box->Stroke()->Dash(), TStrokeDash::Solid);
  EXPECT_FLOAT_EQ(box->Stroke()->Thickness(), 1);
  EXPECT_EQ(f.UndoDepth(), 4);
}

TEST(FormatObjectOutline, TheWidthBoxAndItsSpinButtons_SetTheThicknessWithinItsRange) {
  TPanelFixture f;
  auto* a = f.Box("A");
  auto* b = f.Box("B", TRectF(150, 20, 250, 80));
  b->Stroke()->SetThickness(5);
  f.Select({a, b});
  f.Expand(f.Panel->lblOutline);
  // The box starts with thickness 2 on A and 5 on B, so there is no single number to show and the
  // field is empty. A typed value then goes to both.
  EXPECT_TRUE(f.Panel->edOutlineWidth->IsEmpty());  // the objects differ
  f.TypeInto(f.Panel->edOutlineWidth->Edit(), QStringLiteral("7"));
  f.Driver.Key(Qt::Key_Return);
  EXPECT_FLOAT_EQ(a->Stroke()->Thickness(), 7);
  EXPECT_FLOAT_EQ(b->Stroke()->Thickness(), 7);
  f.Driver.Click(f.Panel->edOutlineWidth->SpinUp());
  EXPECT_FLOAT_EQ(a->Stroke()->Thickness(), 8);
  // The typed 99 is brought down to the upper limit of 20 instead of being refused, so the objects
  // still change.
  f.TypeInto(f.Panel->edOutlineWidth->Edit(), QStringLiteral("99"));
  f.Driver.Key(Qt::Key_Return);
  EXPECT_FLOAT_EQ(b->Stroke()->Thickness(), 20);
}

TEST(FormatObjectOutline, LineTypesCapsAndSize) {
  TPanelFixture f;
  auto* line = f.Line("Line", 200);
  line->SetMiddleOffset(30);
  f.Select({line});
  f.Expand(f.Panel->lblOutline);
  EXPECT_EQ(WidgetTag(f.Panel->btnLineType), 1);  // curved
  // Opens the line type menu and clicks the entry with the given object name. The menu must be
  // visible before its geometry is used for the click. A failed ASSERT in here leaves just the
  // lambda, and the test goes on.
  const auto pick = [&](const char* item) {
    QAction* a = f.Panel->popLineType->findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    f.Driver.Click(f.Panel->btnLineType);
    ASSERT_TRUE(f.Panel->popLineType->isVisible());
    f.Driver.Click(f.Panel->popLineType, f.Panel->popLineType->actionGeometry(a).center());
  };
  pick("mnuStraightLine");
  // A straight line has no style of its own: it is stored as a curved line with middle offset 0,
  // and LineTypeOf reads that pair back as 0. Choosing "curved" therefore has to supply an offset,
  // here 200 / 4 = 50, or the line would still count as straight.
  EXPECT_EQ(line->LineStyle(), TVEKLine::TLineStyle::lsCurved);
  EXPECT_FLOAT_EQ(line->MiddleOffset(), 0);
  EXPECT_EQ(TfrmFormatObject::LineTypeOf(line), 0);
  pick("mnuCurvedLine");
  EXPECT_FLOAT_EQ(line->MiddleOffset(), 50);  // a quarter of the width
  pick("mnuBentLine");
  EXPECT_EQ(line->LineStyle(), TVEKLine::TLineStyle::lsBent);
  EXPECT_FLOAT_EQ(line->MiddleOffset(), 50);
  EXPECT_EQ(WidgetTag(f.Panel->btnLineType), 2);

  // The cap popup: the end button shows the end pictures and takes the choice.
  f.Driver.Click(f.Panel->btnEndCap);
  ASSERT_TRUE(f.Panel->popCaps->IsOpen());
  // Both cap buttons share this popup, so the button that opened it decides which end changes.
  // Picking the diamond from the end button must leave the start cap at none.
  f.Driver.Click(f.Panel->popCaps->ButtonOfTag(3));
  EXPECT_EQ(line->EndCap(), TVEKLine::TLineCap::lcDiamond);
  EXPECT_EQ(line->StartCap(), TVEKLine::TLineCap::lcNone);
  f.Driver.Click(f.Panel->btnStartCap);
  f.Driver.Click(f.Panel->popCaps->ButtonOfTag(1));
  EXPECT_EQ(line->StartCap(), TVEKLine::TLineCap::lcCircle);

  // The size slider sets both ends.
  zbtest::TWidgetDriver::Focus(f.Panel->tbCapSize->Slider());
  f.Driver.Key(Qt::Key_End, {}, QString(), f.Panel->tbCapSize->Slider());
  EXPECT_EQ(line->StartCapSize(), TVEKLine::TLineCapSize::lcsExtraLarge);
  EXPECT_EQ(line->EndCapSize(), TVEKLine::TLineCapSize::lcsExtraLarge);
  EXPECT_EQ(f.Panel->tbCapSize->ValueText(), QStringLiteral("XL"));
}

}  // namespace
