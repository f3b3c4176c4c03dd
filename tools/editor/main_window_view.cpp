// The window's appearance: the light and dark looks, the toolbar with or without captions, and the zoom
// commands with the zoom button, its menu and the slider.

#include "tools/editor/main_window.h"

#include "editor/dialogs/format_object.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/editing/document_view.h"
#include "editor/shell/app_style.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/numeric.h"
#include "tools/editor/states_messages.h"
#include "tools/editor/capture.h"
#include "tools/editor/view_messages.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QIcon>
#include <QToolButton>

#include <algorithm>

// The looks are compiled into this library: its initializer must be referenced to be linked (and
// declared outside any namespace).
static void EnsureStyles() {
  static const bool once = [] {
    Q_INIT_RESOURCE(styles);
    return true;
  }();
  (void)once;
}

namespace {

constexpr int kCaptionedToolbarHeight = 56;
constexpr int kIconToolbarHeight = 45;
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
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isEnabled()) {
        FPressed(widget, static_cast<QMouseEvent*>(event)->button());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(QWidget*, Qt::MouseButton)> FPressed;
};

// The buttons of a toolbar group, in their order.
std::vector<QToolButton*> GroupButtons(QWidget* group) {
  std::vector<QToolButton*> buttons;
  QLayout* layout = group->layout();
  for (int i = 0; layout && i < layout->count(); ++i)
    if (auto* b = qobject_cast<QToolButton*>(layout->itemAt(i)->widget())) buttons.push_back(b);
  return buttons;
}

double ShownZoomTop(int screenDPI) {
  // The view's zoom stops at its limit; above 96 DPI that limit shows less than 1000 %.
  const double dpi = screenDPI > 0 ? screenDPI : 96;
  return std::min(kShownZoomMax, double(TfrmVIEW::MaxZoom) * 96.0 / dpi);
}

}  // namespace

void TfrmMAIN::WireAppearance() {
  pnlToolbar->setAttribute(Qt::WA_StyledBackground);
  btnZoom->installEventFilter(new TPressWatch(
      this, [this](QWidget* sender, Qt::MouseButton button) { RunGuarded([&] { OpenDropDownMenu(sender, button); }); }));
  connect(popZoom, &QMenu::aboutToShow, this, [this] { RunGuarded([&] { popZoomPopup(); }); });
  connect(trackZoom, &QSlider::valueChanged, this, [this] { RunGuarded([&] { trackZoomChange(); }); });
  WireMenus();
}

// --- Theme ------------------------------------------------------------------------------------------------

void TfrmMAIN::ApplyTheme() {
  try {
    EnsureStyles();
    const bool dark = Userdata->CurrentThemeDarkmode();
    ApplyStyleResource(dark ? QStringLiteral("WINDARK") : QStringLiteral("WINLIGHT"));
    for (TfrmVIEW* view : FViewList) view->SetCheckeredBackground(dark ? 2 : 1);
    // The capture camera is drawn in the look's colours.
    FCaptureTool->RefreshButtonPicture();
  } catch (...) {
    // The look that was there stays.
  }
}

void TfrmMAIN::mnuViewUIAutoClick(QObject* sender) {
  if (IsUpdatingControls()) return;
  const bool wasDark = Userdata->CurrentThemeDarkmode();
  switch (WidgetTag(sender)) {
    case 1:
      Userdata->SetUserTheme(TSystemThemeKind::Light);
      break;
    case 2:
      Userdata->SetUserTheme(TSystemThemeKind::Dark);
      break;
    default:
      Userdata->SetUserTheme(TSystemThemeKind::Unspecified);
      break;
  }
  ApplyTheme();
  const bool dark = Userdata->CurrentThemeDarkmode();
  if (dark == wasDark) return;
  for (QObject* child : children())
    if (auto* gallery = dynamic_cast<TFrmPopup*>(child)) gallery->LoadResources(dark);
  if (FFormatObjectFrame) FFormatObjectFrame->BuildPaletteList();
}

// --- Toolbar ----------------------------------------------------------------------------------------------

void TfrmMAIN::mnuViewToolbarIconClick() {
  if (IsUpdatingControls()) return;
  auto* item = findChild<QAction*>(QStringLiteral("mnuViewToolbarIcon"));
  Userdata->ToolbarIconsText = item && item->isChecked();
  UpdateToolbarLayout();
}

void TfrmMAIN::UpdateToolbarLayout() {
  const bool captions = Userdata && Userdata->ToolbarIconsText;
  const int height = captions ? kCaptionedToolbarHeight : kIconToolbarHeight;
  pnlToolbar->setUpdatesEnabled(false);
  pnlToolbar->setFixedHeight(height);
  for (QWidget* group : {tbFile, tbInsert}) {
    QLayout* layout = group->layout();
    layout->setSpacing(0);
    int sum = 0;
    for (QToolButton* button : GroupButtons(group)) {
      int width = height - 1;
      // The caption is the button's own text; the icon stays on either way.
      if (button->text().size() >= 2) {
        button->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        if (captions) width = std::max(width, button->fontMetrics().horizontalAdvance(button->text()) + 8);
      }
      button->setFixedSize(width, height - 1);
      for (QLabel* mark : button->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (mark->text().size() >= 2) {
          mark->setVisible(captions);
          continue;
        }
        const int markHeight = mark->sizeHint().height();
        if (captions) {
          // Beside the caption, on the button's bottom edge.
          const int markWidth = mark->sizeHint().width();
          mark->setGeometry(width - markWidth - 2, height - 1 - markHeight, markWidth, markHeight);
        } else {
          mark->setGeometry(0, height - 1 - markHeight, width, markHeight);
        }
        mark->raise();
      }
      const QMargins margins = button->contentsMargins();
      sum += width + margins.left() + margins.right();
    }
    group->setFixedWidth(sum + (group == tbFile ? 20 : 2));
    group->setFixedHeight(height);
  }
  pnlToolbar->setUpdatesEnabled(true);
}

// --- Zoom -------------------------------------------------------------------------------------------------

int TfrmMAIN::Zoom() const {
  const TfrmVIEW* view = CurrentView();
  return view ? int(Round(double(view->GetZoom()) * 100)) : 100;
}

void TfrmMAIN::SetZoom(int value) {
  if (TfrmVIEW* view = CurrentView()) view->SetZoom(float(value / 100.0), kPropertySeconds);
}

void TfrmMAIN::ZoomToClick(QObject* sender) {
  if (IsUpdatingControls()) return;
  TfrmVIEW* view = CurrentView();
  if (!view) return;
  const intptr_t tag = WidgetTag(sender);
  if (tag == -1 || tag == 1) {
    view->ChangeZoom(tag == 1, TPointF(0, 0), kStepSeconds);
  } else if (tag == 0) {
    TControl* frame = nullptr;
    const auto& frames = view->CNV->Frames();
    if (view->FrameIndex() >= 0 && view->FrameIndex() < frames.size()) frame = frames[view->FrameIndex()];
    view->IntoView(frame, true, true, true, true);
  } else {
    view->SetZoom(float(double(tag) / 100.0 * view->CNV->ScreenDPI() / 96.0), kPercentSeconds);
  }
}

void TfrmMAIN::popZoomPopup() {
  QAction* fit = popZoom->findChild<QAction*>(QStringLiteral("popZoomFit"));
  if (!fit) return;
  const TfrmVIEW* view = CurrentView();
  fit->setChecked(fit->isEnabled() && view && view->AutoZoom());
}

void TfrmMAIN::OpenDropDownMenu(QWidget* sender, Qt::MouseButton button) {
  if (button != Qt::LeftButton || !sender) return;
  if (sender == btnZoom) popZoom->popup(btnZoom->mapToGlobal(QPoint(0, btnZoom->height())));
}

double TfrmMAIN::SliderToShownZoom(int value, int screenDPI) {
  if (value == 0) return 1;
  if (value > 0) return 1 + value * (ShownZoomTop(screenDPI) - 1) / 100;
  return 1 - value * (1 - kShownZoomMin) / -100;
}

int TfrmMAIN::ShownZoomToSlider(double shown, int screenDPI) {
  if (Round(shown * 100) == 100) return 0;
  double v;
  if (shown > 1) v = (shown - 1) / ((ShownZoomTop(screenDPI) - 1) / 100);
  else v = (1 - shown) / ((1 - kShownZoomMin) / -100);
  return int(std::clamp<Int64>(Round(v), -100, 100));
}

void TfrmMAIN::UpdateZoomDisplay(TComponent* sender) {
  TfrmVIEW* view = CurrentView();
  double shown = 1;
  int dpi = 96;
  if (view && sender == static_cast<TComponent*>(view)) {
    dpi = view->CNV->ScreenDPI();
    shown = double(view->GetZoom()) * 96.0 / (dpi > 0 ? dpi : 96);
  }
  const int percent = int(Round(shown * 100));
  btnZoom->setToolTip(SZoomHint(percent));
  btnZoom->setText(SZoomCaption(percent));
  SetIsUpdatingControls(true);
  trackZoom->setValue(ShownZoomToSlider(shown, dpi));
  SetIsUpdatingControls(false);
}

void TfrmMAIN::trackZoomChange() {
  if (IsUpdatingControls()) return;
  SetIsUpdatingControls(true);
  TFinally updating([this] { SetIsUpdatingControls(false); });
  if (TfrmVIEW* view = CurrentView()) {
    const int dpi = view->CNV->ScreenDPI();
    const double shown = SliderToShownZoom(trackZoom->value(), dpi);
    const double zoom = std::clamp(shown * dpi / 96.0, double(TfrmVIEW::MinZoom), double(TfrmVIEW::MaxZoom));
    view->SetZoom(float(zoom), kSliderSeconds);
  }
}
