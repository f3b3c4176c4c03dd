// The image panel's crop and skew pages: the mode buttons, crop shapes, rounded corners, border trim,
// what the sliders read back from the editor, the permanent crop and the skew presets.
#include "format_image_fixture.h"

#include "editor/dialogs/insert_gallery.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using zbtest::TImagePanelFixture;
using Mode = TVEKImageEditor::TImageEditMode;

// The result has four points whatever the text holds, with (0, 0) for what is missing or can't be
// read. In "5,125 7 x,3 20," the Y of 125 is cut to 12, 7 has no comma and gives (0, 0), x isn't a
// number and gives X 0, and the last Y is empty and gives 0.
TEST(FormatImageParsing, SkewPresets_ReadWholeNumbers_YAtMostTwoCharacters) {
  struct TCase {
    const char* Text;
    std::vector<TPointF> Points;
  };
  const TCase cases[] = {
      {"0,0 0,10 0,20 0,0", {{0, 0}, {0, 10}, {0, 20}, {0, 0}}},
      {"", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"5,125 7 x,3 20,", {{5, 12}, {0, 0}, {0, 3}, {20, 0}}},
      {"20,0 20,0", {{20, 0}, {20, 0}, {0, 0}, {0, 0}}},
  };
  for (const TCase& c : cases) {
    const std::vector<TPointF> got = ParseSkewPreset(QString::fromLatin1(c.Text));
    // Stops the test before the loop indexes four points in a shorter result.
    ASSERT_EQ(got.size(), 4u) << c.Text;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(got[i].X, c.Points[i].X) << c.Text << " point " << i;
      EXPECT_FLOAT_EQ(got[i].Y, c.Points[i].Y) << c.Text << " point " << i;
    }
  }
}

// The accepted path starts at x 0 and goes on with a curve whose first control point is at half
// the start's Y: 40 and 20. The result 80 is 40 * 1000 / 500. The others give 0: 25 isn't half of
// 40, the start is at x 1, a line stands in place of the curve, the path ends too early, or the
// text is empty.
TEST(FormatImageParsing, TheRadiusOfAClipShape_OnlyFromAPanelMadeRoundedRectangle) {
  const QString tail = QStringLiteral("0,0 20,0 L460,0 C480,0 480,0 480,20 Z");
  struct TCase {
    QString Text;
    Integer Radius;
  };
  const TCase cases[] = {
      {QStringLiteral("M0,40 C0,20 ") + tail, 80},
      {QStringLiteral("M0,40 C0,25 ") + tail, 0},
      {QStringLiteral("M1,40 C0,20 ") + tail, 0},
      {QStringLiteral("M0,40 L0,20 ") + tail, 0},
      {QStringLiteral("M0,40 C0,20"), 0},
      {QString(), 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(RadiusOfClipShape(c.Text, 500, 1000), c.Radius) << c.Text.toStdString();
}

// The four insets must agree. (3, 3, 997, 797) in 1000 x 800 leaves 3 on each side, so the trim is
// 3. In the last case the bottom inset is 800 - 790 = 10 against 5 elsewhere, which is a free crop
// and reads as 0, as does an empty rectangle.
TEST(FormatImageParsing, TheTrimOfACropRectangle_OnlyWhenInsetEquallyOnAllSides) {
  EXPECT_EQ(TrimOfClipRect(TRectF(3, 3, 997, 797), 1000, 800), 3);
  EXPECT_EQ(TrimOfClipRect(TRectF(3, 4, 997, 796), 1000, 800), 0);
  EXPECT_EQ(TrimOfClipRect(TRectF(0, 0, 0, 0), 1000, 800), 0);
  EXPECT_EQ(TrimOfClipRect(TRectF(5, 5, 995, 790), 1000, 800), 0);
}

// The mode lives in the editor and the page in the panel, so both are checked after a click. Page
// 0 is crop and page 2 is skew.
TEST(FormatImage, InitFollowsTheEditorsMode_AndTheModeButtonsSwitchIt) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(400, 300);
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(f.Panel->Page(), 0);
  EXPECT_TRUE(f.Panel->pnlCrop->isVisible());
  EXPECT_TRUE(f.Panel->btnCrop->isChecked());

  f.ClickButton(f.Panel->btnSkew);
  EXPECT_EQ(ed->ImageEditMode(), Mode::Skew);
  EXPECT_EQ(f.Panel->Page(), 2);
  EXPECT_TRUE(f.Panel->pnlSkew->isVisible());
  EXPECT_FALSE(f.Panel->pnlCrop->isVisible());
  EXPECT_TRUE(f.Panel->btnSkew->isChecked());
  EXPECT_FALSE(f.Panel->btnCrop->isChecked());

  f.ClickButton(f.Panel->btnEffect);
  EXPECT_EQ(ed->ImageEditMode(), Mode::Effect);
  EXPECT_TRUE(f.Panel->pnlEffect->isVisible());
  EXPECT_FALSE(f.Panel->pnlSkew->isVisible());

  f.ClickButton(f.Panel->btnCrop);
  EXPECT_EQ(ed->ImageEditMode(), Mode::Crop);
  EXPECT_TRUE(f.Panel->pnlCrop->isVisible());

  // A view that shows the editor in skew mode: Init shows the skew page.
  ed->SetImageEditMode(Mode::Skew);
  // The mode was set on the editor without a button, so this call is what has to bring the page
  // and the checked button into line.
  f.Panel->Init(f.View.get());
  EXPECT_EQ(f.Panel->Page(), 2);
  EXPECT_TRUE(f.Panel->btnSkew->isChecked());

  // Without the mode row only the crop page can show.
  f.Panel->EnableImageEffects(false);
  EXPECT_FALSE(f.Panel->tbImageTools->isVisible());
  // The skew page was showing when the row was switched off; with no buttons left to leave it, the
  // panel has to go back to the crop page itself.
  EXPECT_EQ(f.Panel->Page(), 0);
}

// The trim counts picture pixels, not the 500 at which the picture is shown: 5 on a 1000 x 800
// picture gives (5, 5, 995, 795). The clip path is built from that rectangle and the corner
// radius, so changing either slider has to rebuild it.
TEST(FormatImage, TrimmingSetsTheCropRectangle_BackTo0KeepsIt_OnlyThePathIsRebuilt) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(1000, 800, 500);
  f.Slide(f.Panel->tbBorderTrim, 5);
  EXPECT_EQ(ed->GetClipRect(), TRectF(5, 5, 995, 795));
  EXPECT_EQ(f.Panel->edBorderTrim->text(), QStringLiteral("5px"));
  EXPECT_TRUE(ed->AnyChanges());
  // The path follows the crop rectangle even while the corners are still square.
  EXPECT_EQ(ed->GetClipShape().GetBounds(), TRectF(5, 5, 995, 795));

  f.Slide(f.Panel->tbRoundCorners, 20);
  EXPECT_EQ(ed->BorderRadius(), 20);
  EXPECT_EQ(f.Panel->edRoundCorners->text(), QStringLiteral("20px"));
  // Straight back to 0 (Home): the rectangle of trim 5 stays.
  zbtest::TWidgetDriver::Focus(f.Panel->tbBorderTrim->Slider());
  // Home goes from 5 to 0 in one change. Slide would step through 4, 3, 2 and 1, each setting its
  // own rectangle, so the one of trim 5 would no longer be there to check.
  f.Driver.Key(Qt::Key_Home, {}, QString(), f.Panel->tbBorderTrim->Slider());
  ASSERT_FLOAT_EQ(f.Panel->tbBorderTrim->Value(), 0);
  EXPECT_EQ(ed->GetClipRect(), TRectF(5, 5, 995, 795));
  // The label follows the slider, although the crop rectangle still has the inset of 5.
  EXPECT_EQ(f.Panel->edBorderTrim->text(), QStringLiteral("0px"));
  const TPathData& shape = ed->GetClipShape();
  EXPECT_EQ(shape.GetBounds(), TRectF(5, 5, 995, 795));
  // Rounded: the top-left corner point of the rectangle is not on the path.
  EXPECT_FALSE(shape.Data().contains(QStringLiteral("M5,5 ")));
}

// A trim of 8 on 10 x 10 pixels would put the left edge at 8 and the right at 2. The inset stops
// at 4 instead, which leaves (4, 4, 6, 6), a rectangle of 2 x 2.
TEST(FormatImage, TrimOnATinyPictureLeavesANonEmptyRectangle) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(10, 10, 100);
  f.Slide(f.Panel->tbBorderTrim, 8);
  const TRectF r = ed->GetClipRect();
  EXPECT_GT(r.Width(), 0);
  EXPECT_GT(r.Height(), 0);
  EXPECT_EQ(r, TRectF(4, 4, 6, 6));
}

// The limit applies to the path and not to the stored value: BorderRadius stays 40, while the path
// is drawn with half the shorter side, 60 / 2 = 30.
TEST(FormatImage, RoundedCornersWithoutCrop_RoundTheWholePicture_TheRadiusAtMostHalfTheSide) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(100, 60, 200);
  f.Slide(f.Panel->tbRoundCorners, 40);
  EXPECT_EQ(ed->BorderRadius(), 40);
  EXPECT_EQ(ed->GetClipShape().GetBounds(), TRectF(0, 0, 100, 60));
  // The radius is 30 (half the height): the left edge is straight only at its middle.
  EXPECT_TRUE(ed->GetClipShape().Data().startsWith(QStringLiteral("M0,30 ")));
}

TEST(FormatImage, TheSlidersReadBackTheEditorsTrimAndRadius) {
  struct TCase {
    TRectF Crop;
    QString Shape;
    Integer Radius;
    float WantRadius, WantTrim;
  };
  const QString tail = QStringLiteral("0,0 20,0 L460,0 C480,0 480,0 480,20 Z");
  // The crop rectangle gives the trim and the path gives the radius, each 0 when it doesn't have
  // the form the panel makes. In the last case the editor's own radius of 12 wins over the 80 that
  // the same path gives in the third.
  const TCase cases[] = {
      {TRectF(3, 3, 997, 797), QString(), 0, 0, 3},
      {TRectF(3, 4, 997, 796), QString(), 0, 0, 0},
      {TRectF(), QStringLiteral("M0,40 C0,20 ") + tail, 0, 80, 0},
      {TRectF(), QStringLiteral("M0,40 C0,25 ") + tail, 0, 0, 0},
      {TRectF(), QStringLiteral("M0,40 C0,20 ") + tail, 12, 12, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shape.toStdString());
    TImagePanelFixture f;
    TVEKImageEditor* ed = f.Open(1000, 800, 500);
    // The expected 80 rests on this width: the path's 40 is scaled by 1000 / 500.
    ASSERT_FLOAT_EQ(ed->Width(), 500);
    if (!c.Crop.IsEmpty()) ed->SetClipRect(c.Crop);
    if (!c.Shape.isEmpty()) {
      TPathData path;
      path.SetData(c.Shape);
      ed->ApplyCropShape(&path);
    }
    // Set after the crop shape, so that applying a shape can't change the radius the case asks
    // for.
    ed->SetBorderRadius(c.Radius);
    // The editor was changed behind the panel's back; Init makes the sliders and their labels read
    // it again.
    f.Panel->Init(f.View.get());
    EXPECT_FLOAT_EQ(f.Panel->tbRoundCorners->Value(), c.WantRadius);
    EXPECT_FLOAT_EQ(f.Panel->tbBorderTrim->Value(), c.WantTrim);
    EXPECT_EQ(f.Panel->edBorderTrim->text(), QStringLiteral("%1px").arg(int(c.WantTrim)));
    EXPECT_EQ(f.Panel->edRoundCorners->text(), QStringLiteral("%1px").arg(int(c.WantRadius)));
  }
}

TEST(FormatImage, CropShapes_AShapeGivesItsPathWithoutLeadingMoves_TheRemoveItemClearsIt) {
  // Declared before the fixture, so it is destroyed after it: the panel's crop list refers to the
  // same shape objects as the gallery's items.
  TFrmPopup gallery;
  TImagePanelFixture f(&gallery);
  TVEKImageEditor* ed = f.Open(400, 300);
  TThumbnailGrid* list = f.Panel->lbCropshapes;
  const int expected = gallery.lbShapeBasic->Count() + gallery.lbShapePaper->Count() + gallery.lbShapeArrows->Count();
  ASSERT_GT(expected, 0);
  // One row more than the three gallery lists together: the remove item comes first, so the
  // gallery's first basic shape is at index 1.
  EXPECT_EQ(list->Count(), expected + 1);
  EXPECT_EQ(list->ListItems(1)->TagObject, gallery.lbShapeBasic->ListItems(0)->TagObject);

  // The first item whose shape's path begins with a move (all of them do): the copy has one move only.
  TListBoxItem* item = list->ListItems(1);
  auto* shape = dynamic_cast<TVEKShape*>(static_cast<TVEKObject*>(item->TagObject));
  ASSERT_NE(shape, nullptr);
  // The expected path is worked out from the gallery's shape in one of two ways: a TPath already
  // has its data, while any other shape is converted to path data first.
  std::unique_ptr<TPathData> want;
  if (const auto* p = dynamic_cast<const TPath*>(shape->Shape()))
    want = std::make_unique<TPathData>(p->Data());
  else
    want = shape->PathDataFromShape(shape->Shape(), true);
  RemoveLeadingMoveTos(*want);

  // Gives the editor a radius to lose; without it the checks for 0 below would hold even if
  // choosing a shape didn't reset the corners.
  f.Slide(f.Panel->tbRoundCorners, 8);
  f.ClickItem(list, item);
  EXPECT_EQ(ed->GetClipShape().Data(), want->Data());
  EXPECT_EQ(ed->BorderRadius(), 0);
  EXPECT_FLOAT_EQ(f.Panel->tbRoundCorners->Value(), 0);
  EXPECT_EQ(f.Panel->edRoundCorners->text(), QStringLiteral("0px"));
  EXPECT_TRUE(f.Panel->btnPermantentCrop->isEnabled());

  // A non-shape object gives no path: the shape goes.
  for (int i = 1; i < list->Count(); ++i)
    if (!dynamic_cast<TVEKShape*>(static_cast<TVEKObject*>(list->ListItems(i)->TagObject))) {
      f.ClickItem(list, list->ListItems(i));
      EXPECT_TRUE(ed->GetClipShape().IsEmpty());
      // Puts a shape back, so the remove item below has something to clear.
      f.ClickItem(list, item);
      break;
    }

  // The remove item: no shape, the frame back on the whole picture.
  ed->ClipSelection()->SetBoundsRect(TRectF(20, 20, 100, 100));
  f.ClickItem(list, f.Panel->liRemoveCropshape);
  EXPECT_TRUE(ed->GetClipShape().IsEmpty());
  // The frame was made smaller just before, so this shows that removing the shape also resets the
  // frame, not merely the path.
  EXPECT_EQ(ed->ClipSelection()->BoundsRect(), ed->LocalRect());
  // With neither a shape nor a crop left there is nothing to cut, so the button goes off again.
  EXPECT_FALSE(f.Panel->btnPermantentCrop->isEnabled());
}

// Each preset carries its four corners as text in the item's detail, in the form that
// ParseSkewPreset reads; a click puts them into the editor's skew points 0 to 3.
TEST(FormatImage, SkewPresets_PutTheirPointsIntoTheEditor) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(400, 300);
  f.ClickButton(f.Panel->btnSkew);
  TThumbnailGrid* list = f.Panel->lbSkewDefaults;
  ASSERT_EQ(list->Count(), 15);
  EXPECT_EQ(list->ListItems(1)->Text(), QStringLiteral("Left 1"));
  EXPECT_EQ(list->Detail(list->ListItems(1)), QStringLiteral("0,0 0,10 0,20 0,0"));
  EXPECT_FALSE(list->ListItems(1)->Bitmap().isNull());
  f.ClickItem(list, list->ListItems(1));
  const TPointF want[4] = {{0, 0}, {0, 10}, {0, 20}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(ed->SkewPoint(i)->PointValue.X, want[i].X) << i;
    EXPECT_FLOAT_EQ(ed->SkewPoint(i)->PointValue.Y, want[i].Y) << i;
  }
  EXPECT_TRUE(ed->AnyChanges());
  // "None" takes every corner back.
  f.ClickItem(list, list->ListItems(0));
  // Looking at Y is enough here: "Left 1" left X at 0 for all four corners and moved just the
  // second and third, by 10 and 20.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(ed->SkewPoint(i)->PointValue.Y, 0) << i;
}

TEST(FormatImage, CropPermanently_EnabledOnlyWithACrop_YesCutsThePicture_NoLeavesIt) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(200, 100);
  EXPECT_FALSE(f.Panel->btnPermantentCrop->isEnabled());
  EXPECT_EQ(f.Panel->btnPermantentCrop->text(), QStringLiteral("Crop Permanently"));
  f.Slide(f.Panel->tbBorderTrim, 2);
  EXPECT_TRUE(f.Panel->btnPermantentCrop->isEnabled());

  {
    TScriptedResponder answers;
    // The answer is queued before the click, because the question is asked while the click is
    // still being handled.
    answers.AnswerMessage(mr::No);
    f.ClickButton(f.Panel->btnPermantentCrop);
    ASSERT_EQ(answers.Messages.size(), 1u);
    EXPECT_EQ(answers.Messages[0].Text, SConfirmPermanentCrop());
    EXPECT_EQ(answers.Messages[0].Type, TMsgDlgType::Confirmation);
  }
  // No leaves the same editor open, with the trim still pending and nothing on the undo stack.
  EXPECT_EQ(f.Editor(), ed);
  EXPECT_EQ(f.UndoDepth(), 0);

  {
    TScriptedResponder answers;
    answers.AnswerMessage(mr::Yes);
    f.ClickButton(f.Panel->btnPermantentCrop);
  }
  // Yes ends the edit as well, so ed must not be used from here on; the results are read from the
  // picture.
  EXPECT_EQ(f.Editor(), nullptr);
  EXPECT_FALSE(f.Selection().IsEditing());
  // A trim of 2 comes off both sides: 200 - 4 = 196 and 100 - 4 = 96. The pixels themselves are
  // cut, so the crop rectangle has to be empty or the picture would be cropped twice.
  EXPECT_EQ(f.Picture->Bitmap()->Width(), 196);
  EXPECT_EQ(f.Picture->Bitmap()->Height(), 96);
  EXPECT_TRUE(f.Picture->ImageCliprect().IsEmpty());
  // Undo gives back the picture as it was before the edit.
  const int depth = f.UndoDepth();
  // The number of steps isn't fixed, so all of them are undone. The depth is read once beforehand,
  // since it can change with each Undo.
  EXPECT_GE(depth, 1);
  for (int i = 0; i < depth; ++i) f.Stack().Undo();
  auto* back = dynamic_cast<TVEKImage*>(f.View->CNV->FindComponent(QStringLiteral("Photo")));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Bitmap()->Width(), 200);
  EXPECT_EQ(back->Bitmap()->Height(), 100);
  // An open editor hides its picture, so this makes sure that undo doesn't bring back that hidden
  // state.
  EXPECT_TRUE(back->Visible());
}

}  // namespace
