#include "tools/editor/main_window.h"

#include "editor/dialogs/insert_gallery.h"
#include "editor/editing/document_view.h"
#include "editor/shell/app_style.h"
#include "editor/shell/dialog_seams.h"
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

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

class TQuietTray : public ITrayBackend {
 public:
  bool IsAvailable() const override { return true; }
  void Show(const QIcon&, const QString&) override {}
  void Hide() override {}
  void SetTip(const QString&) override {}
  void SetIcon(const QIcon&) override {}
  void ShowMessage(const QString&, const QString&, TBalloonIconType) override {}
  bool SetHostMenu(QMenu*) override { return false; }
  void Popup(QMenu*, QPoint) override {}
  QPoint CursorPos() const override { return {}; }
  QRect Geometry() const override { return {}; }
};

void Step(float seconds) { TAnimationTicker::Instance().AdvanceBy(seconds, 0.01f); }

class MainWindowViewTest : public ::testing::Test {
 protected:
  MainWindowViewTest() : FRuntime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit()) {}

  void SetUp() override {
    TFMXTrayIcon::SetBackendFactory([] { return std::make_unique<TQuietTray>(); });
    TAnimationTicker::Instance().SetStepped(true);
    FOldClipboard = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
  }
  void TearDown() override {
    Window.reset();
    TComponent::FlushReleased();
    Userdata.reset();
    SetSystemThemeKindOverride(TSystemThemeKind::Unspecified);
    TFMXTrayIcon::SetBackendFactory({});
    TAnimationTicker::Instance().SetStepped(false);
    InstallClipboardService(std::move(FOldClipboard));
  }

  TfrmMAIN& Make() {
    TMainWindowOptions options;
    options.AppExeName = Home.ProgramPath();
    options.InstanceTimeoutMs = 2000;
    options.RegisterHotkey = [](uint16_t) { return true; };
    Window = std::make_unique<TfrmMAIN>(options);
    Window->OnProgramEnd = [] {};
    return *Window;
  }

  // A window on screen with one new picture, shown at zoom 1 about its centre.
  TfrmVIEW* MakeWithView() {
    TfrmMAIN& w = Make();
    w.resize(1100, 720);
    w.show();
    QCoreApplication::processEvents();
    w.actNewExecute();
    QCoreApplication::processEvents();
    TfrmVIEW* view = w.CurrentView();
    if (view) view->SetZoom(1, 0);
    return view;
  }

  template <class T>
  T* Child(const char* name) const {
    return Window->findChild<T*>(QString::fromLatin1(name));
  }
  QAction* Item(const char* name) const { return Child<QAction>(name); }
  QToolButton* ZoomButton() const { return Child<QToolButton>("btnZoom"); }
  QSlider* Slider() const { return Child<QSlider>("trackZoom"); }
  TFrmPopup* Gallery() const {
    for (QObject* child : Window->children())
      if (auto* g = dynamic_cast<TFrmPopup*>(child)) return g;
    return nullptr;
  }
  static bool PaletteDark() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

  TSettingsHome Home;
  std::unique_ptr<TfrmMAIN> Window;
  TScriptedResponder Responder;

 private:
  TEnvGuard FRuntime;
  std::unique_ptr<IClipboardService> FOldClipboard;
};

// --- Zoom ---------------------------------------------------------------------------------------------------

TEST(ZoomSliderScale, Should_MapSliderAndShownZoomBothWays) {
  struct TCase {
    int Slider;
    double Shown;
  };
  const TCase cases[] = {{-100, 0.02}, {-50, 0.51}, {0, 1.0}, {50, 5.5}, {100, 10.0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Slider);
    EXPECT_NEAR(TfrmMAIN::SliderToShownZoom(c.Slider, 96), c.Shown, 1e-9);
    EXPECT_EQ(TfrmMAIN::ShownZoomToSlider(c.Shown, 96), c.Slider);
  }
  // Within half a per cent of 100 the slider sits in the middle.
  EXPECT_EQ(TfrmMAIN::ShownZoomToSlider(1.004, 96), 0);
  // Above 96 DPI the top is the view's own limit (zoom 10 at 144 DPI shows 667 %).
  EXPECT_NEAR(TfrmMAIN::SliderToShownZoom(100, 144), 10.0 * 96 / 144, 1e-9);
  EXPECT_EQ(TfrmMAIN::ShownZoomToSlider(10.0 * 96 / 144, 144), 100);
}

TEST_F(MainWindowViewTest, Slider_Should_ZoomTheViewAndTheButtonShouldShowIt) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->CNV->ScreenDPI(), 96);
  struct TCase {
    int Slider;
    const char* Caption;
    float Zoom;
  };
  const TCase cases[] = {{-100, "2% \u25BC", 0.02f}, {-50, "51% \u25BC", 0.51f}, {0, "100% \u25BC", 1.0f},
                         {50, "550% \u25BC", 5.5f}, {100, "1000% \u25BC", 10.0f}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Slider);
    view->SetZoom(c.Slider == 0 ? 2.0f : 1.0f, 0);
    Slider()->setValue(c.Slider);
    Step(0.15f);
    EXPECT_NEAR(view->GetZoom(), c.Zoom, 1e-4);
    EXPECT_EQ(ZoomButton()->text(), QString::fromUtf8(c.Caption));
    EXPECT_EQ(Slider()->value(), c.Slider);
  }
  view->SetZoom(2.5f, 0);
  EXPECT_EQ(ZoomButton()->toolTip(), QStringLiteral("Zoom 250%"));
  EXPECT_EQ(Slider()->value(), 17);
}

TEST_F(MainWindowViewTest, ZoomTags_Should_StepFitOrSetAPercentageOverTheirTimes) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  TfrmMAIN& w = *Window;
  const TPointF centre = view->GetCenter();

  struct TCase {
    const char* Action;
    float Seconds;
    float Zoom;
  };
  const TCase cases[] = {{"actZoomIn", 0.2f, 1.1f}, {"actZoomOut", 0.2f, 0.98f}, {"actZoom100", 0.5f, 1.0f}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Action);
    view->SetZoom(c.Action == std::string("actZoom100") ? 3.0f : 1.0f, 0);
    const float from = view->GetZoom();
    w.Action(QString::fromLatin1(c.Action))->trigger();
    Step(c.Seconds / 2);
    const float half = view->GetZoom();
    EXPECT_GT(std::abs(half - from), 0.001f);
    EXPECT_GT(std::abs(half - c.Zoom), 0.001f);
    Step(c.Seconds / 2 + 0.02f);
    EXPECT_NEAR(view->GetZoom(), c.Zoom, 1e-4);
    EXPECT_NEAR(view->GetCenter().X, centre.X, 0.5);
    EXPECT_NEAR(view->GetCenter().Y, centre.Y, 0.5);
  }

  // The percentages of the zoom menu.
  view->SetZoom(1, 0);
  Child<QAction>("popZoom400")->trigger();
  Step(0.25f);
  EXPECT_LT(view->GetZoom(), 3.9f);
  Step(0.27f);
  EXPECT_NEAR(view->GetZoom(), 4.0f, 1e-4);

  // Fit shows the current frame, as the view's own fit does.
  view->SetZoom(3, 0);
  EXPECT_FALSE(view->AutoZoom());
  w.Action(QStringLiteral("actZoomFit"))->trigger();
  Step(0.6f);
  EXPECT_TRUE(view->AutoZoom());
  const float fitted = view->GetZoom();
  view->SetZoom(3, 0);
  view->IntoView(view->CNV->Frames().first(), true, true, true, false);
  EXPECT_NEAR(fitted, view->GetZoom(), 1e-4);
  EXPECT_NE(fitted, 3.0f);
}

TEST_F(MainWindowViewTest, ZoomCommands_Should_DoNothingWhileUpdatingOrWithoutAView) {
  TfrmMAIN& w = Make();
  EXPECT_EQ(w.Zoom(), 100);
  w.Action(QStringLiteral("actZoomIn"))->trigger();
  w.SetZoom(300);
  EXPECT_EQ(w.Zoom(), 100);

  Window.reset();
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  Window->SetIsUpdatingControls(true);
  Window->Action(QStringLiteral("actZoomIn"))->trigger();
  Step(0.3f);
  EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
  Window->SetIsUpdatingControls(false);
}

TEST_F(MainWindowViewTest, ZoomProperty_Should_ReadAndAnimateTheViewZoomInPercent) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Window->Zoom(), 100);
  Window->SetZoom(250);
  Step(0.1f);
  EXPECT_LT(view->GetZoom(), 2.45f);
  Step(0.12f);
  EXPECT_NEAR(view->GetZoom(), 2.5f, 1e-4);
  EXPECT_EQ(Window->Zoom(), 250);
}

TEST_F(MainWindowViewTest, ZoomDisplay_Should_ShowOneHundredForAnotherSender) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  view->SetZoom(2, 0);
  EXPECT_EQ(ZoomButton()->text(), QStringLiteral("200% \u25BC"));
  Window->UpdateZoomDisplay(nullptr);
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
  Window->OpenDropDownMenu(ZoomButton(), Qt::RightButton);
  EXPECT_FALSE(menu->isVisible());

  Window->Action(QStringLiteral("actZoomFit"))->trigger();
  Step(0.6f);
  Window->OpenDropDownMenu(ZoomButton(), Qt::LeftButton);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(fit->isChecked());
  menu->hide();

  view->SetZoom(2, 0);
  Window->popZoomPopup();
  EXPECT_FALSE(fit->isChecked());
  // The menu's items in order: the steps, fit, then the percentages.
  QStringList names;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) names << a->objectName();
  EXPECT_EQ(names, (QStringList{"actZoomIn", "actZoomOut", "popZoomFit", "popZoom400", "popZoom200", "actZoom100",
                                "popZoom50", "popZoom33"}));
}

// At 144 DPI (a scale factor of 1.5) the zoom that shows 100 % is 1.5. The window runs in a process of its
// own started with that factor.
TEST(MainWindowViewHiDpi, ActualSize_Should_TakeTheScreenDpiIntoAccount) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=MainWindowViewHiDpiChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
  EXPECT_EQ(child.exitCode(), 0) << out.constData();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}

class MainWindowViewHiDpiChild : public MainWindowViewTest {};

// Run only by the test above, in the process it starts.
TEST_F(MainWindowViewHiDpiChild, DISABLED_ActualSize_Should_SetZoomOnePointFive) {
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->CNV->ScreenDPI(), 144);
  Window->Action(QStringLiteral("actZoom100"))->trigger();
  Step(0.55f);
  EXPECT_NEAR(view->GetZoom(), 1.5f, 1e-4);
  EXPECT_EQ(ZoomButton()->text(), QStringLiteral("100% \u25BC"));
  EXPECT_EQ(Slider()->value(), 0);
  EXPECT_EQ(Window->Zoom(), 150);
  // The right end reaches the view's highest zoom, 10, which at this DPI shows 667 %.
  Slider()->setValue(100);
  Step(0.15f);
  EXPECT_NEAR(view->GetZoom(), 10.0f, 1e-4);
  EXPECT_EQ(ZoomButton()->text(), QStringLiteral("667% \u25BC"));
  EXPECT_EQ(Slider()->value(), 100);
}

// --- Theme ------------------------------------------------------------------------------------------------

TEST_F(MainWindowViewTest, BuiltInLooks_Should_ReadAsLightAndDark) {
  Make();
  for (const char* name : {"WINLIGHT", "WINDARK"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(TResourceStream::Exists(QString::fromLatin1(name)));
    TResourceStream stream{QString::fromLatin1(name)};
    QByteArray bytes(int(stream.Size()), Qt::Uninitialized);
    stream.Read(bytes.data(), stream.Size());
    const auto style = ReadAppStyle(bytes);
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->BaseStyle, QStringLiteral("Fusion"));
    EXPECT_EQ(style->Palette.color(QPalette::Window).lightness() < 128, name == std::string("WINDARK"));
    EXPECT_FALSE(style->StyleSheet.isEmpty());
  }
}

TEST_F(MainWindowViewTest, AutomaticColors_Should_KeepTheDarkDesktopLookWithoutReloadingTheGallery) {
  SetSystemThemeKindOverride(TSystemThemeKind::Dark);
  TfrmVIEW* view = MakeWithView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Item("mnuViewUIAuto")->isChecked());
  EXPECT_TRUE(PaletteDark());
  EXPECT_EQ(view->CheckeredBackground(), 2);
  ASSERT_NE(Gallery(), nullptr);
  const int reads = Gallery()->ArchiveReads();
  const bool built = Gallery()->GalleryBuilt();

  Item("mnuViewUIAuto")->trigger();
  EXPECT_TRUE(PaletteDark());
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
  Window->actNewExecute();
  TfrmVIEW* second = Window->CurrentView();
  ASSERT_NE(second, first);
  EXPECT_FALSE(PaletteDark());
  EXPECT_EQ(first->CheckeredBackground(), 1);

  Item("mnuViewUIDark")->trigger();
  EXPECT_TRUE(Item("mnuViewUIDark")->isChecked());
  EXPECT_EQ(Userdata->UserTheme(), TSystemThemeKind::Dark);
  EXPECT_TRUE(PaletteDark());
  for (TfrmVIEW* view : {first, second}) EXPECT_EQ(view->CheckeredBackground(), 2);
  ASSERT_NE(Gallery(), nullptr);
  EXPECT_TRUE(Gallery()->GalleryBuilt());
  EXPECT_TRUE(Gallery()->ResourcesDark());

  Item("mnuViewUILight")->trigger();
  EXPECT_FALSE(PaletteDark());
  EXPECT_FALSE(Gallery()->ResourcesDark());
  for (TfrmVIEW* view : {first, second}) EXPECT_EQ(view->CheckeredBackground(), 1);

  // While the window sets its own values the items do nothing.
  Window->SetIsUpdatingControls(true);
  Item("mnuViewUIDark")->trigger();
  Window->SetIsUpdatingControls(false);
  EXPECT_EQ(Userdata->UserTheme(), TSystemThemeKind::Light);
  EXPECT_FALSE(PaletteDark());
}

TEST_F(MainWindowViewTest, SavedTheme_Should_BeAppliedAtStart) {
  SetSystemThemeKindOverride(TSystemThemeKind::Light);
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
    if (captions->isChecked() != c.Captions) captions->trigger();
    EXPECT_EQ(Userdata->ToolbarIconsText, c.Captions);
    EXPECT_EQ(bar->height(), c.Height);
    for (const char* group : {"tbFile", "tbInsert"}) {
      auto* g = Child<QWidget>(group);
      int sum = 0;
      for (QToolButton* b : g->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(b->objectName().toStdString());
        sum += b->width();
        EXPECT_EQ(b->height(), c.Height - 1);
        if (c.Captions) {
          EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8);
          EXPECT_GE(b->width(), c.Height - 1);
          EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        } else {
          EXPECT_EQ(b->width(), c.Height - 1);
          EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        for (QLabel* mark : b->findChildren<QLabel*>()) {
          EXPECT_EQ(mark->geometry().bottom() + 1, c.Height - 1);
          if (!c.Captions) {
            EXPECT_EQ(mark->width(), b->width());
          }
        }
      }
      EXPECT_EQ(g->width(), sum + (group == std::string("tbFile") ? 20 : 2));
    }
  }
  EXPECT_EQ(Child<QToolButton>("btnInsertShape")->findChildren<QLabel*>().size(), 1);
  EXPECT_TRUE(Child<QToolButton>("btnNew")->findChildren<QLabel*>().isEmpty());
}

}  // namespace
