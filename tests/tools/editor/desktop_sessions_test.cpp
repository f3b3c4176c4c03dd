// The editor on a Wayland desktop, in the session tests/wayland/run_wayland.sh gives: a headless compositor,
// the desktop portal with its wlroots backend whose region chooser answers what $ZB_WAYLAND_REGION holds,
// a virtual pointer ($ZB_VIRTUAL_POINTER) and keyboard (wtype). Every case skips itself elsewhere. The
// screenshots (the compositor's own, through grim) go to $ZB_WAYLAND_SHOTS. At the end the popup panel's
// place on an X11 display, where the same popup is placed by the program itself.

#include "editor/dialogs/popup_panel.h"
#include "editor/dialogs/preferences.h"
#include "editor/shell/capture_bridge.h"
#include "editor/shell/dialog_seams.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "tools/editor/capture.h"
#include "tools/editor/window_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

#define ZB_NEEDS_WAYLAND() \
  if (!OnWayland()) GTEST_SKIP() << "needs a Wayland session (tests/wayland/run_wayland.sh)"

// Ends as soon as the condition holds; the limit is for a loaded machine.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 60000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Runs a program of the session while this one's windows go on answering the compositor.
bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) return false;
  if (!WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 30000)) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  if (output) *output = process.readAllStandardOutput();
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString ShotFolder() {
  const QString folder = qEnvironmentVariableIsEmpty("ZB_WAYLAND_SHOTS") ? QDir::currentPath() + QStringLiteral("/wayland_screenshots")
                                                                          : qEnvironmentVariable("ZB_WAYLAND_SHOTS");
  QDir().mkpath(folder);
  return folder;
}

// The whole output as the compositor shows it, kept as NAME.png; null when grim failed.
QImage Screenshot(const QString& name) {
  const QString file = ShotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
  if (!Run(QStringLiteral("grim"), {file})) return QImage();
  return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// The output's logical size, which the virtual pointer's coordinates span.
QSize LayoutSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

bool Click(const QPoint& at) {
  const QSize layout = LayoutSize();
  return Run(qEnvironmentVariable("ZB_VIRTUAL_POINTER"),
             {QStringLiteral("click"), QString::number(at.x()), QString::number(at.y()), QString::number(layout.width()),
              QString::number(layout.height())});
}

bool Key(const QString& key) { return Run(QStringLiteral("wtype"), {QStringLiteral("-k"), key}); }

bool Sway(const QStringList& command) { return Run(QStringLiteral("swaymsg"), command); }

// The compositor's node of this program's visible window titled title, from its tree; empty when none.
QJsonObject SwayWindow(const QString& title) {
  QByteArray tree;
  if (!Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree"), QStringLiteral("-r")}, &tree))
    return {};
  std::function<QJsonObject(const QJsonObject&)> find = [&](const QJsonObject& node) -> QJsonObject {
    if (node.value(QStringLiteral("pid")).toInteger() == QCoreApplication::applicationPid() &&
        node.value(QStringLiteral("visible")).toBool() && node.value(QStringLiteral("name")).toString() == title)
      return node;
    for (const char* key : {"nodes", "floating_nodes"})
      for (const QJsonValue child : node.value(QLatin1String(key)).toArray()) {
        const QJsonObject found = find(child.toObject());
        if (!found.isEmpty()) return found;
      }
    return {};
  };
  return find(QJsonDocument::fromJson(tree).object());
}

// Where the compositor shows the top-left of the window titled title, in logical pixels of the output.
std::optional<QPoint> WindowOrigin(const QString& title) {
  const QJsonObject rect = SwayWindow(title).value(QStringLiteral("rect")).toObject();
  if (rect.isEmpty()) return std::nullopt;
  return QPoint(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt());
}

// The bounding box of the pixels of one colour, in the picture's pixels.
QRect ColourBox(const QImage& picture, QRgb colour) {
  QRect box;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box = box.united(QRect(x, y, 1, 1));
  return box;
}

// The region the portal's chooser answers next: "X,Y WxH" in logical pixels, or "fail".
bool ChooseRegion(const QString& answer) {
  QFile file(qEnvironmentVariable("ZB_WAYLAND_REGION"));
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(answer.toUtf8() + '\n') > 0;
}

// Counts the mouse presses a window gets.
class TPressCounter : public QObject {
 public:
  explicit TPressCounter(QWidget& window) { window.installEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++Count;
    return false;
  }
};

// A window with a button that opens a panel of one colour under it, wired as the owners of the editor's
// panels do: the click on the button that closed the panel does not reopen it.
struct TPopupRig {
  static constexpr QRgb kColour = qRgb(0x1E, 0xA0, 0x50);
  QWidget Host;
  QToolButton* Button;
  QWidget Content;
  TPopupPanel Panel;

  TPopupRig() : Button(new QToolButton(&Host)), Panel(&Host) {
    Button->setText(QStringLiteral("Open"));
    Button->setGeometry(300, 200, 90, 30);
    Content.setAutoFillBackground(true);
    QPalette palette = Content.palette();
    palette.setColor(QPalette::Window, QColor(kColour));
    Content.setPalette(palette);
    Content.resize(220, 140);
    QObject::connect(Button, &QToolButton::clicked, &Panel, [this] {
      if (!Panel.IsOpen() && Panel.TakeClosedByDeactivation()) return;
      Panel.Popup(&Content, Button);
    });
  }
};

// The output at another scale while it lives.
class TOutputScale {
 public:
  explicit TOutputScale(int scale) { FSet = Sway({QStringLiteral("output * scale ") + QString::number(scale)}); }
  ~TOutputScale() { Sway({QStringLiteral("output * scale 1")}); }
  bool Set() const { return FSet; }

 private:
  bool FSet = false;
};

// The main window with the real capture tool, in a private runtime folder of its own.
class MainWindowWayland : public TMainWindowTestBase {
 protected:
  MainWindowWayland() : FRun(MakeRun(FDir.path())), FRuntime("XDG_RUNTIME_DIR", FRun.toLocal8Bit()) {}
  static QString MakeRun(const QString& root) {
    const QString run = root + QStringLiteral("/run");
    QDir().mkpath(run);
    ::chmod(QFile::encodeName(run).constData(), 0700);
    return run;
  }
  void SetUp() override {
    TMainWindowTestBase::SetUp();
    if (!OnWayland()) GTEST_SKIP() << "needs a Wayland session (tests/wayland/run_wayland.sh)";
  }
  // A desktop without a notification area, as the compositor here is.
  std::unique_ptr<ITrayBackend> MakeTray() override { return std::make_unique<TQuietTray>(false); }
  TfrmMAIN& Shown() {
    TMainWindowOptions options = Options();
    TfrmMAIN& w = Make(options);
    w.Options().CaptureToolPath = QStringLiteral(ZB_MORRAVEL);
    w.show();
    EXPECT_TRUE(WaitExposedFor(w, 300));
    return w;
  }
  QImage CapturedPicture(TfrmMAIN& w) {
    if (w.ViewCount() != 1) return QImage();
    auto* image = dynamic_cast<TVEKImage*>(w.ViewAt(0)->CNV->FindComponent(QStringLiteral("Image1")));
    return image && image->Bitmap() ? image->Bitmap()->Image() : QImage();
  }
  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto& m : Responder.Messages) texts << m.Text;
    return texts;
  }
  TScriptedResponder Responder;

 private:
  QTemporaryDir FDir;
  QString FRun;
  TEnvGuard FRuntime;
};

TEST_F(MainWindowWayland, TheWindow_Should_BeTheCompositorsOwnNotAnX11One) {
  TfrmMAIN& w = Shown();
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
  // The compositor's tree lists the window as an xdg-shell one of this process, not an Xwayland one.
  QJsonObject node;
  ASSERT_TRUE(WaitUntil([&] { return !(node = SwayWindow(w.windowTitle())).isEmpty(); }))
      << "the compositor lists no window \"" << w.windowTitle().toStdString() << "\"";
  EXPECT_EQ(node.value(QStringLiteral("shell")).toString(), QStringLiteral("xdg_shell"));
  EXPECT_FALSE(Screenshot(QStringLiteral("1_window")).isNull());
}

TEST_F(MainWindowWayland, AClickOnTheFileMenu_Should_OpenItUnderItsTitle) {
  TfrmMAIN& w = Shown();
  auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuFile"));
  ASSERT_NE(menu, nullptr);
  QMenuBar* bar = w.menuBar();
  std::optional<QPoint> origin;
  ASSERT_TRUE(WaitUntil([&] { return (origin = WindowOrigin(w.windowTitle())).has_value(); }));
  const QRect title = bar->actionGeometry(menu->menuAction()).translated(bar->mapTo(&w, QPoint(0, 0)));
  ASSERT_TRUE(Click(*origin + title.center()));
  ASSERT_TRUE(WaitUntil([&] { return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed(); }))
      << "the File menu did not open";
  const QImage shot = Screenshot(QStringLiteral("2_menu"));
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(Key(QStringLiteral("Escape")));
  EXPECT_TRUE(WaitUntil([&] { return !menu->isVisible(); })) << "Escape did not close the menu";
}

// A popup panel opened by a click on its button shows right under the button, as the compositor places it.
TEST_F(MainWindowWayland, APopupPanel_Should_OpenUnderItsButton) {
  TPopupRig rig;
  rig.Host.setWindowTitle(QStringLiteral("Popup host"));
  TPressCounter presses(rig.Host);
  rig.Host.show();
  ASSERT_TRUE(WaitExposedFor(rig.Host, 300));
  std::optional<QPoint> origin;
  ASSERT_TRUE(WaitUntil([&] { return (origin = WindowOrigin(rig.Host.windowTitle())).has_value(); }));
  ASSERT_TRUE(Click(*origin + rig.Button->geometry().center()));
  ASSERT_TRUE(WaitUntil([&] { return rig.Panel.isVisible() && rig.Panel.windowHandle() && rig.Panel.windowHandle()->isExposed(); }))
      << "the panel did not open";
  // The compositor shows it once it drew its frame: the panel's colour on the screen.
  const double scale = rig.Host.devicePixelRatioF();
  QRect box;
  ASSERT_TRUE(WaitUntil([&] { return !(box = ColourBox(Screenshot(QStringLiteral("3_popup_panel")), TPopupRig::kColour)).isEmpty(); }))
      << "the panel's colour is nowhere on the screen";
  const QPoint under = (*origin + rig.Button->geometry().bottomLeft() + QPoint(0, 1)) * scale;
  EXPECT_LE((box.topLeft() - under).manhattanLength(), 2 * scale)
      << "the panel shows at " << box.x() << "," << box.y() << ", the button's bottom left is at " << under.x() << ","
      << under.y();
  EXPECT_EQ(box.size(), rig.Content.size() * scale);
  // A click beside it closes it.
  ASSERT_TRUE(Click(*origin + QPoint(40, 40)));
  EXPECT_TRUE(WaitUntil([&] { return !rig.Panel.isVisible(); })) << "a click elsewhere did not close the panel";
  // A click on its button while it is open closes it for good: a later click elsewhere finds it closed.
  ASSERT_TRUE(Click(*origin + rig.Button->geometry().center()));
  ASSERT_TRUE(WaitUntil([&] { return rig.Panel.isVisible(); }));
  ASSERT_TRUE(Click(*origin + rig.Button->geometry().center()));
  EXPECT_TRUE(WaitUntil([&] { return !rig.Panel.isVisible(); }));
  const int before = presses.Count;
  ASSERT_TRUE(Click(*origin + QPoint(40, 40)));
  ASSERT_TRUE(WaitUntil([&] { return presses.Count > before; }));
  EXPECT_FALSE(rig.Panel.isVisible()) << "the click on the button opened the panel again";
}

// The portal's chooser answers a region: it opens as a new picture of that size, with nothing of the
// editor in it (the picture is the desktop's background).
TEST_F(MainWindowWayland, ACaptureOfARegion_Should_ArriveAsANewTabOfThatSize) {
  TfrmMAIN& w = Shown();
  ASSERT_TRUE(ChooseRegion(QStringLiteral("100,80 320x200")));
  auto* button = w.findChild<QToolButton*>(QStringLiteral("btnCapture"));
  ASSERT_NE(button, nullptr);
  std::optional<QPoint> origin;
  ASSERT_TRUE(WaitUntil([&] { return (origin = WindowOrigin(w.windowTitle())).has_value(); }));
  ASSERT_TRUE(WaitUntil([&] { return button->isVisible(); }));
  ASSERT_TRUE(Click(*origin + button->mapTo(&w, button->rect().center())));
  // The capture can start and end while the click is still being delivered (this program answers the
  // compositor meanwhile): wait for what it leaves, a new tab or a message, not for it to be running.
  ASSERT_TRUE(WaitUntil([&] {
    return w.CaptureTool().Running() == nullptr && (w.ViewCount() > 0 || !MessageTexts().isEmpty());
  })) << "the click started no capture";
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('\n')).toStdString();
  const QImage picture = CapturedPicture(w);
  ASSERT_EQ(picture.size(), QSize(320, 200));
  EXPECT_EQ(ColourBox(picture, qRgb(0x28, 0x3C, 0x50)), picture.rect()) << "the editor is in its own capture";
  ASSERT_TRUE(WaitExposedFor(w, 300));
  EXPECT_TRUE(w.isVisible());
  Screenshot(QStringLiteral("4_captured_tab"));
}

// Without a region (the chooser failed) the editor comes back and says why nothing was captured.
TEST_F(MainWindowWayland, AFailedCapture_Should_BeReported) {
  TfrmMAIN& w = Shown();
  ASSERT_TRUE(ChooseRegion(QStringLiteral("fail")));
  w.CaptureTool().Start();
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_TRUE(Responder.Messages[0].Text.startsWith(SCaptureFailed(QString()))) << Responder.Messages[0].Text.toStdString();
  EXPECT_EQ(Responder.Messages[0].Type, TMsgDlgType::Error);
  EXPECT_EQ(w.ViewCount(), 0);
  ASSERT_TRUE(WaitExposedFor(w, 0));
  EXPECT_TRUE(w.isVisible());
}

// At output scale 2 the window takes twice the pixels, and a region captures at the output's pixels.
TEST_F(MainWindowWayland, AtOutputScaleTwo_Should_DrawAndCaptureInDevicePixels) {
  TOutputScale scale(2);
  ASSERT_TRUE(scale.Set());
  TfrmMAIN& w = Shown();
  ASSERT_TRUE(WaitUntil([&] { return w.devicePixelRatioF() == 2; })) << "the window's ratio is " << w.devicePixelRatioF();
  ASSERT_TRUE(WaitUntil([&] { return LayoutSize() == QSize(640, 400); }));
  const QImage shot = Screenshot(QStringLiteral("5_scale2_window"));
  EXPECT_EQ(shot.size(), QSize(1280, 800));
  ASSERT_TRUE(ChooseRegion(QStringLiteral("50,40 160x100")));
  w.CaptureTool().Start();
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(CapturedPicture(w).size(), QSize(320, 200));
  ASSERT_TRUE(WaitExposedFor(w, 300));
  Screenshot(QStringLiteral("6_scale2_captured_tab"));
}

// This compositor neither lets a program grab a key nor offers the portal's global shortcuts: the
// preferences tell how the desktop's keyboard settings start a capture.
TEST_F(MainWindowWayland, WithoutGlobalShortcuts_ThePreferences_Should_GiveTheCommandForTheDesktop) {
  Shown();
  TFrmPreferences preferences(nullptr);
  preferences.Init();
  ASSERT_NE(preferences.lbCaptureShortcut, nullptr);
  ASSERT_NE(preferences.edCaptureCommand, nullptr);
  EXPECT_TRUE(preferences.edCaptureCommand->text().endsWith(QStringLiteral(" /capture")));
  preferences.show();
  ASSERT_TRUE(WaitExposedFor(preferences, 300));
  Screenshot(QStringLiteral("7_preferences_shortcut"));
}

// On an X11 display the popup panel is placed by the program, under its button as well, and what the
// screen shows there is the panel.
TEST(PopupPanelX11, APopupPanel_Should_OpenUnderItsButton) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  TPopupRig rig;
  rig.Host.setGeometry(120, 90, 640, 420);
  TPressCounter presses(rig.Host);
  rig.Host.show();
  ASSERT_TRUE(WaitExposedFor(rig.Host, 300));
  rig.Panel.Popup(&rig.Content, rig.Button);
  ASSERT_TRUE(WaitUntil([&] { return rig.Panel.windowHandle() && rig.Panel.windowHandle()->isExposed(); }));
  const QPoint under = rig.Button->mapToGlobal(QPoint(0, rig.Button->height()));
  QRect box;
  ASSERT_TRUE(WaitUntil([&] {
    return (box = ColourBox(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), TPopupRig::kColour)).size() == rig.Content.size();
  })) << "the panel shows " << box.width() << " x " << box.height();
  EXPECT_EQ(box.topLeft(), under);
  // A click on its button closes it, and the click does not open it again.
  const auto click = [](const QPoint& at) {
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                         QString::number(at.y()), QStringLiteral("click"),
                                                         QStringLiteral("1")}) == 0;
  };
  ASSERT_TRUE(click(rig.Button->mapToGlobal(rig.Button->rect().center())));
  ASSERT_TRUE(WaitUntil([&] { return !rig.Panel.isVisible(); })) << "a click on the button did not close the panel";
  const int before = presses.Count;
  ASSERT_TRUE(click(rig.Host.mapToGlobal(QPoint(40, 40))));
  ASSERT_TRUE(WaitUntil([&] { return presses.Count > before; }));
  EXPECT_FALSE(rig.Panel.isVisible()) << "the click on the button opened the panel again";
}

}  // namespace
