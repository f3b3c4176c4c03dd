// The picture panel in the main window's tools area, driven with complete events on a real tab: the
// ratio buttons, the aspect lock, the common sizes with the main image's fit, the background, autosize on
// save and the options; what reaches the document is read back from the canvas, the frame and the image.
#include "tools/editor/main_window.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/color_button.h"
#include "editor/dialogs/format_frame.h"
#include "editor/dialogs/sections.h"
#include "editor/dialogs/value_box.h"
#include "editor/editing/document_view.h"
#include "editor/editing/editing_test_support.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/image.h"
#include "engine/model/text_shape.h"
#include "engine/model/text_forms.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"
#include "platform/stream.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace {

using zbtest::Snapshot;
using zbtest::TWidgetDriver;

// A picture whose fit fails once armed.
class TFailingImage : public TVEKImage {
 public:
  using TVEKImage::TVEKImage;
  // While this is false the image behaves like its base class, so a test can load it, place it and
  // take a snapshot first, then set the flag just before the command whose fit should fail.
  bool Armed = false;
  // Sets the flagged failure inside the fit itself, after a visible change: X is 7 greater when
  // the exception leaves, so a test can tell a half-done fit from one that never started.
  bool FitObjectToFrame(TAlignLayout AAlign) override {
    if (Armed) {
      // Half-way: the picture has already moved when the fit gives up.
      SetPosition(Position().X + 7, Position().Y);
      throw std::runtime_error("fit refused");
    }
    return TVEKImage::FitObjectToFrame(AAlign);
  }
};

// Fixture with a real main window, one empty picture and its panel. Tests change the document
// through the panel's controls and read the result from the canvas, the frame and the undo stack.
// The raw pointers and the accessors below are valid only once SetUp has run through.
class PicturePanelTest : public TMainWindowTestBase {
 protected:
  void SetUp() override {
    TMainWindowTestBase::SetUp();
    CaptureErrors();
    W = &Make(Options());
    W->resize(1200, 900);
    TWidgetDriver::ShowActive(W);
    // The picture starts empty: its placeholder picture goes.
    View = NewPicture(true);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use View and
    // Panel without checking them again.
    ASSERT_NE(View, nullptr);
    Responder = std::make_unique<TScriptedResponder>();
    Panel = W->findChild<TfrmFormatFrame*>(QStringLiteral("frmFormatFrame"));
    ASSERT_NE(Panel, nullptr);
  }
  void TearDown() override {
    // Released by hand because the fixture's members are destroyed only after TearDown, which
    // would leave the responder alive during the base class's clean-up.
    Responder.reset();
    TMainWindowTestBase::TearDown();
  }

  TVEKSelection& S() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *S().UndoStack(); }
  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKObject* Frame() { return Canvas().Frames().first(); }

  // The picture at that size and the panel shown for it; steps are counted from here.
  void Show(int w, int h) {
    // Canvas and frame are sized directly, not through the panel, so the panel has to read the
    // size from the document. Both are set, so that they agree when the panel opens.
    Canvas().SetSize(Single(w), Single(h));
    Frame()->SetSize(Single(w), Single(h));
    // Taken after the two size calls, so nothing they may write is counted by Pairs. A document
    // change made before Show is left out in the same way.
    FBase = Stack().Index();
    S().ClearSelection(true);
    W->ShowFormatPanel();
    // An ASSERT in a helper returns from the helper only: the failure is recorded, but the calling
    // test carries on with its next line.
    ASSERT_TRUE(Panel->isVisible());
    ASSERT_EQ(Panel->AView, View);
  }
  // Adds a picture to the frame, of class T so that a test can pass TFailingImage. The PNG is
  // twice as wide as high (320 gives 320 x 160), while r is where it lies on the canvas; the two
  // sizes are independent.
  template <typename T = TVEKImage>
  T* MainImage(const QString& name, int pixels, TRectF r) {
    auto* image = new T(View->CNV);
    image->SetParent(Frame());
    image->SetName(name);
    TMemoryStream png(PngBytes(pixels, pixels / 2, QColor(40, 120, 200)));
    image->LoadFromStream(png, QStringLiteral("p.png"));
    // Set after loading, so the image ends with exactly these bounds whatever the load did to its
    // size.
    image->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return image;
  }
  // Gives the first checked button in this order, or null when none is checked.
  QToolButton* PressedRatio() {
    for (QToolButton* b : {Panel->btnAspect169, Panel->btnAspect43, Panel->btnAspect32, Panel->btnAspectCustom})
      if (b->isChecked()) return b;
    return nullptr;
  }
  // Ctrl+A makes the typed text replace the old value, and Tab moves the focus out of the box.
  // Leaving matters: typing 1600 passes through 1, 16 and 160, and the lock test expects a single
  // size change for the whole entry.
  void TypeAndLeave(TValueBox* box, const QString& text) {
    Driver.Click(box->Edit());
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
    Driver.Key(Qt::Key_Tab);
  }
  // The entry of a submenu of the common sizes whose text starts with name.
  QAction* SizeEntry(const QString& menu, const QString& name) {
    // Reads the submenus without opening the menu. Entry texts go on with a tab and the size, as
    // in "Post (square)\t1080 x 1080", so the name is compared as a prefix.
    for (QAction* a : Panel->popCommonSizes->actions())
      if (a->menu() && a->text() == menu)
        for (QAction* e : a->menu()->actions())
          if (e->text().startsWith(name)) return e;
    // ADD_FAILURE rather than an ASSERT macro, because those return void and do not compile in a
    // function with a result.
    ADD_FAILURE() << "no entry " << name.toStdString();
    return nullptr;
  }
  // Seven pixels from the left edge falls on the indicator, however wide the layout makes the
  // button; Qt ignores a click on the empty part beyond the caption.
  void Click(QRadioButton* b) { Driver.Click(b, QPoint(7, b->height() / 2)); }
  void Click(QCheckBox* b) { Driver.Click(b, QPoint(7, b->height() / 2)); }
  // The record pairs (undo and redo halves) written since Show.
  int Pairs() { return (Stack().Index() - FBase) / 2; }
  // The undo stack's index when Show ran. Pairs halves the distance from it: an index that went
  // from 10 to 14 means two pairs.
  Integer FBase = 0;

  TfrmMAIN* W = nullptr;
  TfrmVIEW* View = nullptr;
  TfrmFormatFrame* Panel = nullptr;
  std::unique_ptr<TScriptedResponder> Responder;
  TWidgetDriver Driver;
};

// The ratios are 800/450 = 1.78, 800/600 = 1.33 and 900/600 = 1.5; 1000/1000 = 1 fits none of the
// three, so "Custom" is pressed.
TEST_F(PicturePanelTest, TheSizePressesItsRatioButton) {
  const struct {
    int W, H;
    const char* Pressed;
  } rows[] = {{800, 450, "btnAspect169"}, {800, 600, "btnAspect43"}, {900, 600, "btnAspect32"},
              {1000, 1000, "btnAspectCustom"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Pressed);
    Show(row.W, row.H);
    EXPECT_EQ(Panel->edCanvasWidth->Text(), QString::number(row.W));
    EXPECT_EQ(Panel->edCanvasHeight->Text(), QString::number(row.H));
    ASSERT_NE(PressedRatio(), nullptr);
    EXPECT_EQ(PressedRatio()->objectName(), QString::fromLatin1(row.Pressed));
  }
}

TEST_F(PicturePanelTest, SixteenToNine_OnWidth1000_SetsHeight562AndResizesThePicture) {
  Show(1000, 1000);
  Driver.Click(Panel->btnAspect169);
  // 1000 × 9 / 16 is 562.5, and the panel takes the whole number 562.
  EXPECT_EQ(Panel->edCanvasHeight->Text(), QStringLiteral("562"));
  // The lock holds width over height in thousandths, taken from the rounded size: 1000 / 562 =
  // 1.779, not the 1.778 of an exact 16:9.
  EXPECT_EQ(Panel->LockRatio(), 1779);
  EXPECT_NEAR(Canvas().Height(), 562, 1e-3);
  EXPECT_NEAR(Frame()->Height(), 562, 1e-3);
  EXPECT_NEAR(Canvas().Width(), 1000, 1e-3);
  // Canvas and frame change together in one pair, and the count stays at one after "Custom", which
  // writes nothing.
  EXPECT_EQ(Pairs(), 1);
  // "Custom" keeps the height.
  Driver.Click(Panel->btnAspectCustom);
  EXPECT_NEAR(Canvas().Height(), 562, 1e-3);
  EXPECT_EQ(Pairs(), 1);
}

TEST_F(PicturePanelTest, TheLockAt1778_Width1600_GivesHeight900AndOneSizeChange) {
  Show(800, 450);
  ASSERT_TRUE(Panel->btnLockRatio->isChecked());
  EXPECT_EQ(Panel->LockRatio(), 1778);
  QList<TRectF> calls;
  // The window's own handler is kept and called from the hook; without it the panel would report
  // the size but the canvas would stay as it was. The hook captures locals by reference, so it is
  // good only while this test body runs.
  auto resize = Panel->OnSizeChanged;
  Panel->OnSizeChanged = [&](QObject* sender, TRectF& r) {
    EXPECT_EQ(sender, Panel);
    calls << r;
    resize(sender, r);
  };
  TypeAndLeave(Panel->edCanvasWidth, QStringLiteral("1600"));
  ASSERT_EQ(calls.size(), 1);
  // 1600 / 1.778 is 899.9, which comes out as 900. The handler gets width and height in one call,
  // not one call for each.
  EXPECT_EQ(calls[0], TRectF(0, 0, 1600, 900));
  EXPECT_EQ(Panel->edCanvasHeight->Text(), QStringLiteral("900"));
  EXPECT_NEAR(Canvas().Width(), 1600, 1e-3);
  EXPECT_NEAR(Canvas().Height(), 900, 1e-3);
}

TEST_F(PicturePanelTest, WithoutTheLock_ASizeChangePressesTheFittingRatio_AndTheLockIsASetting) {
  Show(800, 600);
  Driver.Click(Panel->btnLockRatio);
  EXPECT_FALSE(Userdata->CanvasLockAspectRatio);
  TypeAndLeave(Panel->edCanvasHeight, QStringLiteral("450"));
  // With the lock off the width stays at 800. The new 800 x 450 is 16:9, so that button is pressed
  // although nobody clicked it.
  EXPECT_EQ(Panel->edCanvasWidth->Text(), QStringLiteral("800"));
  EXPECT_EQ(PressedRatio(), Panel->btnAspect169);
  EXPECT_NEAR(Canvas().Height(), 450, 1e-3);
  Driver.Click(Panel->btnLockRatio);
  EXPECT_TRUE(Userdata->CanvasLockAspectRatio);
  // Locking again takes the ratio from the size now shown, 800 x 450, not from the 4:3 the test
  // began with.
  EXPECT_EQ(Panel->LockRatio(), 1778);
}

TEST_F(PicturePanelTest, TheCommonSizesMenu_StartsWithTheDefaultSize_AndShowsTheSizesAfterATab) {
  Userdata->CanvasDefWidth = 1024;
  Userdata->CanvasDefHeight = 768;
  Show(800, 600);
  Driver.Click(Panel->btnCommonSizes);
  ASSERT_TRUE(Panel->popCommonSizes->isVisible());
  EXPECT_EQ(Panel->mnuDefaultSize->text(), QStringLiteral("Default Size\t1024 x 768"));
  // No main image exists yet, so its entry is hidden; it appears when the menu is opened again
  // after one was added.
  EXPECT_FALSE(Panel->mnuMainImageSize->isVisible());
  EXPECT_EQ(SizeEntry(QStringLiteral("Instagram"), QStringLiteral("Post (square)"))->text(),
            QStringLiteral("Post (square)\t1080 x 1080"));
  EXPECT_EQ(SizeEntry(QStringLiteral("X (Twitter)"), QStringLiteral("Cover Image"))->text(),
            QStringLiteral("Cover Image\t1500 x 500"));
  QStringList menus;
  for (QAction* a : Panel->popCommonSizes->actions())
    if (a->menu()) {
      menus << a->text();
      EXPECT_FALSE(a->icon().isNull());
    }
  EXPECT_EQ(menus, QStringList({"Instagram", "Pinterest", "TikTok", "Facebook", "LinkedIn", "X (Twitter)"}));
  Panel->popCommonSizes->close();

  // The main image's entry shows its name and the size of its picture as loaded.
  MainImage(QStringLiteral("Screenshot"), 320, TRectF(10, 10, 200, 100));
  Driver.Click(Panel->btnCommonSizes);
  EXPECT_TRUE(Panel->mnuMainImageSize->isVisible());
  // The loaded picture's 320 x 160, not the 200 x 100 it covers on the canvas.
  EXPECT_EQ(Panel->mnuMainImageSize->text(), QStringLiteral("Screenshot\t320 x 160"));
  Panel->popCommonSizes->close();
  // The default entry resizes the picture.
  Panel->mnuDefaultSize->trigger();
  Responder->AnswerMessage(mr::No);
}

TEST_F(PicturePanelTest, ACommonSizeWithAMainImage_AnsweredNo_ResizesWithoutTheFit_AndOneUndoRestoresBoth) {
  Show(800, 600);
  TVEKImage* image = MainImage(QStringLiteral("Screenshot"), 320, TRectF(10, 10, 200, 100));
  const auto before = Snapshot(Canvas());
  // The answer is queued before the trigger, because the question is asked and answered while the
  // trigger runs.
  Responder->AnswerMessage(mr::No);
  SizeEntry(QStringLiteral("Instagram"), QStringLiteral("Post (square)"))->trigger();
  ASSERT_EQ(Responder->Messages.size(), 1u);
  EXPECT_EQ(Responder->Messages[0].Text,
            QStringLiteral("Resize main image \"Screenshot\" to new picture frame?\r\n\r\n(The image might be cropped "
                           "to fill the frame.)"));
  EXPECT_EQ(Responder->Messages[0].Buttons, uint32_t(mb::Yes | mb::No));
  EXPECT_NEAR(Canvas().Width(), 1080, 1e-3);
  // The lock is on at 4:3, which would turn a width of 1080 into a height of 810. A common size
  // sets both values itself and leaves the lock pressed.
  EXPECT_NEAR(Frame()->Height(), 1080, 1e-3);
  EXPECT_EQ(image->BoundsRect(), TRectF(10, 10, 200, 100));
  EXPECT_EQ(Panel->edCanvasWidth->Text(), QStringLiteral("1080"));
  EXPECT_TRUE(Panel->btnLockRatio->isChecked());
  EXPECT_TRUE(View->AnyChanges());
  // Two pairs, yet the single Undo below takes both back: they belong to one group.
  EXPECT_EQ(Pairs(), 2);
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), before);
}

TEST_F(PicturePanelTest, ACommonSizeAnsweredYes_FitsTheImageToFillTheFrame) {
  Show(800, 600);
  TVEKImage* image = MainImage(QStringLiteral("Screenshot"), 320, TRectF(10, 10, 200, 100));
  Responder->AnswerMessage(mr::Yes);
  SizeEntry(QStringLiteral("Pinterest"), QStringLiteral("Banner Size"))->trigger();
  EXPECT_NEAR(Canvas().Width(), 1920, 1e-3);
  EXPECT_NEAR(Canvas().Height(), 480, 1e-3);
  const TRectF r = image->BoundsRect();
  // Bounds may reach past the frame but not fall short of it. For a 2:1 image to fill 1920 x 480
  // at its own ratio, it has to be 960 high, with half of that outside the frame.
  EXPECT_LE(r.Left, 0.5);
  EXPECT_LE(r.Top, 0.5);
  EXPECT_GE(r.Right, 1919.5);
  EXPECT_GE(r.Bottom, 479.5);
  EXPECT_EQ(Pairs(), 2);
}

TEST_F(PicturePanelTest, TheSizeAlreadyShown_DoesNothingAndWritesNoStep) {
  Show(1080, 1080);
  MainImage(QStringLiteral("Screenshot"), 320, TRectF(10, 10, 200, 100));
  SizeEntry(QStringLiteral("Instagram"), QStringLiteral("Post (square)"))->trigger();
  // No answer was queued: even with a main image present, an unchanged size must not bring up the
  // question.
  EXPECT_TRUE(Responder->Messages.empty());
  EXPECT_EQ(Pairs(), 0);
}

TEST_F(PicturePanelTest, AFailingFit_ClosesTheGroupAndBothHalves_AndUndoRedoGiveTheExactStates) {
  Show(800, 600);
  auto* image = MainImage<TFailingImage>(QStringLiteral("Screenshot"), 320, TRectF(10, 10, 200, 100));
  const auto before = Snapshot(Canvas());
  image->Armed = true;
  Responder->AnswerMessage(mr::Yes);
  SizeEntry(QStringLiteral("Instagram"), QStringLiteral("Post (square)"))->trigger();
  image->Armed = false;
  // The exception does not reach the test; it arrives in the captured errors.
  EXPECT_FALSE(Errors.isEmpty());
  EXPECT_TRUE(Panel->btnLockRatio->isChecked());
  const auto after = Snapshot(Canvas());
  // 10 + 7: the move made before the throw stays in the document, so the undo records have to
  // cover it.
  EXPECT_NEAR(image->Position().X, 17, 1e-3);
  EXPECT_EQ(Pairs(), 2);
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), before);
  Stack().Redo();
  EXPECT_EQ(Snapshot(Canvas()), after);
  // A later change is a step of its own.
  Click(Panel->rbBackgroundTransparent);
  // Had the failed command left its group open, this Undo would also take back the resize and
  // return to the first snapshot instead of the second.
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), after);
}

TEST_F(PicturePanelTest, Transparent_KeepsTheColourWithAlpha0_AndColorFillBringsItBack) {
  Canvas().SetBackgroundColor(0xFF3366CC);
  Show(800, 600);
  EXPECT_TRUE(Panel->rbBackgroundColor->isChecked());
  EXPECT_TRUE(Panel->btnCanvasFillColor->isEnabled());
  Click(Panel->rbBackgroundTransparent);
  // Only the alpha byte is cleared. The red, green and blue values stay in the document, which is
  // how "Color Fill" can find them again.
  EXPECT_EQ(Canvas().BackgroundColor(), 0x003366CCu);
  EXPECT_FALSE(Panel->btnCanvasFillColor->isEnabled());
  EXPECT_EQ(Pairs(), 1);
  Stack().Undo();
  EXPECT_EQ(Canvas().BackgroundColor(), 0xFF3366CCu);

  // From a transparent picture the panel shows the colour opaque, and "Color Fill" is one step back to it.
  Canvas().SetBackgroundColor(0x003366CC);
  Show(800, 600);
  EXPECT_TRUE(Panel->rbBackgroundTransparent->isChecked());
  EXPECT_EQ(Panel->btnCanvasFillColor->Color(), 0xFF3366CCu);
  Click(Panel->rbBackgroundColor);
  EXPECT_EQ(Canvas().BackgroundColor(), 0xFF3366CCu);
  EXPECT_EQ(Pairs(), 1);
  Stack().Undo();
  EXPECT_EQ(Canvas().BackgroundColor(), 0x003366CCu);
}

TEST_F(PicturePanelTest, AWidthChangeUnticksAutosizeOnSave_ShowsTheCallout_AndKeepsTheCanvasOption) {
  Canvas().Config()->AutosizeOnSave = true;
  Show(800, 600);
  ASSERT_TRUE(Panel->cbAutosizeOnSave->isChecked());
  EXPECT_FALSE(Panel->lbAutosizeDeactivated->isVisible());
  TypeAndLeave(Panel->edCanvasWidth, QStringLiteral("640"));
  EXPECT_FALSE(Panel->cbAutosizeOnSave->isChecked());
  EXPECT_TRUE(Panel->lbAutosizeDeactivated->isVisible());
  EXPECT_EQ(Panel->lbAutosizeDeactivated->text(), QStringLiteral("Autosize deactivated!"));
  // The resize unticks the box in the panel only. The stored option changes when the user clicks
  // the box, so the first click below ticks it again with the option still true, and the second
  // sets it to false.
  EXPECT_TRUE(Canvas().Config()->AutosizeOnSave);
  // The check box itself changes the option and hides the callout.
  Click(Panel->cbAutosizeOnSave);
  EXPECT_TRUE(Canvas().Config()->AutosizeOnSave);
  EXPECT_FALSE(Panel->lbAutosizeDeactivated->isVisible());
  Click(Panel->cbAutosizeOnSave);
  EXPECT_FALSE(Canvas().Config()->AutosizeOnSave);
}

TEST_F(PicturePanelTest, TitleAndDescription_ReachTheOptions_WithoutAnUndoStep) {
  Show(800, 600);
  // Cleared so that the check further down can only be met by the typing.
  View->SetAnyChanges(false);
  Driver.Click(Panel->edTitle);
  Driver.Type(QStringLiteral("Tour"));
  Driver.Click(Panel->meDescription);
  Driver.Type(QStringLiteral("Two words"));
  EXPECT_EQ(Canvas().Config()->MetaTitle, QStringLiteral("Tour"));
  EXPECT_EQ(Canvas().Config()->MetaDescription, QStringLiteral("Two words"));
  EXPECT_TRUE(View->AnyChanges());
  EXPECT_EQ(Pairs(), 0);
  EXPECT_EQ(Panel->edTitle->placeholderText(), QStringLiteral("SVG title"));
}

TEST_F(PicturePanelTest, ASectionHeadingCollapsesAndExpandsItsSection) {
  Show(800, 600);
  ASSERT_TRUE(Panel->pnlBackground->isVisible());
  const int optionsTop = Panel->lblOptions->y();
  Driver.Click(Panel->lblBackground, QPoint(10, Panel->lblBackground->height() / 2));
  EXPECT_FALSE(Panel->pnlBackground->isVisible());
  EXPECT_TRUE(Panel->lblBackground->text().startsWith(QStringLiteral("▶")));
  // The layout moves the following sections when its pending events are handled; before that the
  // heading still reports its old position.
  QApplication::processEvents();
  EXPECT_LT(Panel->lblOptions->y(), optionsTop);
  Driver.Click(Panel->lblBackground, QPoint(10, Panel->lblBackground->height() / 2));
  EXPECT_TRUE(Panel->pnlBackground->isVisible());
  EXPECT_TRUE(Panel->lblBackground->text().startsWith(QStringLiteral("▼")));
}

TEST_F(PicturePanelTest, TheAutosizeButtonRunsTheWindowsAutosize) {
  Show(800, 600);
  auto* box = new TVEKShape(View->CNV);
  box->SetParent(Frame());
  box->SetName(QStringLiteral("Box"));
  box->SetBounds(100, 100, 300, 200);
  Driver.Click(Panel->btnAutosize);
  // The box spans 100 to 400 across. A width below 400 shows that the empty strip to its left went
  // too, not just the space to its right.
  EXPECT_LT(Canvas().Width(), 400);
}

}  // namespace
