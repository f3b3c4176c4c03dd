// The capture commands: the capture tool runs while the editor waits in the notification area; what it
// took replaces the selected picture or opens as a new one.

#include "tools/editor/capture.h"

#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/capture_bridge.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/portal_shortcut.h"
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
#include "platform/os/global_hotkey.h"
#include "platform/path_data.h"
#include "platform/shadow_effect.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "tools/editor/insert_messages.h"
#include "tools/editor/tabs_messages.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

#include <cmath>

namespace {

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

TMainCapture::TMainCapture(QObject* parent, TCaptureHost host) : QObject(parent), FHost(std::move(host)) {}

TMainCapture::~TMainCapture() { Discard(); }

void TMainCapture::Start() {
  // One capture at a time; the hotkey stays free while the tool runs.
  if (FBridge) return;
  RegisterHotkey(0);
  // The tool reports back through this callback when it ends.
  FBridge = new TQDCapture(nullptr, [this](TQDCapture* sender, bool done) {
    RunGuarded([&] { Finished(sender, done); });
  });
  FBridge->SetCaptureEXE(FHost.ToolPath());
  FBridge->SetConfigFile(Userdata->GetConfigFile());
  FBridge->CaptureMode = TCaptureMode::cmScreenshot;
  FBridge->MergeCursor = false;
  FBridge->SelectionRect = TRect();
  FBridge->ResizeDefault = 0;
  // One selected picture is what the capture may replace.
  if (TfrmVIEW* view = FHost.CurrentView()) {
    const QList<TVEKObject*>& objects = view->Selector->Objects();
    if (objects.size() == 1)
      if (auto* image = dynamic_cast<TVEKImage*>(objects.first())) {
        const TBitmap* bitmap = image->Bitmap();
        if (bitmap && bitmap->Width() > 0 && bitmap->Height() > 0)
          FBridge->ResizeDefault = uint32_t(bitmap->Width()) + 65536u * uint32_t(bitmap->Height());
        FBridge->SetReferenceObject(image);
      }
  }
  // The editor is off the screen before the tool takes its picture of the screen.
  FHost.LeaveScreen();
  if (FBridge->StartCapture(0)) return;
  delete FBridge;
  FBridge = nullptr;
  FHost.ComeBack();
  MessageDlg(SCannotStartCaptureTool(), TMsgDlgType::Error, mb::OK);
  RegisterStoredHotkey();
}

void TMainCapture::Finished(TQDCapture* sender, bool CaptureDone) {
  // The bridge goes at the end whatever happens; it touches nothing after calling back.
  std::unique_ptr<TQDCapture> bridge(sender == FBridge ? FBridge : nullptr);
  if (bridge) FBridge = nullptr;
  std::exception_ptr error;
  try {
    FHost.ComeBack();
    if (!CaptureDone && sender && !sender->Failure().isEmpty())
      MessageDlg(SCaptureFailed(sender->Failure()), TMsgDlgType::Error, mb::OK);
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
      TfrmVIEW* view = FHost.CurrentView();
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
        FHost.OpenPicture(png);
        if (frame->MouseDown && FHost.CurrentView()) AddCursorObject(FHost.CurrentView()->CNV, *frame);
      }
      // Either way the picture now holds unsaved changes.
      if (TfrmVIEW* current = FHost.CurrentView()) {
        current->SetAnyChanges(true);
        FHost.PictureChanged(current);
      }
    }
  } catch (...) {
    error = std::current_exception();
  }
  // The tool may have stored a new start shortcut in the settings file.
  try {
    Userdata->Save();
    Userdata->Load();
    RegisterStoredHotkey();
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  bridge.reset();
  if (error) std::rethrow_exception(error);
}

void TMainCapture::Stop() {
  if (!FBridge) return;
  FBridge->StopCapture();
  // The callback has freed it unless the tool was never heard.
  delete FBridge;
  FBridge = nullptr;
}

void TMainCapture::Discard() {
  delete FBridge;
  FBridge = nullptr;
}

bool TMainCapture::RegisterHotkey(uint16_t shortcut) {
  FCurrentHotkey = shortcut;
  if (FHost.GrabHotkey) return FHost.GrabHotkey(shortcut);
  if (TGlobalHotkey::IsSupported()) {
    if (!FHotkey) FHotkey = std::make_unique<TGlobalHotkey>([this] { RunGuarded([&] { Start(); }); });
    return FHotkey->Register(shortcut);
  }
  // No X11 grab (Wayland): the desktop portal's global shortcuts where the desktop offers them; otherwise the
  // preferences tell how the desktop's own keyboard settings start a capture.
  if (shortcut == 0) {
    if (FPortalShortcut) FPortalShortcut->Pause();
    return true;
  }
  return BindPortalShortcut(shortcut);
}

bool TMainCapture::BindPortalShortcut(uint16_t preferred) {
  if (!FPortalShortcut) {
    if (!TPortalShortcut::Offered()) return false;
    FPortalShortcut = std::make_unique<TPortalShortcut>([this] { RunGuarded([&] { Start(); }); });
  }
  return FPortalShortcut->Bind(preferred);
}

void TMainCapture::RegisterStoredHotkey() {
  const uint16_t stored = uint16_t(Userdata->CaptureHotkey);
  if (stored != 0) {
    RegisterHotkey(stored);
    return;
  }
  // No key stored, which on Wayland cannot be done in the capture tool: where the desktop portal offers
  // global shortcuts the capture gets one all the same, and the desktop lets the user choose its key.
  if (!FHost.GrabHotkey && !TGlobalHotkey::IsSupported()) BindPortalShortcut(0);
}

// --- Where the capture starts -----------------------------------------------------------------------------------

QAction* TMainCapture::AddMenuItem(QMenu* menu, const QString& name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  ConnectGuarded(item, &QAction::triggered, this, [this] { Start(); });
  return item;
}

void TMainCapture::AttachButton(QToolButton* button) {
  if (!button) return;
  FButton = button;
  ConnectGuarded(button, &QToolButton::clicked, this, [this] { Start(); });
  button->setToolTip(SHintScreenCapture());
  ShowButtonPicture(0);
  button->installEventFilter(this);
}

void TMainCapture::RefreshButtonPicture() {
  if (FButton) ShowButtonPicture(FButton->property("zbImageIndex").toInt() == 1 ? 1 : 0);
}

void TMainCapture::ShowButtonPicture(int index) {
  if (!FButton) return;
  FButton->setIcon(QIcon(CaptureButtonPicture(index)));
  FButton->setProperty("zbImageIndex", index);
}

bool TMainCapture::eventFilter(QObject* watched, QEvent* event) {
  // The camera turns red while the pointer is over the button.
  if (watched == FButton) {
    if (event->type() == QEvent::Enter) RunGuarded([&] { ShowButtonPicture(1); });
    else if (event->type() == QEvent::Leave) RunGuarded([&] { ShowButtonPicture(0); });
  }
  return QObject::eventFilter(watched, event);
}

QPixmap CaptureButtonPicture(int Index) {
  QPixmap picture(64, 64);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // At rest the camera takes the look's button text, so that it reads as enabled in either look.
  const QColor ink = Index == 1 ? QColor(0xE5, 0x48, 0x4D) : QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
  p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // The body, the viewfinder bump on top, the lens and the flash.
  QPainterPath body;
  body.addRoundedRect(QRectF(6, 18, 52, 36), 7, 7);
  p.drawPath(body);
  p.drawLine(QPointF(22, 18), QPointF(26, 11));
  p.drawLine(QPointF(26, 11), QPointF(38, 11));
  p.drawLine(QPointF(38, 11), QPointF(42, 18));
  p.drawEllipse(QPointF(32, 36), 10, 10);
  p.setBrush(ink);
  p.drawEllipse(QPointF(49, 26), 2, 2);
  return picture;
}
