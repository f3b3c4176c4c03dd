// The editor's looks as the user reads them: every control legible in the light and the dark look, and the
// picture at its true size whatever the device pixel ratio.

#include "tools/editor/main_window.h"
#include "tools/editor/zoom.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/kit_dialog.h"
#include "editor/dialogs/popup_panel.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/app_style.h"
#include "editor/shell/system_theme.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/stream.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/os/desktop_session.h"
#include "platform/program_language.h"
#include "platform/shapes.h"
#include "support/contrast.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

using zbtest::ContrastRatio;
using zbtest::MaxContrast;

void Step(float seconds) { TAnimationTicker::Instance().AdvanceBy(seconds, 0.01f); }

class MainWindowLooksTest : public TMainWindowTestBase {
 protected:
  void TearDown() override {
    TMainWindowTestBase::TearDown();
    SetSystemThemeKindOverride(TSystemThemeKind::Unspecified);
  }

  // The window on screen with one new picture, in the light or the dark look.
  TfrmVIEW* MakeInLook(bool dark) {
    SetSystemThemeKindOverride(TSystemThemeKind::Light);
    TfrmMAIN& w = Make(Options());
    w.resize(1100, 720);
    w.show();
    QCoreApplication::processEvents();
    w.findChild<QAction*>(QString::fromLatin1(dark ? "mnuViewUIDark" : "mnuViewUILight"))->trigger();
    w.Documents().New();
    QCoreApplication::processEvents();
    return w.CurrentView();
  }
  template <class T>
  T* Child(const char* name) const {
    return Window->findChild<T*>(QString::fromLatin1(name));
  }
};

// Check boxes and radio buttons, checked and not, with their captions: each indicator stands out from
// the window by 3:1 and each caption by 4.5:1.
void ExpectIndicatorsReadable() {
  QWidget host;
  auto* column = new QVBoxLayout(&host);
  std::vector<QAbstractButton*> buttons;
  for (const bool checked : {false, true}) {
    auto* box = new QCheckBox(QStringLiteral("Lock aspect ratio"), &host);
    box->setChecked(checked);
    auto* radio = new QRadioButton(QStringLiteral("On click"), &host);
    radio->setChecked(checked);
    radio->setAutoExclusive(false);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(box), static_cast<QAbstractButton*>(radio)}) {
      column->addWidget(b);
      buttons.push_back(b);
    }
  }
  host.show();
  QCoreApplication::processEvents();
  const QColor window = host.palette().color(QPalette::Window);
  for (QAbstractButton* b : buttons) {
    SCOPED_TRACE(b->metaObject()->className() + std::string(b->isChecked() ? " checked" : " unchecked"));
    const QImage shot = b->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    QStyleOptionButton option;
    option.initFrom(b);
    const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
    const QRect indicator =
        b->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, b);
    const QRect caption =
        b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, b);
    const qreal r = shot.devicePixelRatio();
    auto scaled = [r](const QRect& q) {
      return QRect(int(q.x() * r), int(q.y() * r), int(q.width() * r), int(q.height() * r));
    };
    EXPECT_GE(MaxContrast(shot, window, scaled(indicator)), 3.0);
    EXPECT_GE(MaxContrast(shot, window, scaled(caption)), 4.5);
  }
}

TEST_F(MainWindowLooksTest, BothLooks_KeepTextAndControlsReadable) {
  ASSERT_NE(MakeInLook(false), nullptr);
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Window->findChild<QAction*>(QString::fromLatin1(dark ? "mnuViewUIDark" : "mnuViewUILight"))->trigger();
    QCoreApplication::processEvents();
    const QPalette p = QApplication::palette();
    EXPECT_EQ(p.color(QPalette::Window).lightness() < 128, dark);
    struct TPair {
      QPalette::ColorRole Fore, Back;
      double Least;
    };
    const TPair pairs[] = {{QPalette::WindowText, QPalette::Window, 4.5},  {QPalette::Text, QPalette::Base, 4.5},
                           {QPalette::ButtonText, QPalette::Button, 4.5},  {QPalette::HighlightedText, QPalette::Highlight, 4.5},
                           {QPalette::PlaceholderText, QPalette::Base, 4.5}, {QPalette::ToolTipText, QPalette::ToolTipBase, 4.5},
                           {QPalette::Link, QPalette::Base, 4.5}};
    for (const TPair& pair : pairs) {
      SCOPED_TRACE(int(pair.Fore));
      EXPECT_GE(ContrastRatio(p.color(pair.Fore), p.color(pair.Back)), pair.Least);
    }
    EXPECT_GE(ContrastRatio(IndicatorFrameColor(p), p.color(QPalette::Window)), 3.0);
    ExpectIndicatorsReadable();
  }
}

// The status line lies over the picture: its text keeps 4.5:1 against its band over a white, a middle
// grey and a black picture, in either look.
TEST_F(MainWindowLooksTest, TheStatusLine_Should_StayLegibleOverAnyPicture) {
  ASSERT_NE(MakeInLook(false), nullptr);
  auto* status = Child<QLabel>("lbStatus");
  ASSERT_NE(status, nullptr);
  for (const bool dark : {false, true}) {
    Window->findChild<QAction*>(QString::fromLatin1(dark ? "mnuViewUIDark" : "mnuViewUILight"))->trigger();
    QCoreApplication::processEvents();
    status->setText(QStringLiteral("3 objects selected"));
    for (const QColor behind : {QColor(Qt::white), QColor(0x80, 0x80, 0x80), QColor(Qt::black)}) {
      SCOPED_TRACE((dark ? "dark over " : "light over ") + behind.name().toStdString());
      QImage shot(status->size(), QImage::Format_ARGB32);
      shot.fill(behind);
      {
        QPainter painter(&shot);
        Window->lbStatusPaint(painter);
      }
      // The band's own colour above the text's line, then the text against it.
      const int width = QFontMetrics(status->font()).horizontalAdvance(status->text());
      const QColor band = shot.pixelColor(width / 2, 0);
      const QRect text(0, 0, width, shot.height());
      EXPECT_GE(MaxContrast(shot, band, text), 4.5) << band.name().toStdString();
    }
  }
}

// A text field stands out from the panel it lies on: its edge at 3:1 against the panel, measured from the
// pixels, in either look.
TEST_F(MainWindowLooksTest, TextFields_Should_StandOutFromThePanel) {
  ASSERT_NE(MakeInLook(false), nullptr);
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Window->findChild<QAction*>(QString::fromLatin1(dark ? "mnuViewUIDark" : "mnuViewUILight"))->trigger();
    QCoreApplication::processEvents();
    QWidget host;
    host.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(8, 8, 8, 8);
    auto* field = new QLineEdit(QStringLiteral("120"), &host);
    column->addWidget(field);
    auto* other = new QLineEdit(&host);
    column->addWidget(other);
    host.resize(160, 80);
    host.show();
    other->setFocus();
    QCoreApplication::processEvents();
    const QImage shot = host.grab().toImage();
    const qreal r = shot.devicePixelRatio();
    const QColor panel = host.palette().color(QPalette::Window);
    EXPECT_EQ(shot.pixelColor(1, 1), panel);
    // The field's top and left edges, where the frame lies.
    const QRect at(field->mapTo(&host, QPoint(0, 0)) * r, field->size() * r);
    EXPECT_GE(MaxContrast(shot, panel, QRect(at.left() + int(4 * r), at.top(), at.width() - int(8 * r), int(2 * r))), 3.0);
    EXPECT_GE(MaxContrast(shot, panel, QRect(at.left(), at.top() + int(4 * r), int(2 * r), at.height() - int(8 * r))), 3.0);
  }
}

// The padlock of the frame panel and the camera of the toolbar follow the look they are shown in: after a
// switch to dark neither stays dark on the dark ground, and the enabled camera is plainer than a disabled
// button's picture.
TEST_F(MainWindowLooksTest, DarkLook_RedrawsThePadlockAndTheCamera) {
  ASSERT_NE(MakeInLook(false), nullptr);
  QWidget* picturePanel = Child<QWidget>("frmFormatFrame");
  ASSERT_NE(picturePanel, nullptr);
  auto* lock = picturePanel->findChild<QToolButton*>(QStringLiteral("btnLockRatio"));
  ASSERT_NE(lock, nullptr);
  Window->findChild<QAction*>(QStringLiteral("mnuViewUIDark"))->trigger();
  QCoreApplication::processEvents();
  const QColor window = QApplication::palette().color(QPalette::Window);
  ASSERT_LT(window.lightness(), 128);
  for (const QIcon::State state : {QIcon::On, QIcon::Off}) {
    const QImage padlock = lock->icon().pixmap(QSize(16, 16), QIcon::Normal, state).toImage();
    EXPECT_GE(MaxContrast(padlock, window), 3.0);
  }

  auto* capture = Child<QToolButton>("btnCapture");
  auto* undo = Child<QToolButton>("btnUndo");
  ASSERT_NE(capture, nullptr);
  ASSERT_NE(undo, nullptr);
  const QColor toolbar(0x1C, 0x1C, 0x1C);
  const double camera = MaxContrast(capture->icon().pixmap(QSize(24, 24)).toImage(), toolbar);
  const double disabled = MaxContrast(undo->icon().pixmap(QSize(24, 24), QIcon::Disabled).toImage(), toolbar);
  EXPECT_GE(camera, 4.5);
  EXPECT_GT(camera, disabled);
}

// Every control the format panels stack fits the tools panel with room for the scroll bar (the object
// panel's two columns of "Solid Color" and "Gradient Fill", "Dashed Line" and "Dotted Line" among them), and
// the shown captions are not cut: the panel takes its width from the texts in the fonts and language in use.
TEST_F(MainWindowLooksTest, TheFormatPanels_CutNoCaption) {
  ASSERT_NE(MakeInLook(false), nullptr);
  WaitExposedFor(*Window, 200);
  auto* tools = Child<QWidget>("pnlTools");
  ASSERT_NE(tools, nullptr);
  const int bar = tools->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int stacked = 0;
  for (const char* name : {"frmFormatFrame", "frmFormatObject", "frmFormatImage", "frmFormatAni"}) {
    QWidget* panel = Child<QWidget>(name);
    ASSERT_NE(panel, nullptr) << name;
    for (QScrollArea* area : panel->findChildren<QScrollArea*>())
      if (QWidget* content = area->widget())
        for (QWidget* w : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
          if (w->minimumSizeHint().width() <= 0) continue;
          ++stacked;
          // Inset by 14 and 6 in the stack.
          EXPECT_LE(w->minimumSizeHint().width() + 20 + bar, tools->width()) << name << " " << w->objectName().toStdString();
        }
  }
  EXPECT_GT(stacked, 10);
  for (QAbstractButton* b : tools->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->text().isEmpty() || qobject_cast<QToolButton*>(b)) continue;
    EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
  }
}

// The crop page's hint shows all its lines, and the animation settings stand in rows of their own (trigger,
// duration, delay, timing), each row whole inside its block.
TEST_F(MainWindowLooksTest, TheCropHintAndTheAnimationSettings_ShowWhole) {
  TfrmVIEW* view = MakeInLook(false);
  ASSERT_NE(view, nullptr);
  WaitExposedFor(*Window, 200);
  ASSERT_FALSE(view->CNV->Frames().isEmpty());
  auto* picture = AddObject<TVEKImage>(view->CNV->Frames().first(), QStringLiteral("Pic"), TRectF(40, 40, 240, 190));
  TMemoryStream png(PngBytes(64, 48, QColor(40, 120, 200)));
  picture->LoadFromStream(png, QStringLiteral("p.png"));
  picture->SetBounds(40, 40, 200, 150);
  view->Selector->ClearSelection(true);
  view->Selector->BeginUpdate();
  view->Selector->AddOrRemoveObject(picture, false);
  view->Selector->EndUpdate();
  view->Selector->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  ASSERT_TRUE(view->Selector->IsEditing());
  Window->DoViewAction(view->Selector, TSelectionAction::EditOpened, TPoint(0, 0));
  WaitExposedFor(*Window, 200);
  QWidget* crop = Child<QWidget>("pnlCrop");
  ASSERT_NE(crop, nullptr);
  ASSERT_TRUE(crop->isVisible());
  Window->grab().save(QDir::temp().filePath(QStringLiteral("zb_crop_page.png")));
  int hints = 0;
  for (QLabel* label : crop->findChildren<QLabel*>()) {
    if (!label->isVisible() || !label->wordWrap()) continue;
    ++hints;
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    EXPECT_TRUE(QRect(QPoint(0, 0), crop->size()).contains(QRect(label->mapTo(crop, QPoint(0, 0)), label->size())));
  }
  EXPECT_EQ(hints, 1);
  view->Selector->EndEdit(false);
  Window->DoViewAction(view->Selector, TSelectionAction::EditClosed, TPoint(0, 0));

  Window->findChild<QAction*>(QStringLiteral("actAnimate"))->trigger();
  WaitExposedFor(*Window, 200);
  QWidget* settings = Child<QWidget>("pnlAnimationSettings");
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->isVisible());
  Window->grab().save(QDir::temp().filePath(QStringLiteral("zb_ani_settings.png")));
  std::vector<int> tops;
  for (const char* name : {"btnAniTrigger", "edAniDuration", "edAniDelay", "cbAniEasing"}) {
    auto* w = settings->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(w, nullptr) << name;
    const QRect at(w->mapTo(settings, QPoint(0, 0)), w->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), settings->size()).contains(at)) << name;
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
    if (!tops.empty()) {
      EXPECT_GE(at.top(), tops.back()) << name;
    }
    tops.push_back(at.bottom());
  }
  // The block shows whole in the details area.
  auto* details = Child<QWidget>("pnlAniDetails");
  ASSERT_NE(details, nullptr);
  EXPECT_GE(details->height(), settings->height());
  Window->findChild<QAction*>(QStringLiteral("actAnimate"))->trigger();
}

#ifdef ZB_LANGUAGE_DIR
// In German and French, whose captions are longer, the animation settings still stand in their four rows,
// each whole, and the block shows whole in the details area.
TEST_F(MainWindowLooksTest, TheAnimationSettings_Should_ShowWholeInGermanAndFrench) {
  for (const char* suffix : {"DE", "FR"}) {
    SCOPED_TRACE(suffix);
    QByteArray data;
    QTranslator language;
    ASSERT_TRUE(LoadLanguageFile(QStringLiteral(ZB_LANGUAGE_DIR "/Zorbix.") + QLatin1String(suffix), data, language));
    QCoreApplication::installTranslator(&language);
    {
      TfrmVIEW* view = MakeInLook(false);
      ASSERT_NE(view, nullptr);
      WaitExposedFor(*Window, 200);
      Window->findChild<QAction*>(QStringLiteral("actAnimate"))->trigger();
      WaitExposedFor(*Window, 200);
      QWidget* settings = Child<QWidget>("pnlAnimationSettings");
      ASSERT_NE(settings, nullptr);
      ASSERT_TRUE(settings->isVisible());
      Window->grab().save(QDir::temp().filePath(QStringLiteral("zb_ani_settings_%1.png").arg(QLatin1String(suffix))));
      int previous = -1;
      for (const char* name : {"btnAniTrigger", "edAniDuration", "edAniDelay", "cbAniEasing"}) {
        auto* w = settings->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        const QRect at(w->mapTo(settings, QPoint(0, 0)), w->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), settings->size()).contains(at)) << name;
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
        EXPECT_GE(at.top(), previous) << name;
        previous = at.bottom();
      }
      auto* details = Child<QWidget>("pnlAniDetails");
      ASSERT_NE(details, nullptr);
      EXPECT_GE(details->height(), settings->height());
      Window->findChild<QAction*>(QStringLiteral("actAnimate"))->trigger();
      Window.reset();
      Userdata.reset();
    }
    QCoreApplication::removeTranslator(&language);
  }
}
#endif

// On a screen smaller than the window's first size (the test screen is 800 × 800) the first placement
// keeps the whole window, title bar included, on the screen's free area.
TEST_F(MainWindowLooksTest, TheFirstPlacement_FitsASmallScreen) {
  TfrmMAIN& w = Make(Options());
  const QRect area = w.screen()->availableGeometry();
  ASSERT_LT(area.width(), 1100 + 50);
  const QRect frame(w.pos(), w.size() + WindowDecoration(&w));
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_GT(w.width(), area.width() / 2);
}

// --- On a real display, at the device pixel ratio of the session -------------------------------------------

class MainWindowHiDpiX11 : public MainWindowLooksTest {};

// The bounding box of the pixels of that colour (within a small tolerance).
QRect ExtentOf(const QImage& image, QColor color) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QRect box;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QColor c = argb.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) < 8 && std::abs(c.green() - color.green()) < 8 &&
          std::abs(c.blue() - color.blue()) < 8)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}

// The view as the X server shows it, in device pixels.
QImage GrabView(QWidget& window, QWidget& view) {
  const qreal ratio = window.devicePixelRatioF();
  const QImage all = window.screen()->grabWindow(window.winId()).toImage();
  const QPoint at = view.mapTo(&window, QPoint(0, 0));
  return all.copy(QRect(int(at.x() * ratio), int(at.y() * ratio), int(view.width() * ratio), int(view.height() * ratio)));
}

// "Actual Size (100%)" shows one canvas pixel per logical pixel: a 100-pixel square covers 100 × ratio
// device pixels, the zoom figures read the same as at 1x, and the controls of the dark look stay legible.
// Screenshots: hidpi_actual_<ratio>x.png, hidpi_fit_<ratio>x.png and dark_<ratio>x.png.
TEST_F(MainWindowHiDpiX11, ActualSizeAndFit_CountLogicalPixels) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  const QString out = ScreenshotFolder(QStringLiteral("view_screenshots"));
  TfrmVIEW* view = MakeInLook(false);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(WaitExposedFor(*Window, 300));
  const qreal ratio = Window->devicePixelRatioF();
  const QString tag = QString::number(ratio) + QStringLiteral("x");
  EXPECT_EQ(view->CNV->ScreenDPI(), 96);

  ASSERT_FALSE(view->CNV->Frames().isEmpty());
  TVEKObject* frame = view->CNV->Frames().first();
  auto* square = AddObject<TVEKShape>(frame, QStringLiteral("Square"), TRectF(40, 40, 140, 140));
  square->SetShape(new TRectangle());
  square->SetFillType(TVEKCustomShape::TFillType::Color);
  square->SetFillColor(0xFF00C020);
  square->Stroke()->SetKind(TBrushKind::None);
  square->Changed(square);

  Window->findChild<QAction*>(QStringLiteral("actZoom100"))->trigger();
  Step(0.6f);
  WaitExposedFor(*Window, 300);
  EXPECT_NEAR(view->GetZoom(), 1.0f, 1e-3);
  EXPECT_EQ(Window->ZoomControl().Zoom(), 100);
  EXPECT_EQ(Child<QToolButton>("btnZoom")->text(), QStringLiteral("100% \u25BC"));
  const QImage actual = GrabView(*Window, *view);
  actual.save(out + QStringLiteral("/hidpi_actual_") + tag + QStringLiteral(".png"));
  const QRect box = ExtentOf(actual, QColor(0x00, 0xC0, 0x20));
  EXPECT_NEAR(box.width(), 100 * ratio, 2 * ratio);
  EXPECT_NEAR(box.height(), 100 * ratio, 2 * ratio);
  // Frame outlines and badges are drawn at screen size: logical pixels, not device pixels.
  EXPECT_NEAR(frame->ScreenFactor(), 1.0f, 1e-3);

  // Fit in Window: the percentage is the zoom itself, and the picture fills the view's logical width or
  // height.
  QAction* fit = Window->findChild<QAction*>(QStringLiteral("popZoomFit"));
  ASSERT_NE(fit, nullptr);
  fit->trigger();
  Step(0.6f);
  WaitExposedFor(*Window, 300);
  GrabView(*Window, *view).save(out + QStringLiteral("/hidpi_fit_") + tag + QStringLiteral(".png"));
  const double zoom = view->GetZoom();
  EXPECT_EQ(Window->ZoomControl().Zoom(), int(std::nearbyint(zoom * 100)));
  EXPECT_EQ(Child<QToolButton>("btnZoom")->text(), QStringLiteral("%1% \u25BC").arg(int(std::nearbyint(zoom * 100))));
  const double shownWidth = view->CNV->Width() * zoom, shownHeight = view->CNV->Height() * zoom;
  EXPECT_LE(shownWidth, view->width());
  EXPECT_LE(shownHeight, view->height());
  EXPECT_GT(std::max(shownWidth / view->width(), shownHeight / view->height()), 0.7);

  // The dark look at this ratio: the toolbar camera and the check boxes as they show.
  Window->findChild<QAction*>(QStringLiteral("mnuViewUIDark"))->trigger();
  WaitExposedFor(*Window, 300);
  const QImage dark = Window->screen()->grabWindow(Window->winId()).toImage();
  dark.save(out + QStringLiteral("/dark_") + tag + QStringLiteral(".png"));
  auto* capture = Child<QToolButton>("btnCapture");
  ASSERT_NE(capture, nullptr);
  const QRect onScreen(capture->mapTo(Window.get(), QPoint(0, 0)) * ratio, capture->size() * ratio);
  EXPECT_GE(MaxContrast(dark, QColor(0x1C, 0x1C, 0x1C), onScreen), 4.5);
  ExpectIndicatorsReadable();

  // The object panel of the square in the dark look, to look at: dark_selection_<ratio>x.png.
  view->Selector->ClearSelection(true);
  view->Selector->BeginUpdate();
  view->Selector->AddOrRemoveObject(square, false);
  view->Selector->EndUpdate();
  Window->UpdateCommandStates(view, TCommandScope::Changed);
  WaitExposedFor(*Window, 500);
  Window->screen()->grabWindow(Window->winId()).save(out + QStringLiteral("/dark_selection_") + tag + QStringLiteral(".png"));

  // The "Apply Shadow" heading of the quick formats and its presets as they show: a dark row with legible
  // text, not a light strip. Screenshot: dark_shadow_row_<ratio>x.png.
  auto* quick = Child<TThumbnailGrid>("lbQuickformat");
  ASSERT_NE(quick, nullptr);
  TListBoxItem* heading = quick->ListItems(42);
  ASSERT_NE(heading, nullptr);
  ASSERT_TRUE(heading->IsGroupHeader());
  quick->ScrollToItem(heading);
  quick->ScrollToItem(quick->ListItems(48));
  WaitExposedFor(*Window, 300);
  const QImage rows = Window->screen()->grabWindow(Window->winId()).toImage();
  const QPoint at = quick->viewport()->mapTo(Window.get(), QPoint(0, 0));
  const QRectF band = heading->BoundsRect().translated(at.x(), at.y() - quick->verticalScrollBar()->value());
  const QRect shown(int(band.x() * ratio), int(band.y() * ratio), int(band.width() * ratio), int(band.height() * ratio));
  rows.copy(QRect(QPoint(int(at.x() * ratio), int(at.y() * ratio)), quick->viewport()->size() * ratio)).save(out + QStringLiteral("/dark_shadow_row_") + tag + QStringLiteral(".png"));
  const QColor ground = rows.pixelColor(shown.left() + 2, shown.center().y());
  EXPECT_LT(ground.lightness(), 100);
  EXPECT_GE(MaxContrast(rows, ground, shown), 4.5);
  // The preset cards under it are no light strip either (probed at the corner of each card, drawn 6 in).
  for (int i = 43; i <= 48; ++i) {
    const QRectF cell = quick->ListItems(i)->BoundsRect().translated(at.x(), at.y() - quick->verticalScrollBar()->value());
    EXPECT_LT(rows.pixelColor(int((cell.left() + 7) * ratio), int((cell.top() + 7) * ratio)).lightness(), 128) << i;
  }
}

// On a desktop without a compositing manager (the virtual display runs none) a popup's shadow margin would
// show black: the popup draws its margin in the window's colour instead. Screenshot: popup_no_compositor.png.
TEST(LooksX11, APopupWithoutACompositor_Should_DrawNoBlackFrame) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  ASSERT_FALSE(DesktopBlendsTranslucentWindows()) << "the virtual display runs no compositing manager";
  QWidget form;
  form.resize(320, 240);
  auto* content = new QWidget(&form);
  content->resize(160, 100);
  content->setAutoFillBackground(true);
  content->hide();
  auto* anchor = new QWidget(&form);
  anchor->setGeometry(20, 20, 50, 20);
  form.show();
  ASSERT_TRUE(WaitExposedFor(form, 0));
  TPopupPanel popup(&form);
  popup.Popup(content, anchor);
  ASSERT_TRUE(WaitExposedFor(popup, 0));
  const int m = TPopupPanel::kShadowMargin;
  auto darkest = [&](QImage* keep) {
    const QImage shot = popup.screen()->grabWindow(0, popup.x(), popup.y(), popup.width(), popup.height()).toImage();
    if (keep) *keep = shot;
    int least = 255;
    for (int x = 0; x < shot.width(); ++x)
      for (int y : {1, m - 1, shot.height() - m, shot.height() - 2}) least = std::min(least, shot.pixelColor(x, y).lightness());
    return least;
  };
  QElapsedTimer clock;
  clock.start();
  while (darkest(nullptr) < 60 && clock.elapsed() < 15000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QImage shot;
  EXPECT_GE(darkest(&shot), 60);
  shot.save(ScreenshotFolder(QStringLiteral("view_screenshots")) + QStringLiteral("/popup_no_compositor.png"));
  popup.ClosePopup();
}

}  // namespace
