// The about box, the resize question's track bar and a suggestion without size, and the confirm-close
// question with its preview.

#include "editor/dialogs/about.h"
#include "editor/dialogs/confirm_close.h"
#include "editor/dialogs/resize_image.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/editing/document_view.h"
#include "editor/shell/build_info.h"
#include "editor/shell/launcher.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/bitmap.h"
#include "settings_folder.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QApplication>

#include <cmath>
#include <memory>

namespace zbtest {
namespace {

// ---- About ----

TEST(About, TheVersionTextComesFromTheBuild) {
  struct TCase {
    const char* Version;
    const char* Build;
    const char* Text;
  };
  // A part that is missing or is not a whole number counts as 0: in "1.x.2-beta" the 1 stays,
  // while "x" and "2-beta" both become 0.
  const TCase cases[] = {
      {"1.0.0", "0", "1.0.0 Build 0 (64 bit)"},
      {"2.13.7", "4021", "2.13.7 Build 4021 (64 bit)"},
      // Whatever the build was told, the box shows a version and no error.
      {"3", "", "3.0.0 Build 0 (64 bit)"},
      {"1.x.2-beta", "n/a", "1.0.0 Build 0 (64 bit)"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(VersionText(QString::fromLatin1(c.Version), QString::fromLatin1(c.Build)), QString::fromLatin1(c.Text));
  TFrmAbout about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Zorbix"));
  // The numbers depend on the build, so the label is compared with ZorbixVersionText() and only
  // the ending is checked as fixed text.
  EXPECT_EQ(about.lbVersion->text(), QStringLiteral("Version ") + ZorbixVersionText());
  EXPECT_TRUE(ZorbixVersionText().endsWith(QStringLiteral(" (64 bit)")));
}

// The top-level domain "example" is reserved, so none of these addresses can belong to a real
// site.
TEST(About, TheAddressesAreOnTheReservedExampleDomain) {
  for (const QString& url : {ZorbixHomePage(), ZorbixReviewPage(0), ZorbixReviewPage(1)}) {
    SCOPED_TRACE(url.toStdString());
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(QUrl(url).host().endsWith(QStringLiteral(".example")));
  }
  EXPECT_NE(ZorbixReviewPage(0), ZorbixReviewPage(1));
}

// Five clicks lead to four launches: lbLike only switches the tab, while the two website labels
// and the two like buttons each hand over an address, in the order of the clicks.
TEST(About, TheLikeLinkOpensTheSecondTab_AndEveryAddressGoesToTheLauncher) {
  // Created before the first click, so that every launch of this test lands in its list.
  TLaunchRecorder launches;
  TFrmAbout about;
  // Starts on the first tab, so that the index 1 seen later can only come from the click on
  // lbLike.
  about.ShowTab(0);
  TWidgetDriver::ShowActive(&about);
  TWidgetDriver driver;
  auto* close = TWidgetDriver::Find<QPushButton>(&about, QStringLiteral("btnClose"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("OK"));
  EXPECT_EQ(about.lbLike->text().contains(QStringLiteral("Give Zorbix a Like...")), true);
  // A link label opens its link on the release over the text.
  auto clickLink = [&](QLabel* label) {
    const QPoint p(label->contentsRect().left() + 6, label->height() / 2);
    driver.Click(label, p);
  };
  clickLink(about.lbWebsite);
  clickLink(about.lbLike);
  EXPECT_EQ(about.tabAbout->currentIndex(), 1);
  // The caption follows the tab: "OK" on the first, "Close" on the second.
  EXPECT_EQ(close->text(), QStringLiteral("Close"));
  EXPECT_TRUE(about.btnLike0->text().startsWith(QString(31, QLatin1Char(' ')) + QStringLiteral("Like Zorbix on Slashdot")));
  EXPECT_TRUE(about.btnLike1->text().endsWith(QStringLiteral("Like Zorbix on AlternativeTo")));
  EXPECT_EQ(about.btnLike0->toolTip(), ZorbixReviewPage(0));
  EXPECT_EQ(about.btnLike1->toolTip(), ZorbixReviewPage(1));
  driver.Click(about.btnLike0);
  driver.Click(about.btnLike1);
  clickLink(about.lbWebsite2);
  // Must stop the test on a wrong count, as the loop below indexes four entries.
  ASSERT_EQ(launches.Launches.size(), 4u);
  const QString expected[] = {ZorbixHomePage(), ZorbixReviewPage(0), ZorbixReviewPage(1), ZorbixHomePage()};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(launches.Launches[i].Kind, TLaunchRecorder::TLaunch::TKind::Url);
    EXPECT_EQ(launches.Launches[i].Target, expected[i]);
  }
  driver.Click(close);
  EXPECT_EQ(about.result(), 1);
}

// ---- Resize ----

TEST(ResizeImage, TheTrackBarMovesInQuarterStepsWhileFocused) {
  TBitmap picture(4000, 3000);
  TFrmResizeImage dialog;
  // The factor of the bar refers to the suggested 800 x 600, not to the picture: 1 is the
  // suggestion itself. The bar ends at 4, although the picture is five times as wide.
  dialog.Init(&picture, TRectF(0, 0, 800, 600), true);
  TWidgetDriver::ShowActive(&dialog);
  EXPECT_FLOAT_EQ(dialog.trackResize->Max(), 4);
  EXPECT_FLOAT_EQ(dialog.trackResize->Value(), 1);
  EXPECT_EQ(dialog.lbSuggestedSize->text(), QStringLiteral(" 800 x 600 px "));
  TWidgetDriver driver;
  TWidgetDriver::Focus(dialog.trackResize->Slider());
  // The step of 0.25 applies while the slider has the focus; it is 0 again once a field takes the
  // focus.
  EXPECT_FLOAT_EQ(dialog.trackResize->Frequency(), 0.25f);
  // Four steps of 0.25 lead from 1 to 2, so 800 x 600 becomes 1600 x 1200. One step back gives
  // 1.75, which is 1400 x 1050.
  for (int i = 0; i < 4; ++i) driver.Key(Qt::Key_Right);
  EXPECT_FLOAT_EQ(dialog.trackResize->Value(), 2);
  EXPECT_EQ(dialog.lbResizeTo->text(), QStringLiteral("Resize to: 1600 x 1200 (2 x)"));
  EXPECT_EQ(dialog.edWidth->Text(), QStringLiteral("1600"));
  EXPECT_EQ(dialog.edHeight->Text(), QStringLiteral("1200"));
  EXPECT_EQ(dialog.ReducedSize(), TRectF(0, 0, 1600, 1200));
  driver.Key(Qt::Key_Left);
  EXPECT_EQ(dialog.lbResizeTo->text(), QStringLiteral("Resize to: 1400 x 1050 (1.75 x)"));
  // Typing a width moves the bar to its factor; without the focus the bar moves freely.
  TWidgetDriver::Focus(dialog.edWidth->Edit());
  EXPECT_FLOAT_EQ(dialog.trackResize->Frequency(), 0);
  // Selects the old number, so that the typed one replaces it instead of being added to it.
  driver.Key(Qt::Key_A, Qt::ControlModifier);
  driver.Type(QStringLiteral("1000"));
  // Tab leaves the field before the results are read: 1000 / 800 is the factor 1.25, and 600 times
  // 1.25 gives the height 750.
  driver.Key(Qt::Key_Tab);
  EXPECT_EQ(dialog.edHeight->Text(), QStringLiteral("750"));
  EXPECT_FLOAT_EQ(dialog.trackResize->Value(), 1.25f);
  EXPECT_EQ(dialog.ReducedSize(), TRectF(0, 0, 1000, 750));
}

TEST(ResizeImage, ASuggestionWithoutSizeStandsForThePicturesOwn) {
  TBitmap picture(640, 480);
  // One side of 0 is enough to make a suggestion sizeless: 300 x 0 and 0 x 200 fall back to the
  // picture's 640 x 480 just as 0 x 0 does.
  for (const TRectF& none : {TRectF(0, 0, 0, 0), TRectF(0, 0, 300, 0), TRectF(0, 0, 0, 200)}) {
    TFrmResizeImage dialog;
    dialog.Init(&picture, none, false);
    TWidgetDriver::ShowActive(&dialog);
    EXPECT_EQ(dialog.SuggestedSize(), TRectF(0, 0, 640, 480));
    EXPECT_EQ(dialog.edWidth->Text(), QStringLiteral("640"));
    EXPECT_EQ(dialog.lbResizeTo->text(), QStringLiteral("Resize to: 640 x 480 (1 x)"));
    TWidgetDriver driver;
    TWidgetDriver::Focus(dialog.edHeight->Edit());
    driver.Key(Qt::Key_A, Qt::ControlModifier);
    // Here the height leads: 240 of 480 is one half, so the width follows as 320.
    driver.Type(QStringLiteral("240"));
    driver.Key(Qt::Key_Tab);
    EXPECT_EQ(dialog.edWidth->Text(), QStringLiteral("320"));
    EXPECT_EQ(dialog.ReducedSize(), TRectF(0, 0, 320, 240));
  }
}

TEST(ResizeImage, ThePreviewShowsTheSuggestedPartStrongInARedFrame) {
  TBitmap picture(400, 200);
  // With an all-black picture, lighter pixels in the preview can only come from fading and red
  // ones only from the frame.
  picture.Clear(0xFF000000);
  TFrmResizeImage dialog;
  dialog.Init(&picture, TRectF(0, 0, 100, 100), false);
  TWidgetDriver::ShowActive(&dialog);
  const QImage shown = TWidgetDriver::Render(TWidgetDriver::Find<QWidget>(&dialog, QStringLiteral("imgPreview")));
  ASSERT_FALSE(shown.isNull());
  // 400 x 200 fitted into 360 x 200: 360 x 180; the part 100 x 100 is 90 x 90 at the top left.
  const QColor inside = shown.pixelColor(45, 60), faint = shown.pixelColor(200, 60), frame = shown.pixelColor(89, 50);
  // The point at x 45 lies inside the 90 pixel part and stays nearly black. The one at 200 lies
  // outside the part but still on the picture, so it must be clearly lighter.
  EXPECT_LT(inside.lightness(), 40);
  EXPECT_GT(faint.lightness(), inside.lightness() + 60);
  // x 89 is the last column of a part that covers 0 to 89, where the right side of the frame is
  // drawn.
  EXPECT_GT(frame.red(), 150);
  EXPECT_LT(frame.green(), 100);
}

// ---- Confirm close ----

struct TConfirmFixture {
  TSettingsFolder Settings{QStringLiteral("confirm_close")};
  QTemporaryDir Dir;
  std::unique_ptr<TfrmVIEW> View;
  // Builds a view of 400 x 300 with a red rectangle over its middle and nothing at its left edge.
  // Members are destroyed in reverse order: the view goes first, then the folder that holds its
  // undo file, and the settings last.
  TConfirmFixture() {
    View.reset(TfrmVIEW::CreateSize(nullptr, 400, 300, 96, Dir.filePath(QStringLiteral("undo.bin"))));
    View->SetFilename(QStringLiteral("/pics/shot.zorbx"));
    auto* shape = new TVEKShape(View->CNV);
    shape->SetParent(View->CNV);
    shape->SetName(QStringLiteral("Red"));
    shape->SetBounds(100, 0, 200, 300);
    shape->SetShape(new TRectangle());
    shape->SetFillType(TVEKCustomShape::TFillType::Color);
    shape->SetFillColor(0xFFE01010);
  }
};

TEST(ConfirmClose, ShowsTheQuestionWithThePictureOfTheFirstFrame) {
  TConfirmFixture f;
  TFrmConfirmClose dialog;
  dialog.Init(f.View.get(), false);
  TWidgetDriver::ShowActive(&dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Close shot.zorbx"));
  EXPECT_EQ(dialog.lbQuestion->text(), QStringLiteral("\"/pics/shot.zorbx\" has been modified! Do you want to save it?"));
  const QPixmap preview = dialog.imgPreview->pixmap();
  ASSERT_FALSE(preview.isNull());
  // The preview keeps the 4 to 3 shape of the canvas, for which width times 3 equals height times
  // 4. The tolerance of 4 allows one pixel of rounding in the height.
  EXPECT_NEAR(preview.width() * 3, preview.height() * 4, 4);
  const QImage image = preview.toImage();
  // The red shape shows in the middle, the empty canvas at the corner.
  const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
  const QColor corner = image.pixelColor(3, 3);
  EXPECT_GT(middle.red(), middle.green() + 60);
  // Red and green nearly equal means no red tint, whatever grey or white the empty canvas is shown
  // in.
  EXPECT_LT(std::abs(corner.red() - corner.green()), 20);
  // Save has the focus and is also the default, so Enter straight after opening saves.
  EXPECT_EQ(QApplication::focusWidget(), dialog.btnSave);
  EXPECT_TRUE(dialog.btnSave->isDefault());
}

// The box is clicked in both rounds. While a single tab closes it is disabled and ignores the
// click, so ApplyToAll stays false; when all tabs close, the same click ticks it.
TEST(ConfirmClose, ApplyToAllOnlyWhenAllTabsClose) {
  TConfirmFixture f;
  for (const bool all : {false, true}) {
    TFrmConfirmClose dialog;
    dialog.Init(f.View.get(), all);
    TWidgetDriver::ShowActive(&dialog);
    EXPECT_EQ(dialog.cbAllViewsSaveChoice->isEnabled(), all);
    TWidgetDriver driver;
    // Eight pixels from the left hits the tick mark itself; the middle of a wide check box may be
    // empty space.
    driver.Click(dialog.cbAllViewsSaveChoice, QPoint(8, dialog.cbAllViewsSaveChoice->height() / 2));
    EXPECT_EQ(dialog.ApplyToAll(), all);
    driver.Click(TWidgetDriver::Find<QPushButton>(&dialog, QStringLiteral("btnDontSave")));
    // The tick does not alter the result: both rounds end with 7, and ApplyToAll is asked
    // separately.
    EXPECT_EQ(dialog.result(), 7);
  }
}

}  // namespace
}  // namespace zbtest
