// The window's appearance: the light and dark looks and the toolbar with or without captions.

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
#include "tools/editor/capture.h"
#include "tools/editor/documents.h"
#include "tools/editor/states_messages.h"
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
  // The static local runs the registration on the first call only, so every later theme change
  // passes straight through.
  static const bool once = [] {
    Q_INIT_RESOURCE(styles);
    return true;
  }();
  (void)once;
}

namespace {

// Buttons are one pixel lower than the toolbar and at least as wide as they are high: 55 by 55
// with captions, 44 by 44 without.
constexpr int kCaptionedToolbarHeight = 56;
constexpr int kIconToolbarHeight = 45;

// The buttons of a toolbar group, in their order.
std::vector<QToolButton*> GroupButtons(QWidget* group) {
  // A group without a layout gives an empty list. Spacers and other widgets fail the cast and are
  // skipped.
  std::vector<QToolButton*> buttons;
  QLayout* layout = group->layout();
  for (int i = 0; layout && i < layout->count(); ++i)
    if (auto* b = qobject_cast<QToolButton*>(layout->itemAt(i)->widget())) buttons.push_back(b);
  return buttons;
}

}  // namespace

void TfrmMAIN::WireAppearance() {
  pnlToolbar->setAttribute(Qt::WA_StyledBackground);
  WireMenus();
}

// --- Theme ------------------------------------------------------------------------------------------------

void TfrmMAIN::ApplyTheme() {
  // The style goes on before the view backgrounds and the capture picture, which follow it. An
  // exception at any step skips the remaining ones and goes no further than this method.
  try {
    EnsureStyles();
    const bool dark = Userdata->CurrentThemeDarkmode();
    ApplyStyleResource(dark ? QStringLiteral("WINDARK") : QStringLiteral("WINLIGHT"));
    for (TfrmVIEW* view : Documents().Views()) view->SetCheckeredBackground(dark ? 2 : 1);
    // The capture camera is drawn in the look's colours.
    FCaptureTool->RefreshButtonPicture();
  } catch (...) {
    // The look that was there stays.
  }
}

void TfrmMAIN::mnuViewUIAutoClick(QObject* sender) {
  if (IsUpdatingControls()) return;
  // Must be read before SetUserTheme, or the comparison below could not tell whether the look
  // changed.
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
  // A different choice can give the same look, for example from Dark to Unspecified while that
  // resolves to dark. The galleries and the palette list are then left as they are.
  if (dark == wasDark) return;
  for (QObject* child : children())
    if (auto* gallery = dynamic_cast<TFrmPopup*>(child)) gallery->LoadResources(dark);
  if (FFormatObjectFrame) FFormatObjectFrame->BuildPaletteList();
}

// --- Toolbar ----------------------------------------------------------------------------------------------

void TfrmMAIN::mnuViewToolbarIconClick() {
  if (IsUpdatingControls()) return;
  auto* item = findChild<QAction*>(QStringLiteral("mnuViewToolbarIcon"));
  // A missing action counts as unchecked, which means icons only.
  Userdata->ToolbarIconsText = item && item->isChecked();
  UpdateToolbarLayout();
}

void TfrmMAIN::UpdateToolbarLayout() {
  const bool captions = Userdata && Userdata->ToolbarIconsText;
  const int height = captions ? kCaptionedToolbarHeight : kIconToolbarHeight;
  // Painting stays off until all sizes are set, so the half-finished layout is not shown. Each
  // path from here must reach the call that turns it on again.
  pnlToolbar->setUpdatesEnabled(false);
  pnlToolbar->setFixedHeight(height);
  for (QWidget* group : {tbFile, tbInsert}) {
    QLayout* layout = group->layout();
    layout->setSpacing(0);
    int sum = 0;
    for (QToolButton* button : GroupButtons(group)) {
      // Starts square; only a caption can widen it. With captions on, a text 70 pixels wide gives
      // max(55, 70 + 8) = 78, while one of 30 pixels stays at 55.
      int width = height - 1;
      // The caption is the button's own text; the icon stays on either way.
      if (button->text().size() >= 2) {
        button->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        if (captions) width = std::max(width, button->fontMetrics().horizontalAdvance(button->text()) + 8);
      }
      button->setFixedSize(width, height - 1);
      // Labels lying directly on the button are placed by hand. Those with two or more characters
      // are shown only along with the captions; shorter ones stay in both modes and just move.
      for (QLabel* mark : button->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (mark->text().size() >= 2) {
          mark->setVisible(captions);
          continue;
        }
        const int markHeight = mark->sizeHint().height();
        if (captions) {
          // Beside the caption, on the button's bottom edge.
          const int markWidth = mark->sizeHint().width();
          // With a 78 by 55 button and a 10 by 12 mark, this gives x = 66 and y = 43, two pixels
          // short of the right edge.
          mark->setGeometry(width - markWidth - 2, height - 1 - markHeight, markWidth, markHeight);
        } else {
          mark->setGeometry(0, height - 1 - markHeight, width, markHeight);
        }
        mark->raise();
      }
      const QMargins margins = button->contentsMargins();
      sum += width + margins.left() + margins.right();
    }
    // The layout spacing is zero, so the widths and margins add up to the whole row. Three 44
    // pixel buttons without margins make 132, hence 152 for tbFile and 134 for tbInsert.
    group->setFixedWidth(sum + (group == tbFile ? 20 : 2));
    group->setFixedHeight(height);
  }
  pnlToolbar->setUpdatesEnabled(true);
}
