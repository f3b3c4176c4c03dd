// A user's session with the real window on a real X server: the editor started with a copy of the sample
// project, a shape selected and dragged with the mouse, the move undone and redone with the keys, the
// project saved in place; the saved project differs from the original only where the shape went. A
// screenshot after every step (session_screenshots/, or $ZB_SCREENSHOTS).
#include "tools/editor/main_window.h"
#include "tools/editor/window_test_support.h"

#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"
#include "support/host/widget_driver.h"
#include "tools/zorbx_dump_lines.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>

#include <cmath>
#include <memory>

namespace {

using zbtest::TWidgetDriver;

// Runs the event loop for ms milliseconds.
void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Two "size = W H" lines that differ by less than a hundredth of a pixel.
bool SameSize(const QString& a, const QString& b) {
  const QStringList x = a.trimmed().split(QLatin1Char(' '));
  const QStringList y = b.trimmed().split(QLatin1Char(' '));
  if (x.size() != 4 || y.size() != 4 || x[0] != QLatin1String("size") || y[0] != QLatin1String("size")) return false;
  for (int i = 2; i < 4; ++i)
    if (std::abs(x[i].toDouble() - y[i].toDouble()) >= 0.01) return false;
  return true;
}

class SessionX11 : public ::testing::Test {
 protected:
  SessionX11() : FRuntime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit()) {}

  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    TFMXTrayIcon::SetBackendFactory([] { return std::make_unique<TQuietTray>(); });
    FOldClipboard = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
    FOldSink = SetErrorSink([this](const QString& text) { Errors << text; });
    Out = ScreenshotFolder(QStringLiteral("session_screenshots"));
  }
  void TearDown() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    W.reset();
    Userdata.reset();
    TComponent::FlushReleased();
    SetErrorSink(std::move(FOldSink));
    TFMXTrayIcon::SetBackendFactory({});
    InstallClipboardService(std::move(FOldClipboard));
  }

  // The whole screen as the X server shows it.
  void Shot(const QString& name) {
    Settle(250);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(Out + QLatin1Char('/') + name + QStringLiteral(".png")));
  }

  // Where an object's centre shows in the view's widget.
  QPoint CentreOf(const TVEKObject* o) const {
    const TPointF a = o->LocalToAbsolute(o->LocalRect().CenterPoint());
    return QPoint(int(std::lround(a.X)), int(std::lround(a.Y)));
  }

  TSettingsHome Home;
  // Answers every dialog (none should ask): created with the test, it stands in for the real ones.
  TScriptedResponder Dialogs;
  TWidgetDriver Driver;
  std::unique_ptr<TfrmMAIN> W;
  QStringList Errors;
  QString Out;

 private:
  TEnvGuard FRuntime;
  std::unique_ptr<IClipboardService> FOldClipboard;
  TErrorSink FOldSink;
};

TEST_F(SessionX11, OpenSelectDragUndoRedoSave) {
  const QString dir = zbtest::TempDir();
  const QString project = dir + QStringLiteral("/sample.zorbx");
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZB_SOURCE_DIR "/resources/samples/sample.zorbx"), project));
  const QStringList original = ZorbxDumpLines(project);

  // Started with the copy as its parameter: the first showing opens it.
  TMainWindowOptions options;
  options.AppExeName = Home.ProgramPath();
  options.InstanceTimeoutMs = 2000;
  options.RegisterHotkey = [](uint16_t) { return true; };
  options.Params = {project};
  W = std::make_unique<TfrmMAIN>(options);
  W->Options().OnProgramEnd = [] {};
  W->resize(1180, 730);
  TWidgetDriver::ShowActive(W.get());
  ASSERT_EQ(W->ViewCount(), 1);
  TfrmVIEW* view = W->CurrentView();
  ASSERT_NE(view, nullptr);
  auto* tabs = TWidgetDriver::Find<QTabWidget>(W.get(), QStringLiteral("tabWorkarea"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("sample.zorbx"));
  EXPECT_EQ(W->windowTitle(), QStringLiteral("sample.zorbx - Zorbix"));
  Shot(QStringLiteral("1_opened"));

  // A click on a shape selects it; the status line names it with its numbers.
  auto* shape = dynamic_cast<TVEKObject*>(view->CNV->FindComponent(QStringLiteral("Shape1")));
  ASSERT_NE(shape, nullptr);
  const TPointF start = shape->Position();
  TWidgetDriver::Focus(view);
  const QPoint clicked = CentreOf(shape);
  Driver.Click(view, clicked);
  ASSERT_EQ(view->Selector->Objects(), QList<TVEKObject*>{shape});
  // The object panel took the tools panel's place at the same width: the drawing stays under the pointer.
  Settle(100);
  EXPECT_EQ(CentreOf(shape), clicked);
  EXPECT_TRUE(W->StatusText().startsWith(QStringLiteral("Shape1, X=100px  Y=200px  W=100px  H=100px  Rotation=0")))
      << W->StatusText().toStdString();
  EXPECT_FALSE(W->Action(QStringLiteral("actUndo"))->isEnabled());
  Shot(QStringLiteral("2_selected"));

  // A drag by (40, 30) on the screen moves it by that much over the zoom.
  const double zoom = view->GetZoom();
  const QPoint from = CentreOf(shape);
  Driver.Drag(view, from, from + QPoint(40, 30), 8);
  const TPointF moved = shape->Position();
  EXPECT_NEAR(moved.X - start.X, 40 / zoom, 1.5 / zoom);
  EXPECT_NEAR(moved.Y - start.Y, 30 / zoom, 1.5 / zoom);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("sample.zorbx*"));
  EXPECT_EQ(W->windowTitle(), QStringLiteral("sample.zorbx* - Zorbix"));
  EXPECT_TRUE(W->Action(QStringLiteral("actUndo"))->isEnabled());
  Shot(QStringLiteral("3_dragged"));

  // Ctrl+Z puts it back, as the file has it, Ctrl+Shift+Z and Ctrl+Y move it again.
  Driver.Key(Qt::Key_Z, Qt::ControlModifier, QString(), view);
  EXPECT_FLOAT_EQ(shape->Position().X, start.X);
  EXPECT_FLOAT_EQ(shape->Position().Y, start.Y);
  EXPECT_TRUE(W->Action(QStringLiteral("actRedo"))->isEnabled());
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("sample.zorbx"));
  Shot(QStringLiteral("4_undone"));
  Driver.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QString(), view);
  EXPECT_FLOAT_EQ(shape->Position().X, moved.X);
  EXPECT_FLOAT_EQ(shape->Position().Y, moved.Y);
  EXPECT_FALSE(W->Action(QStringLiteral("actRedo"))->isEnabled());
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("sample.zorbx*"));
  Driver.Key(Qt::Key_Z, Qt::ControlModifier, QString(), view);
  Driver.Key(Qt::Key_Y, Qt::ControlModifier, QString(), view);
  EXPECT_FLOAT_EQ(shape->Position().X, moved.X);
  EXPECT_FALSE(W->Action(QStringLiteral("actRedo"))->isEnabled());
  Shot(QStringLiteral("5_redone"));

  // Ctrl+S saves in place: the file has a folder, so no dialog asks.
  Driver.Key(Qt::Key_S, Qt::ControlModifier, QString(), view);
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_TRUE(Dialogs.Modals.empty());
  EXPECT_TRUE(Dialogs.SaveRequests.empty());
  EXPECT_FALSE(view->AnyChanges());
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("sample.zorbx"));
  Shot(QStringLiteral("6_saved"));

  // The saved project differs from the original in the shape's position alone, besides what opening does
  // to every project: the first frame moves to the canvas's origin, and a table's height follows its text
  // as this display's fonts lay it out (within a hundredth of a pixel of the stored one).
  const QStringList saved = ZorbxDumpLines(project);
  ASSERT_EQ(saved.size(), original.size());
  QStringList differences;
  for (qsizetype i = 0; i < saved.size(); ++i)
    if (saved[i] != original[i] && !SameSize(saved[i], original[i]))
      differences << original[i].trimmed() + QStringLiteral(" -> ") + saved[i].trimmed();
  ASSERT_EQ(differences.size(), 2) << differences.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(differences[0], QStringLiteral("position = 20,20 -> position = 0,0"));
  ASSERT_TRUE(differences[1].startsWith(QStringLiteral("position = 100,200 -> position = "))) << differences[1].toStdString();
  const QStringList xy = differences[1].section(QLatin1Char(' '), -1).split(QLatin1Char(','));
  ASSERT_EQ(xy.size(), 2);
  EXPECT_NEAR(xy[0].toDouble(), moved.X, 1e-3);
  EXPECT_NEAR(xy[1].toDouble(), moved.Y, 1e-3);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
