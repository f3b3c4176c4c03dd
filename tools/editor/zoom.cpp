/*
 * Turns commands, menu items, slider moves and pinches into zoom changes of the current view, and
 * shows that view's zoom on the button and the slider. Two scales meet here: the view's own zoom
 * and the shown one, which is scaled to 96 DPI, so at 192 DPI a view zoom of 2 shows as 100 %. The
 * host's updating flag keeps the two directions apart, since showing a zoom moves the slider and a
 * moved slider zooms. RegisterActions has to run before FillMenu, which looks the commands up, and
 * BuildControls before anything that writes to the button or slider.
 */
#include "tools/editor/zoom.h"

#include "editor/editing/document_view.h"
#include "editor/shell/shell_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/numeric.h"
#include "tools/editor/states_messages.h"
#include "tools/editor/view_messages.h"
#include "tools/editor/window_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGestureEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace {

// The context has to be the one the QT_TRANSLATE_NOOP marks below name, or the lookup misses their
// translations.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }

// The shown zoom at the slider's ends and how long the zoom commands animate.
constexpr double kShownZoomMin = 0.02;
constexpr double kShownZoomMax = 10.0;
constexpr float kStepSeconds = 0.2f;
constexpr float kPercentSeconds = 0.5f;
constexpr float kSliderSeconds = 0.1f;
constexpr float kPropertySeconds = 0.2f;

// Mouse presses on a drop-down button, before the button takes them as a click.
class TPressWatch : public QObject {
 public:
  TPressWatch(QObject* parent, std::function<void(QWidget*, Qt::MouseButton)> pressed)
      : QObject(parent), FPressed(std::move(pressed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The second press of a quick pair arrives as a double click, so both types count as a press.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isEnabled()) {
        FPressed(widget, static_cast<QMouseEvent*>(event)->button());
        // Swallowing the press keeps the button from going down and starting a click of its own; a
        // disabled widget's events pass on as usual.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(QWidget*, Qt::MouseButton)> FPressed;
};

// The highest zoom the slider can show. With the view's limit of 10, a 192 DPI screen gives 10 *
// 96 / 192 = 5, so 500 %; a DPI of zero or less counts as 96.
double ShownZoomTop(int screenDPI) {
  // The view's zoom stops at its limit; above 96 DPI that limit shows less than 1000 %.
  const double dpi = screenDPI > 0 ? screenDPI : 96;
  return std::min(kShownZoomMax, double(TfrmVIEW::MaxZoom) * 96.0 / dpi);
}

}  // namespace

TMainZoom::TMainZoom(QWidget* window, TZoomHost host) : QObject(window), FWindow(window), FHost(std::move(host)) {}

void TMainZoom::RegisterActions() {
  struct TRow {
    const char* Name;
    const char* Caption;
    intptr_t Tag;
  };
  // The static rows hold only marked source texts; Tr translates them when the commands are added.
  static const TRow kRows[] = {
      {"actZoomIn", QT_TRANSLATE_NOOP("TfrmMAIN", "Zoom &In"), 1},
      {"actZoomOut", QT_TRANSLATE_NOOP("TfrmMAIN", "Zoom &Out"), -1},
      {"actZoom100", QT_TRANSLATE_NOOP("TfrmMAIN", "&Actual Size (100%)"), 100},
      {"actZoomFit", QT_TRANSLATE_NOOP("TfrmMAIN", "Fit in Window"), 0},
  };
  for (const TRow& row : kRows)
    AddWindowCommand(FWindow, QString::fromLatin1(row.Name), Tr(row.Caption), QString(), row.Tag,
                     [this](QAction* action) { ZoomTo(action); });
}

void TMainZoom::FillMenu(QMenu* menu) {
  popZoom = menu;
  auto command = [this](const char* name) { return WindowCommand(FWindow, QString::fromLatin1(name)); };
  // These percentages exist only in the menu, so they are plain actions with a tag that ZoomTo
  // reads, not rows of the command table.
  auto item = [this, menu](const char* name, const QString& caption, intptr_t tag) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    SetWidgetTag(a, tag);
    ConnectGuarded(a, &QAction::triggered, this, [this, a] { ZoomTo(a); });
  };
  menu->addAction(command("actZoomIn"));
  menu->addAction(command("actZoomOut"));
  menu->addSeparator();
  // The check mark belongs to this proxy alone, and MenuAboutToShow finds it by the name given
  // here.
  QAction* fit = AddMenuProxy(menu, command("actZoomFit"), Tr("Fit in Window"), QStringLiteral("popZoomFit"));
  fit->setCheckable(true);
  menu->addSeparator()->setEnabled(false);
  item("popZoom400", Tr("400%"), 400);
  item("popZoom200", Tr("200%"), 200);
  menu->addAction(command("actZoom100"));
  item("popZoom50", Tr("50%"), 50);
  item("popZoom33", Tr("33%"), 33);
  ConnectGuarded(menu, &QMenu::aboutToShow, this, [this] { MenuAboutToShow(); });
}

QLayout* TMainZoom::BuildControls(QWidget* panel) {
  auto* zoom = new QHBoxLayout;
  trackZoom = new QSlider(Qt::Horizontal, panel);
  trackZoom->setObjectName(QStringLiteral("trackZoom"));
  // Range and value are set before valueChanged is connected below, so building the slider zooms
  // nothing.
  trackZoom->setRange(-100, 100);
  trackZoom->setValue(0);
  btnZoom = new QToolButton(panel);
  btnZoom->setObjectName(QStringLiteral("btnZoom"));
  btnZoom->setText(SZoomCaption(100));
  zoom->addWidget(trackZoom, 1);
  zoom->addWidget(btnZoom);
  // Qt calls an event filter directly, not through ConnectGuarded, hence the guard inside the
  // callback.
  btnZoom->installEventFilter(new TPressWatch(
      this, [this](QWidget* sender, Qt::MouseButton button) { RunGuarded([&] { OpenDropDownMenu(sender, button); }); }));
  ConnectGuarded(trackZoom, &QSlider::valueChanged, this, [this] { SliderChanged(); });
  return zoom;
}

void TMainZoom::FollowCommands(bool haveView) {
  btnZoom->setEnabled(haveView);
  if (haveView) return;
  // The zoom display without a view shows 100 %.
  btnZoom->setText(SZoomCaption(100));
  btnZoom->setToolTip(SZoomHint(100));
  // This may fire SliderChanged, which changes no zoom when the host has no current view.
  trackZoom->setValue(0);
}

// Gives the view's own zoom, not the shown one: at 192 DPI, a view whose button reads 100 %
// returns 200. SetZoom takes the same scale.
int TMainZoom::Zoom() const {
  const TfrmVIEW* view = FHost.CurrentView();
  return view ? int(Round(double(view->GetZoom()) * 100)) : 100;
}

void TMainZoom::SetZoom(int value) {
  if (TfrmVIEW* view = FHost.CurrentView()) view->SetZoom(float(value / 100.0), kPropertySeconds);
}

// Does nothing while the controls are being updated or without a view. The tag chooses the branch,
// so a sender needs its tag set before it can trigger.
void TMainZoom::ZoomTo(QObject* sender) {
  if (FHost.IsUpdatingControls()) return;
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return;
  const intptr_t tag = WidgetTag(sender);
  if (tag == -1 || tag == 1) {
    view->ChangeZoom(tag == 1, TPointF(0, 0), kStepSeconds);
  } else if (tag == 0) {
    TControl* frame = nullptr;
    const auto& frames = view->CNV->Frames();
    // A frame index outside the list leaves frame null, and IntoView gets it that way.
    if (view->FrameIndex() >= 0 && view->FrameIndex() < frames.size()) frame = frames[view->FrameIndex()];
    view->IntoView(frame, true, true, true, true);
  } else {
    // Percentages are shown ones, so they are scaled up to the view's zoom: 100 at 192 DPI becomes
    // 1.0 * 192 / 96 = 2.
    view->SetZoom(float(double(tag) / 100.0 * view->CNV->ScreenDPI() / 96.0), kPercentSeconds);
  }
}

void TMainZoom::MenuAboutToShow() {
  QAction* fit = popZoom->findChild<QAction*>(QStringLiteral("popZoomFit"));
  if (!fit) return;
  const TfrmVIEW* view = FHost.CurrentView();
  // Triggering a checkable action flips its mark, so the mark is set afresh from the view before
  // each showing.
  fit->setChecked(fit->isEnabled() && view && view->AutoZoom());
}

void TMainZoom::OpenDropDownMenu(QWidget* sender, Qt::MouseButton button) {
  if (button != Qt::LeftButton || !sender) return;
  // The menu comes from FillMenu, which must have run before the button can be pressed.
  if (sender == btnZoom) popZoom->popup(btnZoom->mapToGlobal(QPoint(0, btnZoom->height())));
}

void TMainZoom::UpdateDisplay(TComponent* sender) {
  TfrmVIEW* view = FHost.CurrentView();
  double shown = 1;
  int dpi = 96;
  if (view && sender == static_cast<TComponent*>(view)) {
    dpi = view->CNV->ScreenDPI();
    shown = double(view->GetZoom()) * 96.0 / (dpi > 0 ? dpi : 96);
  }
  const int percent = int(Round(shown * 100));
  btnZoom->setToolTip(SZoomHint(percent));
  btnZoom->setText(SZoomCaption(percent));
  // setValue emits valueChanged at once; without the flag SliderChanged would zoom the view again,
  // to the zoom of the slider's rounded position.
  FHost.SetIsUpdatingControls(true);
  trackZoom->setValue(ShownZoomToSlider(shown, dpi));
  FHost.SetIsUpdatingControls(false);
}

void TMainZoom::SliderChanged() {
  if (FHost.IsUpdatingControls()) return;
  FHost.SetIsUpdatingControls(true);
  // Lowers the flag on every way out, also when SetZoom throws.
  TFinally updating([this] { FHost.SetIsUpdatingControls(false); });
  if (TfrmVIEW* view = FHost.CurrentView()) {
    const int dpi = view->CNV->ScreenDPI();
    const double shown = SliderToShownZoom(trackZoom->value(), dpi);
    // The slider gives a shown zoom, the view wants its own: full right at 192 DPI is 5 * 192 / 96
    // = 10. The clamp keeps rounding and the low end within the view's limits.
    const double zoom = std::clamp(shown * dpi / 96.0, double(TfrmVIEW::MinZoom), double(TfrmVIEW::MaxZoom));
    view->SetZoom(float(zoom), kSliderSeconds);
  }
}

// Both kinds of pinch are brought to one running distance, and only the sign of its change
// matters: each change is one zoom step in or out. An event that was a pinch returns true even
// without a view.
bool TMainZoom::Gesture(QEvent* event) {
  QPointF globalPos;
  double distance = 0;
  bool edge = false;
  if (event->type() == QEvent::NativeGesture) {
    auto* native = static_cast<QNativeGestureEvent*>(event);
    if (native->gestureType() == Qt::BeginNativeGesture || native->gestureType() == Qt::EndNativeGesture) {
      FGestureDistance = 0;
      event->accept();
      return true;
    }
    if (native->gestureType() != Qt::ZoomNativeGesture) return false;
    // Taken here: an event left unaccepted travels on to every parent.
    event->accept();
    // A touchpad reports the change since its last event itself.
    globalPos = native->globalPosition();
    // Adding the last distance makes the change computed below equal to the reported value.
    distance = FGestureDistance + native->value();
  } else if (event->type() == QEvent::Gesture) {
    auto* pinch = static_cast<QPinchGesture*>(static_cast<QGestureEvent*>(event)->gesture(Qt::PinchGesture));
    if (!pinch) return false;
    static_cast<QGestureEvent*>(event)->accept(pinch);
    globalPos = pinch->centerPoint();
    distance = pinch->totalScaleFactor();
    // The first and last events of a pinch only store the scale as the base of the next
    // comparison; zooming on them would compare with a value left from another gesture.
    edge = pinch->state() == Qt::GestureStarted || pinch->state() == Qt::GestureFinished ||
           pinch->state() == Qt::GestureCanceled;
  } else {
    return false;
  }
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return true;
  if (!edge) {
    const double change = distance - FGestureDistance;
    if (change != 0) {
      // The canvas point under the fingers stays where it is.
      const QPointF local = view->mapFromGlobal(globalPos);
      const TPointF pointer(float(local.x()), float(local.y()));
      // ChangeZoom gets the point as an offset from the view's centre; zero seconds means no
      // animation, as the next event follows at once.
      const TPointF offset = view->CNV->AbsoluteToLocal(pointer) - view->GetCenter();
      view->ChangeZoom(change > 0, offset, 0);
    }
  }
  FGestureDistance = distance;
  return true;
}

double SliderToShownZoom(int value, int screenDPI) {
  if (value == 0) return 1;
  if (value > 0) return 1 + value * (ShownZoomTop(screenDPI) - 1) / 100;
  return 1 - value * (1 - kShownZoomMin) / -100;
}

int ShownZoomToSlider(double shown, int screenDPI) {
  // What reads as 100 % sits exactly in the middle, so 1.004 gives 0 too.
  if (Round(shown * 100) == 100) return 0;
  double v;
  if (shown > 1) v = (shown - 1) / ((ShownZoomTop(screenDPI) - 1) / 100);
  else v = (1 - shown) / ((1 - kShownZoomMin) / -100);
  // A zoom beyond the slider's ends rests at the end, while the button still tells the real
  // percentage.
  return int(std::clamp<Int64>(Round(v), -100, 100));
}
