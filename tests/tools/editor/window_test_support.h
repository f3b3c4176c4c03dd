#pragma once

// What the main window's test suites share: a notification area that does nothing, the fixture that gives
// a window its surroundings, and small pictures.

#include "editor/editing/document_view.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/component.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/error_sink.h"
#include "tools/editor/documents.h"
#include "tools/editor/main_window.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <memory>

// A notification area that shows nothing; Available says whether the desktop has one.
class TQuietTray : public ITrayBackend {
 public:
  explicit TQuietTray(bool Available = true) : FAvailable(Available) {}
  bool IsAvailable() const override { return FAvailable; }
  void Show(const QIcon&, const QString&) override {}
  void Hide() override {}
  void SetTip(const QString&) override {}
  void SetIcon(const QIcon&) override {}
  void ShowMessage(const QString&, const QString&, TBalloonIconType) override {}
  bool SetHostMenu(QMenu*) override { return false; }
  void Popup(QMenu*, QPoint) override {}
  QPoint CursorPos() const override { return {}; }
  QRect Geometry() const override { return {}; }

 private:
  bool FAvailable;
};

// The surroundings of a main window under test: a private runtime folder and settings home, the
// notification area MakeTray gives, the stepped animation clock and a clipboard in memory. Make builds the
// window; TearDown frees it before the settings and puts everything back.
class TMainWindowTestBase : public ::testing::Test {
 protected:
  TMainWindowTestBase() : FRuntime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit()) {}

  void SetUp() override {
    TFMXTrayIcon::SetBackendFactory([this] { return MakeTray(); });
    TAnimationTicker::Instance().SetStepped(true);
    FOldClipboard = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
  }
  void TearDown() override {
    Window.reset();
    TComponent::FlushReleased();
    Userdata.reset();
    if (FCapturing) SetErrorSink(std::move(FOldSink));
    FCapturing = false;
    TFMXTrayIcon::SetBackendFactory({});
    TAnimationTicker::Instance().SetStepped(false);
    InstallClipboardService(std::move(FOldClipboard));
  }

  virtual std::unique_ptr<ITrayBackend> MakeTray() { return std::make_unique<TQuietTray>(); }

  // The program in the settings home, a short wait for a running instance, every hotkey granted.
  TMainWindowOptions Options() const {
    TMainWindowOptions options;
    options.AppExeName = Home.ProgramPath();
    options.InstanceTimeoutMs = 2000;
    options.RegisterHotkey = [](uint16_t) { return true; };
    return options;
  }
  // Errors reported from here on go into Errors instead of to the user.
  void CaptureErrors() {
    if (!FCapturing) FOldSink = SetErrorSink([this](const QString& text) { Errors << text; });
    FCapturing = true;
  }
  // The window, replacing an earlier one; its program end is counted.
  TfrmMAIN& Make(const TMainWindowOptions& options) {
    Window = std::make_unique<TfrmMAIN>(options);
    Window->Options().OnProgramEnd = [this] { ++ProgramEnds; };
    return *Window;
  }

  // A new picture in the window, current and shown on its first frame; Empty also removes its placeholder
  // picture. nullptr, with a failure recorded, when there is no such view.
  TfrmVIEW* NewPicture(bool Empty) {
    Window->Documents().New();
    TfrmVIEW* view = Window->CurrentView();
    if (!view || view->CNV->Frames().isEmpty()) {
      ADD_FAILURE() << "the new picture has no view with a frame";
      return nullptr;
    }
    if (view->FrameIndex() == -1) view->SetFrameIndex(0);
    if (Empty) {
      QList<TVEKObject*> placeholders;
      for (TVEKObject* o : ChildObjects(*view->CNV->Frames().first())) placeholders.append(o);
      qDeleteAll(placeholders);
    }
    return view;
  }

  TSettingsHome Home;
  std::unique_ptr<TfrmMAIN> Window;
  int ProgramEnds = 0;
  QStringList Errors;

 private:
  TEnvGuard FRuntime;
  std::unique_ptr<IClipboardService> FOldClipboard;
  TErrorSink FOldSink;
  bool FCapturing = false;
};

// The usual start of a suite: errors captured, the window W made with Options() and an empty new picture
// current in View.
class TEmptyPictureTest : public TMainWindowTestBase {
 protected:
  void SetUp() override {
    TMainWindowTestBase::SetUp();
    CaptureErrors();
    W = &Make(Options());
    View = NewPicture(true);
    ASSERT_NE(View, nullptr);
  }

  TfrmMAIN* W = nullptr;
  TfrmVIEW* View = nullptr;
};

// A PNG of one colour.
inline QByteArray PngBytes(int w, int h, QColor color = Qt::red) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// An object of class T under parent (a canvas or an object), owned by its canvas, with the first free name
// from name and the bounds r.
template <typename T>
T* AddObject(TControl* parent, const QString& name, const TRectF& r) {
  auto* canvas = dynamic_cast<TVEKCanvas*>(parent);
  if (!canvas) canvas = static_cast<TVEKObject*>(parent)->Base();
  auto* o = new T(canvas);
  o->SetParent(parent);
  o->SetName(canvas->FindUniqueName(name));
  o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  return o;
}

// --- positions and real displays ---

// The object stands at (x, y), within tolerance.
inline void ExpectAt(const TVEKObject* o, Single x, Single y, double tolerance = 1e-3) {
  ASSERT_NE(o, nullptr);
  EXPECT_NEAR(o->Position().X, x, tolerance) << o->Name().toStdString();
  EXPECT_NEAR(o->Position().Y, y, tolerance) << o->Name().toStdString();
}

// Runs the event loop until the widget's window is on the screen (at most 5 s), then settleMs more;
// whether it is on the screen.
inline bool WaitExposedFor(QWidget& widget, int settleMs) {
  const auto exposed = [&widget] { return widget.windowHandle() && widget.windowHandle()->isExposed(); };
  QElapsedTimer timer;
  timer.start();
  // Ends once the window is exposed; the limit is for a machine under full load.
  while (timer.elapsed() < 30000 && !exposed()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const qint64 until = timer.elapsed() + settleMs;
  while (timer.elapsed() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return exposed();
}

// Where screenshots go: $ZB_SCREENSHOTS, else the folder fallback in the working folder; made if missing.
inline QString ScreenshotFolder(const QString& fallback) {
  const QString out = qEnvironmentVariableIsEmpty("ZB_SCREENSHOTS") ? QDir::current().filePath(fallback)
                                                                    : qEnvironmentVariable("ZB_SCREENSHOTS");
  QDir().mkpath(out);
  return out;
}
