// What the selection draws: the frame, the rotation stem, the rubber band and the command buttons.
#include "editor/editing/selection.h"

#include "editing_test_support.h"
#include "editor/editing/button_image.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/layout.h"
#include "platform/resource_stream.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using zbtest::TEditing;

constexpr TAlphaColor kFrame = 0xFF1072C5;
constexpr TAlphaColor kWhite = 0xFFFFFFFF;

bool Near(TAlphaColor a, TAlphaColor b, int tol = 40) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tol) return false;
  return true;
}

// How many pixels of the colour lie on the segment (inclusive), stepping by one pixel.
int CountOn(const TBitmap& b, TPointF from, TPointF to, TAlphaColor color) {
  const int steps = int(std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y)));
  int n = 0;
  for (int i = 0; i <= steps; ++i) {
    const float t = steps ? float(i) / float(steps) : 0;
    const int x = int(from.X + (to.X - from.X) * t);
    const int y = int(from.Y + (to.Y - from.Y) * t);
    if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height() && Near(b.Pixel(x, y), color)) ++n;
  }
  return n;
}

// Pixels of the frame's blue, also where a one-pixel line falls between two columns and paints both faintly.
int BluishOn(const TBitmap& b, int x, int y0, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    const TAlphaColor c = b.Pixel(x, y);
    if (int(c & 0xFF) > int((c >> 16) & 0xFF) + 30) ++n;
  }
  return n;
}

// The canvas and the selection side by side in one host layout, painted as the view shows them.
struct TShown : TEditing {
  TLayout Host;
  TShown() {
    Host.SetSize(400, 300);
    Canvas->SetParent(&Host);
    Canvas->SetSize(400, 300);
    Selection->SetParent(&Host);
  }
  ~TShown() {
    Selection->SetParent(nullptr);
    Canvas->SetParent(nullptr);
  }
  std::unique_ptr<TBitmap> Paint() {
    auto b = std::make_unique<TBitmap>(400, 300);
    b->Clear(kWhite);
    Host.PaintTo(&b->Canvas(), TRectF(0, 0, 400, 300));
    return b;
  }
};

TEST(SelectionPaint, FrameAndStem_UnlessLocked) {
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    TShown s;
    auto* box = s.Make<TVEKShape>("Box", nullptr, TRectF(100, 60, 300, 160));
    box->SetLocked(locked);
    s.Select({box});
    const auto b = s.Paint();
    // The frame runs along the box's edges, dashed.
    EXPECT_GT(CountOn(*b, TPointF(110, 60), TPointF(290, 60), kFrame), 60);
    EXPECT_GT(CountOn(*b, TPointF(100, 70), TPointF(100, 150), kFrame), 25);
    // The stem: 40 pixels down from the middle of the bottom edge.
    const int stem = std::max(BluishOn(*b, 199, 162, 198), BluishOn(*b, 200, 162, 198));
    if (locked) EXPECT_EQ(stem, 0);
    else EXPECT_GT(stem, 10);
    // The lock indicator sits in the middle of the frame: a dark square.
    EXPECT_EQ(Near(b->Pixel(189, 101), 0xFF000000), locked);
  }
}

TEST(SelectionPaint, ALine_HasNoFrame_AndTheRubberBandIsDark) {
  TShown s;
  auto* line = s.Make<TVEKLine>("Line", nullptr, TRectF(100, 60, 300, 160));
  s.Select({line});
  auto b = s.Paint();
  EXPECT_EQ(CountOn(*b, TPointF(110, 60), TPointF(290, 60), kFrame), 0);
  EXPECT_EQ(BluishOn(*b, 199, 162, 198) + BluishOn(*b, 200, 162, 198), 0);

  s.Selection->SetDrawingDashRect(true);
  b = s.Paint();
  EXPECT_GT(CountOn(*b, TPointF(110, 61), TPointF(290, 61), 0xFF040404), 40);
  EXPECT_EQ(CountOn(*b, TPointF(110, 60), TPointF(290, 61), kFrame), 0);
}

TEST(SelectionPaint, EditButton_IsADarkSquareWithItsPicture_LitUnderThePointer) {
  TShown s;
  s.Selection->OnCanEdit = [](const TVEKSelection&) { return true; };
  auto* box = s.Make<TVEKShape>("Box", nullptr, TRectF(100, 60, 300, 160));
  s.Select({box});
  TButtonImage* button = s.Selection->EditButton();
  ASSERT_TRUE(button->Visible());
  EXPECT_FALSE(button->Bitmap().IsEmpty());
  EXPECT_EQ(button->Tag(), TButtonKind::Edit);
  EXPECT_EQ(button->Cursor(), cursors::crHandPoint);
  auto b = s.Paint();
  // Its top-left corner is on the frame's top-right corner: (300, 60) to (324, 84).
  EXPECT_TRUE(zbtest::PixelNear(*b, 301, 61, 0xFF000000));
  button->DoMouseEnter();
  EXPECT_TRUE(button->MouseOnButton());
  b = s.Paint();
  EXPECT_TRUE(zbtest::PixelNear(*b, 301, 61, 0xFF36669F));
  // The picture is drawn over the square: some light pixels inside it.
  int light = 0;
  for (int y = 61; y < 83; ++y)
    for (int x = 301; x < 323; ++x)
      if (Near(b->Pixel(x, y), kWhite, 60)) ++light;
  EXPECT_GT(light, 20);
  // The lock indicator reacts to nothing.
  EXPECT_EQ(s.Selection->LockIndicator()->Cursor(), cursors::crDefault);
  s.Selection->LockIndicator()->DoMouseEnter();
  EXPECT_FALSE(s.Selection->LockIndicator()->MouseOnButton());
}

TEST(SelectionPaint, EveryButtonKind_HasItsPicture) {
  for (int kind : {TButtonKind::EditLocked, TButtonKind::Edit, TButtonKind::EditOk, TButtonKind::EditCancel}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(TResourceStream::Exists(ButtonResourceName(kind)));
  }
  EXPECT_TRUE(ButtonResourceName(2).isEmpty());
}

}  // namespace
