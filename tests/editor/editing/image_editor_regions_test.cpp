// The picture editor's effect regions: clicks and the rubber band, keys, stacking, the magnifier's
// centre, copy and paste through the clipboard, the editor's own undo, and the pasted lists it refuses.
#include "editor/editing/image_editor.h"

#include "editing_test_support.h"
#include "engine/model/image.h"
#include "engine/format/image_effect_list.h"
#include "fuzz/image_paste_check.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/stream.h"
#include "platform/virtual_keys.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QtEndian>

namespace {

using zbtest::StateOf;
using zbtest::TEditing;
using Mode = TVEKImageEditor::TImageEditMode;
using Kind = TVEKImageEffect::TEffectKind;
using image_paste_check::TClipboardScope;

// Makes a picture of 200 x 100 pixels by encoding a plain fill as PNG and loading it from a
// stream. The bounds used in these tests are 200 x 100 as well, so editor coordinates and picture
// pixels are the same numbers. Other bounds would break the expected rectangles.
TVEKImage* Picture(TEditing& e, const QString& name, const TRectF& bounds = TRectF(0, 0, 200, 100)) {
  QImage image(200, 100, QImage::Format_ARGB32);
  image.fill(0xFF8090A0);
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QLatin1String("png"), bytes));
  auto* p = e.Make<TVEKImage>(name, nullptr, bounds);
  TMemoryStream s(bytes);
  p->LoadFromStream(s, QStringLiteral("p.png"));
  return p;
}

// The picture keeps the instance it is given, so a test can still set fields through the returned
// pointer, as the magnifier test does. That has to happen before the editor is opened: the editor
// works on regions of its own, and the picture takes them over only when editing ends with
// applying.
TVEKImageEffect* Region(TVEKImage* p, Kind kind, const TRect& r) {
  auto* e = new TVEKImageEffect;
  e->EffectKind = kind;
  e->EffectBounds = r;
  e->Value1 = 4;
  p->AddImageEffect(e);
  return e;
}

// Selects the picture, starts editing at the click and switches to effect mode if the editor came
// up in another one, as it does in crop mode for a picture without regions. Returns null if the
// selection's editor is not the picture editor.
TVEKImageEditor* Open(TEditing& e, TVEKImage* p, TPointF click = TPointF()) {
  e.Select({p});
  e.Selection->StartEdit(click.X, click.Y, TVEKSelection::TEditMode::Default);
  auto* ed = dynamic_cast<TVEKImageEditor*>(e.Selection->Editor());
  if (ed && ed->ImageEditMode() != Mode::Effect) ed->SetImageEditMode(Mode::Effect);
  return ed;
}

// Regions are compared by their rectangles, since those in the editor and those in the picture are
// different objects.
QList<TRect> Bounds(const QList<TVEKImageEffect*>& list) {
  QList<TRect> r;
  for (const TVEKImageEffect* e : list) r.append(e->EffectBounds);
  return r;
}

// Press and release at one point with no move between them, so no rubber band is drawn.
void Click(TVEKImageEditor* ed, float x, float y, TShiftState shift = {}) {
  ed->MouseDown(TMouseButton::mbLeft, shift, x, y);
  ed->MouseUp(TMouseButton::mbLeft, shift, x, y);
}

// Also demands that the editor takes the key, even where it changes nothing, such as a resize
// already at its minimum.
void Key(TVEKImageEditor* ed, Word key, TShiftState shift = {}) {
  bool handled = false;
  ed->HandleKey(key, shift, handled);
  EXPECT_TRUE(handled);
}

TEST(ImageEditorRegions, AClickSelectsTheTopmostRegion_ShiftAddsOne) {
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"));
  Region(p, Kind::Blur, TRect(10, 10, 110, 60));
  Region(p, Kind::Invert, TRect(50, 30, 150, 90));
  // Opened by a click over both: the later one, in effect mode.
  e.Select({p});
  e.Selection->StartEdit(80, 40, TVEKSelection::TEditMode::Default);
  auto* ed = dynamic_cast<TVEKImageEditor*>(e.Selection->Editor());
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->ImageEditMode(), Mode::Effect);
  ASSERT_EQ(ed->ImageEffectsSelected().size(), 1);
  // Later regions in the list lie on top of earlier ones.
  EXPECT_EQ(ed->ImageEffectsSelected().first(), ed->ImageEffects()[1]);
  EXPECT_TRUE(ed->EffectSelection()->Visible());
  EXPECT_EQ(ed->EffectSelection()->BoundsRect(), TRectF(50, 30, 150, 90));

  // (20, 15) is in the first region only, and (140, 80) below in the second only, so overlap plays
  // no part in these two clicks.
  Click(ed, 20, 15);
  EXPECT_EQ(Bounds(ed->ImageEffectsSelected()), QList<TRect>{TRect(10, 10, 110, 60)});
  Click(ed, 140, 80, TShiftState::ssShift);
  EXPECT_EQ(ed->ImageEffectsSelected().size(), 2);
  EXPECT_EQ(ed->EffectSelection()->BoundsRect(), TRectF(10, 10, 150, 90));
  // Outside both regions: a plain click there clears the selection and hides its frame.
  Click(ed, 190, 95);
  EXPECT_TRUE(ed->ImageEffectsSelected().isEmpty());
  EXPECT_FALSE(ed->EffectSelection()->Visible());
}

TEST(ImageEditorRegions, TheRubberBandTakesOnlyRegionsInsideIt_NeverWholePictureAdjustments) {
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"));
  // An empty rectangle makes the adjustment apply to the whole picture, so there is no region to
  // select.
  Region(p, Kind::Contrast, TRect());
  Region(p, Kind::Blur, TRect(10, 10, 50, 50));
  Region(p, Kind::Pixelate, TRect(60, 10, 190, 90));
  TVEKImageEditor* ed = Open(e, p);
  // The band runs from (5, 5) to (100, 80). The blur lies wholly inside it; the pixelated region
  // reaches to 190, and being crossed is not enough.
  ed->MouseDown(TMouseButton::mbLeft, {}, 5, 5);
  ed->MouseMove(TShiftState::ssLeft, 100, 80);
  EXPECT_TRUE(ed->EffectSelection()->Visible());
  // While the band is drawn the selection frame stands in for it, without handles and without
  // taking the mouse. Both must come back on release, or the selected region could not be dragged.
  EXPECT_FALSE(ed->EffectSelection()->HitTest());
  EXPECT_FALSE(ed->EffectSelection()->ShowHandles());
  ed->MouseUp(TMouseButton::mbLeft, {}, 100, 80);
  EXPECT_EQ(Bounds(ed->ImageEffectsSelected()), QList<TRect>{TRect(10, 10, 50, 50)});
  EXPECT_TRUE(ed->EffectSelection()->HitTest());
  EXPECT_TRUE(ed->EffectSelection()->ShowHandles());

  // Select all leaves the adjustment out too.
  Key(ed, 'A', TShiftState::ssCtrl);
  EXPECT_EQ(ed->ImageEffectsSelected().size(), 2);
}

TEST(ImageEditorRegions, ArrowsMoveByOneOrTen_ShiftArrowsResizeWithinTheMinimumAndThePicture) {
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"));
  Region(p, Kind::Blur, TRect(20, 20, 60, 50));
  TVEKImageEditor* ed = Open(e, p);
  Click(ed, 30, 30);
  // Moving and resizing change this region in place, so the pointer is good for the whole test.
  TVEKImageEffect* r = ed->ImageEffects().first();
  struct Step {
    Word key;
    TShiftState shift;
    TRect after;
  };
  // Each row starts from the result of the row before it, so the order matters. In the fifth row a
  // step of 10 would leave a height of 20 - 10 = 10; it is cut short at 15, the bottom being 30 +
  // 15 = 45.
  const Step steps[] = {
      {vk::Right, {}, TRect(21, 20, 61, 50)},
      {vk::Down, TShiftState::ssCtrl, TRect(21, 30, 61, 60)},
      {vk::Right, TShiftState::ssShift, TRect(21, 30, 62, 60)},
      {vk::Up, TShiftState::ssShift | TShiftState::ssCtrl, TRect(21, 30, 62, 50)},
      // Never below the frame's minimum size (15).
      {vk::Up, TShiftState::ssShift | TShiftState::ssCtrl, TRect(21, 30, 62, 45)},
      {vk::Up, TShiftState::ssShift, TRect(21, 30, 62, 45)},
  };
  for (const Step& s : steps) {
    Key(ed, s.key, s.shift);
    EXPECT_EQ(r->EffectBounds, s.after) << s.key;
  }
  // Never out of the picture.
  for (int i = 0; i < 30; ++i) Key(ed, vk::Right, TShiftState::ssCtrl);
  EXPECT_EQ(r->EffectBounds, TRect(159, 30, 200, 45));
  // Resizing stops at the picture's edge too: the bottom ends at 100, not at 345.
  for (int i = 0; i < 30; ++i) Key(ed, vk::Down, TShiftState::ssShift | TShiftState::ssCtrl);
  EXPECT_EQ(r->EffectBounds.Bottom, 100);
  EXPECT_TRUE(ed->AnyChanges());
}

TEST(ImageEditorRegions, StackingMovesOnePlace_AndStopsAtTheTopAndAboveTheBottomAdjustments) {
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"));
  // Contrast and saturation count as bottom adjustments here by their kind, although they have
  // rectangles like the others.
  Region(p, Kind::Contrast, TRect(0, 0, 20, 20));
  Region(p, Kind::Saturation, TRect(20, 0, 40, 20));
  Region(p, Kind::Blur, TRect(40, 0, 60, 20));
  Region(p, Kind::Invert, TRect(60, 0, 80, 20));
  Region(p, Kind::Sepia, TRect(80, 0, 100, 20));
  TVEKImageEditor* ed = Open(e, p);
  const auto kinds = [ed] {
    QList<Kind> k;
    for (const TVEKImageEffect* r : ed->ImageEffects()) k.append(r->EffectKind);
    return k;
  };
  Click(ed, 45, 5);  // the blur, just above the two adjustments
  EXPECT_FALSE(ed->AnyChanges());
  // The place below belongs to the saturation, so the blur cannot go down. The shortcut that
  // follows is still taken as handled but leaves the order alone.
  EXPECT_FALSE(ed->CanExecute(TVEKEditorCommand::editMove, -1));
  Key(ed, 'B', TShiftState::ssCtrl | TShiftState::ssAlt);
  EXPECT_EQ(kinds(), (QList<Kind>{Kind::Contrast, Kind::Saturation, Kind::Blur, Kind::Invert, Kind::Sepia}));

  ASSERT_TRUE(ed->CanExecute(TVEKEditorCommand::editMove, 2));
  ed->Command(TVEKEditorCommand::editMove, 2);  // to the front: one place
  EXPECT_EQ(kinds(), (QList<Kind>{Kind::Contrast, Kind::Saturation, Kind::Invert, Kind::Blur, Kind::Sepia}));
  EXPECT_TRUE(ed->AnyChanges());
  Key(ed, 'F', TShiftState::ssCtrl | TShiftState::ssAlt);
  EXPECT_EQ(kinds().last(), Kind::Blur);
  // The last one: the context entry is disabled and the command does nothing.
  EXPECT_FALSE(ed->CanExecute(TVEKEditorCommand::editMove, 1));
  ed->Command(TVEKEditorCommand::editMove, 1);
  EXPECT_EQ(kinds().last(), Kind::Blur);
  // The sign gives the direction, and -2 goes down by one place just as 2 went up by one.
  ed->Command(TVEKEditorCommand::editMove, -2);
  EXPECT_EQ(kinds(), (QList<Kind>{Kind::Contrast, Kind::Saturation, Kind::Invert, Kind::Blur, Kind::Sepia}));
}

TEST(ImageEditorRegions, TheMagnifiersCentreChangesOnlyThatRegionsOffset) {
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"));
  TVEKImageEffect* m = Region(p, Kind::Magnify, TRect(20, 20, 120, 70));
  m->Value2 = 1000;  // 10 per cent of the width right of the centre
  Region(p, Kind::Blur, TRect(150, 10, 190, 40));
  TVEKImageEditor* ed = Open(e, p);
  Click(ed, 30, 30);
  TVEKImageEditorSelectionPoint* c = ed->EffectSelection()->CenterPoint();
  ASSERT_TRUE(c->Visible());
  // The handle's place is in the region's coordinates: half of 100 x 50 is (50, 25), plus 10 per
  // cent of 100 to the right.
  EXPECT_EQ(c->Position(), TPointF(60, 25));
  c->MouseDown(TMouseButton::mbLeft, {}, 0, 0);
  // Relative to the handle, which was pressed at its own origin. It goes from (60, 25) to (30,
  // 40), which is 20 left of the centre and 15 below it.
  c->MouseMove(TShiftState::ssLeft, -30, 15);
  c->MouseUp(TMouseButton::mbLeft, {}, -30, 15);
  const TVEKImageEffect* magnifier = ed->ImageEffects()[0];
  // Hundredths of a per cent of the region's size: -20 of 100 is -2000 and 15 of 50 is 3000.
  EXPECT_EQ(magnifier->Value2, -2000);
  EXPECT_EQ(magnifier->Value3, 3000);
  EXPECT_EQ(magnifier->EffectBounds, TRect(20, 20, 120, 70));
  EXPECT_EQ(ed->ImageEffects()[1]->Value2, 0);
  EXPECT_TRUE(ed->AnyChanges());
  // Two selected: no centre handle.
  Click(ed, 160, 20, TShiftState::ssShift);
  EXPECT_FALSE(c->Visible());
}

TEST(ImageEditorRegions, DeleteInCropModeStillMarksChanged) {
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"));
  e.Select({p});
  // Not through Open, which would switch the editor to effect mode. Without regions it starts in
  // crop mode, where Delete has no region to remove.
  e.Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  auto* ed = dynamic_cast<TVEKImageEditor*>(e.Selection->Editor());
  ASSERT_NE(ed, nullptr);
  ASSERT_EQ(ed->ImageEditMode(), Mode::Crop);
  EXPECT_FALSE(ed->AnyChanges());
  Key(ed, vk::Delete);
  EXPECT_TRUE(ed->AnyChanges());
}

TEST(ImageEditorRegions, CopyAndPaste_IntoTheSamePictureOffsetByTen_IntoAnotherKeepingThePlace) {
  TClipboardScope clipboard;
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"));
  // Q lies elsewhere on the canvas. Region rectangles are relative to their picture, so a pasted
  // one keeps its numbers and does not depend on where the picture is.
  TVEKImage* q = Picture(e, QStringLiteral("Q"), TRectF(300, 300, 500, 400));
  Region(p, Kind::Pixelate, TRect(30, 20, 70, 60));
  TVEKImageEditor* ed = Open(e, p);
  Click(ed, 40, 30);
  Key(ed, 'C', TShiftState::ssCtrl);
  ASSERT_TRUE(ClipboardService()->HasFormat(QStringLiteral("quadrel.vyrelo.object.imageeffects")));
  Key(ed, 'V', TShiftState::ssCtrl);
  EXPECT_EQ(Bounds(ed->ImageEffects()), (QList<TRect>{TRect(30, 20, 70, 60), TRect(40, 30, 80, 70)}));
  // The pasted region becomes the selection in place of the copied one.
  EXPECT_EQ(Bounds(ed->ImageEffectsSelected()), QList<TRect>{TRect(40, 30, 80, 70)});
  // Closes without applying, so P keeps its single region while the clipboard still holds the
  // copy.
  e.Selection->EndEdit(false);

  TVEKImageEditor* other = Open(e, q);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->AnyChanges());
  other->Command(TVEKEditorCommand::editPaste, 0);
  EXPECT_EQ(Bounds(other->ImageEffects()), QList<TRect>{TRect(30, 20, 70, 60)});
  EXPECT_TRUE(other->AnyChanges());
  e.Selection->EndEdit(true);
  EXPECT_EQ(Bounds(q->ImageEffects()), QList<TRect>{TRect(30, 20, 70, 60)});
}

// A list of one region as the clipboard holds it, with one field set by the case.
QByteArray OneRegion(Byte kind, TRect r, Byte shape, Integer outline, Integer count = 1) {
  TMemoryStream s;
  TVEKImageEffect e;
  e.EffectBounds = r;
  e.OutlineWidth = outline;
  WriteImageEffects(s, {&e}, 1);
  QByteArray b = s.Bytes();
  // The values are patched into the written bytes, which lets a case hold numbers that a proper
  // list would not, such as a count of 1000000 with one region. The offsets follow what
  // WriteImageEffects puts out: the count at 4 as a little-endian 32-bit number, the region from 8
  // with its kind first, the shape at 25. They have to change together with that layout.
  b[8] = char(kind);
  b[8 + 17] = char(shape);
  qToLittleEndian<qint32>(count, b.data() + 4);
  return b;
}

TEST(ImageEditorRegions, ABadListPastesNothing_AGoodOneIsClippedToThePicture) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QList<TRect> pasted;
  };
  // Of the good rows the second reaches past the 200 x 100 picture and is cut to (150, 50, 200,
  // 100). In the others one thing is wrong at a time, and nothing is pasted. Cutting to 20 bytes
  // ends the list inside its only region, before the shape byte.
  const Case cases[] = {
      {"good", OneRegion(4, TRect(10, 10, 20, 20), 0, 2), {TRect(10, 10, 20, 20)}},
      {"partly outside", OneRegion(4, TRect(150, 50, 400, 300), 0, 0), {TRect(150, 50, 200, 100)}},
      {"unknown kind", OneRegion(40, TRect(10, 10, 20, 20), 0, 0), {}},
      {"unknown shape", OneRegion(4, TRect(10, 10, 20, 20), 9, 0), {}},
      {"count beyond the bytes", OneRegion(4, TRect(10, 10, 20, 20), 0, 0, 1000000), {}},
      {"negative count", OneRegion(4, TRect(10, 10, 20, 20), 0, 0, -1), {}},
      {"wholly outside", OneRegion(4, TRect(300, 300, 400, 400), 0, 0), {}},
      {"reversed", OneRegion(4, TRect(20, 20, 10, 10), 0, 0), {}},
      {"huge outline", OneRegion(4, TRect(10, 10, 20, 20), 0, 1 << 30), {}},
      {"truncated", OneRegion(4, TRect(10, 10, 20, 20), 0, 0).left(20), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TClipboardScope clipboard;
    ClipboardService()->SetFormat(ImageEffectsClipboardFormat(), c.bytes);
    // A new editor for each row, so that neither regions nor the changed mark carry over from the
    // row before.
    TEditing e;
    TVEKImageEditor* ed = Open(e, Picture(e, QStringLiteral("P")));
    ed->Command(TVEKEditorCommand::editPaste, 0);
    EXPECT_EQ(Bounds(ed->ImageEffects()), c.pasted);
    // A refused list must not mark the picture as changed either, or closing would apply an edit
    // that never took place.
    EXPECT_EQ(ed->AnyChanges(), !c.pasted.isEmpty());
  }
}

TEST(ImageEditorRegions, CtrlZStepsBackOneChange_ThenCloses_CtrlYStepsForward) {
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"));
  Region(p, Kind::Blur, TRect(20, 20, 60, 50));
  // Taken before the editor opens, to compare with after it has closed.
  const QByteArray before = StateOf(p);
  TVEKImageEditor* ed = Open(e, p);
  Click(ed, 30, 30);
  Key(ed, vk::Right);
  Key(ed, vk::Right);
  TVEKImageEffect* r = ed->ImageEffects().first();
  ASSERT_EQ(r->EffectBounds, TRect(22, 20, 62, 50));
  Key(ed, 'Z', TShiftState::ssCtrl);
  EXPECT_EQ(ed->ImageEffects().first()->EffectBounds, TRect(21, 20, 61, 50));
  Key(ed, 'Y', TShiftState::ssCtrl);
  EXPECT_EQ(ed->ImageEffects().first()->EffectBounds, TRect(22, 20, 62, 50));
  Key(ed, 'Z', TShiftState::ssCtrl);
  // The command takes the same step back as the key. Undo, redo and two undos from 22 give 21, 22,
  // 21 and 20.
  ed->Command(TVEKEditorCommand::editUndo, 0);
  EXPECT_EQ(ed->ImageEffects().first()->EffectBounds, TRect(20, 20, 60, 50));
  // Reaching the first state does not close the editor; only the next Ctrl+Z does.
  ASSERT_EQ(e.Selection->Editor(), ed);
  // At the first state: closed without applying.
  Key(ed, 'Z', TShiftState::ssCtrl);
  EXPECT_EQ(e.Selection->Editor(), nullptr);
  EXPECT_FALSE(e.Selection->IsEditing());
  EXPECT_EQ(StateOf(p), before);
  // The steps taken in the editor are its own, and none of them reaches the document's undo stack.
  EXPECT_FALSE(e.Stack().CanUndo());
}

TEST(ImageEditorRegions, ApplyHandsTheRegionsOver_InOneUndoStep) {
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"));
  Region(p, Kind::Blur, TRect(20, 20, 60, 50));
  Region(p, Kind::Invert, TRect(100, 20, 140, 50));
  const QByteArray before = StateOf(p);
  TVEKImageEditor* ed = Open(e, p);
  // (110, 30) is in the inverted region, which is deleted; the blur is then moved down by 10.
  // These are two changes in the editor but one when applied.
  Click(ed, 110, 30);
  Key(ed, vk::Delete);
  Click(ed, 30, 30);
  Key(ed, vk::Down, TShiftState::ssCtrl);
  e.Selection->EndEdit(true);
  EXPECT_EQ(Bounds(p->ImageEffects()), QList<TRect>{TRect(20, 30, 60, 60)});
  const QByteArray after = StateOf(p);
  e.Stack().Undo();
  // The picture is looked up by name after undo and redo, so the test does not rely on p still
  // being the object on the canvas.
  EXPECT_EQ(StateOf(e.Find(QStringLiteral("P"))), before);
  e.Stack().Redo();
  EXPECT_EQ(StateOf(e.Find(QStringLiteral("P"))), after);
}

TEST(ImageEditorRegions, TheContextMenuIsAskedForAtTheRightClick) {
  TEditing e;
  TVEKImage* p = Picture(e, QStringLiteral("P"), TRectF(50, 40, 250, 140));
  TVEKImageEditor* ed = Open(e, p);
  e.Log.Events.clear();
  // Button events are in the picture's coordinates: with its corner at (50, 40) the click is at
  // (60.4, 60.6), logged as 60 and 61. The menu key has no pointer position, and the picture's
  // corner is logged for it.
  ed->MouseDown(TMouseButton::mbRight, {}, 10.4f, 20.6f);
  ed->MouseUp(TMouseButton::mbRight, {}, 10.4f, 20.6f);
  Key(ed, vk::Apps);
  EXPECT_EQ(e.Log.Actions(), (QStringList{QStringLiteral("action 29 60 61"), QStringLiteral("action 29 50 40")}));
}

TEST(ImagePasteSeeds, EverySeedPastesCleanly) {
  const QDir seeds(QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/image_paste"));
  const QStringList names = seeds.entryList(QDir::Files);
  // A missing or empty folder would otherwise let the test pass with nothing checked.
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names)
    EXPECT_STREQ(CheckImagePaste(zbtest::ReadFileBytes(seeds.filePath(name))), "") << name.toStdString();
}

}  // namespace
