// The picture editor: where it opens, the crop frame and its slide, the hint, the skew corners, and
// Apply and Cancel with their undo step.
#include "editor/editing/image_editor.h"

#include "editing_test_support.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>

namespace {

using zbtest::StateOf;
using zbtest::TEditing;
using Mode = TVEKImageEditor::TImageEditMode;

// Four coloured quarters, so that a misplaced crop shows.
QImage Quarters(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? 0xFFFF0000 : 0xFF00FF00) : (x < w / 2 ? 0xFF0000FF : 0xFFFFFF00));
  return image;
}

TVEKImage* Picture(TEditing& e, const TRectF& bounds, const QImage& image = Quarters(200, 100)) {
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QLatin1String("png"), bytes));
  auto* p = e.Make<TVEKImage>(QStringLiteral("P"), nullptr, bounds);
  TMemoryStream s(bytes);
  p->LoadFromStream(s, QStringLiteral("p.png"));
  return p;
}

TVEKImageEditor* Open(TEditing& e, TVEKImage* p, TPointF click = TPointF()) {
  e.Select({p});
  e.Selection->StartEdit(click.X, click.Y, TVEKSelection::TEditMode::Default);
  return dynamic_cast<TVEKImageEditor*>(e.Selection->Editor());
}

void ExpectNear(const TPointF& got, const TPointF& want, float tol, const char* what) {
  EXPECT_NEAR(got.X, want.X, tol) << what;
  EXPECT_NEAR(got.Y, want.Y, tol) << what;
}

// The kept part's corners on the screen: the crop frame's, and the picture's inner ones.
void FrameCorners(const TVEKImageEditor* ed, TPointF out[4]) {
  const TVEKImageEditorSelection* f = ed->ClipSelection();
  const TPointF local[4] = {{0, 0}, {f->Width(), 0}, {f->Width(), f->Height()}, {0, f->Height()}};
  for (int i = 0; i < 4; ++i) out[i] = f->LocalToAbsolute(local[i]);
}

void PictureCorners(const TVEKImage* p, TPointF out[4]) {
  const float h = p->BorderWidth() / 2;
  const TPointF local[4] = {{h, h}, {p->Width() - h, h}, {p->Width() - h, p->Height() - h}, {h, p->Height() - h}};
  for (int i = 0; i < 4; ++i) out[i] = p->LocalToAbsolute(local[i]);
}

void ExpectKeptPartOnPicture(const TVEKImageEditor* ed, const TVEKImage* p, float tol, const char* when = "") {
  SCOPED_TRACE(when);
  TPointF f[4], q[4];
  FrameCorners(ed, f);
  PictureCorners(p, q);
  for (int i = 0; i < 4; ++i) ExpectNear(f[i], q[i], tol, "corner");
}

TEST(ImageEditor, ACroppedPictureOpensWholeWithTheKeptPartWhereThePictureWas) {
  TEditing e;
  // 100 x 50 pixels kept, shown at 200 x 100: two units a pixel.
  TVEKImage* p = Picture(e, TRectF(300, 200, 500, 300));
  p->SetImageCliprect(TRectF(50, 25, 150, 75));
  p->UpdateCliprect(true);
  TVEKImageEditor* ed = Open(e, p);
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->ImageEditMode(), Mode::Crop);
  EXPECT_FALSE(p->Visible());
  EXPECT_FALSE(ed->AnyChanges());
  EXPECT_FLOAT_EQ(ed->Width(), 400);
  EXPECT_FLOAT_EQ(ed->Height(), 200);
  EXPECT_EQ(ed->EditBitmap().Width(), 200);
  EXPECT_EQ(ed->ClipSelection()->BoundsRect(), TRectF(100, 50, 300, 150));
  ExpectKeptPartOnPicture(ed, p, 1e-3f);
  EXPECT_EQ(ed->GetClipRect(), TRectF(50, 25, 150, 75));
}

TEST(ImageEditor, ASkewedPictureOpensInSkewMode_TheHandlesOnItsInsets) {
  TEditing e;
  TVEKImage* p = Picture(e, TRectF(0, 0, 200, 100));
  p->SetSkewPoint(1, TPointF(10, 20));
  p->UpdateSkewPoints(true);
  TVEKImageEditor* ed = Open(e, p, TPointF(50, 50));
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->ImageEditMode(), Mode::Skew);
  EXPECT_TRUE(ed->SkewPoint(1)->Visible());
  EXPECT_FALSE(ed->ClipSelection()->Visible());
  ExpectNear(ed->SkewPoint(1)->Position(), TPointF(180, 20), 1e-3f, "top right");
  ExpectNear(ed->SkewPoint(0)->Position(), TPointF(0, 0), 1e-3f, "top left");
  ASSERT_NE(ed->SkewBitmap(), nullptr);
  // The pulled-in corner is transparent in the skewed kept part.
  EXPECT_EQ(AlphaOf(ed->SkewBitmap()->Pixel(198, 1)), 0);
}

TEST(ImageEditor, DraggingInsideTheCropFrameSlidesThePicture_TheFrameNeverLeavesIt) {
  TEditing e;
  TVEKImage* p = Picture(e, TRectF(300, 200, 500, 300));
  p->SetImageCliprect(TRectF(50, 25, 150, 75));
  p->UpdateCliprect(true);
  TVEKImageEditor* ed = Open(e, p);
  TVEKImageEditorSelection* f = ed->ClipSelection();
  const TPointF screen = f->LocalToAbsolute(TPointF(0, 0));
  const TPointF editorAt = ed->Position();

  f->MouseDown(TMouseButton::mbLeft, {}, 100, 50);
  f->MouseMove(TShiftState::ssLeft, 130, 60);
  // The picture followed the pointer; the frame stayed on the screen and kept its size.
  ExpectNear(f->LocalToAbsolute(TPointF(0, 0)), screen, 1e-3f, "frame on the screen");
  ExpectNear(ed->Position(), editorAt + TPointF(30, 10), 1e-3f, "editor");
  EXPECT_EQ(f->BoundsRect(), TRectF(70, 40, 270, 140));
  EXPECT_TRUE(ed->AnyChanges());

  // Far beyond the picture's corner: the frame stops at the picture's edge.
  f->MouseMove(TShiftState::ssLeft, 700, 600);
  f->MouseUp(TMouseButton::mbLeft, {}, 700, 600);
  EXPECT_EQ(f->BoundsRect(), TRectF(0, 0, 200, 100));
  ExpectNear(f->LocalToAbsolute(TPointF(0, 0)), screen, 1e-3f, "frame on the screen");
  EXPECT_EQ(ed->GetClipRect(), TRectF(0, 0, 100, 50));

  // A zoom keeps the slide: the frame is where the picture is on the screen now.
  e.Canvas->SetScale(TPointF(1.5f, 1.5f));
  e.Selection->DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
  ed->AdjustSizeAndPosition();
  ExpectKeptPartOnPicture(ed, p, 1e-2f, "zoomed after the slide");
  EXPECT_EQ(ed->GetClipRect(), TRectF(0, 0, 100, 50));

  // Apply: the picture shows the new part where the frame is.
  e.Selection->EndEdit(true);
  EXPECT_EQ(p->ImageCliprect(), TRectF(0, 0, 100, 50));
  ExpectNear(p->Position(), TPointF(300, 200), 1e-2f, "picture");
  EXPECT_FLOAT_EQ(p->Width(), 200);
  EXPECT_TRUE(zbtest::PixelNear(*p->Bitmap(), 10, 10, 0xFFFF0000));
}

TEST(ImageEditor, ApplyWithTheWholePicture_StoresNoCrop_AndShowsTheWholeBitmapAtTheSameScale) {
  TEditing e;
  TVEKImage* p = Picture(e, TRectF(300, 200, 500, 300));
  p->SetImageCliprect(TRectF(50, 25, 150, 75));
  p->UpdateCliprect(true);
  TVEKImageEditor* ed = Open(e, p);
  ed->SetClipRect(TRectF());
  EXPECT_EQ(ed->ClipSelection()->BoundsRect(), ed->LocalRect());
  EXPECT_EQ(ed->GetClipRect(), TRectF());
  const TPointF centre = ed->LocalToAbsolute(ed->LocalRect().CenterPoint());
  ed->SetAnyChanges();
  e.Selection->EndEdit(true);
  EXPECT_TRUE(p->ImageCliprect().IsEmpty());
  EXPECT_FLOAT_EQ(p->Width(), 400);
  EXPECT_FLOAT_EQ(p->Height(), 200);
  ExpectNear(p->LocalToAbsolute(p->LocalRect().CenterPoint()), centre, 1e-3f, "centre");
  EXPECT_EQ(p->Bitmap()->Width(), 200);
  EXPECT_TRUE(p->Visible());
}

TEST(ImageEditor, GetClipRectIsEmptyForAFrameOverTheWholePicture_EvenForACroppedOne) {
  TEditing e;
  TVEKImage* p = Picture(e, TRectF(0, 0, 100, 100));
  p->SetImageCliprect(TRectF(20, 0, 120, 100));
  p->UpdateCliprect(true);
  TVEKImageEditor* ed = Open(e, p);
  ed->SetClipRect(TRectF(0, 0, 200, 100));
  EXPECT_EQ(ed->GetClipRect(), TRectF());
  ed->SetClipRect(TRectF(10, 10, 60, 40));
  EXPECT_EQ(ed->GetClipRect(), TRectF(10, 10, 60, 40));
}

TEST(ImageEditor, ApplyIsOneStep_UndoAndRedoGiveTheExactRecords) {
  TEditing e;
  TVEKImage* p = Picture(e, TRectF(100, 100, 300, 200));
  const QByteArray before = StateOf(p);
  TVEKImageEditor* ed = Open(e, p);
  ed->SetClipRect(TRectF(20, 10, 120, 60));
  TPathData oval;
  oval.AddEllipse(TRectF(0, 0, 4, 2));
  ed->Command(TVEKEditorCommand::editApplyShape, NativeInt(&oval));
  ed->SetBorderRadius(6);
  ed->SetSkewPoints({TPointF(5, 0), TPointF(), TPointF(), TPointF()});
  ed->SetAnyChanges();
  e.Selection->EndEdit(true);
  const QByteArray after = StateOf(p);
  ASSERT_NE(after, before);
  EXPECT_EQ(p->ImageCliprect(), TRectF(20, 10, 120, 60));
  EXPECT_FALSE(p->ImageClipShape().IsEmpty());
  EXPECT_EQ(p->ImageBorderRadius(), 6);
  EXPECT_EQ(p->SkewTopLeft(), TPointF(5, 0));
  ASSERT_TRUE(e.Stack().CanUndo());
  e.Stack().Undo();
  EXPECT_EQ(StateOf(e.Find(QStringLiteral("P"))), before);
  EXPECT_FALSE(e.Stack().CanUndo());
  e.Stack().Redo();
  EXPECT_EQ(StateOf(e.Find(QStringLiteral("P"))), after);
}

TEST(ImageEditor, CancelLeavesThePictureAsItWas_VisibleOrHidden) {
  for (const bool visible : {true, false}) {
    TEditing e;
    TVEKImage* p = Picture(e, TRectF(100, 100, 300, 200));
    p->SetVisible(visible);
    const QByteArray before = StateOf(p);
    TVEKImageEditor* ed = Open(e, p);
    ASSERT_NE(ed, nullptr);
    ed->SetClipRect(TRectF(20, 10, 120, 60));
    ed->SetAnyChanges();
    e.Selection->EndEdit(false);
    EXPECT_EQ(StateOf(p), before) << visible;
    EXPECT_EQ(p->Visible(), visible);
    EXPECT_FALSE(e.Stack().CanUndo());
  }
}

TEST(ImageEditor, RemovingTheCropShapeResetsTheFrame_OnlyInCropMode) {
  TEditing e;
  TVEKImage* p = Picture(e, TRectF(0, 0, 200, 100));
  TVEKImageEditor* ed = Open(e, p);
  TPathData oval;
  oval.AddEllipse(TRectF(0, 0, 10, 10));
  ed->ApplyCropShape(&oval);
  ed->SetClipRect(TRectF(10, 10, 50, 50));
  ed->SetImageEditMode(Mode::Effect);
  ed->Command(TVEKEditorCommand::editApplyShape, 0);
  EXPECT_FALSE(ed->GetClipShape().IsEmpty());
  ed->SetImageEditMode(Mode::Crop);
  ed->Command(TVEKEditorCommand::editApplyShape, 0);
  EXPECT_TRUE(ed->GetClipShape().IsEmpty());
  EXPECT_EQ(ed->GetClipRect(), TRectF());
  EXPECT_TRUE(ed->AnyChanges());
}

// A skew handle dragged by the mouse to a point of the editor.
void DragHandle(TVEKImageEditorSelectionPoint* h, const TPointF& to) {
  h->MouseDown(TMouseButton::mbLeft, {}, 0, 0);
  const TPointF d = to - h->Position();
  h->MouseMove(TShiftState::ssLeft, d.X, d.Y);
  h->MouseUp(TMouseButton::mbLeft, {}, d.X, d.Y);
}

TEST(ImageEditor, SkewCornersStayInTheFrameAndBehindTheirNeighbours) {
  TEditing e;
  TVEKImage* p = Picture(e, TRectF(0, 0, 200, 100));
  TVEKImageEditor* ed = Open(e, p);
  ed->SetImageEditMode(Mode::Skew);
  auto* tl = ed->SkewPoint(0);
  auto* tr = ed->SkewPoint(1);
  auto* bl = ed->SkewPoint(3);

  // Out of the frame: kept on its edge.
  DragHandle(tr, TPointF(250, -30));
  ExpectNear(tr->Position(), TPointF(200, 0), 1e-3f, "top right");
  EXPECT_EQ(tr->PointValue, TPointF(0, 0));

  // Past the neighbour: the top left stops at the top right's x.
  DragHandle(tr, TPointF(150, 0));
  DragHandle(tl, TPointF(170, 0));
  EXPECT_FLOAT_EQ(tl->Position().X, 150);

  // The bottom left pulled in along the bottom: the top left stays on the left edge.
  DragHandle(tl, TPointF(0, 0));
  DragHandle(bl, TPointF(40, 100));
  EXPECT_FLOAT_EQ(bl->PointValue.X, 20);
  DragHandle(tl, TPointF(30, 20));
  EXPECT_FLOAT_EQ(tl->Position().X, 0);
  EXPECT_FLOAT_EQ(tl->PointValue.Y, 20);
  EXPECT_TRUE(ed->AnyChanges());
  ASSERT_NE(ed->SkewBitmap(), nullptr);
}

// The editor painted on its own, at its own size.
std::unique_ptr<TBitmap> Paint(TVEKImageEditor* ed) {
  auto b = std::make_unique<TBitmap>(int(ed->Width()), int(ed->Height()));
  b->Clear(0xFFFFFFFF);
  ed->PaintTo(&b->Canvas(), ed->LocalRect());
  return b;
}

TEST(ImageEditor, TheHintShowsOnlyAboveItsBox_DarkerUpTo80PerCentAsTheFrameGrows) {
  struct Case {
    TRectF frame;
    float darkness;  // the box's opacity; 0: no hint
  };
  QImage white(1600, 800, QImage::Format_ARGB32);
  white.fill(0xFFFFFFFF);
  for (const Case& c : {Case{TRectF(0, 0, 150, 300), 0}, Case{TRectF(0, 0, 170, 90), 1 - 1 / 1.0625f},
                        Case{TRectF(0, 0, 320, 160), 0.5f}, Case{TRectF(0, 0, 1600, 800), 0.8f}}) {
    TEditing e;
    e.Canvas->SetSize(1600, 800);
    TVEKImage* p = Picture(e, TRectF(0, 0, 1600, 800), white);
    TVEKImageEditor* ed = Open(e, p);
    ed->SetClipRect(c.frame);
    const std::unique_ptr<TBitmap> b = Paint(ed);
    const TPointF m = c.frame.CenterPoint();
    // Inside the box's margin, where no letter is.
    const int x = c.darkness > 0 ? int(m.X) - 77 : int(m.X), y = int(m.Y);
    const int v = 255 - int(std::lround(255 * c.darkness));
    EXPECT_TRUE(zbtest::PixelNear(*b, x, y, 0xFF000000u | (v << 16) | (v << 8) | v, 4)) << c.frame.Width();
  }
}

// The hint's lines all stand whole inside its box, none cut at its upper or lower edge, at the zooms a view
// shows it at (a stand-in for the named font wraps the text to one line more than the box holds).
TEST(ImageEditor, TheHintsTextStaysInsideItsBox) {
  QImage white(800, 600, QImage::Format_ARGB32);
  white.fill(0xFFFFFFFF);
  for (const float zoom : {1.0f, 0.93f, 0.75f, 1.5f}) {
    SCOPED_TRACE(zoom);
    TEditing e;
    e.Canvas->SetSize(800, 600);
    TVEKImage* p = Picture(e, TRectF(0, 0, 800, 600), white);
    TVEKImageEditor* ed = Open(e, p);
    ed->SetClipRect(TRectF(0, 0, 800, 600));
    TBitmap b(int(800 * zoom), int(600 * zoom));
    b.Clear(0xFFFFFFFF);
    ed->PaintTo(&b.Canvas(), TRectF(0, 0, 800 * zoom, 600 * zoom));
    const QImage& shown = b.Image();
    // The box: the darkened rows down the column inside its left margin.
    const int cx = int(400 * zoom), cy = int(300 * zoom), margin = cx - int(77 * zoom), half = int(72 * zoom);
    int top = cy, bottom = cy;
    while (top > 0 && qGray(shown.pixel(margin, top - 1)) < 128) --top;
    while (bottom < shown.height() - 1 && qGray(shown.pixel(margin, bottom + 1)) < 128) ++bottom;
    ASSERT_GT(bottom - top, 40 * zoom);
    int letters = 0, high = bottom, low = top;
    for (int y = top + 1; y < bottom; ++y)
      for (int x = cx - half; x <= cx + half; ++x)
        if (qGray(shown.pixel(x, y)) > 200) {
          ++letters;
          high = std::min(high, y);
          low = std::max(low, y);
        }
    EXPECT_GT(letters, 100 * zoom * zoom);
    // The text is clipped to the box less its margin of 5: letters that reach that edge are cut there.
    const int inset = int(std::ceil(7 * zoom));
    EXPECT_GE(high, top + inset);
    EXPECT_LE(low, bottom - inset);
  }
}

TEST(ImageEditor, ATurnedPicture_TheKeptPartStaysOnTheScreen_AlsoAfterAZoom) {
  TEditing e;
  TVEKImage* p = Picture(e, TRectF(300, 200, 500, 300));
  p->SetImageCliprect(TRectF(50, 25, 150, 75));
  p->UpdateCliprect(true);
  p->SetRotationAngle(30);
  TVEKImageEditor* ed = Open(e, p);
  ASSERT_NE(ed, nullptr);
  ExpectKeptPartOnPicture(ed, p, 0.5f, "opened");

  // A zoom while editing, then a new frame: its corners are where the picture shows them after Apply.
  e.Canvas->SetScale(TPointF(1.5f, 1.5f));
  e.Selection->DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
  ed->AdjustSizeAndPosition();
  ExpectKeptPartOnPicture(ed, p, 0.5f, "zoomed");
  EXPECT_EQ(ed->GetClipRect(), TRectF(50, 25, 150, 75));
  ed->SetClipRect(TRectF(20, 10, 120, 90));
  TPointF want[4];
  FrameCorners(ed, want);
  ed->SetAnyChanges();
  e.Selection->EndEdit(true);
  TPointF got[4];
  PictureCorners(p, got);
  for (int i = 0; i < 4; ++i) ExpectNear(got[i], want[i], 0.5f, "corner after apply");
}

}  // namespace
