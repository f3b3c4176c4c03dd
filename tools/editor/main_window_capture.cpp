// The capture commands: the capture tool runs while the editor waits in the notification area; what it
// took replaces the selected picture or opens as a new one.

#include "tools/editor/main_window.h"

#include "editor/shell/undo_scope.h"

#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/capture_bridge.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/undo_scope.h"
#include "editor/shell/userdata.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/image.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/brush.h"
#include "platform/exception.h"
#include "platform/guarded.h"
#include "platform/path_data.h"
#include "platform/shadow_effect.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "tools/editor/tabs_messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QWindow>

#include <cmath>

namespace {

// How long the window manager gets to take the window off the screen, and a compositor to fade it out.
constexpr qint64 kOffScreenTimeoutMs = 1000;
constexpr qint64 kCompositorFadeMs = 200;

// The arrow pointer drawn where the mouse was pressed.
const char* const kCursorPath =
    "M1.37,33.95 C1,33.72 1.03,35 1.03,17.53 C1.03,3.41 1.04,1.58 1.12,1.41 C1.24,1.15 1.52,1 1.77,1.05 "
    "C1.93,1.08 4.11,3.27 12.86,12.19 C19.78,19.24 23.78,23.36 23.84,23.49 C23.9,23.64 23.9,23.74 23.85,23.92 "
    "C23.72,24.4 24,24.37 19.05,24.37 C16.61,24.37 14.61,24.39 14.59,24.42 C14.58,24.44 15.23,25.8 16.05,27.43 "
    "C16.96,29.26 17.53,30.47 17.53,30.58 C17.53,31.02 17.52,31.03 14.63,32.59 C11.69,34.17 11.69,34.17 "
    "11.41,33.83 C11.34,33.75 10.61,32.32 9.78,30.66 C8.96,28.99 8.24,27.56 8.19,27.47 C8.1,27.32 8.08,27.35 "
    "5.02,30.65 C1.7,34.25 1.77,34.19 1.37,33.95 Z";

void AddCursorObject(TVEKCanvas* canvas, const TCaptureRec& frame) {
  if (canvas->Frames().isEmpty()) return;
  auto* cursor = new TVEKShape(canvas);
  cursor->SetName(canvas->FindUniqueName(QStringLiteral("Cursor1")));
  cursor->SetParent(canvas->Frames().first());
  cursor->SetPosition(float(frame.MousePos1.X), float(frame.MousePos1.Y));
  auto* path = new TPath(cursor);
  cursor->AddShape(path, false);
  path->Data().SetData(QString::fromLatin1(kCursorPath));
  const TRectF bounds = path->Data().GetBounds();
  const int dpi = frame.DPI > 0 ? frame.DPI : 96;
  cursor->SetSize(float(std::lround(bounds.Width() / 96 * dpi)), float(std::lround(bounds.Height() / 96 * dpi)));
  cursor->SetFillDefault(false);
  cursor->SetStrokeDefault(false);
  cursor->SetStrokeWidthDefault(false);
  cursor->SetStrokeColorDefault(false);
  cursor->SetFillColor(0xFFFFFFFF);
  cursor->SetFillType(TVEKCustomShape::TFillType::Color);
  cursor->Stroke()->SetKind(TBrushKind::Solid);
  cursor->Stroke()->SetColor(0xFF000000);
  cursor->Stroke()->SetThickness(1);
  cursor->SetShadow(true);
  if (TShadowEffect* shadow = cursor->GetShadowEffect()) shadow->SetDistance(1);
  cursor->Changed(cursor);
}

}  // namespace

void TfrmMAIN::StartCaptureTool() {
  // One capture at a time; the hotkey stays free while the tool runs.
  if (FCapture) return;
  RegisterCaptureHotkey(0);
  // The tool reports back through this callback when it ends.
  FCapture = new TQDCapture(nullptr, [this](TQDCapture* sender, bool done) {
    RunGuarded([&] { CaptureFinished(sender, done); });
  });
  FCapture->SetCaptureEXE(FOptions.CaptureToolPath.isEmpty()
                              ? QFileInfo(FOptions.AppExeName).absolutePath() + QStringLiteral("/Morravel")
                              : FOptions.CaptureToolPath);
  FCapture->SetConfigFile(Userdata->GetConfigFile());
  FCapture->CaptureMode = TCaptureMode::cmScreenshot;
  FCapture->MergeCursor = false;
  FCapture->SelectionRect = TRect();
  FCapture->ResizeDefault = 0;
  // One selected picture is what the capture may replace.
  if (TfrmVIEW* view = CurrentView()) {
    const QList<TVEKObject*>& objects = view->Selector->Objects();
    if (objects.size() == 1)
      if (auto* image = dynamic_cast<TVEKImage*>(objects.first())) {
        const TBitmap* bitmap = image->Bitmap();
        if (bitmap && bitmap->Width() > 0 && bitmap->Height() > 0)
          FCapture->ResizeDefault = uint32_t(bitmap->Width()) + 65536u * uint32_t(bitmap->Height());
        FCapture->SetReferenceObject(image);
      }
  }
  // The editor is off the screen before the tool takes its picture of the screen.
  if (!InTray()) FLastWindowState = (windowState() & Qt::WindowMaximized) ? Qt::WindowMaximized : Qt::WindowNoState;
  const bool onScreen = isVisible() && !isMinimized();
  MinimizeToTray();
  if (onScreen) WaitUntilOffScreen();
  if (FCapture->StartCapture(0)) return;
  delete FCapture;
  FCapture = nullptr;
  RestoreFromTray();
  MessageDlg(SCannotStartCaptureTool(), TMsgDlgType::Error, mb::OK);
  if (Userdata->CaptureHotkey != 0) RegisterCaptureHotkey(uint16_t(Userdata->CaptureHotkey));
}

void TfrmMAIN::WaitUntilOffScreen() {
  QElapsedTimer timer;
  timer.start();
  // Hiding and minimising are requests to the window manager: the window goes when it has unmapped it.
  const auto gone = [this] { return !windowHandle() || !windowHandle()->isExposed(); };
  while (!gone() && timer.elapsed() < kOffScreenTimeoutMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(5);
  }
  // A desktop whose window manager does not minimise (or none at all) still must not see the editor in its
  // picture: the window hides until the capture brings it back.
  if (!gone()) {
    hide();
    const qint64 until = timer.elapsed() + kOffScreenTimeoutMs;
    while (!gone() && timer.elapsed() < until) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
      QThread::msleep(5);
    }
  }
  // A compositor fades the window out after that.
  const qint64 settled = timer.elapsed() + kCompositorFadeMs;
  while (timer.elapsed() < settled) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(5);
  }
}

void TfrmMAIN::CaptureFinished(TQDCapture* sender, bool CaptureDone) {
  // The bridge goes at the end whatever happens; it touches nothing after calling back.
  std::unique_ptr<TQDCapture> bridge(sender == FCapture ? FCapture : nullptr);
  if (bridge) FCapture = nullptr;
  std::exception_ptr error;
  try {
    RestoreFromTray();
    const TCaptureRec* frame = nullptr;
    TMemoryStream png;
    if (CaptureDone && sender && !sender->CaptureList.empty() && sender->CaptureList.front()->Bitmap1) {
      frame = sender->CaptureList.front().get();
      SaveBitmapToStream(*frame->Bitmap1, png, QStringLiteral("capture.png"));
      png.SetPosition(0);
    }
    if (frame) {
      // A capture started from a picture may replace that picture.
      TVEKImage* target = sender->ReferenceObject();
      TfrmVIEW* view = CurrentView();
      bool replace = false;
      if (target && view && !target->OrgBitmapRect().IsEmpty()) {
        try {
          replace = MessageDlg(SReplaceWithCapture(), TMsgDlgType::Confirmation, mb::Yes | mb::No) == mr::Yes;
        } catch (...) {
          replace = false;
        }
      }
      if (replace) {
        // One undo step; the redo half is written even when the load fails half-way.
        TUndoScope step(*view->Selector, TUndoStepType::uChanged, view->Selector->Objects());
        step.Then = [view] { view->SetAnyChanges(true); };
        {
          const TRect before = target->OrgBitmapRect();
          target->LoadFromStream(png, target->ImageName());
          const TBitmap* bitmap = target->Bitmap();
          if (!bitmap->IsEmpty()) {
            const double bw = bitmap->Width(), bh = bitmap->Height();
            target->SetHeight(float(std::lround(target->Width() / bw * bh)));
            if (before == TRect(0, 0, int(bw), int(bh))) target->UpdateImageEffects(false);
            else target->ClearImageEffects();
            const double pw = target->Width(), ph = target->Height();
            if (std::abs(bw / pw - bh / ph) <= 1e-12 * std::max(bw / pw, bh / ph)) {
              target->SetImageCliprect(TRectF());
            } else {
              TRectF clip = bw / bh > pw / ph ? TRectF(0, 0, float(pw * bh / ph), float(bh))
                                              : TRectF(0, 0, float(bw), float(ph * bw / pw));
              clip.Offset(float((bw - clip.Width()) / 2), 0);
              target->SetImageCliprect(clip);
            }
            target->UpdateCliprect(false);
            target->UpdateSkewPoints(false);
          }
          target->Changed(target);
        }
        step.Close();
      } else {
        // Otherwise the capture opens as a new picture, with the mouse cursor when it was down.
        CreateViewFromFile(QString(), &png, QStringLiteral("Image1"), false, 96);
        if (frame->MouseDown && CurrentView()) AddCursorObject(CurrentView()->CNV, *frame);
      }
      // Either way the picture now holds unsaved changes.
      if (TfrmVIEW* current = CurrentView()) {
        current->SetAnyChanges(true);
        UpdateCommandStates(current, TCommandScope::Changed);
      }
    }
  } catch (...) {
    error = std::current_exception();
  }
  // The tool may have stored a new start shortcut in the settings file.
  try {
    Userdata->Save();
    Userdata->Load();
    if (Userdata->CaptureHotkey != 0) RegisterCaptureHotkey(uint16_t(Userdata->CaptureHotkey));
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  bridge.reset();
  if (error) std::rethrow_exception(error);
}

void TfrmMAIN::StopRunningCapture() {
  if (!FCapture) return;
  FCapture->StopCapture();
  // The callback has freed it unless the tool was never heard.
  delete FCapture;
  FCapture = nullptr;
}
