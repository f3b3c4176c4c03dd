#include "tools/editor/main_window.h"

#include "editor/dialogs/shell_dialogs.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "platform/animation.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/component.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>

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

QByteArray PngBytes(int w, int h, QColor color = Qt::red) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class MainWindowTabsTest : public ::testing::Test {
 protected:
  MainWindowTabsTest() : FRuntime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit()) {}

  void SetUp() override {
    TFMXTrayIcon::SetBackendFactory([] { return std::make_unique<TQuietTray>(); });
    TAnimationTicker::Instance().SetStepped(true);
    FOldClipboard = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
  }
  void TearDown() override {
    Window.reset();
    TComponent::FlushReleased();
    Userdata.reset();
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

  QTabWidget* Tabs() const { return Window->findChild<QTabWidget*>(QStringLiteral("tabWorkarea")); }

  TSettingsHome Home;
  std::unique_ptr<TfrmMAIN> Window;
  TScriptedResponder Responder;

 private:
  TEnvGuard FRuntime;
  std::unique_ptr<IClipboardService> FOldClipboard;
};

TEST_F(MainWindowTabsTest, NewPicture_Should_OpenOneTabWithFrameAndMainPicture) {
  TfrmMAIN& w = Make();
  w.actNewExecute();
  ASSERT_EQ(w.ViewCount(), 1);
  TfrmVIEW* view = w.ViewAt(0);
  ASSERT_NE(view, nullptr);
  // The view itself is the tab's page.
  EXPECT_EQ(Tabs()->widget(0), static_cast<QWidget*>(view));
  EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("Untitled.svg"));
  EXPECT_EQ(view->Filename(), QStringLiteral("Untitled.svg"));
  EXPECT_EQ(w.CurrentView(), view);
  EXPECT_EQ(w.TabOfView(view), 0);
  EXPECT_FALSE(view->AnyChanges());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled.svg - Zorbix"));

  TVEKCanvas* canvas = view->CNV;
  ASSERT_EQ(canvas->Frames().size(), 1);
  TVEKObject* frame = canvas->Frames().first();
  EXPECT_EQ(frame->Name(), QStringLiteral("Slide1"));
  EXPECT_EQ(frame->Position(), TPointF(0, 0));
  EXPECT_FLOAT_EQ(frame->Width(), 800);
  EXPECT_FLOAT_EQ(frame->Height(), 600);
  EXPECT_FLOAT_EQ(canvas->Width(), 800);
  EXPECT_FLOAT_EQ(canvas->Height(), 600);
  auto* image = dynamic_cast<TVEKImage*>(canvas->FindComponent(QStringLiteral("MAINIMAGE")));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ParentControl(), frame);
  EXPECT_EQ(image->Position(), TPointF(0, 0));
  EXPECT_FLOAT_EQ(image->Width(), 800);
  EXPECT_FLOAT_EQ(image->Height(), 600);
  EXPECT_TRUE(image->Magnetic());
  EXPECT_EQ(canvas->CSS()->Text(), TfrmMAIN::EditorDocumentCSS());
  EXPECT_EQ(view->FrameIndex(), 0);
  EXPECT_EQ(canvas->FrameAlign(), TVEKFrameAlign::fmGrid);
  // New pictures are not recent files.
  EXPECT_EQ(Userdata->MRU.Count(), 0);
}

TEST_F(MainWindowTabsTest, NewPictureFromStream_Should_TakeThePictureSizeForItsDpi) {
  TfrmMAIN& w = Make();
  TMemoryStream png(PngBytes(200, 100));
  ASSERT_TRUE(w.CreateViewFromFile(QString(), &png, QStringLiteral("Image1.png"), false, 192));
  TVEKCanvas* canvas = w.ViewAt(0)->CNV;
  auto* image = dynamic_cast<TVEKImage*>(canvas->FindComponent(QStringLiteral("Image1")));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Bitmap()->Width(), 200);
  EXPECT_FLOAT_EQ(image->Width(), 100);
  EXPECT_FLOAT_EQ(image->Height(), 50);
  EXPECT_FLOAT_EQ(canvas->Frames().first()->Width(), 100);
  EXPECT_FLOAT_EQ(canvas->Frames().first()->Height(), 50);
  EXPECT_FLOAT_EQ(canvas->Width(), 100);
  EXPECT_FLOAT_EQ(canvas->Height(), 50);
}

TEST_F(MainWindowTabsTest, NewPictureFromUndecodableStream_Should_FillItsFrame) {
  TfrmMAIN& w = Make();
  TMemoryStream junk(QByteArray("no picture at all"));
  ASSERT_TRUE(w.CreateViewFromFile(QString(), &junk, QStringLiteral("Image1"), false, 96));
  TVEKCanvas* canvas = w.ViewAt(0)->CNV;
  EXPECT_FLOAT_EQ(canvas->Width(), 800);
  EXPECT_FLOAT_EQ(canvas->Frames().first()->Width(), 800);
  auto* image = dynamic_cast<TVEKImage*>(canvas->FindComponent(QStringLiteral("Image1")));
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->Width(), 800);
}

TEST_F(MainWindowTabsTest, UntouchedNewPicture_Should_GiveWayToTheNextOne) {
  TfrmMAIN& w = Make();
  w.actNewExecute();
  QPointer<TfrmVIEW> first = w.ViewAt(0);
  w.actNewExecute();
  ASSERT_EQ(w.ViewCount(), 1);
  EXPECT_NE(w.ViewAt(0), first.data());
  TComponent::FlushReleased();
  EXPECT_TRUE(first.isNull());

  // A changed one stays.
  w.ViewAt(0)->SetAnyChanges(true);
  w.actNewExecute();
  EXPECT_EQ(w.ViewCount(), 2);
  EXPECT_EQ(Tabs()->count(), 2);
  EXPECT_EQ(Tabs()->currentIndex(), 1);
}

TEST_F(MainWindowTabsTest, CloseView_Should_RemoveTheTabFreeTheViewAndItsTemporaryFiles) {
  TfrmMAIN& w = Make();
  w.actNewExecute();
  w.ViewAt(0)->SetAnyChanges(true);
  w.actNewExecute();
  QPointer<TfrmVIEW> second = w.ViewAt(1);
  const QString scratch = zbtest::TempDir() + QStringLiteral("/scratch.zorbx");
  ASSERT_TRUE(WriteBytes(scratch, "x"));
  second->TemporaryFiles().Add(scratch);

  ASSERT_TRUE(w.CloseView(1));
  EXPECT_EQ(w.ViewCount(), 1);
  EXPECT_EQ(Tabs()->count(), 1);
  EXPECT_FALSE(QFileInfo::exists(scratch));
  TComponent::FlushReleased();
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(w.CurrentView(), w.ViewAt(0));
  EXPECT_FALSE(w.CloseView(5));
}

TEST_F(MainWindowTabsTest, AddFrame_Should_AppendOrInsertAfterAndFollowTheFrameBefore) {
  TVEKCanvas canvas(nullptr);
  TVEKFrame* a = TfrmMAIN::AddFrame(&canvas, -1, 0, 0, 100, 100);
  a->SetFramePosition(TVEKObject::TVEKFramePosition::FillWindow);
  a->SetFrameAnimationMultiplier(2.5f);
  TVEKFrame* b = TfrmMAIN::AddFrame(&canvas, -1, 10, 20, 100, 50);
  TVEKFrame* c = TfrmMAIN::AddFrame(&canvas, -1, 0, 0, 100, 100);
  EXPECT_EQ(a->Name(), QStringLiteral("Slide1"));
  EXPECT_EQ(b->Name(), QStringLiteral("Slide2"));
  EXPECT_EQ(b->Position(), TPointF(10, 20));
  EXPECT_EQ(b->FramePosition(), TVEKObject::TVEKFramePosition::FillWindow);
  EXPECT_FLOAT_EQ(b->FrameAnimationMultiplier(), 2.5f);
  ASSERT_EQ(canvas.Frames(), (QList<TVEKObject*>{a, b, c}));

  TVEKFrame* d = TfrmMAIN::AddFrame(&canvas, 0, 0, 0, 100, 100);
  EXPECT_EQ(canvas.Frames(), (QList<TVEKObject*>{a, d, b, c}));
  EXPECT_EQ(d->FramePosition(), TVEKObject::TVEKFramePosition::FillWindow);
}

TEST_F(MainWindowTabsTest, AddFrameImage_Should_FitOrFillTheFrame) {
  struct TCase {
    int FitMode;
    bool Fill;
    TRectF Bounds;
    TRectF Clip;
  };
  // A 400 x 100 picture in a 200 x 200 frame.
  const TCase cases[] = {
      {0, false, TRectF(0, 0, 400, 100), TRectF()},
      {1, false, TRectF(0, 75, 200, 125), TRectF()},
      {2, false, TRectF(0, 0, 200, 50), TRectF()},
      {4, false, TRectF(0, 0, 200, 50), TRectF()},
      {0, true, TRectF(0, 0, 200, 200), TRectF(150, 0, 250, 100)},
  };
  for (const TCase& c : cases) {
    TVEKCanvas canvas(nullptr);
    TVEKFrame* frame = TfrmMAIN::AddFrame(&canvas, -1, 0, 0, 200, 200);
    TMemoryStream png(PngBytes(400, 100));
    TVEKImage* image = TfrmMAIN::AddFrameImage(frame, QStringLiteral("Image1"), QStringLiteral("*"), &png, c.FitMode,
                                               c.Fill, QString());
    SCOPED_TRACE(c.FitMode);
    EXPECT_EQ(image->Name(), QStringLiteral("Image1"));
    EXPECT_EQ(image->ImageName(), QStringLiteral("Image1.png"));
    EXPECT_EQ(image->ObjectType(), QStringLiteral("clipart"));
    EXPECT_EQ(image->ParentControl(), frame);
    EXPECT_EQ(image->BoundsRect(), c.Bounds);
    EXPECT_EQ(image->ImageCliprect(), c.Clip);
    EXPECT_TRUE(image->StrokeDefault());
  }
  // Without a picture: the middle eight tenths of the frame, or all of it.
  TVEKCanvas canvas(nullptr);
  TVEKFrame* frame = TfrmMAIN::AddFrame(&canvas, -1, 0, 0, 200, 100);
  TVEKImage* empty = TfrmMAIN::AddFrameImage(frame, QStringLiteral("Image1"), QString(), nullptr, 0, false, QStringLiteral("photo"));
  EXPECT_EQ(empty->BoundsRect(), TRectF(20, 0, 180, 100));
  EXPECT_EQ(empty->ObjectType(), QStringLiteral("photo"));
  TVEKImage* filled = TfrmMAIN::AddFrameImage(frame, QStringLiteral("Image1"), QString(), nullptr, 0, true, QString());
  EXPECT_EQ(filled->Name(), QStringLiteral("Image2"));
  EXPECT_EQ(filled->BoundsRect(), TRectF(0, 0, 200, 100));
}

}  // namespace
