// The resize question: the band, the physical size, the coupled width and height, the factor's range and
// the size read after the answer.

#include "editor/dialogs/resize_image.h"

#include "editor/dialogs/value_box.h"
#include "platform/bitmap.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace zbtest {
namespace {

// Shows the dialog for a picture of w x h pixels and drives it with real clicks and keys. Picture
// is declared before Dialog, so it is destroyed after the dialog that was given its address.
struct TResizeFixture {
  TBitmap Picture;
  TFrmResizeImage Dialog;
  TWidgetDriver Driver;

  TResizeFixture(int w, int h, const TRectF& suggested, bool warning) : Picture(w, h) {
    Dialog.Init(&Picture, suggested, warning);
    TWidgetDriver::ShowActive(&Dialog);
  }
  // Types into the box and leaves it with Tab.
  void TypeAndLeave(TValueBox* box, const QString& text) {
    Driver.Click(box->Edit());
    // Ctrl+A selects the old number, so the typed text replaces it instead of being inserted into
    // it.
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
    Driver.Key(Qt::Key_Tab);
  }
  QString Text(const TValueBox* box) const { return box->Edit()->text(); }
};

TEST(ResizeImage, StartsAtTheSuggestedSize_WithTheBandAndThePhysicalSize) {
  TResizeFixture f(4000, 3000, TRectF(0, 0, 800, 600), true);
  EXPECT_EQ(f.Dialog.windowTitle(), QStringLiteral("Physically Resize Image"));
  EXPECT_TRUE(f.Dialog.lbWarning->isVisible());
  EXPECT_EQ(f.Dialog.lbWarning->text(), QStringLiteral("This image is very large! We recommend to physically resize the "
                                                       "image before inserting it."));
  EXPECT_EQ(f.Dialog.lbPhysicalSize->text(), QStringLiteral("The physical size of this image is 4000 x 3000 pixels"));
  EXPECT_EQ(f.Text(f.Dialog.edWidth), QStringLiteral("800"));
  EXPECT_EQ(f.Text(f.Dialog.edHeight), QStringLiteral("600"));
  EXPECT_EQ(f.Dialog.lbResizeTo->text(), QStringLiteral("Resize to: 800 x 600 (1 x)"));
  // The picture is 4000 / 800 = 5 times as wide as the suggestion, yet the largest factor is 4:
  // the range ends there even when the picture has more pixels to give.
  EXPECT_DOUBLE_EQ(f.Dialog.MaxFactor(), 4);
  EXPECT_EQ(f.Dialog.ReducedSize(), TRectF(0, 0, 800, 600));
  auto* resize = TWidgetDriver::Find<QPushButton>(&f.Dialog, QStringLiteral("btnResize"));
  auto* keep = TWidgetDriver::Find<QPushButton>(&f.Dialog, QStringLiteral("btnKeepOriginal"));
  ASSERT_TRUE(resize && keep);
  EXPECT_EQ(resize->text(), QStringLiteral("Resize Image"));
  EXPECT_TRUE(resize->isDefault());
  EXPECT_EQ(keep->text(), QStringLiteral("Keep Original"));
}

TEST(ResizeImage, WithoutTheWarning_TheBandIsHidden) {
  TResizeFixture f(400, 300, TRectF(0, 0, 400, 300), false);
  EXPECT_FALSE(f.Dialog.lbWarning->isVisible());
  // The picture has no more pixels than suggested: the size can only shrink.
  EXPECT_DOUBLE_EQ(f.Dialog.MaxFactor(), 1);
}

TEST(ResizeImage, TheWidthAndTheHeightFollowEachOther_AndTheFactorStaysInItsRange) {
  // Width tells which box is typed into; Width_ and Height_ are the texts the two boxes show after
  // it is left.
  struct TCase {
    bool Width;
    QString Typed;
    QString Width_, Height_;
    double Factor;
    TRectF Reduced;
  };
  // 1000 / 800 gives the factor 1.25 and the height 600 x 1.25 = 750. 9000 / 800 would be 11.25,
  // so the factor stops at 4 and the size at 3200 x 2400; 100 / 800 = 0.125 is raised to 0.25,
  // which gives 200 x 150.
  const TCase cases[] = {
      {true, QStringLiteral("1000"), QStringLiteral("1000"), QStringLiteral("750"), 1.25, TRectF(0, 0, 1000, 750)},
      {false, QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("300"), 0.5, TRectF(0, 0, 400, 300)},
      // Beyond what the picture has, and below a quarter: the result keeps to the range.
      {true, QStringLiteral("9000"), QStringLiteral("9000"), QStringLiteral("6750"), 4, TRectF(0, 0, 3200, 2400)},
      {true, QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("75"), 0.25, TRectF(0, 0, 200, 150)},
  };
  for (const TCase& c : cases) {
    TResizeFixture f(4000, 3000, TRectF(0, 0, 800, 600), true);
    f.TypeAndLeave(c.Width ? f.Dialog.edWidth : f.Dialog.edHeight, c.Typed);
    SCOPED_TRACE(c.Typed.toStdString());
    // The boxes keep the typed number and its partner even out of range, 9000 with 6750; the limit
    // shows in Factor and ReducedSize below.
    EXPECT_EQ(f.Text(f.Dialog.edWidth), c.Width_);
    EXPECT_EQ(f.Text(f.Dialog.edHeight), c.Height_);
    EXPECT_DOUBLE_EQ(f.Dialog.Factor(), c.Factor);
    EXPECT_EQ(f.Dialog.ReducedSize(), c.Reduced);
  }
}

TEST(ResizeImage, TheLabelShowsTheTypedFactorWithOneDecimal) {
  TResizeFixture f(4000, 3000, TRectF(0, 0, 800, 600), true);
  f.TypeAndLeave(f.Dialog.edWidth, QStringLiteral("1000"));
  // 1.25 is exact in binary and lies midway between 1.2 and 1.3, so this pins that the label
  // rounds a tie up.
  EXPECT_EQ(f.Dialog.lbResizeTo->text(), QStringLiteral("Resize to: 1000 x 750 (1.3 x)"));
}

}  // namespace
}  // namespace zbtest
