/*
 * Drives a whole main window through its named actions, buttons and menus, and checks what the
 * user would see of zoom, colors, toolbar, language, gestures and help. The fixture builds the
 * window on demand, and tests then work on the shared Window, reading controls by object name.
 * Animations move when a test advances the ticker by hand, while dialogs and program launches go
 * to recorders, so nothing waits for a user or starts another editor. Answers for dialogs must be
 * queued before the action that opens them. Language files, saved settings and a theme override
 * have to be in place before the window is made, since it takes them up as it is built.
 */
#include "tools/editor/main_window.h"
#include "tools/editor/looks.h"
#include "tools/editor/states_messages.h"
#include "tools/editor/zoom.h"
#include "platform/program_language.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/find_window.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/about.h"
#include "editor/dialogs/position_dialog_texts.h"
#include "editor/editing/document_view.h"
#include "editor/shell/app_style.h"
#include "editor/shell/build_info.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/launcher.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/system_theme.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/component.h"
#include "platform/resource_stream.h"
#include "support/qt_texts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QGuiApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <memory>
#include <tuple>

namespace {

// Animations run on the shared ticker, so a test can look at the middle or the end of one without
// waiting in real time.
void Step(float seconds) { TAnimationTicker::Instance().AdvanceBy(seconds, 0.01f); }

// The window does not exist after SetUp: a test first prepares settings or the desktop theme, then
// calls Make or MakeWithView.
class MainWindowViewTest : public TMainWindowTestBase {
 protected:
  // The theme override is global state. Without the reset, a dark desktop set by one test would
  // decide the colors of the next test's window.
  void TearDown() override {
    TMainWindowTestBase::TearDown();
    SetSystemThemeKindOverride(TSystemThemeKind::Unspecified);
  }

  // This name hides the base's Make, which takes options, so the call has to be qualified with the
  // base class.
  TfrmMAIN& Make() { return TMainWindowTestBase::Make(Options()); }

  // A window on screen with one new picture, shown at zoom 1 about its centre.
  TfrmVIEW* MakeWithView() {
    TfrmMAIN& w = Make();
    w.resize(1100, 720);
    w.show();
    // Events are processed after showing and again after the new picture, so that pending layout
    // is done before a test measures anything.
    QCoreApplication::processEvents();
    w.Documents().New();
    QCoreApplication::processEvents();
    TfrmVIEW* view = w.CurrentView();
    // A duration of 0 sets the zoom at once, with no animation left over for the test. The view
    // may be null, which is why callers check the result first.
    if (view) view->SetZoom(1, 0);
    return view;
  }

  // Searches the window's whole object tree by type and object name. A name that is absent, or
  // that belongs to another type, gives null.
  template <class T>
  T* Child(const char* name) const {
    return Window->findChild<T*>(QString::fromLatin1(name));
  }
  QAction* Item(const char* name) const { return Child<QAction>(name); }
  QToolButton* ZoomButton() const { return Child<QToolButton>("btnZoom"); }
  QSlider* Slider() const { return Child<QSlider>("trackZoom"); }
  // Looks at the window's direct children and gives the first popup among them, or null when there
  // is none.
  TFrmPopup* Gallery() const {
    for (QObject* child : Window->children())
      if (auto* g = dynamic_cast<TFrmPopup*>(child)) return g;
    return nullptr;
  }
  // Lightness runs from 0 to 255, so the middle separates the looks. It is read from the
  // application's palette, which is what a change of look has to reach.
  static bool PaletteDark() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

  // As a member it is in place before any window is made and outlives TearDown, so a dialog opened
  // while the window closes is still answered by it.
  TScriptedResponder Responder;
};

// --- Zoom ---------------------------------------------------------------------------------------------------

TEST_F(MainWindowViewTest, Slider_Should_ZoomTheViewAndTheButtonShouldShowIt) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  // The percentages below assume this resolution, so another one stops the test here instead of
  // failing every row.
  ASSERT_EQ(view->CNV->ScreenDPI(), 96);
  struct TCase {
    int Slider;
    const char* Caption;
    float Zoom;
  };
  // The scale is linear on each side of the middle but with different slopes: the left half covers
  // 2 to 100 %, the right half 100 to 1000 %. Thus -50 gives 2 + 50 * 0.98 = 51 %, and 50 gives
  // 100 + 50 * 9 = 550 %.
  const TCase cases[] = {{-100, "2% \u25BC", 0.02f}, {-50, "51% \u25BC", 0.51f}, {0, "100% \u25BC", 1.0f},
                         {50, "550% \u25BC", 5.5f}, {100, "1000% \u25BC", 10.0f}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Slider);
    // The start must differ from the target. For the 0 row the zoom begins at 2, because a slider
    // already standing at 0 would report no change when set to 0.
    view->SetZoom(c.Slider == 0 ? 2.0f : 1.0f, 0);
    Slider()->setValue(c.Slider);
    Step(0.15f);
    EXPECT_NEAR(view->GetZoom(), c.Zoom, 1e-4);
    EXPECT_EQ(ZoomButton()->text(), QString::fromUtf8(c.Caption));
    // The zoom writes back to the slider as it changes. Rounding on the way must not move the
    // slider off the value that was chosen.
    EXPECT_EQ(Slider()->value(), c.Slider);
  }
  view->SetZoom(2.5f, 0);
  EXPECT_EQ(ZoomButton()->toolTip(), QStringLiteral("Zoom 250%"));
  // The reverse of the scale above: (250 - 100) / 9 = 16.67, shown as the nearest whole slider
  // position, 17.
  EXPECT_EQ(Slider()->value(), 17);
}

TEST_F(MainWindowViewTest, ZoomTags_Should_StepFitOrSetAPercentageOverTheirTimes) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  TfrmMAIN& w = *Window;
  // The centre is kept for comparison because these commands must zoom about the middle of the
  // view and not let the picture drift.
  const TPointF centre = view->GetCenter();

  struct TCase {
    const char* Action;
    float Seconds;
    float Zoom;
  };
  // Seconds is how long each animation lasts. From zoom 1 a step in adds 0.1 while a step out
  // takes off 0.02.
  const TCase cases[] = {{"actZoomIn", 0.2f, 1.1f}, {"actZoomOut", 0.2f, 0.98f}, {"actZoom100", 0.5f, 1.0f}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Action);
    // Actual size begins at 3, since from 1 there would be no movement to see. The comparison goes
    // through std::string so that it compares text, not pointers.
    view->SetZoom(c.Action == std::string("actZoom100") ? 3.0f : 1.0f, 0);
    const float from = view->GetZoom();
    w.Action(QString::fromLatin1(c.Action))->trigger();
    // Halfway through, the zoom must have left its start and not yet reached its end, which shows
    // that it is animated and does not jump.
    Step(c.Seconds / 2);
    const float half = view->GetZoom();
    EXPECT_GT(std::abs(half - from), 0.001f);
    EXPECT_GT(std::abs(half - c.Zoom), 0.001f);
    // The extra 0.02 seconds carries the clock past the end, so the last tick is not missed
    // through rounding.
    Step(c.Seconds / 2 + 0.02f);
    EXPECT_NEAR(view->GetZoom(), c.Zoom, 1e-4);
    EXPECT_NEAR(view->GetCenter().X, centre.X, 0.5);
    EXPECT_NEAR(view->GetCenter().Y, centre.Y, 0.5);
  }

  // The percentages of the zoom menu.
  view->SetZoom(1, 0);
  Child<QAction>("popZoom400")->trigger();
  // The percentages take half a second: after 0.25 the zoom is still on its way, and after 0.52 in
  // all it has arrived.
  Step(0.25f);
  EXPECT_LT(view->GetZoom(), 3.9f);
  Step(0.27f);
  EXPECT_NEAR(view->GetZoom(), 4.0f, 1e-4);

  // Fit shows the current frame, as the view's own fit does.
  view->SetZoom(3, 0);
  // Setting a zoom leaves automatic fitting off, so the true value after the command can come from
  // nothing but the command.
  EXPECT_FALSE(view->AutoZoom());
  w.Action(QStringLiteral("actZoomFit"))->trigger();
  Step(0.6f);
  EXPECT_TRUE(view->AutoZoom());
  const float fitted = view->GetZoom();
  // The expected value is not written as a number, because it depends on the size of the window.
  // The zoom is put back to 3 and the view's own fit gives the value to compare with.
  view->SetZoom(3, 0);
  view->IntoView(view->CNV->Frames().first(), true, true, true, false);
  EXPECT_NEAR(fitted, view->GetZoom(), 1e-4);
  // If neither way of fitting did anything, both would stay at 3 and the comparison above would
  // still hold. This rules that out.
  EXPECT_NE(fitted, 3.0f);
}

TEST_F(MainWindowViewTest, ZoomCommands_Should_DoNothingWhileUpdatingOrWithoutAView) {
  TfrmMAIN& w = Make();
  // With no view there is nothing to read, and the control answers 100 instead.
  EXPECT_EQ(w.ZoomControl().Zoom(), 100);
  w.Action(QStringLiteral("actZoomIn"))->trigger();
  w.ZoomControl().SetZoom(300);
  EXPECT_EQ(w.ZoomControl().Zoom(), 100);

  // The window without a view is destroyed before the next is built, so the two never exist side
  // by side.
  Window.reset();
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  // The flag marks changes the window makes to its own controls. Commands must ignore it when set,
  // or updating a control would act on the picture.
  Window->SetIsUpdatingControls(true);
  Window->Action(QStringLiteral("actZoomIn"))->trigger();
  // Longer than the 0.2 seconds a zoom step takes, so an animation started by mistake would have
  // shown itself by now.
  Step(0.3f);
  EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
  Window->SetIsUpdatingControls(false);
}

TEST_F(MainWindowViewTest, ZoomProperty_Should_ReadAndAnimateTheViewZoomInPercent) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Window->ZoomControl().Zoom(), 100);
  Window->ZoomControl().SetZoom(250);
  // The property's animation takes about 0.2 seconds: at 0.1 it is still below the target, at 0.22
  // it has reached it.
  Step(0.1f);
  EXPECT_LT(view->GetZoom(), 2.45f);
  Step(0.12f);
  EXPECT_NEAR(view->GetZoom(), 2.5f, 1e-4);
  EXPECT_EQ(Window->ZoomControl().Zoom(), 250);
}

TEST_F(MainWindowViewTest, ZoomDisplay_Should_ShowOneHundredForAnotherSender) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  view->SetZoom(2, 0);
  EXPECT_EQ(ZoomButton()->text(), QStringLiteral("200% \u25BC"));
  // A sender that is not a view has no zoom to show, so button, tool tip and slider all go back to
  // 100 % although the view stays at 200 %.
  Window->ZoomControl().UpdateDisplay(nullptr);
  EXPECT_EQ(ZoomButton()->text(), QStringLiteral("100% \u25BC"));
  EXPECT_EQ(ZoomButton()->toolTip(), QStringLiteral("Zoom 100%"));
  EXPECT_EQ(Slider()->value(), 0);
  // The slider set by the display zooms nothing.
  EXPECT_FLOAT_EQ(view->GetZoom(), 2.0f);
}

TEST_F(MainWindowViewTest, ZoomMenu_Should_OpenOnTheLeftButtonAndCheckFitInAutoFit) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  auto* menu = Child<QMenu>("popZoom");
  QAction* fit = Child<QAction>("popZoomFit");
  // Other buttons must leave the menu closed, so the right one is tried before anything has opened
  // it.
  Window->ZoomControl().OpenDropDownMenu(ZoomButton(), Qt::RightButton);
  EXPECT_FALSE(menu->isVisible());

  Window->Action(QStringLiteral("actZoomFit"))->trigger();
  // Fit has to finish first: the check mark follows the view's automatic fitting, which the
  // command turned on.
  Step(0.6f);
  Window->ZoomControl().OpenDropDownMenu(ZoomButton(), Qt::LeftButton);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(fit->isChecked());
  menu->hide();

  view->SetZoom(2, 0);
  // The check mark is brought up to date when the menu is about to show. Calling the handler
  // directly tests that without opening the menu again.
  Window->ZoomControl().MenuAboutToShow();
  EXPECT_FALSE(fit->isChecked());
  // The menu's items in order: the steps, fit, then the percentages.
  QStringList names;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) names << a->objectName();
  // The steps and the 100 % entry are the window's own command actions, while fit and the other
  // percentages are items of the menu, hence the two kinds of names.
  EXPECT_EQ(names, (QStringList{"actZoomIn", "actZoomOut", "popZoomFit", "popZoom400", "popZoom200", "actZoom100",
                                "popZoom50", "popZoom33"}));
}

// At a scale factor of 1.5 Qt already maps each logical pixel onto 1.5 device pixels: "Actual Size" is
// zoom 1 (one canvas pixel per logical pixel), the slider reaches 1000 %, and marks drawn at screen size keep
// their logical size. The window runs in a process of its own started with that factor.
TEST(MainWindowViewHiDpi, ActualSize_Should_BeOneCanvasPixelPerLogicalPixel) {
  QProcess child;
  QProcessEnvironment env = zbtest::ChildTestEnvironment();
  // Qt reads the scale factor when the application starts, so setting it in the running process
  // would come too late.
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
  child.setProcessEnvironment(env);
  // The same program is started again. The filter picks the child suite and does not match this
  // test, so the child starts no further process; the second switch is needed because the child's
  // test is marked disabled.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=MainWindowViewHiDpiChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
  EXPECT_EQ(child.exitCode(), 0) << out.constData();
  // A filter that matches nothing also ends with exit code 0. The summary line proves that the one
  // test really ran.
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}

// A suite name of its own lets the parent's filter select it exactly, while the fixture stays the
// same.
class MainWindowViewHiDpiChild : public MainWindowViewTest {};

// Run only by the test above, in the process it starts.
TEST_F(MainWindowViewHiDpiChild, DISABLED_ActualSize_Should_SetZoomOne) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  // Proves that the factor from the environment arrived; at a ratio of 1 the checks below would
  // say nothing about scaled displays.
  ASSERT_NEAR(Window->devicePixelRatioF(), 1.5, 1e-6);
  // The canvas must not count the scale factor a second time: it stays at 96 although each logical
  // pixel covers 1.5 device pixels.
  EXPECT_EQ(view->CNV->ScreenDPI(), 96);
  view->SetZoom(3, 0);
  Window->Action(QStringLiteral("actZoom100"))->trigger();
  Step(0.55f);
  EXPECT_NEAR(view->GetZoom(), 1.0f, 1e-4);
  EXPECT_EQ(ZoomButton()->text(), QStringLiteral("100% \u25BC"));
  EXPECT_EQ(Slider()->value(), 0);
  EXPECT_EQ(Window->ZoomControl().Zoom(), 100);
  // A frame's outline and the badges are drawn at screen size: one logical pixel per unit at zoom 1.
  ASSERT_FALSE(view->CNV->Frames().isEmpty());
  EXPECT_NEAR(view->CNV->Frames().first()->ScreenFactor(), 1.0f, 1e-4);
  Slider()->setValue(100);
  Step(0.15f);
  EXPECT_NEAR(view->GetZoom(), 10.0f, 1e-4);
  EXPECT_EQ(ZoomButton()->text(), QStringLiteral("1000% \u25BC"));
  EXPECT_EQ(Slider()->value(), 100);
}

// --- Theme ------------------------------------------------------------------------------------------------

TEST_F(MainWindowViewTest, BuiltInLooks_Should_ReadAsLightAndDark) {
  Make();
  for (const char* name : {"WINLIGHT", "WINDARK"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(TResourceStream::Exists(QString::fromLatin1(name)));
    TResourceStream stream{QString::fromLatin1(name)};
    // The buffer is left uninitialized because the read that follows fills all of it.
    QByteArray bytes(int(stream.Size()), Qt::Uninitialized);
    stream.Read(bytes.data(), stream.Size());
    const auto style = ReadAppStyle(bytes);
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->BaseStyle, QStringLiteral("Fusion"));
    // One check for both looks: the window color must be dark exactly for the dark one. The
    // std::string makes it a comparison of text, not of pointers.
    EXPECT_EQ(style->Palette.color(QPalette::Window).lightness() < 128, name == std::string("WINDARK"));
    EXPECT_FALSE(style->StyleSheet.isEmpty());
  }
}

TEST_F(MainWindowViewTest, AutomaticColors_Should_KeepTheDarkDesktopLookWithoutReloadingTheGallery) {
  // Set before the window is made, so that it starts in the dark look with no choice stored by the
  // user.
  SetSystemThemeKindOverride(TSystemThemeKind::Dark);
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Item("mnuViewUIAuto")->isChecked());
  EXPECT_TRUE(PaletteDark());
  // The checkerboard behind the picture has a variant for each look: 2 goes with dark, 1 with
  // light.
  EXPECT_EQ(view->CheckeredBackground(), 2);
  ASSERT_NE(Gallery(), nullptr);
  // Both values are taken before the commands. The look does not change here, so a further read of
  // the archive would be wasted work.
  const int reads = Gallery()->ArchiveReads();
  const bool built = Gallery()->GalleryBuilt();

  Item("mnuViewUIAuto")->trigger();
  EXPECT_TRUE(PaletteDark());
  // Automatic is stored as Unspecified and not as the dark it currently resolves to, so the choice
  // still follows the desktop.
  EXPECT_EQ(Userdata->UserTheme(), TSystemThemeKind::Unspecified);
  EXPECT_EQ(Gallery()->GalleryBuilt(), built);
  EXPECT_EQ(Gallery()->ArchiveReads(), reads);

  // Dark chosen by hand on a dark desktop changes nothing either.
  Item("mnuViewUIDark")->trigger();
  EXPECT_EQ(Userdata->UserTheme(), TSystemThemeKind::Dark);
  EXPECT_EQ(Gallery()->GalleryBuilt(), built);
}

TEST_F(MainWindowViewTest, LightToDark_Should_ReloadTheGalleryForTheNewLookAndTurnTheCheckerboards) {
  SetSystemThemeKindOverride(TSystemThemeKind::Light);
  TfrmVIEW* first = MakeWithView();
  ASSERT_NE(first, nullptr);
  // A changed picture stays when the next one opens.
  first->SetAnyChanges(true);
  Window->Documents().New();
  TfrmVIEW* second = Window->CurrentView();
  ASSERT_NE(second, first);
  EXPECT_FALSE(PaletteDark());
  EXPECT_EQ(first->CheckeredBackground(), 1);

  Item("mnuViewUIDark")->trigger();
  EXPECT_TRUE(Item("mnuViewUIDark")->isChecked());
  EXPECT_EQ(Userdata->UserTheme(), TSystemThemeKind::Dark);
  EXPECT_TRUE(PaletteDark());
  // Every open view has to turn, not just the one in front.
  for (TfrmVIEW* view : {first, second}) EXPECT_EQ(view->CheckeredBackground(), 2);
  ASSERT_NE(Gallery(), nullptr);
  EXPECT_TRUE(Gallery()->GalleryBuilt());
  // The gallery's pictures differ between the looks, so being built is not enough: they must come
  // from the dark set.
  EXPECT_TRUE(Gallery()->ResourcesDark());

  Item("mnuViewUILight")->trigger();
  EXPECT_FALSE(PaletteDark());
  EXPECT_FALSE(Gallery()->ResourcesDark());
  for (TfrmVIEW* view : {first, second}) EXPECT_EQ(view->CheckeredBackground(), 1);

  // While the window sets its own values the items do nothing.
  Window->SetIsUpdatingControls(true);
  // With the flag set, the click must neither store a theme nor change the palette, so both stay
  // light below.
  Item("mnuViewUIDark")->trigger();
  Window->SetIsUpdatingControls(false);
  EXPECT_EQ(Userdata->UserTheme(), TSystemThemeKind::Light);
  EXPECT_FALSE(PaletteDark());
}

TEST_F(MainWindowViewTest, SavedTheme_Should_BeAppliedAtStart) {
  SetSystemThemeKindOverride(TSystemThemeKind::Light);
  // Written before the window exists, because the setting is applied at start. The desktop is
  // light, so the dark look can come from nowhere but the stored choice.
  ASSERT_TRUE(WriteBytes(Home.DefaultConfigFile(), "[UI]\r\nUserTheme=dark\r\n"));
  Make();
  EXPECT_TRUE(Item("mnuViewUIDark")->isChecked());
  EXPECT_TRUE(PaletteDark());
}

// --- Toolbar ----------------------------------------------------------------------------------------------

TEST_F(MainWindowViewTest, ToolbarCaptions_Should_SetTheHeightWidthsMarksAndGroupWidths) {
  Make();
  auto* bar = Child<QWidget>("pnlToolbar");
  QAction* captions = Item("mnuViewToolbarIcon");
  struct TCase {
    bool Captions;
    int Height;
  };
  for (const TCase c : {TCase{true, 56}, TCase{false, 45}}) {
    SCOPED_TRACE(c.Captions);
    // Triggering toggles the item, so it is used just when the state differs from the one wanted.
    if (captions->isChecked() != c.Captions) captions->trigger();
    EXPECT_EQ(Userdata->ToolbarIconsText, c.Captions);
    EXPECT_EQ(bar->height(), c.Height);
    for (const char* group : {"tbFile", "tbInsert"}) {
      auto* g = Child<QWidget>(group);
      int sum = 0;
      // Direct children alone are the group's own buttons; anything nested deeper would be added
      // to the width twice.
      for (QToolButton* b : g->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(b->objectName().toStdString());
        sum += b->width();
        // Buttons are one pixel lower than the bar: 55 of 56 with captions, 44 of 45 without.
        EXPECT_EQ(b->height(), c.Height - 1);
        if (c.Captions) {
          // With captions a button is as wide as its text plus 8 pixels, but never narrower than
          // it is high, so short captions still give a square.
          EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8);
          EXPECT_GE(b->width(), c.Height - 1);
          EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        } else {
          EXPECT_EQ(b->width(), c.Height - 1);
          EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        for (QLabel* mark : b->findChildren<QLabel*>()) {
          // QRect::bottom() is the last row inside the rectangle, one less than top plus height.
          // The added 1 makes it the lower edge, which must meet the button's.
          EXPECT_EQ(mark->geometry().bottom() + 1, c.Height - 1);
          if (!c.Captions) {
            EXPECT_EQ(mark->width(), b->width());
          }
        }
      }
      // The group must fit its buttons exactly plus a fixed margin, 20 pixels for the file group
      // and 2 for the other. Three square buttons of 44 in the file group would need 132 + 20 =
      // 152.
      EXPECT_EQ(g->width(), sum + (group == std::string("tbFile") ? 20 : 2));
    }
  }
  // Guards the loop over the marks above, which would pass without checking anything if no button
  // had one.
  EXPECT_EQ(Child<QToolButton>("btnInsertShape")->findChildren<QLabel*>().size(), 1);
  EXPECT_TRUE(Child<QToolButton>("btnNew")->findChildren<QLabel*>().isEmpty());
}

// --- Language ---------------------------------------------------------------------------------------------

TEST(LanguageMarks, Should_FollowTheLanguageFilesBesideTheProgram) {
  struct TCase {
    bool German, French;
  };
  for (const TCase c : {TCase{false, false}, TCase{true, false}, TCase{false, true}, TCase{true, true}}) {
    SCOPED_TRACE(QStringLiteral("DE %1 FR %2").arg(c.German).arg(c.French).toStdString());
    // Each round gets a runtime folder and settings of its own, so nothing left by one window
    // reaches the next.
    TEnvGuard runtime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit());
    TSettingsHome home;
    QDir().mkpath(QFileInfo(home.ProgramPath()).absolutePath());
    if (c.German) {
      // The content is no real translation. The item is enabled all the same, so the marks go by
      // the file being there.
      ASSERT_TRUE(WriteBytes(home.ProgramPath() + QStringLiteral(".DE"), "qm"));
    }
    if (c.French) {
      ASSERT_TRUE(WriteBytes(home.ProgramPath() + QStringLiteral(".FR"), "qm"));
    }
    TFMXTrayIcon::SetBackendFactory([] { return std::make_unique<TQuietTray>(); });
    TMainWindowOptions options;
    options.AppExeName = home.ProgramPath();
    // Registering a system-wide hotkey is replaced by a function that reports success, so the test
    // takes no key from the desktop.
    options.RegisterHotkey = [](uint16_t) { return true; };
    {
      // The inner block destroys the window before the settings object and the tray factory are
      // taken away below.
      TfrmMAIN w(options);
      auto* en = w.findChild<QAction*>(QStringLiteral("mnuViewUILangEN"));
      auto* de = w.findChild<QAction*>(QStringLiteral("mnuViewUILangDE"));
      auto* fr = w.findChild<QAction*>(QStringLiteral("mnuViewUILangFR"));
      EXPECT_TRUE(en->isChecked());
      // The two languages behave differently without their file: German stays visible but
      // disabled, French is hidden altogether.
      EXPECT_TRUE(de->isVisible());
      EXPECT_EQ(de->isEnabled(), c.German);
      EXPECT_EQ(fr->isVisible(), c.French);
      EXPECT_EQ(fr->isEnabled(), c.French);
      EXPECT_EQ(Userdata->UILanguage, QStringLiteral("EN"));
    }
    Userdata.reset();
    TFMXTrayIcon::SetBackendFactory({});
  }
}

// Every item of the menu bar, its menus and their submenus has an access key, and within one menu (the
// pop-up menus too, and along the menu bar) no two items share one, or one of them cannot be reached by
// keyboard.
void ExpectAccessKeysOfTheirOwn(TfrmMAIN& w) {
  // Collects the menus that can be reached from the menu bar. Membership also ends the walk at a
  // menu already seen, so one used in two places is entered once.
  QSet<QMenu*> fromBar;
  // A std::function, because the lambda has to call itself by name for the submenus.
  std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
    for (QAction* a : actions)
      if (QMenu* sub = a->menu(); sub && !fromBar.contains(sub)) {
        fromBar.insert(sub);
        walk(sub->actions());
      }
  };
  QMenuBar* bar = w.findChild<QMenuBar*>();
  walk(bar->actions());
  std::vector<std::tuple<QString, QList<QAction*>, bool>> menus{{QStringLiteral("menu bar"), bar->actions(), true}};
  // Pop-up menus outside the bar take part too, but without the flag: their items may lack a key,
  // they just may not share one.
  for (QMenu* m : w.findChildren<QMenu*>()) menus.emplace_back(m->objectName(), m->actions(), fromBar.contains(m));
  int items = 0;
  for (const auto& [menu, actions, needsKeys] : menus) {
    QMap<QChar, QString> keys;
    for (QAction* a : actions) {
      if (a->isSeparator() || a->text().isEmpty()) continue;
      // The part after the tab is the shortcut shown at the right, which is no part of the
      // caption.
      QString text = a->text().section(QLatin1Char('\t'), 0, 0);
      // A doubled ampersand is a literal one, so the pairs are removed first and the next one
      // found marks the key. "Zorbix &beenden" gives position 7 and the key b. The removal changes
      // the text itself, so the position fits the later lookups.
      const qsizetype at = text.remove(QStringLiteral("&&")).indexOf(QLatin1Char('&'));
      if (needsKeys) {
        ++items;
        EXPECT_TRUE(at >= 0 && at + 1 < text.size()) << menu.toStdString() << ": \"" << text.toStdString()
                                                     << "\" has no access key";
      }
      if (at < 0 || at + 1 >= text.size()) continue;
      // Access keys ignore case, so "&F" and "&f" in one menu would collide.
      const QChar key = text.at(at + 1).toLower();
      EXPECT_FALSE(keys.contains(key)) << menu.toStdString() << ": \"" << keys.value(key).toStdString()
                                        << "\" and \"" << text.toStdString() << "\"";
      keys.insert(key, text);
    }
  }
  // If the walk found no menus, nothing above would fail. The lower bound shows that the full menu
  // bar was visited.
  EXPECT_GT(items, 60);
}

TEST(LanguageMarks, TheBuiltInTexts_Should_GiveEveryMenuItemAnAccessKeyOfItsOwn) {
  TEnvGuard runtime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit());
  TSettingsHome home;
  TFMXTrayIcon::SetBackendFactory([] { return std::make_unique<TQuietTray>(); });
  TMainWindowOptions options;
  options.AppExeName = home.ProgramPath();
  options.RegisterHotkey = [](uint16_t) { return true; };
  {
    // No translator is installed here, so the texts checked are those built into the program.
    TfrmMAIN w(options);
    ExpectAccessKeysOfTheirOwn(w);
  }
  Userdata.reset();
  TFMXTrayIcon::SetBackendFactory({});
}

#ifdef ZB_LANGUAGE_DIR
// The language files the build ships: installed, they translate the window, and the window marks the
// language they give it.
TEST(LanguageMarks, TheShippedLanguageFiles_Should_TranslateTheWindowAndMarkTheirLanguage) {
  struct TCase {
    const char* Suffix;
    const char* Item;
    const char* File;
    const char* Edit;
    const char* Quit;
  };
  for (const TCase c : {TCase{"DE", "mnuViewUILangDE", "&Datei", "&Bearbeiten", "Zorbix &beenden"},
                        TCase{"FR", "mnuViewUILangFR", "&Fichier", "É&dition", "&Quitter Zorbix"}}) {
    SCOPED_TRACE(c.Suffix);
    TEnvGuard runtime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit());
    TSettingsHome home;
    QDir().mkpath(QFileInfo(home.ProgramPath()).absolutePath());
    const QString shipped = QStringLiteral(ZB_LANGUAGE_DIR "/Zorbix.") + QLatin1String(c.Suffix);
    const QString beside = home.ProgramPath() + QLatin1Char('.') + QLatin1String(c.Suffix);
    // QFile::copy does not overwrite, so a file left at that place would make it fail.
    QFile::remove(beside);
    ASSERT_TRUE(QFile::copy(shipped, beside)) << shipped.toStdString();
    // Declared before the translator and so destroyed after it: a translator loaded from memory
    // keeps using the bytes it was given.
    QByteArray data;
    QTranslator translator;
    ASSERT_TRUE(LoadLanguageFile(beside, data, translator));
    // Installed before the window is built, since the window takes its texts as it is created.
    QCoreApplication::installTranslator(&translator);
    TFMXTrayIcon::SetBackendFactory([] { return std::make_unique<TQuietTray>(); });
    TMainWindowOptions options;
    options.AppExeName = home.ProgramPath();
    options.RegisterHotkey = [](uint16_t) { return true; };
    {
      TfrmMAIN w(options);
      // value(0) gives null for an empty menu bar instead of reading past the end, so the check
      // below can report it.
      auto* file = w.findChild<QMenuBar*>() ? w.findChild<QMenuBar*>()->actions().value(0) : nullptr;
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(file->text(), QString::fromUtf8(c.File));
      EXPECT_EQ(w.findChild<QMenuBar*>()->actions().value(1)->text(), QString::fromUtf8(c.Edit));
      EXPECT_TRUE(w.findChild<QAction*>(QLatin1String(c.Item))->isEnabled());
      EXPECT_TRUE(w.findChild<QAction*>(QLatin1String(c.Item))->isChecked());
      EXPECT_EQ(Userdata->UILanguage, QLatin1String(c.Suffix));
      // Translating moves the access keys, so a set that is free of clashes in English may still
      // have one in this language.
      ExpectAccessKeysOfTheirOwn(w);
      auto* quit = w.findChild<QAction*>(QStringLiteral("mnuFileExit"));
      ASSERT_NE(quit, nullptr);
      EXPECT_EQ(quit->text().section(QLatin1Char('\t'), 0, 0), QString::fromUtf8(c.Quit));
    }
    QCoreApplication::removeTranslator(&translator);
    Userdata.reset();
    TFMXTrayIcon::SetBackendFactory({});
  }
}
// The count of selected objects takes the singular and plural of the language: English and German say
// "0" in the plural, French in the singular.
TEST(LanguageMarks, TheSelectedCount_Should_TakeTheLanguagesSingularAndPlural) {
  struct TCase {
    const char* Suffix;
    const char* Zero;
    const char* One;
    const char* Two;
  };
  for (const TCase c : {TCase{"", "0 objects selected", "1 object selected", "2 objects selected"},
                        TCase{"DE", "0 Objekte ausgewählt", "1 Objekt ausgewählt", "2 Objekte ausgewählt"},
                        TCase{"FR", "0 objet sélectionné", "1 objet sélectionné", "2 objets sélectionnés"}}) {
    SCOPED_TRACE(c.Suffix);
    QByteArray data;
    QTranslator translator;
    // A row with a suffix loads the shipped file; otherwise the texts are read as they are built
    // in.
    if (*c.Suffix) {
      const QString shipped = QStringLiteral(ZB_LANGUAGE_DIR "/Zorbix.") + QLatin1String(c.Suffix);
      ASSERT_TRUE(LoadLanguageFile(shipped, data, translator)) << shipped.toStdString();
      QCoreApplication::installTranslator(&translator);
    }
    // The count is worded by two separate functions, one of them for the position dialog. Both
    // need the plural forms in every language.
    for (auto text : {&SObjectsSelected, &SPositionObjectsSelected}) {
      EXPECT_EQ(text(0), QString::fromUtf8(c.Zero));
      EXPECT_EQ(text(1), QString::fromUtf8(c.One));
      EXPECT_EQ(text(2), QString::fromUtf8(c.Two));
    }
    // Also reached when no translator was installed, in which case Qt removes nothing and just
    // returns false.
    QCoreApplication::removeTranslator(&translator);
  }
}

// With the shipped language and Qt's own translation of it installed, as the program starts, no text of
// Qt's own stays English: not in the window (shortcut names in the menus), the file dialogs or the
// message boxes the editor shows.
TEST(LanguageMarks, TheShippedLanguageFiles_Should_LeaveNoTextOfQtsOwnInEnglish) {
  for (const char* suffix : {"DE", "FR"}) {
    SCOPED_TRACE(suffix);
    TEnvGuard runtime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit());
    TSettingsHome home;
    const QString shipped = QStringLiteral(ZB_LANGUAGE_DIR "/Zorbix.") + QLatin1String(suffix);
    QByteArray data;
    QTranslator translator, qt;
    ASSERT_TRUE(LoadLanguageFile(shipped, data, translator)) << shipped.toStdString();
    // The language code comes from the file's name, so Qt's own texts are loaded for the same
    // language as the editor's.
    ASSERT_TRUE(LoadQtTranslation(LanguageCodeOf(shipped), qt)) << "scripts/setup installs Qt's translations";
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::installTranslator(&qt);
    TFMXTrayIcon::SetBackendFactory([] { return std::make_unique<TQuietTray>(); });
    TMainWindowOptions options;
    options.AppExeName = home.ProgramPath();
    options.RegisterHotkey = [](uint16_t) { return true; };
    {
      TfrmMAIN w(options);
      QStringList texts = zbtest::ShownTexts(w);
      auto* save = w.findChild<QAction*>(QStringLiteral("actSave"));
      ASSERT_NE(save, nullptr);
      // Without a shortcut there would be no key name to translate, and the check of it further
      // down would mean nothing.
      ASSERT_FALSE(save->shortcut().isEmpty());
      const TFileDialogRequest request{QString(), QStringLiteral("Zorbix Files|*.zorbX"), 1, QDir::tempPath(),
                                       QString(), QStringLiteral("zorbx")};
      // Open and save dialogs carry different button texts, so both are built and read without
      // being shown.
      for (const bool saving : {false, true}) texts << zbtest::ShownTexts(*MakeFileDialog(request, saving, &w));
      texts << zbtest::ShownTexts(
          *MakeMessageBox(QStringLiteral("?"), TMsgDlgType::Confirmation, mb::Yes | mb::No | mb::Cancel, &w));
      // Comparing with an empty list, not testing for emptiness, makes a failure print the texts
      // that stayed English.
      EXPECT_EQ(zbtest::EnglishQtTexts(texts), QStringList());
      if (QLatin1String(suffix) == QLatin1String("DE")) {
        EXPECT_EQ(save->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+S"));
      }
    }
    QCoreApplication::removeTranslator(&qt);
    QCoreApplication::removeTranslator(&translator);
    Userdata.reset();
    TFMXTrayIcon::SetBackendFactory({});
  }
}
#endif

// Puts a German language file beside the program before the window is made, because without it the
// German item is disabled and triggering it does nothing.
class MainWindowLanguageTest : public MainWindowViewTest {
 protected:
  void SetUp() override {
    MainWindowViewTest::SetUp();
    QDir().mkpath(QFileInfo(Home.ProgramPath()).absolutePath());
    ASSERT_TRUE(WriteBytes(Home.ProgramPath() + QStringLiteral(".DE"), "qm"));
  }
  // Records programs that would be started, so a restart can be checked without a second editor
  // running.
  TLaunchRecorder Launches;
};

TEST_F(MainWindowLanguageTest, TheLanguageInEffect_Should_AskNothing) {
  Make();
  // English is already in effect, so choosing it must neither ask nor restart.
  Item("mnuViewUILangEN")->trigger();
  EXPECT_TRUE(Responder.Messages.empty());
  EXPECT_TRUE(Launches.Launches.empty());
}

TEST_F(MainWindowLanguageTest, No_Should_KeepRunningWithTheChoiceStored) {
  Make();
  Responder.AnswerMessage(mr::No);
  Item("mnuViewUILangDE")->trigger();
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_EQ(Responder.Messages[0].Text,
            QStringLiteral("You need to close and restart Zorbix to switch the user interface language. Close now?"));
  EXPECT_EQ(Responder.Messages[0].Buttons, uint32_t(mb::Yes | mb::No));
  // The choice is stored although the restart was declined, so it takes effect at the next
  // ordinary start.
  EXPECT_EQ(Userdata->UILanguage, QStringLiteral("DE"));
  EXPECT_EQ(TUserdata::ReadUILanguageOverride(Home.ProgramPath()), QStringLiteral("DE"));
  EXPECT_TRUE(Launches.Launches.empty());
  EXPECT_EQ(ProgramEnds, 0);
  EXPECT_NE(Window->OneInstance(), nullptr);
}

TEST_F(MainWindowLanguageTest, AChoiceThatCannotBeStored_Should_SaySoAndOfferNoRestart) {
  Make();
  // A folder where the language file belongs: it can be neither read nor replaced.
  ASSERT_TRUE(QDir().mkpath(Home.ConfigFolder() + QStringLiteral("/Locales")));
  Item("mnuViewUILangDE")->trigger();
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_EQ(Responder.Messages[0].Text, QStringLiteral("The language could not be stored in the settings folder. "
                                                       "Zorbix keeps its current language at the next start."));
  // One OK button makes it a notice and not a question: a restart would come back in the old
  // language.
  EXPECT_EQ(Responder.Messages[0].Buttons, uint32_t(mb::OK));
  EXPECT_TRUE(Launches.Launches.empty());
  EXPECT_EQ(ProgramEnds, 0);
}

TEST_F(MainWindowLanguageTest, CancelAtASaveQuestion_Should_StartNothing) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  view->SetAnyChanges(true);
  // Two answers in the order they are needed: yes to the restart, then cancel when the changed
  // picture asks to be saved.
  Responder.AnswerMessage(mr::Yes);
  Responder.AnswerModal(mr::Cancel);
  Item("mnuViewUILangDE")->trigger();
  ASSERT_EQ(Responder.Modals.size(), 1u);
  EXPECT_EQ(Responder.Modals[0].ObjectName, QStringLiteral("FrmConfirmClose"));
  // Cancelling stops the whole restart: the tab is still open, no program was started and the
  // running one keeps its instance object.
  EXPECT_EQ(Window->ViewCount(), 1);
  EXPECT_TRUE(Launches.Launches.empty());
  EXPECT_EQ(ProgramEnds, 0);
  EXPECT_NE(Window->OneInstance(), nullptr);
}

TEST_F(MainWindowLanguageTest, YesWithNothingToSave_Should_StartOneNewEditorAfterTheTabsClosed) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  Responder.AnswerMessage(mr::Yes);
  Item("mnuViewUILangDE")->trigger();
  ASSERT_EQ(Launches.Launches.size(), 1u);
  EXPECT_EQ(Launches.Launches[0].Kind, TLaunchRecorder::TLaunch::TKind::Program);
  EXPECT_EQ(Launches.Launches[0].Target, Home.ProgramPath());
  // The one open picture was never saved and has no file, so there is nothing to hand over.
  EXPECT_TRUE(Launches.Launches[0].Arguments.isEmpty());
  EXPECT_EQ(Window->ViewCount(), 0);
  EXPECT_EQ(Window->OneInstance(), nullptr);
  EXPECT_EQ(ProgramEnds, 1);
  // The settings were saved with the new language.
  QFile ini(Home.DefaultConfigFile());
  // Read from disk, not from memory, because the new editor will find its language there.
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ini.readAll().contains("UILanguage=DE"));
}

TEST_F(MainWindowLanguageTest, Yes_Should_HandThePicturesThatWereOpenToTheNewEditor) {
  ASSERT_NE(MakeWithView(), nullptr);
  QStringList files;
  for (const char* name : {"a.png", "b.png"}) {
    // Real pictures are written, since the window has to open them as tabs and remember their file
    // names.
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(0xFF3080C0);
    files << Home.Root() + QLatin1Char('/') + QLatin1String(name);
    ASSERT_TRUE(picture.save(files.back()));
  }
  // Opens the files by the route used when another start of the program hands over its arguments.
  Window->InstanceStarted(nullptr, files);
  // The new picture, never saved, has no file to open again; a changed one is asked about and opens as
  // its file stands.
  Window->Documents().New();
  TfrmVIEW* changed = nullptr;
  // The tab is looked up by its file name, so the test does not depend on the order in which the
  // tabs stand.
  for (int i = 0; i < Window->ViewCount(); ++i)
    if (Window->ViewAt(i)->Filename() == files[1]) changed = Window->ViewAt(i);
  ASSERT_NE(changed, nullptr);
  changed->SetAnyChanges(true);
  Responder.AnswerMessage(mr::Yes);
  // No discards the changes but still lets the tab close, so the restart goes on, unlike with
  // cancel.
  Responder.AnswerModal(mr::No);
  Item("mnuViewUILangDE")->trigger();
  ASSERT_EQ(Responder.Modals.size(), 1u);
  EXPECT_EQ(Responder.Modals[0].ObjectName, QStringLiteral("FrmConfirmClose"));
  ASSERT_EQ(Launches.Launches.size(), 1u);
  EXPECT_EQ(Launches.Launches[0].Target, Home.ProgramPath());
  // Both files are passed in their order, the changed one included. The picture without a file
  // adds no argument.
  EXPECT_EQ(Launches.Launches[0].Arguments, files);
  EXPECT_EQ(Window->ViewCount(), 0);
  EXPECT_EQ(ProgramEnds, 1);
}

// --- Pinch, splitter -----------------------------------------------------------------------------------------

TEST_F(MainWindowViewTest, Pinch_Should_StepTheZoomKeepingThePointUnderTheFingers) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  // Away from the middle on purpose: a zoom about the centre of the view would shift this point
  // and be noticed.
  const QPointF local(view->width() * 0.3, view->height() * 0.4);
  const QPointF global = view->mapToGlobal(local);
  // Gives the canvas point now under the fingers, so calling it before and after the gesture shows
  // any drift.
  auto canvasAt = [&] { return view->CNV->AbsoluteToLocal(TPointF(float(local.x()), float(local.y()))); };
  auto send = [&](Qt::NativeGestureType type, double value) {
    QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, local, local, global, value, QPointF());
    QApplication::sendEvent(view, &e);
  };
  const TPointF before = canvasAt();
  send(Qt::BeginNativeGesture, 0);
  EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
  send(Qt::ZoomNativeGesture, 0.05);
  // The sign of the value sets the direction, not its size: 0.05 steps from 1 to 1.1, and -0.02
  // steps back by the same 0.1.
  EXPECT_NEAR(view->GetZoom(), 1.1f, 1e-5);
  // Within the whole unit to which a pixel-perfect canvas rounds its centre.
  const TPointF after = canvasAt();
  EXPECT_NEAR(after.X, before.X, 1.0);
  EXPECT_NEAR(after.Y, before.Y, 1.0);
  send(Qt::ZoomNativeGesture, -0.02);
  EXPECT_NEAR(view->GetZoom(), 1.0f, 1e-5);
  send(Qt::EndNativeGesture, 0);
  EXPECT_NEAR(view->GetZoom(), 1.0f, 1e-5);
}

TEST_F(MainWindowViewTest, Splitter_Should_FoldThePanelBelowItsWidthAndBringItBackFarLeft) {
  Make();
  auto* tools = Child<QWidget>("pnlTools");
  tools->setFixedWidth(300);
  Window->Looks().splitToolsMouseMove(50);
  // Moving right makes the panel narrower: 300 - 50 = 250, which is still wide enough to stay.
  EXPECT_TRUE(tools->isVisibleTo(Window.get()));
  EXPECT_EQ(tools->width(), 250);
  // 250 - 60 = 190 is below the panel's least width, so it folds away instead of shrinking
  // further.
  Window->Looks().splitToolsMouseMove(60);
  EXPECT_FALSE(tools->isVisibleTo(Window.get()));
  // A folded panel comes back only after more than 50 pixels to the left, so a small movement does
  // not make it flicker: -50 leaves it folded, -51 opens it at 205.
  Window->Looks().splitToolsMouseMove(-50);
  EXPECT_FALSE(tools->isVisibleTo(Window.get()));
  Window->Looks().splitToolsMouseMove(-51);
  EXPECT_TRUE(tools->isVisibleTo(Window.get()));
  EXPECT_EQ(tools->width(), 205);

  // The same by the mouse on the splitter.
  auto* bar = Child<QWidget>("splitToolsBar");
  ASSERT_NE(bar, nullptr);
  // The press gives the point from which the move is measured: from 2 to 12 is 10 to the right,
  // and 205 - 10 = 195 folds the panel again.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 5), bar->mapToGlobal(QPointF(2, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &press);
  // A move event names no button of its own; the one held down is passed in the set of buttons
  // after it.
  QMouseEvent move(QEvent::MouseMove, QPointF(12, 5), bar->mapToGlobal(QPointF(12, 5)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  EXPECT_FALSE(tools->isVisibleTo(Window.get()));
}

// --- Find, help, about, preferences, menus ---------------------------------------------------------------------

TEST_F(MainWindowViewTest, FindWindow_Should_FollowTheTabsAndCloseWithTheLastAndWithHelp) {
  TfrmVIEW* first = MakeWithView();
  ASSERT_NE(first, nullptr);
  // A changed picture keeps its tab when the next one is opened, and the test needs two tabs.
  first->SetAnyChanges(true);
  Window->Action(QStringLiteral("actFind"))->trigger();
  TFrmFind* find = Window->FindWindow();
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->objectName(), QStringLiteral("frmFind"));
  EXPECT_TRUE(find->isVisible());
  EXPECT_EQ(find->View(), first);
  // A second use shows the same window.
  Window->actFindExecute();
  EXPECT_EQ(Window->FindWindow(), find);

  Window->Documents().New();
  TfrmVIEW* second = Window->CurrentView();
  EXPECT_EQ(find->View(), second);
  Child<QTabWidget>("tabWorkarea")->setCurrentIndex(0);
  EXPECT_EQ(find->View(), first);

  Window->Documents().CloseView(second, false);
  // A view is still open, so the window stays; closing the last one takes it away.
  EXPECT_EQ(Window->FindWindow(), find);
  Window->Documents().CloseView(first, false);
  EXPECT_EQ(Window->FindWindow(), nullptr);

  // Opening the Help menu closes it too; its placement is kept.
  Window->Documents().New();
  Window->actFindExecute();
  ASSERT_NE(Window->FindWindow(), nullptr);
  // On a screen, so that its placement is worth keeping.
  Window->FindWindow()->setGeometry(100, 100, 200, 300);
  // The signal is sent directly, because opening the menu itself is not needed for what hangs on
  // it.
  Q_EMIT Child<QMenu>("mnuHelp")->aboutToShow();
  EXPECT_EQ(Window->FindWindow(), nullptr);
  // Closing may put off the destruction. Both kinds of delayed deletion are run here, so the
  // window is really gone before its stored placement is read.
  TComponent::FlushReleased();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TRect rect;
  Userdata->ReadWindowRect(QStringLiteral("frmFind"), rect);
  EXPECT_GT(rect.Width(), 0);
}

TEST_F(MainWindowViewTest, Help_Should_ShowTheNearestContextUpTheParentsOrTheStartPage) {
  const QString folder = zbtest::TempDir();
  // The files merely have to exist: one byte each is enough, because the launch is recorded and
  // not carried out.
  ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/Tolvex"), "x"));
  ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/Zorbix.vrek"), "x"));
  SetProgramFolder(folder);
  TLaunchRecorder launches;
  Make();
  QWidget outer;
  auto* middle = new QWidget(&outer);
  auto* inner = new QWidget(middle);
  SetHelpContext(&outer, 12);
  SetHelpContext(middle, 77);
  // The inner widget has no context, so the search goes up to the nearest parent with one and
  // finds 77 before 12.
  Window->actHelpExecute(inner);
  // A context of 0 counts as none, so the search now passes the middle widget and reaches 12; with
  // that cleared too, the start page is left.
  SetHelpContext(middle, 0);
  Window->actHelpExecute(inner);
  SetHelpContext(&outer, 0);
  Window->actHelpExecute(inner);
  // Put back before the checks, since a failing ASSERT leaves the test at once and the folder
  // would stay set for later ones.
  SetProgramFolder(QString());
  ASSERT_EQ(launches.Launches.size(), 3u);
  EXPECT_TRUE(launches.Launches[0].Arguments.value(0).endsWith(QStringLiteral("?loadcontext=77")));
  EXPECT_TRUE(launches.Launches[1].Arguments.value(0).endsWith(QStringLiteral("?loadcontext=12")));
  EXPECT_FALSE(launches.Launches[2].Arguments.value(0).contains(QStringLiteral("?loadcontext")));
  HelpCommand(QStringLiteral("CLOSE"));
}

TEST_F(MainWindowViewTest, About_Should_ShowTheTabOfTheItemAndTheBuildsVersion) {
  Make();
  std::vector<int> tabs;
  QString version;
  for (int i = 0; i < 2; ++i)
    Responder.AnswerModal([&](QDialog* d) {
      // Any other dialog is cancelled and records no tab, so the comparison of the tabs below then
      // fails.
      auto* about = dynamic_cast<TFrmAbout*>(d);
      if (!about) return int(mr::Cancel);
      tabs.push_back(about->tabAbout->currentIndex());
      version = about->lbVersion->text();
      return int(mr::Ok);
    });
  Item("mnuHelpLike")->trigger();
  Item("mnuHelpAbout")->trigger();
  // The first item opens the dialog on its second tab, the other on its first.
  EXPECT_EQ(tabs, (std::vector<int>{1, 0}));
  EXPECT_EQ(version, QStringLiteral("Version ") + ZorbixVersionText());
  EXPECT_FALSE(ZorbixVersion().isEmpty());
  EXPECT_EQ(ZorbixHomePage(), QStringLiteral("https://zorbix.example/"));
}

TEST_F(MainWindowViewTest, Preferences_Should_ReachEveryViewOnOkOnly) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  // Builds an answer that changes the settings in either case and differs just in how the dialog
  // ends. The views must therefore follow the OK, not the changed values.
  auto change = [](bool ok) {
    return [ok](QDialog*) {
      Userdata->SetSlippyCanvas(true);
      Userdata->SetSnapOptions(2);
      Userdata->SetSnapGridSize(33);
      return ok ? int(mr::Ok) : int(mr::Cancel);
    };
  };
  Responder.AnswerModal(change(false));
  Item("mnuFilePreferences")->trigger();
  ASSERT_EQ(Responder.Modals.size(), 1u);
  EXPECT_EQ(Responder.Modals[0].ObjectName, QStringLiteral("FrmPreferences"));
  // The settings already hold the new values here, but after a cancel the view must not have taken
  // them.
  EXPECT_FALSE(view->SlippyCanvas());
  EXPECT_NE(view->CNV->SnapGridSize(), 33);

  Responder.AnswerModal(change(true));
  Item("mnuFilePreferences")->trigger();
  EXPECT_TRUE(view->SlippyCanvas());
  EXPECT_EQ(view->CNV->SnapOptions(), 2);
  EXPECT_EQ(view->CNV->SnapGridSize(), 33);
}

// --- On a real display ----------------------------------------------------------------------------------------

class MainWindowViewX11 : public MainWindowViewTest {};

// The light look with captions, the dark one without, and the zoom menu open, as pictures to look at.
TEST_F(MainWindowViewX11, BothLooksWithAndWithoutCaptionsAndTheZoomMenu) {
  // The pictures are grabbed from the screen, which other platforms such as offscreen do not offer
  // in the same way.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  const QString out = ScreenshotFolder(QStringLiteral("view_screenshots"));
  SetSystemThemeKindOverride(TSystemThemeKind::Light);
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(WaitExposedFor(*Window, 200));
  auto grab = [&](QWidget& w, const char* name) {
    // Gives the window time to be painted in its new look; otherwise the picture could show the
    // one before.
    WaitExposedFor(w, 300);
    EXPECT_TRUE(w.screen()->grabWindow(w.winId()).save(out + QLatin1Char('/') + QString::fromLatin1(name)));
  };

  Item("mnuViewUILight")->trigger();
  if (!Item("mnuViewToolbarIcon")->isChecked()) Item("mnuViewToolbarIcon")->trigger();
  grab(*Window, "light_captions.png");

  Item("mnuViewUIDark")->trigger();
  // The captions were turned on above, so this trigger turns them off.
  Item("mnuViewToolbarIcon")->trigger();
  EXPECT_TRUE(PaletteDark());
  grab(*Window, "dark_icons.png");

  Window->ZoomControl().OpenDropDownMenu(ZoomButton(), Qt::LeftButton);
  auto* menu = Child<QMenu>("popZoom");
  ASSERT_TRUE(menu->isVisible());
  WaitExposedFor(*menu, 300);
  // The menu is a window of its own: the whole screen shows it over the editor.
  EXPECT_TRUE(Window->screen()->grabWindow(0).save(out + QStringLiteral("/dark_zoom_menu.png")));
  menu->hide();
}

}  // namespace
