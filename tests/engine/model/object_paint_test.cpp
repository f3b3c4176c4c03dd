/*
 * Paints small canvases into bitmaps and looks at chosen pixels to tell which editor marks appear:
 * frame numbers and outlines, the hidden mark, link areas, animation badges and the
 * selected-parent outline. Render is the common path and offers three views; the marks belong to
 * the live one, so several tests paint the same canvas again in another view and expect them gone.
 * Colours are judged by ranges, because antialiasing and text mix the pure values.
 */
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

namespace {

// The default size equals Render's bitmap, so at zoom 1 canvas units and pixels are the same
// numbers.
std::unique_ptr<TVEKCanvas> NewCanvas(float w = 400, float h = 300) {
  auto c = std::make_unique<TVEKCanvas>(nullptr);
  c->SetSize(w, h);
  return c;
}

enum class View { Live, Preview, PaintTo };

// Renders the canvas as the editor shows it (Live), as the picture output does (Preview), or through the
// platform's paint-to.
QImage Render(TVEKCanvas* canvas, View view, int w = 400, int h = 300) {
  TBitmap bitmap(w, h);
  TCanvas& c = bitmap.Canvas();
  EXPECT_TRUE(c.BeginScene());
  // On a white ground a white pixel means that nothing visible was painted there.
  c.Clear(0xFFFFFFFF);
  if (view == View::PaintTo) {
    canvas->PaintTo(&c, TRectF(0, 0, canvas->Width(), canvas->Height()));
  } else {
    canvas->SetPaintingPreview(view == View::Preview);
    canvas->SetTempCanvas(&c);
    canvas->PaintInternal();
    // The drawing canvas belongs to the local bitmap. It must be detached before Render returns,
    // or the model would keep a pointer to a destroyed object; the preview flag is cleared so that
    // the next Render starts in the normal state.
    canvas->SetTempCanvas(nullptr);
    canvas->SetPaintingPreview(false);
  }
  c.EndScene();
  // One fixed format lets two renders be compared pixel by pixel.
  return bitmap.Image().convertToFormat(QImage::Format_ARGB32);
}

QColor At(const QImage& image, int x, int y) { return QColor::fromRgba(image.pixel(x, y)); }

bool IsEditorBlue(const QColor& c) { return c.blue() > 200 && c.red() < 120 && c.green() > 90 && c.green() < 170; }
// Wider than IsEditorBlue: it also takes blue mixed with the white ground, as long as blue clearly
// exceeds red.
bool IsBluish(const QColor& c) { return c.blue() > 200 && c.red() < 190 && c.red() < c.blue() - 40; }
bool IsEntryOrange(const QColor& c) { return c.red() > 220 && c.green() > 120 && c.green() < 180 && c.blue() < 60; }
bool IsExitGreen(const QColor& c) { return c.green() > 220 && c.red() > 90 && c.red() < 150 && c.blue() > 90 && c.blue() < 150; }
bool IsWhite(const QColor& c) { return c.red() > 245 && c.green() > 245 && c.blue() > 245; }

int DifferingPixels(const QImage& a, const QImage& b, const QRect& area) {
  int n = 0;
  // QRect's bottom and right are the last row and column inside it, hence the inclusive loops:
  // QRect(80, 80, 80, 80) covers 80 to 159.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++n;
  return n;
}

TVEKFrame* NewFrame(TVEKCanvas* canvas, float x, float y, float w, float h) {
  auto* f = new TVEKFrame(canvas);
  f->SetBounds(x, y, w, h);
  f->SetIsFrame(true);
  return f;
}

// The new item is handed to the object, so callers must not delete the returned pointer. Index
// counts from zero, while the badge shows the number one higher.
TVEKAnimationItem* AddItem(TVEKObject* o, TAnimationScope scope, int index = 0, bool withPrev = false) {
  auto* item = new TVEKAnimationItem;
  item->Scope = scope;
  item->Index = index;
  item->StartWithPrev = withPrev;
  o->AddAnimationItem(item);
  return item;
}

TEST(ObjectPaint, FrameNumberBadgeOnlyInTheLiveView) {
  auto canvas = NewCanvas();
  NewFrame(canvas.get(), 0, 0, 150, 100);
  // A second frame is needed for any number to appear, since a lone frame has no badge. Both
  // probes sit 4 right and 11 down from their frame's corner.
  NewFrame(canvas.get(), 200, 150, 150, 100);
  const QImage live = Render(canvas.get(), View::Live);
  EXPECT_TRUE(IsEditorBlue(At(live, 204, 161)));
  EXPECT_TRUE(IsEditorBlue(At(live, 4, 11)));
  for (View view : {View::Preview, View::PaintTo}) {
    const QImage picture = Render(canvas.get(), view);
    EXPECT_TRUE(IsWhite(At(picture, 204, 161)));
    EXPECT_TRUE(IsWhite(At(picture, 100, 1)));  // nor the frame outline
  }
}

TEST(ObjectPaint, SingleFrameHasNoNumberBadge) {
  auto canvas = NewCanvas();
  NewFrame(canvas.get(), 0, 0, 150, 100);
  const QImage live = Render(canvas.get(), View::Live);
  EXPECT_FALSE(IsEditorBlue(At(live, 6, 11)));
  EXPECT_TRUE(IsWhite(At(live, 11, 11)));
}

TEST(ObjectPaint, HiddenMarkForAnObjectNotDisplayed) {
  auto canvas = NewCanvas();
  auto* link = new TVEKLink(canvas.get());
  link->SetBounds(40, 40, 160, 160);
  const QImage shown = Render(canvas.get(), View::Live);
  link->SetDisplay(false);
  const QImage hidden = Render(canvas.get(), View::Live);
  // The middle 80 by 80 of the link, which spans 40 to 200 on both axes.
  const QRect icon(80, 80, 80, 80);
  EXPECT_GT(DifferingPixels(shown, hidden, icon), 200);
  // Outside the fitted icon area nothing changes.
  EXPECT_EQ(DifferingPixels(shown, hidden, QRect(42, 42, 16, 16)), 0);

  // The temporary canvas lives until the end of the full expression, so it outlasts the Render
  // call.
  const QImage blank = Render(NewCanvas().get(), View::Live);
  EXPECT_EQ(DifferingPixels(Render(canvas.get(), View::Preview), blank, QRect(0, 0, 400, 300)), 0);
}

TEST(ObjectPaint, FrameOutlineKeepsAtLeastTwoUnits) {
  struct Case { float zoom; int insideRow; int outsideRow; };
  // 2 units at zoom 1 and 2 (2 and 4 pixels), 4 units at zoom 0.5 (2 pixels).
  const Case cases[] = {{1, 1, 4}, {2, 3, 6}, {0.5f, 1, 4}};
  for (const auto& c : cases) {
    auto canvas = NewCanvas();
    canvas->SetScale(TPointF(c.zoom, c.zoom));
    // Dividing by the zoom keeps the frame at 300 by 200 pixels on screen, so the same columns 40
    // to 259 run along its top edge in each case.
    NewFrame(canvas.get(), 0, 0, 300 / c.zoom, 200 / c.zoom);
    const QImage live = Render(canvas.get(), View::Live);
    int inside = 0, outside = 0;
    for (int x = 40; x < 260; ++x) {
      inside += IsBluish(At(live, x, c.insideRow));
      outside += IsBluish(At(live, x, c.outsideRow));
    }
    EXPECT_GT(inside, 40) << c.zoom;
    EXPECT_EQ(outside, 0) << c.zoom;
  }
}

TEST(ObjectPaint, LinkShowsAsDarkAreaInTheEditorOnly) {
  auto canvas = NewCanvas();
  auto* rect = new TVEKLink(canvas.get());
  rect->SetBounds(10, 10, 100, 100);
  auto* ellipse = new TVEKLink(canvas.get());
  ellipse->SetBounds(200, 10, 100, 100);
  ellipse->SetLinkShape(TVEKLink::TLinkShape::lsEllipse);
  const QImage live = Render(canvas.get(), View::Live);
  const QColor dark = At(live, 60, 60);
  // The mean of 8 and 255 is 131.5.
  EXPECT_NEAR(dark.red(), 131, 6);  // $080808 at half opacity over white
  EXPECT_GT(At(live, 250, 60).red(), 245);  // the ellipse is nearly invisible
  EXPECT_TRUE(IsWhite(At(Render(canvas.get(), View::PaintTo), 60, 60)));
}

TEST(ObjectPaint, AnimationBadgeSitsTopRightInTheScopesColour) {
  auto canvas = NewCanvas();
  auto* entry = new TVEKLink(canvas.get());
  entry->SetBounds(0, 100, 100, 60);
  AddItem(entry, TAnimationScope::FrameIn);
  auto* exit = new TVEKLink(canvas.get());
  exit->SetBounds(200, 100, 100, 60);
  AddItem(exit, TAnimationScope::FrameOut, 2, true);
  auto* hover = new TVEKLink(canvas.get());
  hover->SetBounds(0, 200, 100, 60);
  AddItem(hover, TAnimationScope::Hover);
  const QImage live = Render(canvas.get(), View::Live);
  // The link's right edge is at 100 and its top at 100, so a badge of 23 by 16 covers x 77 to 100
  // and y 100 to 116. The next probes fall just below and just left of it.
  EXPECT_TRUE(IsEntryOrange(At(live, 80, 108)));
  EXPECT_TRUE(IsExitGreen(At(live, 280, 108)));
  EXPECT_FALSE(IsEntryOrange(At(live, 80, 122)));  // 16 units high
  EXPECT_FALSE(IsEntryOrange(At(live, 74, 108)));  // 23 units wide
  // A hover item gives neither the entry nor the exit colour.
  EXPECT_FALSE(IsEntryOrange(At(live, 80, 208)) || IsExitGreen(At(live, 80, 208)));
  EXPECT_FALSE(IsEntryOrange(At(Render(canvas.get(), View::Preview), 80, 108)));

  entry->SetAnimating(true);
  // The badge also leaves the live view while the object is animating.
  EXPECT_FALSE(IsEntryOrange(At(Render(canvas.get(), View::Live), 80, 108)));
}

TEST(ObjectPaint, BadgeOfANarrowObjectIsNoWiderThanTheObject) {
  auto canvas = NewCanvas();
  auto* narrow = new TVEKLink(canvas.get());
  narrow->SetBounds(50, 50, 10, 40);
  AddItem(narrow, TAnimationScope::FrameIn);
  const QImage live = Render(canvas.get(), View::Live);
  EXPECT_TRUE(IsEntryOrange(At(live, 51, 62)));
  // A badge of the usual 23 units ending at the right edge of 60 would begin at 37 and cover this
  // point.
  EXPECT_FALSE(IsEntryOrange(At(live, 45, 58)));
}

// A step number of four or five characters does not fit 23 units: the badge grows to the left, a
// centred one both ways, and a short number keeps the 23 units.
TEST(ObjectPaint, BadgeGrowsToALongStepNumber) {
  auto canvas = NewCanvas();
  auto* corner = new TVEKLink(canvas.get());
  corner->SetBounds(0, 100, 100, 60);
  AddItem(corner, TAnimationScope::FrameIn, 12344, true);  // "+12345"
  auto* group = new TVEKGroup(canvas.get());
  group->SetPosition(200, 100);
  auto* member = new TVEKLink(canvas.get());
  member->SetParent(group);
  member->SetBounds(0, 0, 120, 60);
  // The group takes its size from the member, so this must follow SetBounds; only then is the
  // badge's centre at 200 + 120 / 2 = 260.
  group->UpdateSize();
  AddItem(group, TAnimationScope::FrameOut, 12344);
  const QImage live = Render(canvas.get(), View::Live);
  // Columns of the badge: mostly its colour, between the digits' strokes.
  auto badgeColumn = [&](int x, bool (*colour)(const QColor&)) {
    int n = 0;
    for (int y = 100; y < 116; ++y) n += colour(At(live, x, y)) ? 1 : 0;
    // Four of the 16 rows are enough, because the digits may cover much of a column.
    return n >= 4;
  };
  // A badge of 23 units would start at 77, so colour at 72 proves growth, while 40 shows that the
  // growth ends.
  EXPECT_TRUE(badgeColumn(72, IsEntryOrange));
  EXPECT_FALSE(badgeColumn(40, IsEntryOrange));
  // Both probes are 16 units from the centre, beyond the 11.5 that half of a short badge would
  // reach, so the growth goes both ways.
  EXPECT_TRUE(badgeColumn(244, IsExitGreen));  // centre 260
  EXPECT_TRUE(badgeColumn(276, IsExitGreen));
  EXPECT_FALSE(badgeColumn(225, IsExitGreen));
}

TEST(ObjectPaint, GroupBadgeSitsAtTheTopCentre) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  group->SetPosition(100, 100);
  auto* member = new TVEKLink(canvas.get());
  member->SetParent(group);
  member->SetBounds(0, 0, 120, 60);
  group->UpdateSize();
  AddItem(group, TAnimationScope::FrameIn);
  const QImage live = Render(canvas.get(), View::Live);
  EXPECT_TRUE(IsEntryOrange(At(live, 150, 104)));   // centre 160, 23 wide: 148.5 to 171.5
  EXPECT_FALSE(IsEntryOrange(At(live, 145, 104)));
  // A badge in the corner would cover x 197 to 220.
  EXPECT_FALSE(IsEntryOrange(At(live, 215, 104)));  // not in the corner
}

TEST(ObjectPaint, LineBadgeIsCentredAtItsMiddleOffset) {
  auto canvas = NewCanvas();
  auto* line = new TVEKLine(canvas.get());
  line->SetBounds(100, 100, 120, 80);
  line->SetMiddleOffset(30);
  AddItem(line, TAnimationScope::FrameIn);
  const QImage live = Render(canvas.get(), View::Live);
  // The line's box starts at y 100, so the middle offset of 30 puts the badge's top at 130.
  EXPECT_TRUE(IsEntryOrange(At(live, 152, 138)));   // x 148.5 to 171.5, y 130 to 146
  EXPECT_FALSE(IsEntryOrange(At(live, 152, 104)));  // not at the top
  EXPECT_FALSE(IsEntryOrange(At(live, 215, 104)));  // not in the corner
}

TEST(ObjectPaint, ScreenFactorFollowsZoomAndResolution) {
  auto canvas = NewCanvas();
  auto* link = new TVEKLink(canvas.get());
  EXPECT_FLOAT_EQ(link->ScreenFactor(), 1);
  canvas->SetScale(TPointF(2, 2));
  // The factor is the resolution over 96, divided by the canvas zoom and the object's own scale: 1
  // / 2 = 0.5, then 2 / 2 = 1 at 192 DPI, then 2 / (2 * 0.5) = 2. Without a canvas it is 1.
  EXPECT_FLOAT_EQ(link->ScreenFactor(), 0.5f);
  canvas->SetScreenDPI(192);
  EXPECT_FLOAT_EQ(link->ScreenFactor(), 1);
  link->SetScale(TPointF(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(link->ScreenFactor(), 2);
  TVEKLink loose(nullptr);
  EXPECT_FLOAT_EQ(loose.ScreenFactor(), 1);
}

TEST(ObjectPaint, SelectedParentOutlineInTheLiveViewOnly) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  group->SetBounds(100, 100, 120, 100);
  group->SetSelectedParent(true);
  const auto isGreen = [](const QColor& c) { return c.green() > 240 && c.red() < 200 && c.blue() < 200; };
  EXPECT_TRUE(isGreen(At(Render(canvas.get(), View::Live), 103, 150)));
  // Ten units in from the edge is already white, so this is an outline and not a fill.
  EXPECT_TRUE(IsWhite(At(Render(canvas.get(), View::Live), 110, 150)));
  EXPECT_TRUE(IsWhite(At(Render(canvas.get(), View::Preview), 103, 150)));
}

}  // namespace
